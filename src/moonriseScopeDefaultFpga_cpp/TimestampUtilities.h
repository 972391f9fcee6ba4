// Decoding of the trigger timestamp words that the FPGA reports for each acquired record.
#pragma once

#include <cstdint>
#include <span>

namespace moonriseScopeDefaultFpga {

struct TriggerTimestamps {
  uint64_t startTrigger = 0;
  uint64_t referenceTrigger = 0;
  double subSampleReference = 0.0;
  uint64_t synchronizedReference = 0;
  bool hasStartTrigger = false;
  bool hasReferenceTrigger = false;
  bool hasSubSampleReference = false;
  bool hasSynchronizedReference = false;
};

// Throws qverr::Exception (-52003) on an invalid id or a repeated one. Allocates nothing unless it throws.
TriggerTimestamps decodeTriggerTimestamps(std::span<const uint64_t> words);

}  // namespace moonriseScopeDefaultFpga
