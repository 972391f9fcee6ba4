#include "measurements/histogramMeas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "measurements/measEngine.h"
#include "measurements/measKeys.h"
#include "measurements/measSettings.h"
#include "measurements/measStatus.h"

namespace qvmeas {

namespace {

// A size setting as a number of bins. The settings check refuses a size below 1 before any
// measurement or chain step runs; one that got past it is no bins, never a count near 2^32.
uint32_t binCount(int32_t size) { return size > 0 ? static_cast<uint32_t>(size) : 0; }

}  // namespace

uint32_t measHistogram::outputLength(uint32_t) { return binCount(settings().lastAcqHistogramSize); }

double measHistogram::firstBinCenter() { return result.initialX; }

double measHistogram::compute(const double* data, uint32_t count, double, double) {
  lowEdge = evaluateInput(kKeyMinimum);
  const double span = evaluateInput(kKeyPeakToPeak);
  if (status() != kMeasSuccess) return 1.0;
  // An infinite or NaN extreme gives no usable bins.
  if (!std::isfinite(lowEdge) || !std::isfinite(span)) return fail(kMeasNaNResult);
  const uint32_t size = binCount(settings().lastAcqHistogramSize);
  if (size == 0) return fail(kMeasBadHistogramSize);
  const double width = span / size;
  result.xIncrement = width;
  result.initialX = lowEdge + width / 2;
  result.count = size;
  if (width == 0.0) return fail(kMeasZeroWidthHistogram);
  // 16 elements to spare past the last bin, counted in 64 bits.
  if (result.reserve(uint64_t{size} + 16) != kMeasSuccess) return fail(kMeasOutOfMemory);
  std::fill(result.data, result.data + size, 0.0);
  const double scale = 1.0 / width;
  for (uint32_t i = 0; i < count; ++i) {
    const double v = data[i];
    if (!std::isfinite(v)) continue;
    const double position = (v - lowEdge) * scale;
    // The maximum sample lands in the last bin.
    const uint32_t index = position <= 0.0    ? 0
                           : position >= size ? size - 1
                                              : static_cast<uint32_t>(position);
    result.data[index] += 1.0;
  }
  return count;
}

uint32_t measRunVoltageHistogram::reportedBins(int32_t sizeSetting) const {
  // A step rebuilds its bins with the settings it was added with, only when the chain runs it.
  return restartPending && engine->inputIsRecordOf(this) ? binCount(sizeSetting) : result.count;
}

uint32_t measRunVoltageHistogram::outputLength(uint32_t) {
  return reportedBins(settings().voltageHistogramSize);
}

void measRunVoltageHistogram::clearStats() {
  restartPending = true;
  taken_.restart(engine->clearCount());
  baseMeas::clearStats();
}

bool measRunVoltageHistogram::holdsNoRecord() { return taken_.none(); }

int32_t measRunVoltageHistogram::binCountSetting() { return settings().voltageHistogramSize; }

uint32_t measRunVoltageHistogram::configureBins() {
  const measSettings& s = settings();
  return setBins(s.voltageHistogramLow >= s.voltageHistogramHigh, s.voltageHistogramLow,
                 s.voltageHistogramHigh, s.voltageHistogramSize);
}

uint32_t measRunVoltageHistogram::setBins(bool emptyRange, double low, double high, int32_t size) {
  if (emptyRange) {
    fail(kMeasEmptyHistogramRange);
    return kMeasEmptyHistogramRange;
  }
  lowEdge = low;
  const uint32_t bins = binCount(size);
  result.xIncrement = (high - low) / bins;
  result.initialX = lowEdge + result.xIncrement / 2;
  result.count = bins;
  return status();
}

uint32_t measRunVoltageHistogram::copyRunning(const measRunVoltageHistogram& from) {
  restartPending = from.restartPending;
  lowEdge = from.lowEdge;
  return baseArrayMeas::copyRunning(from);
}

// A restart that fails stays pending, so every computation fails as the first one did instead of
// counting into no bins.
uint32_t measRunVoltageHistogram::restart() {
  const uint32_t configured = configureBins();
  if (configured != kMeasSuccess) return configured;
  if (result.count == 0) {
    fail(kMeasZeroWidthHistogram);
    return kMeasZeroWidthHistogram;
  }
  if (result.reserve(result.count) != kMeasSuccess) {
    fail(kMeasOutOfMemory);
    return kMeasOutOfMemory;
  }
  std::fill(result.data, result.data + result.count, 0.0);
  restartPending = false;
  value = 0.0;  // no record added since
  return kMeasSuccess;
}

void measRunVoltageHistogram::emptyBins() {
  value = 0.0;
  result.zero();
}

template <typename Position>
double measRunVoltageHistogram::accumulate(const double* data, uint32_t count, Position position) {
  const bool record = engine->inputIsRecordOf(this);
  if (restartPending) {
    // A step evaluated outside the chain run keeps the bins its own settings made: emptied, until
    // the chain runs it again and builds them anew.
    if (!record) {
      emptyBins();
    } else if (restart() != kMeasSuccess) {
      return 1.0;
    }
  }
  // A record the bins hold already, one held before the last clear, or an input that is no
  // record adds nothing: the new hits stay those of the last record added, none since a clear.
  if (!record || !takesRecord(taken_)) {
    if (status() != kMeasSuccess) return 1.0;
    push(kKeyNewHits, value);
    return value;
  }
  const double scale = 1.0 / result.xIncrement;
  const double bins = result.count;
  double hits = 0.0;
  for (uint32_t i = 0; i < count; ++i) {
    const double p = (position(i, data[i]) - lowEdge) * scale;
    // Floor binning: anything below the low edge, at or above the high edge, or not finite is outside.
    if (!(p >= 0.0 && p < bins)) continue;
    result.data[static_cast<uint32_t>(p)] += 1.0;
    hits += 1.0;
  }
  push(kKeyNewHits, hits);
  return hits;
}

double measRunVoltageHistogram::compute(const double* data, uint32_t count, double, double) {
  return accumulate(data, count, [](uint32_t, double v) { return v; });
}

uint32_t measRunTimeHistogram::outputLength(uint32_t) { return reportedBins(settings().timeHistogramSize); }

int32_t measRunTimeHistogram::binCountSetting() { return settings().timeHistogramSize; }

uint32_t measRunTimeHistogram::configureBins() {
  const measSettings& s = settings();
  const bool empty = s.timeHistogramLowVolts >= s.timeHistogramHighVolts ||
                     s.timeHistogramLowTime >= s.timeHistogramHighTime;
  return setBins(empty, s.timeHistogramLowTime, s.timeHistogramHighTime, s.timeHistogramSize);
}

double measRunTimeHistogram::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  const double low = settings().timeHistogramLowVolts;
  const double high = settings().timeHistogramHighVolts;
  return accumulate(data, count, [=](uint32_t i, double v) {
    return (low < v && v < high) ? i * xIncrement + initialX : std::numeric_limits<double>::quiet_NaN();
  });
}

