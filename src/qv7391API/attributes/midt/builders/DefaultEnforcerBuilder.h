// Guards an attribute that must keep its default: any other desired value is refused.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "atat/CompareWithTolerance.h"
#include "errors/Exception.h"
#include "midt/Accessors.h"
#include "midt/BuilderBase.h"
#include "midt/builders/ValueUsage.h"
#include "platform/Utf8.h"

namespace midt {

template <class T>
class DefaultEnforcerBuilder : public BuilderBase {
 public:
  // The builder reaches the attribute only through desired_. errorCode is the code raised when the
  // desired value is not the default.
  DefaultEnforcerBuilder(internal::DependencyInterface* parent,
                         DesiredReaderAttributeRecruiterInterface<T>& attribute, int32_t errorCode)
      : BuilderBase(parent, "DefaultEnforcerBuilder"), desired_(*this, attribute), errorCode_(errorCode) {}
  ~DefaultEnforcerBuilder() override = default;

  void execute() override {
    iattr::AttributeInterface<T>& attribute = *desired_.attribute();
    const T defaultValue = attribute.getDefaultValue();
    const T desiredValue = desired_.getDesired();
    // Doubles are compared with tolerance and strings without regard to case, so a desired "ABC"
    // against a default "abc" is accepted without an error.
    if (same(defaultValue, desiredValue)) return;
    const int32_t line = std::is_enum_v<T> ? 37 : 21;
    // The report names the accessor, lists the attribute's desired value as invalid and lists the
    // default as the only valid value.
    qverr_raise(errorCode_, "errorCode", "midt/builders/DefaultEnforcer", line,
                [&](qverr_JsonCursor& cursor) {
                  cursor.addAccessorAttributeUsage(desired_);
                  internal::addValueUsage(cursor, "kUsageTypeInvalidValue", attribute.getId(),
                                          attribute.getDesiredValue());
                  internal::addValueUsage(cursor, "kUsageTypeValidValues", attribute.getId(), defaultValue);
                });
  }

 private:
  // The comparison is chosen at compile time. Every other type, including the scope enumerations,
  // is compared with ==.
  static bool same(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, double>) {
      return atat::compareWithTolerance(a, b) == 0;
    } else if constexpr (std::is_same_v<T, std::string>) {
      return qvsstutf8_compareNoCase(a, b) == 0;
    } else {
      return a == b;
    }
  }

  AttributeDesiredReaderAccessor<T> desired_;
  int32_t errorCode_;
};

extern template class DefaultEnforcerBuilder<bool>;
extern template class DefaultEnforcerBuilder<int32_t>;
extern template class DefaultEnforcerBuilder<double>;
extern template class DefaultEnforcerBuilder<std::string>;
extern template class DefaultEnforcerBuilder<qvsdo::ChannelTerminalConfiguration>;
extern template class DefaultEnforcerBuilder<qvsdo::FetchRecordMode>;

}  // namespace midt
