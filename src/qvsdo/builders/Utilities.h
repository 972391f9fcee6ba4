// Range and allowed-enumeration checks on an attribute's desired value, and the nominal-range rule.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "dsi/builders/ListContains.h"
#include "errors/Exception.h"
#include "midt/Accessors.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvsdo/ScopeValueTypes.h"

namespace qvsdo {

inline constexpr int32_t kErrorInvalidValue = static_cast<int32_t>(0xBFFA0010);
inline constexpr const char* kErrorInvalidValueConstant = "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)";

// The refusal of an invalid value that the rules raise from `file`; `detail(cursor)` writes the
// usage records.
template <class Detail>
[[noreturn]] void raiseInvalidValue(const char* file, int32_t line, Detail&& detail) {
  qverr_raise(kErrorInvalidValue, kErrorInvalidValueConstant, file, line, std::forward<Detail>(detail));
}
// Without usage records.
[[noreturn]] void raiseInvalidValue(const char* file, int32_t line);

// Fails with 0xBFFA0010 unless the desired value is finite and lies in [min, max] (tolerance);
// a NaN bound sets no limit on its side.
void requireInRange(const midt::AttributeDesiredReaderAccessor<double>& accessor, double min, double max);
void requireInRange(const midt::AttributeCoercedWriterAccessor<double>& accessor, double min, double max);
// The failure of requireInRange, for a value refused by a check of the caller's own.
[[noreturn]] void raiseOutOfRange(const midt::AttributeCoercedWriterAccessor<double>& accessor, double value,
                                  double min, double max);

// [offset - range / 2, offset + range / 2].
Interval intervalFromRangeAndOffset(double range, double offset);

// Fails with 0xBFFA9126 when the list is not empty and lacks the desired value (exact match).
template <class T>
void requireAllowedEnumValue(const midt::AttributeDesiredReaderAccessor<T>& accessor,
                             const std::vector<T>& allowed) {
  const T desired = accessor.getDesired();
  if (allowed.empty() || dsi::containsValue(allowed, desired)) return;
  const iattr::AttributeInterface<T>* attribute = accessor.attribute();
  const int32_t enumId = attribute != nullptr ? static_cast<int32_t>(attribute->getId()) : 0;
  const std::vector<int32_t> numbers(allowed.begin(), allowed.end());
  qverr_raise(
      qvmxl::kErrorInvalidAttributeValue, "qvmxl::kErrorInvalidAttributeValue", "qvsdo/builders/utilities",
      51, [&](qverr_JsonCursor& cursor) {
        cursor.addAccessorAttributeUsage(accessor);
        cursor.addEnumUsage("kUsageTypeInvalidValue", enumId, static_cast<int32_t>(desired));
        cursor.addEnumListUsage(qverr_makeValidEnumValuesUsage("kUsageTypeValidValues", enumId, numbers));
      });
}

}  // namespace qvsdo
