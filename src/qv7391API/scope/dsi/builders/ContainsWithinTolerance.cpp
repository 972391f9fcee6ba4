/*
 * Scans linearly and stops at the first element that compareWithTolerance calls equal to the
 * value; an empty list gives false.
 */
#include "dsi/builders/ContainsWithinTolerance.h"

#include "atat/CompareWithTolerance.h"

namespace dsi {

bool containsWithinTolerance(const std::vector<double>& list, double value) {
  for (const double& element : list) {
    if (atat::compareWithTolerance(element, value) == 0) return true;
  }
  return false;
}

}  // namespace dsi
