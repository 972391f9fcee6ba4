#include "measurements/analysis/ArrayRoutines.h"

#include <cmath>
#include <cstdlib>

#include "measurements/analysis/AnalysisStatus.h"

namespace qvmeas {

int32_t runningIntegral(const double* x, int32_t n, double dt, double initial, double final, double* y) {
  if (n <= 0) return kAnalysisSamplesNotPositive;
  if (!(dt > 0.0)) return kAnalysisIntervalNotPositive;
  const double scale = dt / 6.0;
  double sum = 0.0;
  double previous = initial;
  for (int32_t i = 0; i < n; ++i) {
    const double next = (i + 1 < n) ? x[i + 1] : final;
    sum += (previous + 4.0 * x[i] + next) * scale;
    y[i] = sum;
    previous = x[i];
  }
  return kAnalysisSuccess;
}

int32_t polyInterpolate(const double* xs, const double* ys, int32_t n, double x, double* y,
                        double* errorEstimate) {
  // Callers pass order + 1 points; no points at all is refused like an empty record.
  if (n <= 0) return kAnalysisSamplesNotPositive;
  auto* work = static_cast<double*>(std::malloc(sizeof(double) * 2 * static_cast<size_t>(n)));
  if (work == nullptr) return kAnalysisOutOfMemory;
  const int32_t code = polyInterpolate(xs, ys, n, x, y, errorEstimate, work);
  std::free(work);
  return code;
}

int32_t polyInterpolate(const double* xs, const double* ys, int32_t n, double x, double* y,
                        double* errorEstimate, double* work) {
  if (n <= 0) return kAnalysisSamplesNotPositive;
  double* c = work;
  double* d = work + n;
  int32_t s = 0;
  double nearest = std::fabs(x - xs[0]);
  for (int32_t i = 0; i < n; ++i) {
    const double distance = std::fabs(x - xs[i]);
    if (distance < nearest) {
      s = i;
      nearest = distance;
    }
    c[i] = ys[i];
    d[i] = ys[i];
  }
  double result = ys[s];
  *y = result;
  --s;
  double dy = 0.0;
  for (int32_t m = 1; m < n; ++m) {
    for (int32_t i = 0; i < n - m; ++i) {
      const double ho = xs[i] - x;
      const double hp = xs[i + m] - x;
      const double w = c[i + 1] - d[i];
      if (xs[i] == xs[i + m]) return kAnalysisEqualAbscissas;
      const double den = ho - hp;
      c[i] = ho * w / den;
      d[i] = hp * w / den;
    }
    if (2 * (s + 1) < n - m) {
      dy = c[s + 1];
    } else {
      dy = d[s];
      --s;
    }
    result += dy;
  }
  *y = result;
  *errorEstimate = dy;
  return kAnalysisSuccess;
}

int32_t convolve(const double* x, int32_t nx, const double* h, int32_t nh, double* y) {
  if (nx <= 0 || nh <= 0) return kAnalysisSamplesNotPositive;
  const int64_t ny = static_cast<int64_t>(nx) + nh - 1;
  for (int64_t i = 0; i < ny; ++i) y[i] = 0.0;
  for (int32_t i = 0; i < nx; ++i) {
    const double xi = x[i];
    double* out = y + i;
    for (int32_t j = 0; j < nh; ++j) out[j] += h[j] * xi;
  }
  return kAnalysisSuccess;
}

}  // namespace qvmeas
