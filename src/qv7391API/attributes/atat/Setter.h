// The write policy of an attribute: hooks around every public set and every reset.
#pragma once

#include "atat/AttributeValueTypes.h"
#include "iattr/AttributeInterface.h"

namespace atat {

template <class T>
class Setter {
 public:
  virtual ~Setter() = default;
  virtual void beforeSet(iattr::AttributeInterface<T>& attribute) = 0;
  virtual void beforeReset(iattr::AttributeInterface<T>& attribute) = 0;
  virtual void afterSet(iattr::AttributeInterface<T>& attribute) = 0;
  virtual void afterReset(iattr::AttributeInterface<T>& attribute) = 0;
};

template <class T>
class NullSetter : public virtual Setter<T> {
 public:
  void beforeSet(iattr::AttributeInterface<T>&) override {}
  void beforeReset(iattr::AttributeInterface<T>&) override {}
  void afterSet(iattr::AttributeInterface<T>&) override {}
  void afterReset(iattr::AttributeInterface<T>&) override {}
};

// The process-wide null setter of a value type; lives until the process ends.
template <class T>
NullSetter<T>& sharedNullSetter();

#define QV_DECLARE_NULL_SETTER(T)      \
  extern template class NullSetter<T>; \
  extern template NullSetter<T>& sharedNullSetter<T>();
QV_ATTRIBUTE_VALUE_TYPES(QV_DECLARE_NULL_SETTER)
#undef QV_DECLARE_NULL_SETTER

}  // namespace atat
