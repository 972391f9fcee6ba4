// The identity range of user-settable attributes: every value passes, a NaN included.
#pragma once

#include "atat/Range.h"

namespace qvsdo {

template <class T, class C = atat::DefaultComparison<T>>
class ActuallyNullRange : public atat::Range<T> {
 public:
  T coerce(const T& value) override { return value; }
  bool equal(const T& a, const T& b) override { return C::equal(a, b); }
};

// The process-wide instance of a value type; lives until the process ends.
template <class T>
ActuallyNullRange<T>& sharedActuallyNullRange();

#define QV_DECLARE_ACTUALLY_NULL_RANGE(T)     \
  extern template class ActuallyNullRange<T>; \
  extern template ActuallyNullRange<T>& sharedActuallyNullRange<T>();
QV_ACTUALLY_NULL_RANGE_TYPES(QV_DECLARE_ACTUALLY_NULL_RANGE)
#undef QV_DECLARE_ACTUALLY_NULL_RANGE

}  // namespace qvsdo
