/*
 * Scales a sample array in place by one of five periodic windows, each weighing element k by a
 * function of k / n. Every public routine hands applySymmetric the weight of element 0 and an
 * angle step, so each weight is computed once and applied to both x[k] and x[n - k].
 */
#include "measurements/analysis/Windows.h"

#include <cmath>

#include "measurements/analysis/AnalysisStatus.h"

namespace qvmeas {

namespace {

constexpr double kPi = 3.141592653589793;

// Multiplies the pairs x[k], x[n - k] by weight(angle) with the angle accumulated by step per pair; for
// even n the middle element keeps its value (every window weighs it 1).
template <typename Weight>
int32_t applySymmetric(double* x, int32_t n, double first, double step, Weight weight) {
  if (n <= 0) return kAnalysisSamplesNotPositive;
  x[0] *= first;
  // The last lower-half index that has a mirror partner: n = 8 gives 3 (pairs 1/7, 2/6, 3/5, index
  // 4 alone), and n = 7 gives 3 (pairs 1/6, 2/5, 3/4).
  const int32_t last = (n % 2 == 0) ? n / 2 - 1 : (n - 1) / 2;
  double angle = 0.0;
  for (int32_t k = 1; k <= last; ++k) {
    // The angle at element k is k * step, built by addition.
    angle += step;
    const double w = weight(angle, k);
    x[k] *= w;
    x[n - k] *= w;
  }
  return kAnalysisSuccess;
}

double twoPiOver(int32_t n) { return 2.0 * kPi / static_cast<double>(n); }

}  // namespace

int32_t hanningWindow(double* x, int32_t n) {
  // A step of pi / n makes sin^2 equal (1 - cos(2 pi k / n)) / 2, and element 0 gets 0.
  return applySymmetric(x, n, 0.0, kPi / static_cast<double>(n), [](double a, int32_t) {
    const double s = std::sin(a);
    return s * s;
  });
}

int32_t flatTopWindow(double* x, int32_t n) {
  // The weight of element 0 is the polynomial at cos = 1.
  return applySymmetric(x, n, 0.0830248939 - 0.5208971735 + 0.3960779326, twoPiOver(n),
                        [](double a, int32_t) {
                          const double c = std::cos(a);
                          return 0.08302489390000001 - 0.5208971735 * c + 0.3960779326 * c * c;
                        });
}

int32_t hammingWindow(double* x, int32_t n) {
  return applySymmetric(x, n, 0.54 - 0.46, twoPiOver(n),
                        [](double a, int32_t) { return 0.54 - 0.46 * std::cos(a); });
}

int32_t blackmanWindow(double* x, int32_t n) {
  return applySymmetric(x, n, 0.42 - 0.5 + 0.08, twoPiOver(n), [](double a, int32_t) {
    const double c = std::cos(a);
    // Writes cos 2a as 2c^2 - 1, so 0.08 cos 2a moves into the constant and the c^2 term; at c = 1
    // the weight is 0, matching first.
    return (0.42 - 0.08) - 0.5 * c + 0.16 * c * c;
  });
}

int32_t triangleWindow(double* x, int32_t n) {
  // Uses integer division, and the weight uses k alone: n = 4 zeroes x[0], halves x[1] and x[3],
  // and leaves x[2] as it is. Only n = 1 gives half 0, and then there is no pair to divide.
  const double half = static_cast<double>(n / 2);
  return applySymmetric(x, n, 0.0, 0.0, [half](double, int32_t k) { return static_cast<double>(k) / half; });
}

}  // namespace qvmeas
