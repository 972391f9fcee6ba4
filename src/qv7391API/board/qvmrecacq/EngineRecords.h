// Records the acquisition engine computes with: the settings it writes to the acquisition block,
// the block's traits, and a fetch request.
#pragma once

#include <cstdint>
#include <vector>

namespace qvmrecacq {

enum AcquisitionState : uint32_t {
  kUnconfigured = 0,
  kConfigured = 1,
  kPrepared = 2,
  kInitiated = 3,
};

struct RecordSettings {
  uint64_t recordSlotCount = 0;
  uint64_t recordAreaWords = 0;
  uint64_t numberOfRecords = 0;
  uint8_t finiteSamples = 0;
  uint8_t finiteRecords = 0;
  uint8_t auxiliaryModeFlag = 0;
  uint32_t timestampsPerRecord = 0;
  bool operator==(const RecordSettings&) const = default;
};

struct SampleSettings {
  uint64_t pretriggerSamples = 0;
  uint64_t posttriggerSamples = 0;
  uint32_t posttriggerResidue = 0;
  bool operator==(const SampleSettings&) const = default;
};

struct ImmediateTriggerSettings {
  uint8_t immediateTrigger0 = 0;
  uint8_t immediateReferenceTrigger = 0;
  uint8_t immediateAdvanceTrigger = 0;
  bool operator==(const ImmediateTriggerSettings&) const = default;
};

// The sub-records are bases so that each setter copies its part as a whole.
struct AcquisitionSettings : RecordSettings, SampleSettings, ImmediateTriggerSettings {
  uint32_t readGrantTime = 0;
  uint32_t writeGrantTime = 0;
  bool operator==(const AcquisitionSettings&) const = default;
};

struct ArbitrationSettings {
  uint8_t evictionMode = 0;
  uint32_t readEvictionTime = 0;
  uint32_t writeEvictionTime = 0;
  bool operator==(const ArbitrationSettings&) const = default;
};

struct EngineSettings : AcquisitionSettings, ArbitrationSettings {
  bool operator==(const EngineSettings&) const = default;
};

struct SampleTraits {
  uint32_t sampleWidthBits = 0;
  uint32_t sampleTrait28 = 0;
  uint32_t samplesPerTime = 0;
  uint32_t sampleWidthBytes = 0;
  bool operator==(const SampleTraits&) const = default;
};

struct MemoryTraits {
  uint32_t memoryTrait23 = 0;
  uint32_t memoryTrait24 = 0;
  uint32_t memoryTrait26 = 0;
  bool operator==(const MemoryTraits&) const = default;
};

struct HardwareTraits : SampleTraits, MemoryTraits {
  uint8_t fetchFifoNumber = 0;
  uint8_t statusFifoNumber = 0;
  uint32_t transferWidthBits = 0;
  uint32_t memoryWordSize = 0;  // in address units
  uint64_t memorySize = 0;      // in bytes
  uint32_t memoryTrait37 = 0;
  uint32_t memoryUnitsPerTime = 0;  // address units per sample time
  uint8_t arbitrationSupported = 0;
  bool operator==(const HardwareTraits&) const = default;
};

// What the request registers carry for one fetch request.
struct FetchRequestRecord {
  uint64_t recordAreaStart = 0;
  uint64_t addressInArea = 0;
  uint64_t length = 0;  // in address units
  uint64_t absoluteAddress = 0;
  uint64_t recordNumber = 0;
  uint8_t optionFlag = 0;
  uint32_t optionValue = 0;
  bool operator==(const FetchRequestRecord&) const = default;
};

// A fetch request as both request queues hold it.
struct FetchRequest {
  uint64_t sampleCount = 0;
  uint64_t recordNumber = 0;
  uint64_t offset = 0;     // first sample of the request within the record
  uint64_t fillBytes = 0;  // bytes the FPGA sends after the request's samples
  std::vector<uint64_t> timestamps;
};

}  // namespace qvmrecacq
