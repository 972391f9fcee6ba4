/*
 * Defines one lazily built static null setter per value type and instantiates it for each
 * attribute value type.
 */
#include "atat/Setter.h"

namespace atat {

template <class T>
NullSetter<T>& sharedNullSetter() {
  static NullSetter<T> instance;
  return instance;
}

#define QV_DEFINE_NULL_SETTER(T) \
  template class NullSetter<T>;  \
  template NullSetter<T>& sharedNullSetter<T>();
QV_ATTRIBUTE_VALUE_TYPES(QV_DEFINE_NULL_SETTER)
#undef QV_DEFINE_NULL_SETTER

}  // namespace atat
