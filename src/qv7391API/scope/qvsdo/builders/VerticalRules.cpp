/*
 * Derives a channel's scaling values from its voltage windows and picks its sample bit count. Each
 * rule reads coerced inputs through reader accessors and writes coerced outputs through writer
 * accessors. Both window rules turn the bit count into a code count with codesPerSpan.
 */
#include "qvsdo/builders/VerticalRules.h"

namespace qvsdo {
namespace {

// 2 to the power n by repeated squaring; for a negative n its reciprocal.
double codesPerSpan(int32_t n) {
  // In 64 bits, so that the magnitude of the most negative n does not overflow.
  uint64_t exponent = n < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(n)) : static_cast<uint64_t>(n);
  // Worked case, n = 3 (binary 11): the first round gives result 2 and base 4, the second gives
  // result 8; the exponent is then 0, so the result is 8. For n = -3 the result is 1/8.
  double base = 2.0;
  double result = 1.0;
  while (exponent != 0) {
    if ((exponent & 1u) != 0) result *= base;
    base *= base;
    exponent >>= 1;
  }
  return n < 0 ? 1.0 / result : result;
}

}  // namespace

void offsetAndLsbFromRange(midt::CoercedReaderAccessor<Interval>& range,
                           midt::CoercedReaderAccessor<int32_t>& bits,
                           midt::CoercedWriterAccessor<double>& step,
                           midt::CoercedWriterAccessor<double>& centre) {
  const Interval window = range.getCoerced();
  // Worked case: window [-1, 1] with 14 bits gives centre 0 and step 2 / 16384, about 1.22e-4
  // volts per code.
  centre.setCoerced((window.high + window.low) * 0.5);
  step.setCoerced((window.high - window.low) / codesPerSpan(bits.getCoerced()));
}

void gainAndOffsetFromRanges(midt::CoercedReaderAccessor<Interval>& actual,
                             midt::CoercedReaderAccessor<Interval>& nominal,
                             midt::CoercedReaderAccessor<int32_t>& bits,
                             midt::CoercedWriterAccessor<double>& gain,
                             midt::CoercedWriterAccessor<double>& offset) {
  const Interval a = actual.getCoerced();
  const Interval n = nominal.getCoerced();
  const double codes = codesPerSpan(bits.getCoerced());
  // A nominal window of zero width makes both divisions below give infinite or NaN results.
  const double span = n.high - n.low;
  // Worked case: actual [0, 2] against nominal [-1, 1] with 14 bits gives gain 2 / 2 = 1 and
  // offset (1 - 0) * 16384 / 2 = 8192 codes.
  gain.setCoerced((a.high - a.low) / span);
  offset.setCoerced(((a.high + a.low) * 0.5 - (n.low + n.high) * 0.5) * codes / span);
}

void selectResolutionBits(midt::CoercedReaderAccessor<bool>& highResolution,
                          midt::CoercedWriterAccessor<uint32_t>& bits) {
  bits.setCoerced(highResolution.getCoerced() ? 18u : 14u);
}

}  // namespace qvsdo
