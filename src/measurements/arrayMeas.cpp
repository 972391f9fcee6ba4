/*
 * Computes the array measurements: each compute passes the record through one shared transform
 * with its own per-sample function, writing into the measurement's output and returning
 * transformed(). Offset and gain are read from settings on each call, so a changed setting takes
 * effect at the next computation.
 */
#include "measurements/arrayMeas.h"

#include "measurements/measSettings.h"

namespace qvmeas {

namespace {

// Writes f(x[i]) for the elements the output holds; array transformations recompute every time.
template <typename F>
void transform(measArray& out, uint32_t length, const double* data, double xIncrement, double initialX, F f) {
  // Only the first m elements, as beginOutput reports, are written; output elements past m are
  // left as they were.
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

}  // namespace qvmeas
