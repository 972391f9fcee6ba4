/*
 * Runs Butterworth and Chebyshev filters of any positive order over one whole record per call.
 * Each public function packs its arguments into a Request, and run validates it and copies x into
 * y. Run then filters y in place with one section for the real pole and one per pole pair. Each
 * section is built by FilterSections and started from zero state, so nothing carries over between
 * calls.
 */
#include "measurements/analysis/DirectFilters.h"

#include <cmath>
#include <cstring>

#include "measurements/analysis/AnalysisStatus.h"
#include "measurements/analysis/FilterSections.h"

namespace qvmeas {

namespace {

constexpr double kPi = 3.141592653589793;

struct Request {
  bool chebyshev = false;
  int32_t type = kLowPass;
  double fs = 0.0;
  double f1 = 0.0;  // fc, or the lower band edge
  double f2 = 0.0;  // upper band edge
  double ripple = 0.0;
  int32_t order = 0;
};

bool isBand(int32_t type) { return type == kBandPass || type == kBandStop; }
bool positive(double v) { return v > 0.0; }

// The order of the tests fixes which status a bad request gets. A Chebyshev band with ripple 0 and
// f1 >= f2 reports the ripple, while a Butterworth band with f1 >= f2 reports the frequencies.
int32_t check(int32_t n, const Request& r) {
  if (n <= 0) return kAnalysisSamplesNotPositive;
  if (r.order <= 0) return kAnalysisOrderNotPositive;
  if (!positive(r.fs) || !positive(r.f1)) return kAnalysisBadFrequency;
  if (isBand(r.type)) {
    if (!positive(r.f2)) return kAnalysisBadFrequency;
    if (!r.chebyshev && !(r.f1 < r.f2)) return kAnalysisBadFrequency;
  }
  if (r.chebyshev) {
    if (!positive(r.ripple)) return kAnalysisRippleNotPositive;
    if (isBand(r.type) && !(r.f1 < r.f2)) return kAnalysisBadFrequency;
  }
  // Only the highest edge is compared with fs / 2, and an edge equal to Nyquist is allowed.
  const double upper = isBand(r.type) ? r.f2 : r.f1;
  if (upper > r.fs / 2.0) return kAnalysisAboveNyquist;
  return kAnalysisSuccess;
}

int32_t run(const double* x, int32_t n, const Request& r, double* y) {
  const int32_t status = check(n, r);
  if (status != kAnalysisSuccess) return status;
  // memmove tolerates y overlapping x; when y is x nothing is copied.
  if (y != x) std::memmove(y, x, sizeof(double) * static_cast<size_t>(n));

  const bool band = isBand(r.type);
  const Prewarp w = band ? prewarpBand(r.fs, r.f1, r.f2) : prewarpEdge(r.fs, r.f1);
  const int32_t N = r.order;

  double sh = 1.0, ch = 1.0, H = 1.0;
  if (r.chebyshev) {
    // E = 1 + eps^2 comes from the ripple in dB, and o^N = (H + 1) / eps, so sh and ch are the
    // hyperbolic sine and cosine of asinh(1 / eps) / N. For ripple 1 dB and N 2: eps 0.5088, H
    // 1.1220, o 2.0421, sh 0.7762 and ch 1.2659.
    const double E = std::pow(10.0, r.ripple / 10.0);
    const double eps = std::sqrt(E - 1.0);
    H = std::sqrt(E);
    const double o = std::pow((H + 1.0) / eps, 1.0 / N);
    sh = (o - 1.0 / o) / 2.0;
    ch = (o + 1.0 / o) / 2.0;
  }

  if (N % 2 != 0) {
    // An order-1 Chebyshev band filter keeps the Butterworth pole.
    const double s0 = (r.chebyshev && !(band && N == 1)) ? sh : 1.0;
    runSection(y, n, realPoleSection(r.type, s0, w));
  }
  for (int32_t k = 0; k < N / 2; ++k) {
    // The angles lie in the left half-plane, spaced pi / N. N 4 gives 5pi/8 and 7pi/8, and for
    // Butterworth the first pair has sigma cos(5pi/8) = -0.383 with rho 1.
    const double theta = (kPi + kPi / N) / 2.0 + k * kPi / N;
    double sigma = std::cos(theta);
    double rho = 1.0;
    if (r.chebyshev) {
      const double sh2 = sh * sh;
      const double ch2 = ch * ch;
      sigma = sh * std::cos(theta);
      // Both branches give rho = sh^2 cos^2 theta + ch^2 sin^2 theta, the squared radius of the
      // pole pair, written two ways.
      if (band) {
        const double ct = std::cos(theta);
        rho = (sh2 - ch2) * ct * ct + ch2;
      } else {
        rho = (std::cos(2.0 * theta) * (sh2 - ch2) + sh2 + ch2) / 2.0;
      }
    }
    FilterSection section = polePairSection(r.type, sigma, rho, w);
    // An even Chebyshev order takes the factor 1/H exactly once. Low- and high-pass apply it to
    // the first pair's b values, and bands apply it to the whole output below.
    if (r.chebyshev && N % 2 == 0 && k == 0 && !band) {
      for (double& b : section.b) b /= H;
    }
    runSection(y, n, section);
  }
  if (r.chebyshev && band && N % 2 == 0) {
    const double g = 1.0 / H;
    for (int32_t i = 0; i < n; ++i) y[i] *= g;
  }
  return kAnalysisSuccess;
}

}  // namespace

int32_t butterworthLowPass(const double* x, int32_t n, double fs, double fc, int32_t order, double* y) {
  return run(x, n, {false, kLowPass, fs, fc, 0.0, 0.0, order}, y);
}

int32_t butterworthHighPass(const double* x, int32_t n, double fs, double fc, int32_t order, double* y) {
  return run(x, n, {false, kHighPass, fs, fc, 0.0, 0.0, order}, y);
}

int32_t butterworthBandPass(const double* x, int32_t n, double fs, double fl, double fh, int32_t order,
                            double* y) {
  return run(x, n, {false, kBandPass, fs, fl, fh, 0.0, order}, y);
}

int32_t butterworthBandStop(const double* x, int32_t n, double fs, double fl, double fh, int32_t order,
                            double* y) {
  return run(x, n, {false, kBandStop, fs, fl, fh, 0.0, order}, y);
}

int32_t chebyshevLowPass(const double* x, int32_t n, double fs, double fc, double ripple, int32_t order,
                         double* y) {
  return run(x, n, {true, kLowPass, fs, fc, 0.0, ripple, order}, y);
}

int32_t chebyshevHighPass(const double* x, int32_t n, double fs, double fc, double ripple, int32_t order,
                          double* y) {
  return run(x, n, {true, kHighPass, fs, fc, 0.0, ripple, order}, y);
}

int32_t chebyshevBandPass(const double* x, int32_t n, double fs, double fl, double fh, double ripple,
                          int32_t order, double* y) {
  return run(x, n, {true, kBandPass, fs, fl, fh, ripple, order}, y);
}

int32_t chebyshevBandStop(const double* x, int32_t n, double fs, double fl, double fh, double ripple,
                          int32_t order, double* y) {
  return run(x, n, {true, kBandStop, fs, fl, fh, ripple, order}, y);
}

}  // namespace qvmeas
