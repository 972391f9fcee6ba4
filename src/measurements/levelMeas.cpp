/*
 * Computes level measurements over one record. The maximum and minimum share one scan: each
 * returns its own extreme and pushes the other under its partner's key. The difference evaluates
 * two inputs, and the average and RMS divide a plain sum by count.
 */
#include "measurements/levelMeas.h"

#include <cmath>

#include "measurements/measKeys.h"

namespace qvmeas {

void measVoltageMax::minMax(const double* data, uint32_t count, double* min, double* max) {
  // Both extremes start from the first sample, so count must be at least one; with count 1 both
  // results are data[0].
  double lo = data[0];
  double hi = data[0];
  for (uint32_t i = 1; i < count; ++i) {
    if (data[i] < lo) lo = data[i];
    if (data[i] > hi) hi = data[i];
  }
  *min = lo;
  *max = hi;
}

double measVoltageMax::compute(const double* data, uint32_t count, double, double) {
  double lo = 0.0, hi = 0.0;
  minMax(data, count, &lo, &hi);
  push(kKeyMinimum, lo);
  return hi;
}

double measVoltageMin::compute(const double* data, uint32_t count, double, double) {
  double lo = 0.0, hi = 0.0;
  minMax(data, count, &lo, &hi);
  push(kKeyMaximum, hi);
  return lo;
}

double measDifference::compute(const double*, uint32_t, double, double) {
  const double a = evaluateInput(kKeyMinuend);
  return a - evaluateInput(kKeySubtrahend);
}

double measVoltageAverage::compute(const double* data, uint32_t count, double, double) {
  double sum = 0.0;
  for (uint32_t i = 0; i < count; ++i) sum += data[i];
  return sum / count;
}

double measVoltageRMS::compute(const double* data, uint32_t count, double, double) {
  double sum = 0.0;
  for (uint32_t i = 0; i < count; ++i) sum += data[i] * data[i];
  return std::sqrt(sum / count);
}

}  // namespace qvmeas
