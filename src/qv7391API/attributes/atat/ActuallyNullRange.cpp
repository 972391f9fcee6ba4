/*
 * Defines one shared identity range per listed value type.
 */
#include "atat/ActuallyNullRange.h"

namespace qvsdo {

template <class T>
ActuallyNullRange<T>& sharedActuallyNullRange() {
  // C++ constructs this once even when first calls race.
  static ActuallyNullRange<T> instance;
  return instance;
}

#define QV_DEFINE_ACTUALLY_NULL_RANGE(T) \
  template class ActuallyNullRange<T>;   \
  template ActuallyNullRange<T>& sharedActuallyNullRange<T>();
QV_ACTUALLY_NULL_RANGE_TYPES(QV_DEFINE_ACTUALLY_NULL_RANGE)
#undef QV_DEFINE_ACTUALLY_NULL_RANGE

}  // namespace qvsdo
