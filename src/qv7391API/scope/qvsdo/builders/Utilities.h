// Range and allowed-enumeration checks on an attribute's desired value, and the nominal-range rule.
#pragma once

#include <cstdint>
#include <vector>

#include "dsi/builders/InvalidValue.h"
#include "dsi/builders/ListContains.h"
#include "errors/Exception.h"
#include "midt/Accessors.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvsdo/ScopeValueTypes.h"

namespace qvsdo {

// The refusal of an invalid value that the rules raise, shared with the choice builders.
using dsi::kErrorInvalidValue;
using dsi::kErrorInvalidValueConstant;
using dsi::raiseInvalidValue;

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
