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

// The failure of the first word whose id is unknown or repeated: throws qverr::Exception (-52003).
[[noreturn]] void failTimestampWord(unsigned id);

// The sub-sample position is a signed 32-bit count of 2^-27 samples (fixed-point type 0x00052001).
inline constexpr double kSubSampleStep = 0x1p-27;

// Throws qverr::Exception (-52003) on an invalid id or a repeated one. Allocates nothing unless it throws.
// Inline: it runs once per acquired record.
inline TriggerTimestamps decodeTriggerTimestamps(std::span<const uint64_t> words) {
  constexpr uint64_t kValueMask = (uint64_t{1} << 61) - 1;
  // Each word is kept by its id with selects, not branches, so the words' order costs nothing; an
  // absent id keeps 0, which decodes to the fields' defaults.
  uint64_t start = 0, reference = 0, subSample = 0, synchronized = 0;
  unsigned seen = 0;
  for (const uint64_t word : words) {
    const unsigned id = static_cast<unsigned>(word >> 61);
    if (id - 1 > 3 || (seen & (1u << id)) != 0) failTimestampWord(id);
    seen |= 1u << id;
    start = id == 1 ? word : start;
    reference = id == 2 ? word : reference;
    subSample = id == 3 ? word : subSample;
    synchronized = id == 4 ? word : synchronized;
  }
  TriggerTimestamps result;
  result.startTrigger = start & kValueMask;
  result.referenceTrigger = reference & kValueMask;
  result.subSampleReference =
      static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(subSample))) * kSubSampleStep;
  result.synchronizedReference = synchronized & kValueMask;
  result.hasStartTrigger = (seen & 2u) != 0;
  result.hasReferenceTrigger = (seen & 4u) != 0;
  result.hasSubSampleReference = (seen & 8u) != 0;
  result.hasSynchronizedReference = (seen & 16u) != 0;
  return result;
}

}  // namespace moonriseScopeDefaultFpga
