/*
 * Ties a function, a getter that calls it, a setter that refuses writes and the attribute they
 * drive into one object. The attribute stays registered for that object's lifetime.
 */
#include "atat/OnDemandAttribute.h"

#include <exception>
#include <utility>

namespace qvsdo {

// Members are built in declaration order, so function_ exists before getter_ stores its address,
// and both policies exist before attribute_ takes theirs. Reordering the fields would hand out
// pointers to unbuilt members.
template <class T>
OnDemandAttribute<T>::OnDemandAttribute(uint32_t id, atat::AttributeRegistry& registry, Function function)
    : function_(std::move(function)),
      getter_(function_),
      setter_(static_cast<int32_t>(0xBFFA000D)),
      attribute_(id, nullptr, true, T(), nullptr, &getter_, &setter_),
      registry_(&registry) {
  registry.addAttribute(attribute_);
}

template <class T>
OnDemandAttribute<T>::~OnDemandAttribute() {
  try {
    registry_->removeAttribute(attribute_);
  } catch (const std::exception&) {
    // Already withdrawn: nothing to do.
  }
}

#define QV_DEFINE_ON_DEMAND_ATTRIBUTE(T) template class OnDemandAttribute<T>;
QV_FUNCTOR_GETTER_TYPES(QV_DEFINE_ON_DEMAND_ATTRIBUTE)
#undef QV_DEFINE_ON_DEMAND_ATTRIBUTE

}  // namespace qvsdo
