// The read policy of an attribute: runs before every public read and may refresh the coerced value.
#pragma once

#include "atat/AttributeValueTypes.h"
#include "iattr/AttributeInterface.h"

namespace atat {

template <class T>
class Getter {
 public:
  virtual ~Getter() = default;
  virtual void beforeGet(iattr::AttributeInterface<T>& attribute) = 0;
  virtual void update(iattr::AttributeInterface<T>& attribute) = 0;
};

template <class T>
class NullGetter : public virtual Getter<T> {
 public:
  void beforeGet(iattr::AttributeInterface<T>&) override {}
  void update(iattr::AttributeInterface<T>&) override {}
};

// The process-wide null getter of a value type; lives until the process ends.
template <class T>
NullGetter<T>& sharedNullGetter();

#define QV_DECLARE_NULL_GETTER(T)      \
  extern template class NullGetter<T>; \
  extern template NullGetter<T>& sharedNullGetter<T>();
QV_ATTRIBUTE_VALUE_TYPES(QV_DECLARE_NULL_GETTER)
#undef QV_DECLARE_NULL_GETTER

}  // namespace atat
