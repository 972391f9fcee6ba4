/*
 * Defines the constructors of the attribute kinds. Each dependency kind forwards the id, channel,
 * registry and default to midt::DependencyAttribute together with the policy pointers that make up
 * the kind. ConstantAttribute instead builds a plain atat::Attribute with a not-settable setter,
 * enters it in the registry, and withdraws it on destruction. The instantiation lists at the end
 * must match the extern declarations in the header.
 */
#include "expert/AttributeKinds.h"

#include <stdexcept>

#include "atat/ActuallyNullRange.h"

namespace qvsdo {

// This is the only kind here that passes a range, the shared one from
// sharedActuallyNullRange<T>(), ahead of the group's getter and setter.
template <class T>
StandardAttribute<T>::StandardAttribute(const AttributeContext& context, uint32_t id, const T& defaultValue)
    : midt::DependencyAttribute<T>(id, context.channel, *context.registry, defaultValue,
                                   &sharedActuallyNullRange<T>(), &context.policies->template getter<T>(),
                                   &context.policies->template setter<T>()) {}

// Sets are routed to the group's not-settable policy rather than to its setter.
template <class T>
ReadOnlyAttribute<T>::ReadOnlyAttribute(const AttributeContext& context, uint32_t id, const T& defaultValue)
    : midt::DependencyAttribute<T>(id, context.channel, *context.registry, defaultValue,
                                   &context.policies->template getter<T>(),
                                   &context.policies->template notSettable<T>()) {}

// Passes neither a getter nor a setter.
template <class T>
FetchAttribute<T>::FetchAttribute(const AttributeContext& context, uint32_t id, const T& defaultValue)
    : midt::DependencyAttribute<T>(id, context.channel, *context.registry, defaultValue, nullptr, nullptr) {}

// Reads go through the group's fetch getter, and no setter is passed.
template <class T>
FetchVerifyAttribute<T>::FetchVerifyAttribute(const AttributeContext& context, uint32_t id,
                                              const T& defaultValue)
    : midt::DependencyAttribute<T>(id, context.channel, *context.registry, defaultValue,
                                   &context.policies->template fetchGetter<T>(), nullptr) {}

// The getter comes from the caller, not from the context, while sets still use the group's setter.
template <class T>
ReadOnTheFlyAttribute<T>::ReadOnTheFlyAttribute(const AttributeContext& context, uint32_t id,
                                                const T& defaultValue, atat::Getter<T>& getter)
    : midt::DependencyAttribute<T>(id, context.channel, *context.registry, defaultValue, &getter,
                                   &context.policies->template setter<T>()) {}

// MappedPolicyPair supplies the getter and setter as members, not as per-type templates.
MappedAttribute::MappedAttribute(const MappedAttributeContext& context, uint32_t id,
                                 const std::string& defaultValue)
    : midt::DependencyAttribute<std::string>(id, context.channel, *context.registry, defaultValue,
                                             &context.policies->getter, &context.policies->setter) {}

// setter_ is declared before attribute_, so it is built first and &setter_ already refers to a
// constructed object when attribute_ takes it. Reordering the members would break this.
template <class T>
ConstantAttribute<T>::ConstantAttribute(uint32_t id, atat::AttributeRegistry& registry, const T& value)
    : setter_(AccessorSet::kNotSettableCode),
      attribute_(id, nullptr, false, value, nullptr, nullptr, &setter_),
      registry_(&registry) {
  // The attribute is entered in the registry only after attribute_ is fully built.
  registry.addAttribute(attribute_);
}

template <class T>
ConstantAttribute<T>::~ConstantAttribute() {
  // A std::exception from removeAttribute is caught, so that case does not leave the destructor.
  try {
    registry_->removeAttribute(attribute_);
  } catch (const std::exception&) {
    // Already withdrawn: nothing to do.
  }
}

// The standard kind is instantiated over QV_ACTUALLY_NULL_RANGE_TYPES because its constructor
// needs sharedActuallyNullRange<T> for each type.
#define QV_DEFINE_STANDARD_ATTRIBUTE(T) template class StandardAttribute<T>;
#define QV_DEFINE_READ_ONLY_ATTRIBUTE(T) template class ReadOnlyAttribute<T>;
#define QV_DEFINE_FETCH_ATTRIBUTE(T) template class FetchAttribute<T>;
#define QV_DEFINE_CONSTANT_ATTRIBUTE(T) template class ConstantAttribute<T>;
QV_ACTUALLY_NULL_RANGE_TYPES(QV_DEFINE_STANDARD_ATTRIBUTE)
QV_READ_ONLY_ATTRIBUTE_TYPES(QV_DEFINE_READ_ONLY_ATTRIBUTE)
QV_FETCH_ATTRIBUTE_TYPES(QV_DEFINE_FETCH_ATTRIBUTE)
QV_CONSTANT_ATTRIBUTE_TYPES(QV_DEFINE_CONSTANT_ATTRIBUTE)
#undef QV_DEFINE_STANDARD_ATTRIBUTE
#undef QV_DEFINE_READ_ONLY_ATTRIBUTE
#undef QV_DEFINE_FETCH_ATTRIBUTE
#undef QV_DEFINE_CONSTANT_ATTRIBUTE
template class FetchVerifyAttribute<int32_t>;
// FetchVerifyAttribute exists only for int32_t and int64_t, and ReadOnTheFlyAttribute only for
// double.
template class FetchVerifyAttribute<int64_t>;
template class ReadOnTheFlyAttribute<double>;

}  // namespace qvsdo
