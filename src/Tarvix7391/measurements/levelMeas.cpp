/*
 * Level measurements of a record: extremes, averages, RMS, areas and an integral, plus high and
 * low levels picked from a histogram input. Several steps hand by-products to partners through
 * push so those answer from their cache. The maximum hands over the minimum, the minimum the
 * maximum, and the high and low levels the top and base. Cycle variants reuse the whole-record
 * computations over the first period's samples, counted by cycleSamples from the period input. The
 * DC and AC estimates share one weighted pairing of samples through windowedSum.
 */
#include "measurements/levelMeas.h"

#include <cmath>

#include "measurements/measKeys.h"
#include "measurements/measStatus.h"

namespace qvmeas {

// Needs at least one sample, since data[0] seeds both extremes.
void measVoltageMax::minMax(const double* data, uint32_t count, double* min, double* max) {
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
  // The minimum found on the same scan goes to its partner, which then needs no scan of its own.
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
  // A statement of its own, so that the minuend is evaluated before the subtrahend.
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

namespace {

constexpr double kPi = 3.141592653589793;

// Samples in one period: integer part of period / xIncrement + 0.5, never more than the record.
uint32_t cycleSamples(double period, double xIncrement, uint32_t count) {
  // A period of 1e-3 at 1e-5 per sample gives 100.5, so 100 samples. NaN, or a period under half a
  // sample, gives 0.
  const double n = period / xIncrement + 0.5;
  if (!(n >= 1.0)) return 0;
  return n >= count ? count : static_cast<uint32_t>(n);
}

}  // namespace

double measVoltageHi::compute(const double*, uint32_t count, double, double) {
  baseMeas* histogram = input(kKeyLastAcqHistogram);
  histogram->evaluate();
  if (status() != kMeasSuccess) return 1.0;
  const uint32_t n = histogram->resultLength();
  // The high level is sought in the top bins from floor(0.6 n) on, e.g. bin 153 of 256. >= hands a
  // tie to the higher bin, and with all bins empty the last bin wins.
  const auto from = static_cast<uint32_t>(n * 0.6);
  uint32_t best = from;
  double bestCount = 0.0;
  for (uint32_t i = from; i < n; ++i) {
    const double c = histogram->resultAt(i);
    if (c >= bestCount) {
      best = i;
      bestCount = c;
    }
  }
  const double level = histogram->resultX(best);
  // Top takes the level only when its bin holds more than 5 percent of the record's samples;
  // otherwise top falls back to the maximum.
  if (bestCount > 0.05 * count) push(kKeyTop, level);
  return level;
}

double measVoltageLo::compute(const double*, uint32_t count, double, double) {
  baseMeas* histogram = input(kKeyLastAcqHistogram);
  histogram->evaluate();
  if (status() != kMeasSuccess) return 1.0;
  // The low level comes from the bins below floor(0.4 n). Strict > keeps the lower bin on a tie,
  // and bin 0 when all are empty.
  const auto to = static_cast<uint32_t>(histogram->resultLength() * 0.4);
  uint32_t best = 0;
  double bestCount = 0.0;
  for (uint32_t i = 0; i < to; ++i) {
    const double c = histogram->resultAt(i);
    if (c > bestCount) {
      best = i;
      bestCount = c;
    }
  }
  const double level = histogram->resultX(best);
  if (bestCount > 0.05 * count) push(kKeyBase, level);
  return level;
}

double measVoltageBase::compute(const double*, uint32_t, double, double) {
  // The low level pushes into this object when its bin is full enough, setting valid again.
  valid = false;
  evaluateInput(kKeyLow);
  if (status() == kMeasSuccess && valid) return value;
  // Without a full enough low bin, the base is the record minimum.
  return evaluateInput(kKeyMinimum);
}

double measVoltageTop::compute(const double*, uint32_t, double, double) {
  valid = false;
  evaluateInput(kKeyHigh);
  if (status() == kMeasSuccess && valid) return value;
  // Likewise the top falls back to the record maximum.
  return evaluateInput(kKeyMaximum);
}

double measVoltageCycleAverage::compute(const double* data, uint32_t count, double xIncrement,
                                        double initialX) {
  const double period = evaluateInput(kKeyPeriod);
  if (status() != kMeasSuccess) return 1.0;
  const uint32_t n = cycleSamples(period, xIncrement, count);
  if (n == 0) return fail(kMeasEmptyCycle);
  // The whole-record average is reused over the first period's n samples only.
  return measVoltageAverage::compute(data, n, xIncrement, initialX);
}

double measVoltageCycleRMS::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  const double period = evaluateInput(kKeyPeriod);
  if (status() != kMeasSuccess) return 1.0;
  const uint32_t n = cycleSamples(period, xIncrement, count);
  if (n == 0) return fail(kMeasEmptyCycle);
  return measVoltageRMS::compute(data, n, xIncrement, initialX);
}

double measArea::compute(const double*, uint32_t count, double xIncrement, double) {
  const double average = evaluateInput(kKeyAverage);
  if (status() != kMeasSuccess) return 1.0;
  // The average times the record's duration, count * xIncrement.
  return average * count * xIncrement;
}

double measCycleArea::compute(const double*, uint32_t count, double xIncrement, double) {
  const double period = evaluateInput(kKeyPeriod);
  if (status() != kMeasSuccess) return 1.0;
  const uint32_t n = cycleSamples(period, xIncrement, count);
  if (n == 0) return fail(kMeasEmptyCycle);
  // The cycle average times one period's duration, n * xIncrement.
  return n * xIncrement * evaluateInput(kKeyCycleAverage);
}

double measIntegral::compute(const double* data, uint32_t count, double xIncrement, double) {
  // Signed, so that one sample gives no Simpson pairs instead of reading past the record.
  const int64_t n = count;
  // Composite Simpson over (n - 1) / 2 interval pairs: 3 samples give 1 pair, 5 give 2, and 4 give
  // 1 plus a trapezoid over the last two. 2 samples give the trapezoid alone.
  const int64_t pairs = n == 2 ? 0 : (n - 3) / 2 + 1;
  double sum = 0.0;
  for (int64_t k = 0; k < pairs; ++k) sum += data[2 * k] + 4 * data[2 * k + 1] + data[2 * k + 2];
  double result = sum * xIncrement / 3;
  // An even count leaves one interval after the Simpson pairs, closed by the trapezoid rule.
  if (n % 2 == 0) result += (data[n - 1] + data[n - 2]) * xIncrement / 2;
  return result;
}

namespace {

// The index set of both estimates: pairs x[i + 1], x[n - 1 - i] under the weight sin²((i + 1) pi / n).
template <typename Term>
double windowedSum(const double* x, uint32_t n, Term term) {
  const double b = kPi / n;
  // Odd n pairs every sample but x[0]: n = 7 gives (x1, x6), (x2, x5), (x3, x4). Even n takes one
  // pair fewer: n = 8 gives 3 pairs and leaves x4 out.
  const uint32_t m = n % 2 != 0 ? n / 2 : n / 2 - 1;
  double sum = 0.0;
  for (uint32_t i = 0; i < m; ++i) {
    const double s = std::sin((i + 1) * b);
    sum += term(s * s, x[i + 1], x[n - 1 - i]);
  }
  return sum;
}

}  // namespace

double measDCEstimate::compute(const double* data, uint32_t count, double, double) {
  const double s = windowedSum(data, count, [](double w, double a, double b) { return w * (a + b); });
  return 2 * s / count;
}

double measACEstimate::compute(const double* data, uint32_t count, double, double) {
  const double dc = evaluateInput(kKeyDcEstimate);
  if (status() != kMeasSuccess) return 1.0;
  // The DC estimate is taken off each sample before it is weighted and squared.
  const double s = windowedSum(data, count, [dc](double w, double a, double b) {
    const double front = w * (a - dc);
    const double back = w * (b - dc);
    return back * back + front * front;
  });
  return std::sqrt(s / count / 0.375);
}

}  // namespace qvmeas
