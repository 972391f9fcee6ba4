/*
 * Checks the analysis routines on inputs small enough to work out by hand. Each routine returns 0
 * on success or a negative code when it refuses its arguments. Several tests prefill outputs with
 * kUntouched to show that a refused call wrote nothing, and the last test applies that check to
 * one refused call per routine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "measurements/analysis/AnalysisStatus.h"
#include "measurements/analysis/ArrayRoutines.h"
#include "measurements/analysis/Spectrum.h"
#include "measurements/analysis/Windows.h"

namespace qvmeas {
namespace {

constexpr double kPi = 3.141592653589793;
// Sentinel prefilled into output buffers; an output that still holds it afterwards was not
// written.
constexpr double kUntouched = -777.0;

TEST(Spectrum, RefusesCountsThatAreNotPositivePowersOfTwo) {
  std::vector<double> x(8, 1.0), amp(8, kUntouched), phase(8, kUntouched);
  double df = kUntouched;
  // Counts 6 and 12 are positive but not powers of two and give -20009; 0 and -4 are not positive
  // and give -20003. The count is passed both as the sample count and as the divisor.
  for (auto [n, expected] : {std::pair{6, -20009}, {0, -20003}, {-4, -20003}, {12, -20009}}) {
    EXPECT_EQ(ampPhaseSpectrum(x.data(), n, n, 0, 1e-3, amp.data(), phase.data(), &df), expected) << n;
  }
  EXPECT_EQ(amp, std::vector<double>(8, kUntouched));
  EXPECT_EQ(phase, std::vector<double>(8, kUntouched));
  EXPECT_EQ(df, kUntouched);
}

TEST(Spectrum, OneSampleGivesItsMagnitudeAndSign) {
  for (double x0 : {3.0, -3.0}) {
    double amp = 0, phase = -1, df = 0;
    // One sample with divisor 2 and dt 0.25: the single bin is |x0|/2 = 1.5, with no sqrt(2)
    // factor. The sign appears only as a phase of 0 or pi, and df = 1/(n·dt) = 1/(1·0.25) = 4.
    ASSERT_EQ(ampPhaseSpectrum(&x0, 1, 2, 0, 0.25, &amp, &phase, &df), 0);
    EXPECT_EQ(amp, 1.5);
    EXPECT_EQ(phase, x0 < 0 ? kPi : 0.0);
    EXPECT_EQ(df, 4.0);
  }
}

TEST(Spectrum, CosineOnABinGivesItsRmsAmplitude) {
  const int n = 1024, bin = 37;
  const double a = 2.5;
  std::vector<double> x(n), amp(n / 2), phase(n / 2);
  // The cosine completes exactly 37 cycles in 1024 samples, so bin 37 takes it all at 2.5/sqrt(2)
  // ≈ 1.7678, while the next bin and DC stay at rounding level.
  for (int i = 0; i < n; ++i) x[i] = a * std::cos(2 * kPi * bin * i / n);
  double df = 0;
  ASSERT_EQ(ampPhaseSpectrum(x.data(), n, n, 0, 1e-6, amp.data(), phase.data(), &df), 0);
  EXPECT_NEAR(amp[bin], a / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(amp[bin + 1], 0.0, 1e-12);
  EXPECT_NEAR(amp[0], 0.0, 1e-12);
  // df = 1/(n·dt) = 1e6/1024 = 976.5625.
  EXPECT_DOUBLE_EQ(df, 1e6 / n);
}

TEST(UnwrapPhase, AddsAtMostOneTurnPerStepAndLeavesTwoValuesAlone) {
  std::vector<double> p{3.0, -3.0, 3.0};
  // The step from 3 to -3 is -6, beyond -pi, so one turn is added to p[1] (≈ 3.2832). The step
  // back up to 3.0 cancels that turn and leaves p[2] unchanged.
  ASSERT_EQ(unwrapPhase(p.data(), 3), 0);
  EXPECT_DOUBLE_EQ(p[1], -3.0 + 2 * kPi);
  EXPECT_DOUBLE_EQ(p[2], 3.0);

  std::vector<double> two{3.0, -3.0};
  // With only two values nothing is corrected, even though their step is 6.
  ASSERT_EQ(unwrapPhase(two.data(), 2), 0);
  EXPECT_EQ(two, (std::vector<double>{3.0, -3.0}));

  // A jump of three turns is corrected by one turn only.
  std::vector<double> far{0.0, 6 * kPi + 0.1, 6 * kPi + 0.2};
  ASSERT_EQ(unwrapPhase(far.data(), 3), 0);
  // The turn taken off at far[1] carries on to far[2], which also ends one turn lower.
  EXPECT_NEAR(far[1], 4 * kPi + 0.1, 1e-12);
  EXPECT_NEAR(far[2], 4 * kPi + 0.2, 1e-12);

  EXPECT_EQ(unwrapPhase(p.data(), 0), -20003);
}

TEST(RunningIntegral, AccumulatesWithTheBoundarySamples) {
  std::vector<double> ones(5, 1.0), y(5);
  ASSERT_EQ(runningIntegral(ones.data(), 5, 1.0, 1.0, 1.0, y.data()), 0);
  EXPECT_EQ(y, (std::vector<double>{1, 2, 3, 4, 5}));

  const double x0 = 2.0;
  double y0 = 0;
  ASSERT_EQ(runningIntegral(&x0, 1, 3.0, 1.0, 5.0, &y0), 0);
  // Each output adds a step of (left + 4·sample + right)·dt/6. Five ones with dt 1 give 1 per
  // step, and here (1 + 4·2 + 5)·3/6 = 7.
  EXPECT_DOUBLE_EQ(y0, (1.0 + 8.0 + 5.0) * 3.0 / 6.0);
}

TEST(Windows, WeighTheirSmallCases) {
  struct Case {
    std::function<int32_t(double*, int32_t)> window;
    std::vector<double> expected;
  };
  // For n = 4 Hamming is 0.54 − 0.46·cos(2πk/n): 0.08, 0.54, 1.0, 0.54. Blackman's first weight is
  // the double rounding of 0.42 − 0.5 + 0.08, so weights are compared with a tolerance.
  const std::vector<Case> cases{
      {hammingWindow, {0.08, 0.54, 1.0, 0.54}},
      {triangleWindow, {0.0, 0.5, 1.0, 1.0, 0.5}},
      {hanningWindow, {0.0, 0.5, 1.0, 0.5}},
      {blackmanWindow, {-1.3877787807814457e-17, 0.34, 1.0, 0.34}},
      {flatTopWindow, {-0.041794346999999954, 0.0830248939, 1.0, 0.0830248939}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // The window scales in place, so an all-ones buffer comes back holding the weights themselves.
    std::vector<double> x(cases[i].expected.size(), 1.0);
    ASSERT_EQ(cases[i].window(x.data(), static_cast<int32_t>(x.size())), 0) << i;
    for (size_t k = 0; k < x.size(); ++k) EXPECT_NEAR(x[k], cases[i].expected[k], 1e-15) << i << ":" << k;
  }
}

TEST(PolyInterpolate, NevilleThroughAParabolaAndEqualAbscissas) {
  const double xs[] = {0.0, 1.0, 2.0}, ys[] = {0.0, 1.0, 4.0};
  double y = 0, err = 0;
  // Three points of y = x² fix the parabola exactly, so 1.5 gives 2.25.
  ASSERT_EQ(polyInterpolate(xs, ys, 3, 1.5, &y, &err), 0);
  EXPECT_DOUBLE_EQ(y, 2.25);

  // With one point the result is that point's y, 0, at any x, and the error estimate is 0.
  ASSERT_EQ(polyInterpolate(xs, ys, 1, 7.0, &y, &err), 0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(err, 0.0);

  const double same[] = {0.0, 1.0, 1.0};
  // The abscissa 1.0 appears twice, which gives -20049.
  EXPECT_EQ(polyInterpolate(same, ys, 3, 0.5, &y, &err), -20049);
  EXPECT_EQ(polyInterpolate(xs, ys, 0, 0.5, &y, &err), -20003);
}

TEST(Convolve, FullLengthProduct) {
  const double x[] = {1.0, 2.0}, h[] = {1.0, 1.0, 1.0};
  std::vector<double> y(4, kUntouched);
  ASSERT_EQ(convolve(x, 2, h, 3, y.data()), 0);
  // Full convolution has nx + nh − 1 = 4 outputs, 1, 1+2, 1+2 and 2, so every sentinel slot is
  // overwritten.
  EXPECT_EQ(y, (std::vector<double>{1, 3, 3, 2}));
}

// Every refused argument leaves the outputs as they were.
TEST(NumericRoutines, RefusedArgumentsWriteNothing) {
  struct Case {
    const char* what;
    std::function<int32_t(double* out)> call;
    int32_t expected;
  };
  const double in[4] = {1, 2, 3, 4};
  // A count below 1 gives -20003 and a dt of 0 or below gives -20016; the convolve cases refuse
  // either count.
  const std::vector<Case> cases{
      {"integral n 0", [&](double* y) { return runningIntegral(in, 0, 1.0, 0, 0, y); }, -20003},
      {"integral dt 0", [&](double* y) { return runningIntegral(in, 4, 0.0, 0, 0, y); }, -20016},
      {"integral dt -1", [&](double* y) { return runningIntegral(in, 4, -1.0, 0, 0, y); }, -20016},
      {"convolve nx 0", [&](double* y) { return convolve(in, 0, in, 2, y); }, -20003},
      {"convolve nh -1", [&](double* y) { return convolve(in, 2, in, -1, y); }, -20003},
      {"hanning 0", [&](double* y) { return hanningWindow(y, 0); }, -20003},
      {"flat top -1", [&](double* y) { return flatTopWindow(y, -1); }, -20003},
      {"hamming 0", [&](double* y) { return hammingWindow(y, 0); }, -20003},
      {"blackman 0", [&](double* y) { return blackmanWindow(y, 0); }, -20003},
      {"triangle 0", [&](double* y) { return triangleWindow(y, 0); }, -20003},
      {"unwrap -2", [&](double* y) { return unwrapPhase(y, -2); }, -20003},
  };
  for (const auto& c : cases) {
    std::vector<double> out(8, kUntouched);
    EXPECT_EQ(c.call(out.data()), c.expected) << c.what;
    EXPECT_EQ(out, std::vector<double>(8, kUntouched)) << c.what;
  }
}

}  // namespace
}  // namespace qvmeas
