/*
 * Expresses a record time as a reduced fraction for the library: both the time and the unit are
 * taken in whole femtoseconds, and both are divided by their binary greatest common divisor. A bad
 * record time raises a software fault, while an unusable unit only makes the result false.
 * recordShiftSamples turns an offset into a whole number of samples and raises when the result
 * would not fit an int64.
 */
#include "qvsdo/mtick/RecordTimestampFraction.h"

#include <cmath>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"

namespace qvsdo {

namespace {

constexpr const char* kFile = "qvsdo/mtick/RecordTimestampFraction";
constexpr double kTwoTo64 = 18446744073709551616.0;
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kFemtoseconds = 1e15;

// Femtoseconds as u64; false when the value has no such form.
bool toFemtoseconds(double seconds, uint64_t& out) {
  const double scaled = seconds * kFemtoseconds;
  // Negative, NaN, infinite and too-large values are rejected; anything else truncates toward
  // zero. For example, 0.5 s is 500000000000000.
  if (!std::isfinite(scaled) || scaled < 0.0 || scaled >= kTwoTo64) return false;
  out = static_cast<uint64_t>(scaled);
  return true;
}

}  // namespace

// A unit needs a nonzero multiplier and a finite, positive frequency.
bool TimestampUnit::isValid() const { return multiplier != 0 && std::isfinite(frequency) && frequency > 0.0; }

// Uses the binary (Stein) algorithm. The shared power of two is set aside, and then odd values are
// subtracted. For example, 12 and 18: the shift is 1, a becomes 3, b goes 9, 6, 3, 0, and the
// result is 3 << 1 = 6. gcd(0, x) is x.
uint64_t binaryGcd(uint64_t a, uint64_t b) {
  if (a == 0) return b;
  if (b == 0) return a;
  const int shift = __builtin_ctzll(a | b);
  a >>= __builtin_ctzll(a);
  while (b != 0) {
    b >>= __builtin_ctzll(b);
    if (a > b) {
      const uint64_t t = a;
      a = b;
      b = t;
    }
    b -= a;
  }
  return a << shift;
}

bool makeTimestampFraction(double seconds, const TimestampUnit& unit, uint64_t& numerator,
                           uint64_t& denominator) {
  uint64_t num = 0;
  // A bad record time is a fault and raises, whereas a bad unit below only returns false and
  // leaves the outputs untouched.
  if (!toFemtoseconds(seconds, num)) {
    qverr_raiseWithRootText(qvapalerr_softwareFault, "qvapalerr_softwareFault", kFile, 41, "qvsdo_debug",
                            "record time is negative, not finite or too large for a timestamp fraction");
  }
  uint64_t den = 0;
  if (!unit.isValid() || !toFemtoseconds(unit.seconds(), den) || den == 0) return false;
  // The numerator may be 0, in which case the gcd is den and the fraction becomes 0/1. For
  // example, 0.5 s over a unit whose seconds() is 0.25 gives 2/1.
  const uint64_t g = binaryGcd(num, den);
  numerator = num / g;
  denominator = den / g;
  return true;
}

double timestampFractionToOffset(uint64_t numerator, uint64_t denominator, const TimestampUnit& unit) {
  return timestampFractionToOffset(numerator, denominator, unit.seconds());
}

int64_t recordShiftSamples(double offsetSeconds, double decimatedSampleRate) {
  // Divides by the sample period and rounds toward positive infinity. For example, with a rate of
  // 4, an offset of 0.6 gives 3 and an offset of -0.6 gives -2.
  const double shift = std::ceil(offsetSeconds / (1.0 / decimatedSampleRate));
  // Only values that convert exactly reach the board.
  if (!std::isfinite(shift) || shift < -kTwoTo63 || shift >= kTwoTo63) {
    qverr_raiseWithRootText(qvapalerr_softwareFault, "qvapalerr_softwareFault", kFile, 71, "qvsdo_debug",
                            "record shift is not finite or beyond the signed 64-bit range");
  }
  return static_cast<int64_t>(shift);
}

}  // namespace qvsdo
