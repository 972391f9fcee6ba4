/*
 * Holds the out-of-line failure path of the inline trigger timestamp decoder, so the decoder's
 * loop only carries a call. failTimestampWord picks a uniqueness message for ids 1..4 or an
 * invalid-id message for any other id, and throws a software-fault exception carrying that
 * message. The static_asserts tie the header's step constant to the fixed-point type it describes.
 */
#include "moonriseScopeDefaultFpga_cpp/TimestampUtilities.h"

#include <bit>

#include "FixedPoint/FXP.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "errors/Json.h"

namespace moonriseScopeDefaultFpga {

namespace {

constexpr FXP::Type kSubSample = FXP::decodeType(0x00052001);
// The step the decoding scales by is the type's, as FXP::asDouble would apply it.
static_assert(kSubSample.isSigned && kSubSample.wordLength == 32);
// bit_cast builds the double 2^(integerWordLength - wordLength). It does this by putting that
// exponent plus the bias 1023 into bits 62..52 with a zero mantissa.
static_assert(kSubSampleStep ==
              std::bit_cast<double>(
                  static_cast<uint64_t>(kSubSample.integerWordLength - kSubSample.wordLength + 1023) << 52));

[[noreturn]] void fail(int32_t line, const char* message) {
  qverr::Exception exception;
  if (qverr_prepare(exception, qvapalerr_softwareFault, "nQVAPALS100_tStatus_kSoftwareFault",
                    "moonriseScopeDefaultFpga_cpp/TimestampUtilities", line)) {
    // The message is attached only when qverr_prepare agrees; the exception is thrown either way.
    qverr_openRoot(exception.status()).addString("msg", message);
  }
  throw exception;
}

}  // namespace

void failTimestampWord(unsigned id) {
  // Ids 1..4 arrive here only when repeated. The decoder rejects 0 and 5..7 as invalid, and those
  // fall to the default case. Every fail call is noreturn, so no case falls through.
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

}  // namespace moonriseScopeDefaultFpga
