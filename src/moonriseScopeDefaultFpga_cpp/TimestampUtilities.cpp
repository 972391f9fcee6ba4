#include "moonriseScopeDefaultFpga_cpp/TimestampUtilities.h"

#include "FixedPoint/FXP.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "errors/Json.h"

namespace moonriseScopeDefaultFpga {

namespace {

constexpr uint64_t kValueMask = (uint64_t{1} << 61) - 1;
// Signed, 32 bits, 5 integer bits: the sub-sample position in units of 2^-27 samples.
constexpr uint32_t kSubSampleType = 0x00052001;

[[noreturn]] void fail(int32_t line, const char* message) {
  qverr::Exception exception;
  if (qverr_prepare(exception, qvapalerr_softwareFault, "nQVAPALS100_tStatus_kSoftwareFault",
                    "moonriseScopeDefaultFpga_cpp/TimestampUtilities", line)) {
    qverr_openRoot(exception.status()).addString("msg", message);
  }
  throw exception;
}

}  // namespace

TriggerTimestamps decodeTriggerTimestamps(std::span<const uint64_t> words) {
  TriggerTimestamps result;
  for (const uint64_t word : words) {
    switch (word >> 61) {
      case 1:
        if (result.hasStartTrigger) fail(31, "Start trigger timestamp must be unique!");
        result.hasStartTrigger = true;
        result.startTrigger = word & kValueMask;
        break;
      case 2:
        if (result.hasReferenceTrigger) fail(38, "Reference trigger timestamp must be unique!");
        result.hasReferenceTrigger = true;
        result.referenceTrigger = word & kValueMask;
        break;
      case 3: {
        if (result.hasSubSampleReference) fail(45, "Sub-sample reference trigger timestamp must be unique!");
        result.hasSubSampleReference = true;
        const FXP::Stored position{static_cast<int32_t>(static_cast<uint32_t>(word)), kSubSampleType};
        result.subSampleReference = FXP::asDouble(position);
        break;
      }
      case 4:
        if (result.hasSynchronizedReference) {
          fail(55, "Synchronized reference trigger timestamp must be unique!");
        }
        result.hasSynchronizedReference = true;
        result.synchronizedReference = word & kValueMask;
        break;
      default:
        fail(62, "Invalid timestamp ID!");
    }
  }
  return result;
}

}  // namespace moonriseScopeDefaultFpga
