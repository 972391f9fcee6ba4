#include "qvsdo/builders/CheckedCount.h"

#include <boost/numeric/conversion/cast.hpp>
#include <cmath>

namespace qvsdo {

namespace {

// numeric_cast checks the range but lets a NaN through to an undefined conversion.
template <class T>
T checkedCount(double value) {
  if (std::isnan(value)) throw boost::numeric::bad_numeric_cast();
  return boost::numeric_cast<T>(value);
}

}  // namespace

uint32_t checkedCount32(double value) { return checkedCount<uint32_t>(value); }

uint64_t checkedCount64(double value) { return checkedCount<uint64_t>(value); }

int32_t checkedInt32(double value) { return checkedCount<int32_t>(value); }

int64_t checkedInt64(double value) { return checkedCount<int64_t>(value); }

uint64_t roundedCount64(double value) { return checkedCount<uint64_t>(std::floor(value + 0.5)); }

}  // namespace qvsdo
