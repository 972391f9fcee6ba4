#include "measurements/arrayMeas.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "measurements/analysis/ArrayRoutines.h"
#include "measurements/analysis/Windows.h"
#include "measurements/measAlloc.h"
#include "measurements/measEngine.h"
#include "measurements/measLib.h"
#include "measurements/measSettings.h"
#include "measurements/measStatus.h"

namespace qvmeas {

namespace {

// Writes f(x[i]) for the elements the output holds; array transformations recompute every time.
template <typename F>
void transform(measArray& out, uint32_t length, const double* data, double xIncrement, double initialX, F f) {
  const uint32_t m = beginOutput(out, length, xIncrement, initialX);
  for (uint32_t i = 0; i < m; ++i) out.data[i] = f(data[i]);
}

}  // namespace

double measPreprocessed::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  transform(output(), outputLength(count), data, xIncrement, initialX, [](double v) { return v; });
  return transformed();
}

double measArrayOffset::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  const double offset = settings().arrayOffset;
  transform(output(), outputLength(count), data, xIncrement, initialX,
            [offset](double v) { return v + offset; });
  return transformed();
}

double measArrayGain::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  const double gain = settings().arrayGain;
  transform(output(), outputLength(count), data, xIncrement, initialX, [gain](double v) { return v * gain; });
  return transformed();
}

namespace {

// Copies the record into the output and applies a window routine over the elements written.
double windowed(measArray& out, uint32_t length, const double* data, double xIncrement, double initialX,
                int32_t (*window)(double*, int32_t)) {
  const uint32_t m = beginOutput(out, length, xIncrement, initialX);
  std::copy(data, data + m, out.data);
  window(out.data, static_cast<int32_t>(m));
  return m;
}

}  // namespace

double measInverse::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  transform(output(), outputLength(count), data, xIncrement, initialX,
            [](double v) { return v == 0.0 ? 0.0 : 1.0 / v; });
  return transformed();
}

double measImpulse::compute(const double*, uint32_t count, double, double) {
  measArray& out = output();
  const uint32_t m = beginOutput(out, outputLength(count), 1.0, 0.0);
  std::fill(out.data, out.data + m, 0.0);
  if (m > 0) out.data[0] = 1.0;
  engine->impulseGenerated = true;
  return transformed();
}

// Fewer than three samples leave no interior: the length is 0 and the computation refuses them.
uint32_t measDerivative::outputLength(uint32_t inputCount) { return inputCount < 3 ? 0 : inputCount - 2; }

double measDerivative::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  if (count < 3) return fail(kMeasNoWaveform);
  measArray& out = output();
  const uint32_t m = beginOutput(out, outputLength(count), xIncrement, initialX + xIncrement);
  for (uint32_t i = 0; i < m; ++i) out.data[i] = (data[i + 2] - data[i]) * 0.5 / xIncrement;
  return transformed();
}

uint32_t measArrayIntegral::outputLength(uint32_t inputCount) { return inputCount < 3 ? 0 : inputCount - 2; }

double measArrayIntegral::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  if (count < 3) return fail(kMeasNoWaveform);
  measArray& out = output();
  const uint32_t m = beginOutput(out, outputLength(count), xIncrement, initialX + xIncrement);
  if (m > 0) runningIntegral(data + 1, static_cast<int32_t>(m), xIncrement, data[0], data[m + 1], out.data);
  return transformed();
}

double measHanningWindow::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  windowed(output(), outputLength(count), data, xIncrement, initialX, hanningWindow);
  return transformed();
}

double measFlatTopWindow::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  windowed(output(), outputLength(count), data, xIncrement, initialX, flatTopWindow);
  return transformed();
}

double measHammingWindow::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  windowed(output(), outputLength(count), data, xIncrement, initialX, hammingWindow);
  return transformed();
}

double measBlackmanWindow::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  windowed(output(), outputLength(count), data, xIncrement, initialX, blackmanWindow);
  return transformed();
}

double measTriangleWindow::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  measArray& out = output();
  const uint32_t m = beginOutput(out, outputLength(count), xIncrement, initialX);
  std::copy(data, data + m, out.data);
  if (m > 0) {
    out.data[0] = 0.0;
    const uint32_t pairs = m % 2 == 0 ? m / 2 - 1 : m / 2;
    const double c = pairs > 0 ? 1.0 / (m / 2) : 0.0;
    for (uint32_t j = 0; j < pairs; ++j) {
      out.data[j + 1] *= (j + 1) * c;
      out.data[m - 1 - j] *= (j + 1) * c;
    }
  }
  return transformed();
}

