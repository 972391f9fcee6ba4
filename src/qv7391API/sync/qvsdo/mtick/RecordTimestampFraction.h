// Record timestamps as exact fractions of the timestamp unit, and the sample shift that moves a
// record onto the master's time base.
#pragma once

#include <cstdint>

namespace qvsdo {

// The timestamp unit, multiplier / frequency seconds. Only a positive, finite unit gives a
// fraction: a zero multiplier or a frequency that is not above 0 would make the denominator 0.
struct TimestampUnit {
  uint32_t multiplier = 1;
  double frequency = 125000000.0;

  bool isValid() const;
  double seconds() const { return (1.0 / frequency) * multiplier; }
};

uint64_t binaryGcd(uint64_t a, uint64_t b);

// `seconds` as (seconds x 1e15) / (unit x 1e15), both truncated and reduced. False, with nothing
// written, when the unit's denominator does not fit 1 to 2^64 - 1. A time that is negative, not
// finite or beyond 2^64 femtoseconds throws -52003: the board's time differences are signed.
bool makeTimestampFraction(double seconds, const TimestampUnit& unit, uint64_t& numerator,
                           uint64_t& denominator);

// The negated record time: the offset onto the master's time base. The unit must be valid and the
// denominator non-zero.
double timestampFractionToOffset(uint64_t numerator, uint64_t denominator, const TimestampUnit& unit);
// The same with the unit's length in seconds taken once for many fractions.
inline double timestampFractionToOffset(uint64_t numerator, uint64_t denominator, double unitSeconds) {
  return -(unitSeconds * static_cast<double>(numerator) / static_cast<double>(denominator));
}

// ceil(offset / sample period); an offset or rate that gives no finite int64 throws -52003.
int64_t recordShiftSamples(double offsetSeconds, double decimatedSampleRate);

}  // namespace qvsdo
