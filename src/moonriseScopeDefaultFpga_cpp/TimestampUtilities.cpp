#include "moonriseScopeDefaultFpga_cpp/TimestampUtilities.h"

#include <bit>

#include "FixedPoint/FXP.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "errors/Json.h"

namespace moonriseScopeDefaultFpga {

namespace {

constexpr uint64_t kValueMask = (uint64_t{1} << 61) - 1;
// Signed, 32 bits, 5 integer bits: the sub-sample position in units of 2^-27 samples.
constexpr uint32_t kSubSampleType = 0x00052001;
constexpr FXP::Type kSubSample = FXP::decodeType(kSubSampleType);
static_assert(kSubSample.isSigned && kSubSample.wordLength == 32);
// One step of the position, built from its exponent's bits: scaling by it is exact, the same value
// FXP::asDouble gives for the type, without decoding the type for every record.
constexpr double kSubSampleStep = std::bit_cast<double>(
    static_cast<uint64_t>(kSubSample.integerWordLength - kSubSample.wordLength + 1023) << 52);

[[noreturn]] void fail(int32_t line, const char* message) {
  qverr::Exception exception;
  if (qverr_prepare(exception, qvapalerr_softwareFault, "nQVAPALS100_tStatus_kSoftwareFault",
                    "moonriseScopeDefaultFpga_cpp/TimestampUtilities", line)) {
    qverr_openRoot(exception.status()).addString("msg", message);
  }
  throw exception;
}

// Out of the decoding loop: the failure of the first word whose id is unknown or repeated.
[[noreturn, gnu::noinline, gnu::cold]] void failFor(unsigned id) {
  switch (id) {
    case 1:
      fail(31, "Start trigger timestamp must be unique!");
    case 2:
      fail(38, "Reference trigger timestamp must be unique!");
    case 3:
      fail(45, "Sub-sample reference trigger timestamp must be unique!");
    case 4:
      fail(55, "Synchronized reference trigger timestamp must be unique!");
    default:
      fail(62, "Invalid timestamp ID!");
  }
}

}  // namespace

TriggerTimestamps decodeTriggerTimestamps(std::span<const uint64_t> words) {
  // Each word is kept by its id with selects, not branches, so the words' order costs nothing; an
  // absent id keeps 0, which decodes to the fields' defaults.
  uint64_t start = 0, reference = 0, subSample = 0, synchronized = 0;
  unsigned seen = 0;
  for (const uint64_t word : words) {
    const unsigned id = static_cast<unsigned>(word >> 61);
    if (id - 1 > 3 || (seen & (1u << id)) != 0) failFor(id);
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
