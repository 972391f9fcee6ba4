// What the board asks of an acquisition, and the same as the settings calculator adjusted it.
#pragma once

#include <cstdint>

namespace qvmrecacq {

struct AcquisitionParameters {
  uint64_t numberOfRecords = 0;
  uint64_t numberOfSamples = 0;
  uint64_t pretriggerSamples = 0;
  uint8_t finiteSamples = 0;
  uint8_t finiteRecords = 0;
  uint8_t auxiliaryModeFlag = 0;
  uint64_t recordPadding = 0;
  uint8_t recordsMustFit = 0;
  uint64_t statusFifoDepth = 0;
  uint32_t timestampsPerRecord = 0;
  uint8_t evictionMode = 0;
  uint32_t readGrantTime = 0;
  uint32_t writeGrantTime = 0;
  uint32_t readEvictionTime = 0;
  uint32_t writeEvictionTime = 0;
  uint8_t immediateTrigger0 = 0;
  uint8_t immediateReferenceTrigger = 0;
  uint8_t immediateAdvanceTrigger = 0;
};

struct DerivedParameters : AcquisitionParameters {
  uint64_t maxRecords = 0;
  uint64_t maxSamplesPerRecord = 0;
};

}  // namespace qvmrecacq
