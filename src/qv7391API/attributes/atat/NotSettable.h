// The setter of attributes that the public interface may read but not write; resets go through.
#pragma once

#include <cstdint>

#include "atat/Setter.h"

namespace atat {

template <class T>
class NotSettable : public virtual Setter<T> {
 public:
  explicit NotSettable(int32_t code) : code_(code) {}

  void beforeSet(iattr::AttributeInterface<T>& attribute) override;
  void beforeReset(iattr::AttributeInterface<T>&) override {}
  void afterSet(iattr::AttributeInterface<T>& attribute) override;
  void afterReset(iattr::AttributeInterface<T>&) override {}

 private:
  int32_t code_;
};

#define QV_DECLARE_NOT_SETTABLE(T) extern template class NotSettable<T>;
QV_NOT_SETTABLE_TYPES(QV_DECLARE_NOT_SETTABLE)
#undef QV_DECLARE_NOT_SETTABLE

}  // namespace atat