uint32_t measPolyInterpolate::outputLength(uint32_t inputCount) {
  // The length must fit its 32 bits; a factor that does not give one (NaN included) is refused.
  const double expanded = inputCount * settings().interpolationSamplingFactor;
  if (!(expanded >= 0.0 && expanded < 4294967296.0)) {
    fail(kMeasBadSamplingFactor);
    return 0;
  }
  return static_cast<uint32_t>(expanded);
}

double measPolyInterpolate::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  const uint32_t length = outputLength(count);
  if (status() != kMeasSuccess) return 1.0;
  const int32_t order = settings().polyInterpolationOrder;
  const double expanded = count * settings().interpolationSamplingFactor;
  const double half = (order - 1) * 0.5;
  const double first = half * xIncrement + initialX;
  const double last = (count - 1 - half) * xIncrement + initialX;
  if (first >= last) return fail(kMeasInterpolationWindow);
  const double step = (last - first) / (expanded - 1);
  // The window's abscissas, then the routine's tables: one allocation for the whole record.
  const size_t points = static_cast<size_t>(order) + 1;
  double* abscissas = tryNewDoubles(3 * points);
  if (abscissas == nullptr) return fail(kMeasOutOfMemory);
  double* work = abscissas + points;
  measArray& out = output();
  const uint32_t m = beginOutput(out, length, step, first);
  uint32_t h = 0;
  double t = first;
  for (uint32_t i = 0; i < m; ++i) {
    for (int32_t j = 0; j <= order; ++j) abscissas[j] = (h + j) * xIncrement + initialX;
    double error = 0.0;
    if (polyInterpolate(abscissas, data + h, order + 1, t, &out.data[i], &error, work) != 0) {
      delete[] abscissas;
      return fail(kMeasOutOfMemory);
    }
    t += step;
    while (t > (2.0 * h + order + 1) * xIncrement * 0.5 + initialX && h + order < count - 1) ++h;
  }
  delete[] abscissas;
  return transformed();
}

double measChannelOperation::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  measLib* other = settings().otherChannel;
  if (other == nullptr) return fail(kMeasOtherChannelIsThis);
  double* y = tryNewDoubles(count);
  if (y == nullptr) return fail(kMeasOutOfMemory);
  std::fill(y, y + count, 0.0);
  uint32_t otherCount = 0;
  double otherInitialX = 0.0, otherXIncrement = 0.0;
  const uint32_t code = other->fetchArray(4000, count, y, &otherCount, &otherInitialX, &otherXIncrement);
  if (code != kMeasSuccess) {
    delete[] y;
    return fail(code);
  }
  measArray& out = output();
  const uint32_t m = beginOutput(out, outputLength(count), xIncrement, initialX);
  for (uint32_t i = 0; i < m; ++i) out.data[i] = combine(data[i], y[i]);
  delete[] y;
  return transformed();
}

double measDivChannels::combine(double x, double y) const {
  return y == 0.0 ? std::numeric_limits<double>::max() : x / y;
}

uint32_t measArrayAverage::outputLength(uint32_t inputCount) {
  // A step outside the chain run answers for the records that entered it, as long as they were.
  return value > 0 || !engine->inputIsRecordOf(this) ? result.count : inputCount;
}

void measArrayAverage::clearStats() {
  value = 0.0;
  taken_.restart(engine->clearCount());
  baseMeas::clearStats();
}

bool measArrayAverage::holdsNoRecord() { return taken_.none(); }

uint32_t measArrayAverage::start(uint32_t count, double xIncrement, double initialX) {
  if (result.reserve(count) != kMeasSuccess) {
    status() = kMeasOutOfMemory;
    return kMeasOutOfMemory;
  }
  result.count = count;
  result.xIncrement = xIncrement;
  result.initialX = initialX;
  std::fill(result.data, result.data + count, 0.0);
  return kMeasSuccess;
}

double measArrayAverage::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  const double k = value;
  // A record the average holds already, one held before the last clear, or an input that is no
  // record (a step's, outside the chain run) leaves it as it is. Averaging no record, it is the
  // zeros an average starts from: as long as the record, or for a step outside the chain run as
  // long as the records that entered it. A step in the chain run passes such zeros on to nothing:
  // holding no record, it ends the chain.
  const bool record = engine->inputIsRecordOf(this);
  if (!record || !takesRecord(taken_)) {
    if (k != 0 || status() != kMeasSuccess) return value;
    if (record) {
      start(count, xIncrement, initialX);
    } else {
      result.zero();
    }
    return value;
  }
  if (k == 0 && start(count, xIncrement, initialX) != kMeasSuccess) {
    taken_.giveBack(engine->record);
    return value;  // the number of records averaged stays
  }
  const uint32_t n = std::min(count, result.count);
  for (uint32_t i = 0; i < n; ++i) result.data[i] += (data[i] - result.data[i]) / (k + 1);
  return k + 1;
}

}  // namespace qvmeas
