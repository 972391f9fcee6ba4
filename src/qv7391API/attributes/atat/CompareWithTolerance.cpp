/*
 * Three-way comparison of doubles that treats values within a tiny tolerance as equal.
 */
#include "atat/CompareWithTolerance.h"

#include <algorithm>
#include <cmath>

namespace atat {

int32_t compareWithTolerance(const double& a, const double& b) {
  static const double tolerance = std::pow(10.0, -12.0);
  if (a == b) return 0;
  if (a == 0.0) {
    if (std::fabs(b) < tolerance) return 0;
  } else if (b == 0.0) {
    if (std::fabs(a) < tolerance) return 0;
  } else if (std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b)) < tolerance) {
    return 0;
  }
  return a < b ? -1 : 1;
}

}  // namespace atat
