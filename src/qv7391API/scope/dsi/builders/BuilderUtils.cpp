/*
 * Implements the list helpers that respect the tolerance comparison, and the desired-value checks
 * used by the vertical builders. Each check either returns or raises through a [[noreturn]]
 * helper. A list that breaks a helper's precondition is raised as a software fault carrying a text
 * comment. A refused desired value raises an invalid-attribute-value error naming the attribute
 * and the value, and the caller may append bounds.
 */
#include "dsi/builders/BuilderUtils.h"

#include <cmath>

#include "atat/CompareWithTolerance.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"

namespace dsi {

namespace {

constexpr const char* kFile = "dsi/builders/BuilderUtils";

[[noreturn]] void raiseWiringFault(int32_t line, const char* text) {
  qverr_raise(qvapalerr_softwareFault, "qvapalerr_softwareFault", kFile, line,
              [text](qverr_JsonCursor& cursor) { cursor.addComment(text); });
}

// The checks write "error" as their constant whatever code they set.
template <class Accessor, class Extra>
[[noreturn]] void raiseRefused(const Accessor& accessor, double desired, int32_t line, Extra&& extra) {
  qverr_raise(qvmxl::kErrorInvalidAttributeValue, "error", kFile, line, [&](qverr_JsonCursor& cursor) {
    cursor.addAccessorAttributeUsage(accessor);
    cursor.addFloatUsage("kUsageTypeInvalidValue", desired);
    // This lets each check append its own bounds after the attribute and value usages that all
    // refusals share.
    extra(cursor);
  });
}

template <class Accessor>
void checkFinite(const Accessor& accessor) {
  const double desired = accessor.getDesired();
  // std::isfinite rejects NaN and both infinities, and the refusal carries no bound.
  if (!std::isfinite(desired)) raiseRefused(accessor, desired, 35, [](qverr_JsonCursor&) {});
}

}  // namespace

double maxElement(const std::vector<double>& list) {
  if (list.empty()) raiseWiringFault(60, "dsi::maxElement of an empty list");
  size_t chosen = 0;
  for (size_t i = 1; i < list.size(); ++i) {
    // Only a strictly smaller current choice moves the choice, so ties keep the first element. For
    // example, {2, 7, 3} moves to position 1 and stays there, giving 7.
    if (atat::compareWithTolerance(list[chosen], list[i]) == -1) chosen = i;
  }
  return list[chosen];
}

bool isInRange(double value, double low, double high) {
  // NaN is tested explicitly rather than leaving its outcome to compareWithTolerance.
  if (std::isnan(value) || std::isnan(low) || std::isnan(high)) return false;
  // The low bound is exclusive and the high bound inclusive. For example, isInRange(0, 0, 10) is
  // false and isInRange(10, 0, 10) is true.
  return atat::compareWithTolerance(value, low) == 1 && atat::compareWithTolerance(value, high) != 1;
}

// This is a binary search in the manner of std::lower_bound and needs an ascending list. It
// returns list.size() when every element is below x, and 0 for an empty list. For example, with
// {1, 2, 5} and x = 3: position 1 holds 2, which is below 3, so first becomes 2 and count becomes
// 1; position 2 holds 5, which is not below 3, so count becomes 0 and the result is 2.
size_t lowerBoundWithTolerance(const std::vector<double>& list, double x) {
  size_t first = 0;
  size_t count = list.size();
  while (count > 0) {
    const size_t half = count / 2;
    if (atat::compareWithTolerance(list[first + half], x) == -1) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return first;
}

double nextAllowedValue(const std::vector<double>& list, double x) {
  const size_t at = lowerBoundWithTolerance(list, x);
  // A caller that has first checked x against maxElement of an ascending list does not reach this
  // case.
  if (at >= list.size()) raiseWiringFault(80, "dsi::nextAllowedValue beyond the last allowed value");
  return list[at];
}

void requireFinite(const midt::AttributeDesiredReaderAccessor<double>& accessor) { checkFinite(accessor); }
void requireFinite(const midt::AttributeCoercedWriterAccessor<double>& accessor) { checkFinite(accessor); }

void requireNonZero(const midt::AttributeCoercedWriterAccessor<double>& accessor) {
  // This is an exact comparison with 0.0; a value that is only within tolerance of 0 passes here,
  // which is why refuseZero exists.
  if (accessor.getDesired() == 0.0) refuseZero(accessor);
}

void refuseZero(const midt::AttributeCoercedWriterAccessor<double>& accessor) {
  raiseRefused(accessor, accessor.getDesired(), 23, [](qverr_JsonCursor&) {});
}

void requireNonNegative(const midt::AttributeCoercedWriterAccessor<double>& accessor) {
  const double desired = accessor.getDesired();
  // Neither -0.0 nor NaN is below 0.0, so both pass this check.
  if (desired < 0.0) {
    raiseRefused(accessor, desired, 48,
                 [](qverr_JsonCursor& cursor) { cursor.addInt32Usage("kUsageTypeMinValue", 0); });
  }
}

}  // namespace dsi
