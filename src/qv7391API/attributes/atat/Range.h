// The coercion policy of an attribute, its comparison rule and the range that passes values through.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "atat/AttributeValueTypes.h"

namespace atat {

template <class T>
class Range {
 public:
  Range() = default;
  Range(const Range&) = delete;
  Range& operator=(const Range&) = delete;
  virtual ~Range() = default;

  virtual T coerce(const T& value) = 0;
  virtual bool equal(const T& a, const T& b) = 0;
};

template <class T>
struct DefaultComparison {
  static bool equal(const T& a, const T& b) { return a == b; }
};
// Within the tolerance of compareWithTolerance.
template <>
struct DefaultComparison<double> {
  static bool equal(const double& a, const double& b);
};
// Letter case does not matter.
template <>
struct DefaultComparison<std::string> {
  static bool equal(const std::string& a, const std::string& b);
};

namespace detail {
// Raises `code` when the value is a NaN.
void rejectNaN(double value, int32_t code);
}  // namespace detail

// Passes values through; a NaN double is refused with the range's code.
template <class T, class C = DefaultComparison<T>>
class NullRange : public Range<T> {
 public:
  explicit NullRange(int32_t code) : code_(code) {}

  T coerce(const T& value) override {
    if constexpr (std::is_same_v<T, double>) detail::rejectNaN(value, code_);
    return value;
  }
  bool equal(const T& a, const T& b) override { return C::equal(a, b); }

 private:
  int32_t code_;
};

// The process-wide null range of a value type (code 0xBFFA9126); lives until the process ends.
template <class T>
NullRange<T>& sharedNullRange();

#define QV_DECLARE_NULL_RANGE(T)      \
  extern template class NullRange<T>; \
  extern template NullRange<T>& sharedNullRange<T>();
QV_ATTRIBUTE_VALUE_TYPES(QV_DECLARE_NULL_RANGE)
#undef QV_DECLARE_NULL_RANGE

}  // namespace atat
