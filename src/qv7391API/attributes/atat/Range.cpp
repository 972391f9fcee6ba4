/*
 * Defines the tolerant and case-insensitive equality rules, the NaN check that null ranges apply
 * to doubles, and one shared null range per value type.
 */
#include "atat/Range.h"

#include <bit>

#include "atat/CompareWithTolerance.h"
#include "errors/Exception.h"
#include "platform/Utf8.h"

namespace atat {

bool DefaultComparison<double>::equal(const double& a, const double& b) {
  return compareWithTolerance(a, b) == 0;
}

bool DefaultComparison<std::string>::equal(const std::string& a, const std::string& b) {
  // The exact match is tried first, which skips the UTF-8 comparison when the bytes agree.
  return a == b || qvsstutf8_compareNoCase(a, b) == 0;
}

namespace detail {

void rejectNaN(double value, int32_t code) {
  // Any payload and either sign; infinities pass.
  if ((std::bit_cast<uint64_t>(value) & 0x7FFFFFFFFFFFFFFFull) <= 0x7FF0000000000000ull) return;
  qverr_raise(code, "errorCode", "atat/ranges/NullRange", 82, [&](qverr_JsonCursor& cursor) {
    cursor.addFloatUsage("kUsageTypeInvalidInput", value).addComment("The input value is not a number.");
  });
}

}  // namespace detail

template <class T>
NullRange<T>& sharedNullRange() {
  static NullRange<T> instance(static_cast<int32_t>(0xBFFA9126));
  return instance;
}

#define QV_DEFINE_NULL_RANGE(T) \
  template class NullRange<T>;  \
  template NullRange<T>& sharedNullRange<T>();
QV_ATTRIBUTE_VALUE_TYPES(QV_DEFINE_NULL_RANGE)
#undef QV_DEFINE_NULL_RANGE

}  // namespace atat
