#pragma once

#include <cstdint>

namespace atat {

// -1, 0 or 1. Relative tolerance 1e-12 between two non-zero values, absolute against an exact
// zero; a NaN on either side never compares equal and gives 1.
int32_t compareWithTolerance(const double& a, const double& b);

}  // namespace atat
