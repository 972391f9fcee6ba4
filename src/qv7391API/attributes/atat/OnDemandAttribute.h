// A read-only attribute whose value a function computes at every read.
#pragma once

#include <boost/function.hpp>
#include <cstdint>

#include "atat/Attribute.h"
#include "atat/AttributeRegistry.h"
#include "atat/FunctorGetter.h"
#include "atat/NotSettable.h"

namespace qvsdo {

template <class T>
class OnDemandAttribute {
 public:
  using Function = boost::function<T()>;

  // Registers the device-wide attribute; it stays dirty until a caller clears the flag.
  OnDemandAttribute(uint32_t id, atat::AttributeRegistry& registry, Function function);
  OnDemandAttribute(const OnDemandAttribute&) = delete;
  OnDemandAttribute& operator=(const OnDemandAttribute&) = delete;
  // Withdraws the registry entry, so a later search does not find a destroyed attribute.
  ~OnDemandAttribute();

 private:
  Function function_;
  atat::FunctorGetter<T, Function> getter_;
  atat::NotSettable<T> setter_;
  atat::Attribute<T> attribute_;
  atat::AttributeRegistry* registry_;
};

#define QV_DECLARE_ON_DEMAND_ATTRIBUTE(T) extern template class OnDemandAttribute<T>;
QV_FUNCTOR_GETTER_TYPES(QV_DECLARE_ON_DEMAND_ATTRIBUTE)
#undef QV_DECLARE_ON_DEMAND_ATTRIBUTE

}  // namespace qvsdo
