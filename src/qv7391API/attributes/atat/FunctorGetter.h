// A getter that computes the coerced value with a function object at every read.
#pragma once

#include <boost/function.hpp>

#include "atat/Getter.h"

namespace atat {

template <class T, class F = boost::function<T()>>
class FunctorGetter : public Getter<T> {
 public:
  // The function object must outlive the getter.
  explicit FunctorGetter(F& function) : function_(&function) {}

  void beforeGet(iattr::AttributeInterface<T>&) override {}
  void update(iattr::AttributeInterface<T>& attribute) override;

 private:
  F* function_;
};

#define QV_DECLARE_FUNCTOR_GETTER(T) extern template class FunctorGetter<T>;
QV_FUNCTOR_GETTER_TYPES(QV_DECLARE_FUNCTOR_GETTER)
#undef QV_DECLARE_FUNCTOR_GETTER

}  // namespace atat
