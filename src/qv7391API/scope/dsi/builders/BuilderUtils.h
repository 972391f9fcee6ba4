// Numeric helpers that respect the tolerance comparison, and checks on an attribute's desired value
// shared by the vertical builders.
#pragma once

#include <cstddef>
#include <vector>

#include "midt/Accessors.h"

namespace dsi {

// The largest element; among equal ones (tolerance) the first. An empty list is a wiring fault
// and fails with -52003.
double maxElement(const std::vector<double>& list);
// low < value <= high under the tolerance comparison; false when any of the three is NaN.
bool isInRange(double value, double low, double high);
// Position of the first element of an ascending list that is not below x (tolerance).
size_t lowerBoundWithTolerance(const std::vector<double>& list, double x);
// The smallest element not below x; x beyond the last element is a wiring fault (-52003).
double nextAllowedValue(const std::vector<double>& list, double x);

// Each fails with 0xBFFA9126 naming the attribute and the refused desired value.
void requireFinite(const midt::AttributeDesiredReaderAccessor<double>& accessor);
void requireFinite(const midt::AttributeCoercedWriterAccessor<double>& accessor);
void requireNonZero(const midt::AttributeCoercedWriterAccessor<double>& accessor);
// The refusal of requireNonZero, for callers that find a value equivalent to 0 themselves.
[[noreturn]] void refuseZero(const midt::AttributeCoercedWriterAccessor<double>& accessor);
void requireNonNegative(const midt::AttributeCoercedWriterAccessor<double>& accessor);

}  // namespace dsi