double measHistogramMean::compute(const double*, uint32_t, double, double) {
  baseMeas* histogram = input(kKeyHistogram);
  histogram->evaluate();
  if (status() != kMeasSuccess) return 1.0;
  const uint32_t n = histogram->resultLength();
  double hits = 0.0, sx = 0.0, sxx = 0.0, best = -1.0;
  uint32_t first = 0, last = 0, mode = 0;
  bool any = false;
  for (uint32_t i = 0; i < n; ++i) {
    const double c = std::trunc(histogram->resultAt(i));
    const double x = histogram->resultX(i);
    hits += c;
    if (c != 0.0) {
      last = i;
      if (!any) first = i;
      any = true;
    }
    if (c > best) {
      best = c;
      mode = i;
    }
    sx += x * c;
    sxx += x * x * c;
  }
  if (hits < 2.0) return fail(kMeasTooFewHits);
  // All hits in one bin leave a spread of zero that rounding may push below it.
  const double spread = std::max(0.0, sxx - sx * sx / hits);
  push(kKeyHistStdev, std::sqrt(spread / (hits - 1.0)));
  push(kKeyHistMin, histogram->resultX(first));
  push(kKeyHistMax, histogram->resultX(last));
  push(kKeyHistHits, hits);
  push(kKeyHistMode, histogram->resultX(mode));
  return sx / hits;
}

double measHistogramMeanPlusStdev::compute(const double*, uint32_t, double, double) {
  const double mean = evaluateInput(kKeyHistMean);
  const double sigma = evaluateInput(kKeyHistStdev);
  const double hits = evaluateInput(kKeyHistHits);
  baseMeas* histogram = input(kKeyHistogram);
  histogram->evaluate();
  if (status() != kMeasSuccess) return 1.0;
  uint64_t half = static_cast<uint64_t>(hits + 1.0) / 2;
  double in1 = 0.0, in2 = 0.0, in3 = 0.0;
  const uint32_t n = histogram->resultLength();
  for (uint32_t i = 0; i < n; ++i) {
    const double x = histogram->resultX(i);
    const double c = histogram->resultAt(i);
    if (c >= static_cast<double>(half)) {
      push(kKeyHistMedian, x);
      half = std::numeric_limits<uint64_t>::max();
    } else {
      half -= static_cast<uint64_t>(c);
    }
    if (mean - sigma < x && x < mean + sigma) {
      in1 += c;
      in2 += c;
      in3 += c;
    } else if (mean - 2 * sigma < x && x < mean + 2 * sigma) {
      in2 += c;
      in3 += c;
    } else if (mean - 3 * sigma < x && x < mean + 3 * sigma) {
      in3 += c;
    }
  }
  push(kKeyHistWithin2, in2 * 100 / hits);
  push(kKeyHistWithin3, in3 * 100 / hits);
  return in1 * 100 / hits;
}

}  // namespace qvmeas
