#include "qvsdo/builders/HoldoffBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "qvsdo/builders/Utilities.h"

namespace qvsdo {

template <class T, int N>
HoldoffBuilder<T, N>::HoldoffBuilder(midt::internal::DependencyInterface* parent,
                                     midt::CoercedReaderRecruiterInterface<double>& minimum,
                                     midt::CoercedReaderRecruiterInterface<double>& sampleClockRate,
                                     midt::CoercedReaderRecruiterInterface<int32_t>& granularity,
                                     midt::CoercedWriterAttributeRecruiterInterface<double>& holdoff,
                                     midt::CoercedWriterRecruiterInterface<T>& count)
    : BuilderBase(parent, "HoldoffBuilder"),
      sampleClockRate_(*this, sampleClockRate),
      minimum_(*this, minimum),
      granularity_(*this, granularity),
      holdoff_(*this, holdoff),
      count_(*this, count) {}

template <class T, int N>
HoldoffBuilder<T, N>::~HoldoffBuilder() = default;

template <class T, int N>
void HoldoffBuilder<T, N>::execute() {
  static_assert(N >= 1 && N <= std::numeric_limits<T>::digits);
  const double rate = sampleClockRate_.getCoerced();
  const double limit = std::ldexp(1.0, N);  // exact: 2^N clocks
  const double max = limit / rate;
  const double desired = holdoff_.getDesired();
  const int32_t granularity = granularity_.getCoerced();
  // A rate or granularity that gives no clock count at all refuses every holdoff.
  if (!(rate > 0.0) || !std::isfinite(rate) || granularity <= 0) raiseOutOfRange(holdoff_, desired, 0.0, max);
  requireInRange(holdoff_, 0.0, max);

  double h = desired;
  const double minimum = minimum_.getCoerced();
  if (minimum > h) h = minimum;
  // The tolerance of the range check and the minimum can both reach 2^N clocks, which T cannot
  // hold; rounding up must not wrap either.
  // A holdoff a hair below 0, let through by the tolerance, counts as 0 clocks.
  const double clocks = std::max(rate * h, 0.0);
  if (!(clocks < limit)) raiseOutOfRange(holdoff_, desired, 0.0, max);
  T counts = static_cast<T>(clocks);
  const T g = static_cast<T>(granularity);
  T maxCount = std::numeric_limits<T>::max();
  if constexpr (N < std::numeric_limits<T>::digits) maxCount = (T{1} << N) - 1;
  if (const T remainder = counts % g; remainder != 0) {
    if (counts > maxCount - (g - remainder)) raiseOutOfRange(holdoff_, desired, 0.0, max);
    counts += g - remainder;
  }
  holdoff_.setCoerced(static_cast<double>(counts) / rate);
  count_.setCoerced(counts);
}

template class HoldoffBuilder<uint64_t, 64>;

}  // namespace qvsdo
