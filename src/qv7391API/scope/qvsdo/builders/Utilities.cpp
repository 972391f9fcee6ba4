/*
 * Checks a double attribute's desired value against a closed range with tolerance, and raises an
 * invalid-value failure that carries the attribute, the value and both bounds. Reader and writer
 * accessors share one template check, so both overloads apply the same rule. raiseOutOfRange
 * reports a caller's own refusal in that same form.
 */
#include "qvsdo/builders/Utilities.h"

#include <cmath>

#include "atat/CompareWithTolerance.h"

namespace qvsdo {

namespace {

template <class Accessor>
[[noreturn]] void raiseRangeFailure(const Accessor& accessor, double value, double min, double max) {
  raiseInvalidValue("qvsdo/builders/utilities", 24, [&](qverr_JsonCursor& cursor) {
    cursor.addAccessorAttributeUsage(accessor);
    cursor.addFloatUsage("kUsageTypeInvalidValue", value);
    cursor.addFloatUsage("kUsageTypeMinValue", min);
    cursor.addFloatUsage("kUsageTypeMaxValue", max);
  });
}

template <class Accessor>
void checkInRange(const Accessor& accessor, double min, double max) {
  const double desired = accessor.getDesired();
  // A value within tolerance of min counts as reaching it; the check fails only when the
  // comparison reports the value below min.
  const bool aboveMin = atat::compareWithTolerance(desired, min) != -1;
  const bool belowMax =
      std::isnan(desired) || std::isnan(max) || atat::compareWithTolerance(desired, max) != 1;
  // Infinities and a NaN desired value fail here even when both comparisons passed.
  if (aboveMin && belowMax && std::isfinite(desired)) return;
  raiseRangeFailure(accessor, desired, min, max);
}

}  // namespace

void requireInRange(const midt::AttributeDesiredReaderAccessor<double>& accessor, double min, double max) {
  checkInRange(accessor, min, max);
}

void requireInRange(const midt::AttributeCoercedWriterAccessor<double>& accessor, double min, double max) {
  checkInRange(accessor, min, max);
}

void raiseOutOfRange(const midt::AttributeCoercedWriterAccessor<double>& accessor, double value, double min,
                     double max) {
  raiseRangeFailure(accessor, value, min, max);
}

Interval intervalFromRangeAndOffset(double range, double offset) {
  // For example, range 2 and offset 0.5 give [-0.5, 1.5].
  return Interval{offset - range / 2, offset + range / 2};
}

}  // namespace qvsdo
