/*
 * Accumulates count, sum, sum of squares and extremes, so get reports mean, sample standard
 * deviation, min and max without keeping the values.
 */
#include "measurements/measStats.h"

#include <cmath>
#include <limits>

namespace qvmeas {

void measStats::add(double v) {
  if (v < min_) min_ = v;
  if (v > max_) max_ = v;
  sum_ += v;
  count_ += 1;
  sumOfSquares_ += v * v;
}

void measStats::get(double* mean, double* stdev, double* min, double* max, uint32_t* count) const {
  const double m = count_ == 0 ? 0.0 : sum_ / count_;
  // For values 1 and 3: 10 − 4·2 = 2, so the stdev is √(2/1) ≈ 1.41.
  const double d = sumOfSquares_ - sum_ * m;
  *mean = m;
  *stdev = (d > 0.0 && count_ >= 2) ? std::sqrt(d / (count_ - 1)) : 0.0;
  *min = min_;
  *max = max_;
  *count = count_;
}

void measStats::reset() {
  count_ = 0;
  sum_ = 0.0;
  sumOfSquares_ = 0.0;
  // With no values added, get reports these limits as min and max.
  min_ = std::numeric_limits<double>::max();
  max_ = -std::numeric_limits<double>::max();
}

}  // namespace qvmeas
