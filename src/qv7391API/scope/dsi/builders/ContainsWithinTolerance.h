#pragma once

#include <vector>

namespace dsi {

// Whether some element equals the value within the tolerance of atat::compareWithTolerance.
bool containsWithinTolerance(const std::vector<double>& list, double value);

}  // namespace dsi
