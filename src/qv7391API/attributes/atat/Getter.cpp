/*
 * Defines one function-local static null getter per value type, built on first call, and
 * instantiates it for each attribute value type.
 */
#include "atat/Getter.h"

namespace atat {

template <class T>
NullGetter<T>& sharedNullGetter() {
  static NullGetter<T> instance;
  return instance;
}

#define QV_DEFINE_NULL_GETTER(T) \
  template class NullGetter<T>;  \
  template NullGetter<T>& sharedNullGetter<T>();
QV_ATTRIBUTE_VALUE_TYPES(QV_DEFINE_NULL_GETTER)
#undef QV_DEFINE_NULL_GETTER

}  // namespace atat
