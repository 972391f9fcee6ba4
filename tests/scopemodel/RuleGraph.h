// Small graphs for the scope model's rules: attributes over one registry, value vertices preset by
// the test, rules bound into the adapter of their arity under a test root, the status a thrown
// standard exception becomes, and the texts of the usage records the rules write.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "RaisedError.h"
#include "StatusHolder.h"
#include "TestRootNode.h"
#include "atat/ActuallyNullRange.h"
#include "atat/AttributeRegistry.h"
#include "atat/translateException.h"
#include "errors/Json.h"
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

// An attribute whose desired value the test sets, internally or as the user would.
template <class T>
struct TestAttribute {
  TestAttribute(atat::AttributeRegistry& registry, uint32_t id, const char* channel, const T& desired,
                bool setByUser = false)
      : attribute(id, channel, registry, T{}, range(), nullptr, nullptr) {
    if (setByUser) {
      attribute.recruitErrorInfo()->setValue(desired);
    } else {
      attribute.recruitErrorInfo()->setDesiredValue(desired);
    }
  }

  static atat::Range<T>* range() {
    if constexpr (std::is_same_v<T, double> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
      return &qvsdo::sharedActuallyNullRange<T>();
    }
    return nullptr;
  }
  T coerced() { return attribute.recruitCoercedReader()->getCoercedValue(); }
  void setCoerced(const T& value) { attribute.recruitCoercedWriter()->setCoercedValue(value); }

  midt::DependencyAttribute<T> attribute;
};

template <class T>
struct Node : midt::IntermediateNode<T> {
  explicit Node(std::string name, const T& value = T{}) : midt::IntermediateNode<T>(std::move(name)) {
    set(value);
  }
  void set(const T& value) { this->recruitCoercedWriter()->setCoercedValue(value); }
  T get() { return this->recruitCoercedReader()->getCoercedValue(); }
};

inline std::string usage(const char* name, const std::string& value, const char* type) {
  return std::string(R"("usage":")") + name + R"(","value":)" + value + R"(,"value_type":")" + type + "\"";
}
inline std::string floatUsage(const char* name, double value) {
  return usage(name, "\"" + qverr_formatFloat(value) + "\"", "float");
}
inline std::string int32Usage(const char* name, int32_t value) {
  return usage(name, std::to_string(value), "int32_t");
}
inline std::string int64Usage(const char* name, int64_t value) {
  return usage(name, "\"" + std::to_string(value) + "\"", "int64_t");
}
inline std::string idUsage(uint32_t id) {
  return usage("kUsageTypeAttributeIdentifier", std::to_string(id), "uint32_t");
}

// The error's usage records are exactly these, in this order.
inline void expectUsages(const qvtest::RaisedError& error, std::initializer_list<std::string> records) {
  std::string expected = "[";
  for (const std::string& record : records) {
    if (expected.size() > 1) expected += ",";
    expected += R"({"type":"usage",)" + record + "}";
  }
  expected += "]";
  EXPECT_EQ(error.orderedData, records.size() == 0 ? std::string() : expected);
}

inline void expectRaised(const qvtest::RaisedError& error, int32_t code, const char* constant,
                         const char* file, int32_t line) {
  EXPECT_EQ(error.code, code);
  EXPECT_EQ(error.constant, constant);
  EXPECT_EQ(error.file, file);
  EXPECT_EQ(error.line, line);
}

}  // namespace ruletest
