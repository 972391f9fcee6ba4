// Small graphs for the scope model's rules: device-wide attributes over one registry, rules bound
// into the adapter of their arity under a test root, and the status a thrown standard exception
// becomes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>

#include "StatusHolder.h"
#include "TestRootNode.h"
#include "atat/ActuallyNullRange.h"
#include "atat/AttributeRegistry.h"
#include "atat/translateException.h"
#include "midt/DependencyAttribute.h"
#include "midt/ValueNodes.h"
#include "qvsdo/builders/BuilderAdapter.h"

namespace ruletest {

// The adapter of a rule's arity; only the one chosen is ever completed.
template <size_t N, class F>
using AdapterFor = std::tuple_element_t<
    N - 1, std::tuple<qvsdo::BuilderAdapter1<F>, qvsdo::BuilderAdapter2<F>, qvsdo::BuilderAdapter3<F>,
                      qvsdo::BuilderAdapter4<F>, qvsdo::BuilderAdapter5<F>, qvsdo::BuilderAdapter6<F>>>;

// Hangs `rule` under `root` in the adapter the expert would use, its accessors built from the
// recruiters in parameter order.
template <class... A, class... R>
midt::BuilderInterface& bindRule(qvtest::TestRootNode& root, void (*rule)(A&...), R&... recruiters) {
  static_assert(sizeof...(A) == sizeof...(R));
  using Adapter = AdapterFor<sizeof...(A), void(A & ...)>;
  return root.make<Adapter>(static_cast<typename A::Recruiter&>(recruiters)..., rule);
}

inline atat::AttributeRegistry makeRegistry() {
  return atat::AttributeRegistry(static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                                 static_cast<int32_t>(0xBFFA4001));
}

// A device-wide attribute that takes every value, a NaN included.
template <class T>
std::unique_ptr<midt::DependencyAttribute<T>> makeAttribute(atat::AttributeRegistry& registry, uint32_t id,
                                                            const T& defaultValue = T{}) {
  atat::Range<T>* range = nullptr;
  if constexpr (std::is_same_v<T, double>) range = &qvsdo::sharedActuallyNullRange<double>();
  return std::make_unique<midt::DependencyAttribute<T>>(id, nullptr, registry, defaultValue, range, nullptr,
                                                        nullptr);
}

template <class T>
void setDesired(midt::DependencyAttribute<T>& attribute, const std::type_identity_t<T>& value) {
  attribute.recruitErrorInfo()->setDesiredValue(value);
}
template <class T>
void setCoerced(midt::DependencyAttribute<T>& attribute, const std::type_identity_t<T>& value) {
  attribute.recruitErrorInfo()->setCoercedValue(value);
}
template <class T>
T coerced(midt::DependencyAttribute<T>& attribute) {
  return attribute.recruitErrorInfo()->getCoercedValue();
}
template <class T>
T coerced(midt::IntermediateNode<T>& node) {
  return node.recruitCoercedReader()->getCoercedValue();
}
template <class T>
void setCoerced(midt::IntermediateNode<T>& node, const std::type_identity_t<T>& value) {
  node.recruitCoercedWriter()->setCoercedValue(value);
}

// The status code the session's state transition reports for what `call` throws; 0 when nothing.
template <class Call>
int32_t reportedCode(Call&& call) {
  try {
    call();
  } catch (...) {
    qvtest::StatusHolder status;
    atat::translateException(status.status);
    return status.code();
  }
  return 0;
}

}  // namespace ruletest
