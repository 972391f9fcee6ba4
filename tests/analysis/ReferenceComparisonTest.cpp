// The routines against numpy and scipy: the reference cases come from tools/measurement_references.py,
// run as a ctest fixture before this program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "ReferenceCases.h"
#include "measurements/analysis/ArrayRoutines.h"
#include "measurements/analysis/CascadeFilter.h"
#include "measurements/analysis/DirectFilters.h"
#include "measurements/analysis/FirFilter.h"
#include "measurements/analysis/Spectrum.h"
#include "measurements/analysis/Windows.h"

namespace qvmeas {
namespace {

using qvtest::ReferenceCase;
using qvtest::ReferenceSet;

constexpr double kPi = 3.141592653589793;
// Machine epsilon, about 2.2e-16; the bounds below count roundings in multiples of it.
constexpr double kEps = std::numeric_limits<double>::epsilon();

// Function-local static: the reference set is loaded on first use and shared by every test in this
// program.
const ReferenceSet& references() {
  static const ReferenceSet set("analysis");
  return set;
}

// Scale for the relative bounds; 0 for an empty vector.
double maxAbs(const std::vector<double>& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// Largest absolute difference; sizes must agree.
double maxDifference(const std::vector<double>& a, const std::vector<double>& b) {
  // EXPECT rather than ASSERT, so a size mismatch is reported and the common prefix is still
  // compared.
  EXPECT_EQ(a.size(), b.size());
  double m = 0.0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
  return m;
}

// Transform errors grow with log2 n; the bound is a few roundings per stage of the largest value.
TEST(References, RealFftAndSpectrumMatchNumpyRfft) {
  for (const auto& c : references().cases("spectrum")) {
    SCOPED_TRACE(c.name);
    const auto x = references().array(c, "x");
    const int n = c.intParam("n");
    // log2 of 1 is 0, so the floor of 1 keeps the bound above zero for a one-sample case.
    const double logN = std::max(1.0, std::log2(n));

    auto packed = x;
    // realFft works in place and takes log2 n, truncated to int, as its third argument.
    realFft(packed.data(), n, static_cast<int32_t>(logN));
    const auto refPacked = references().array(c, "packed");
    EXPECT_LE(maxDifference(packed, refPacked), 8 * kEps * logN * maxAbs(refPacked));

    const int bins = n / 2;
    std::vector<double> amp(bins), phase(bins);
    double df = 0;
    ASSERT_EQ(
        ampPhaseSpectrum(x.data(), n, c.intParam("divisor"), 0, c.param("dt"), amp.data(), phase.data(), &df),
        0);
    const auto refAmp = references().array(c, "amplitude");
    const auto refPhase = references().array(c, "phase");
    const double ampScale = maxAbs(refAmp);
    // The transform bound, carried through the amplitude scaling by the factor sqrt(2)·n/divisor.
    EXPECT_LE(maxDifference(amp, refAmp),
              8 * kEps * logN * ampScale * std::sqrt(2.0) * n / c.param("divisor"));
    EXPECT_DOUBLE_EQ(df, 1.0 / (n * c.param("dt")));
    // Phases where the bin carries amplitude, compared modulo whole turns: a step that lies close to
    // pi may be unwrapped the other way on either side.
    for (int k = 0; k < bins; ++k) {
      // Bins below a millionth of the largest amplitude are not compared, since a phase there
      // rests on the rounding in near-zero parts.
      if (refAmp[k] < 1e-6 * ampScale) continue;
      const double turns = (phase[k] - refPhase[k]) / (2 * kPi);
      // Distance of the difference to the nearest whole turn, back in radians: a difference of 2π
      // + 1e-10 gives turns ≈ 1 and an error of 1e-10.
      const double error = std::fabs(turns - std::round(turns)) * 2 * kPi;
      EXPECT_LE(error, 1e-9) << "bin " << k;
    }
  }
}

// Angles accumulated over n/2 steps: the weights may drift by a few roundings per step.
TEST(References, WindowsMatchScipyAndTranscriptions) {
  // Keyed by the part of the case name before its first '_', so a name such as hann_64 selects
  // hanningWindow. An unknown prefix makes at() throw, which fails the test.
  const std::map<std::string, int32_t (*)(double*, int32_t)> windows{{"hann", hanningWindow},
                                                                     {"hamming", hammingWindow},
                                                                     {"blackman", blackmanWindow},
                                                                     {"flattop", flatTopWindow},
                                                                     {"triangle", triangleWindow}};
  for (const auto& c : references().cases("window")) {
    SCOPED_TRACE(c.name);
    const int n = c.intParam("n");
    std::vector<double> w(n, 1.0);
    ASSERT_EQ(windows.at(c.name.substr(0, c.name.find('_')))(w.data(), n), 0);
    // For n = 64 the bound is 4·eps·65, about 5.8e-14.
    EXPECT_LE(maxDifference(w, references().array(c, "w")), 4 * kEps * (n + 1));
  }
}

// Picks the routine from the case's kind and type: 0 low pass, 1 high pass, 2 band pass, any other
// value band stop. Every kind except butterworth is run as Chebyshev and reads ripple. f2 is read
// for each case, though only the band filters take it.
int32_t runDirect(const ReferenceCase& c, const std::vector<double>& x, std::vector<double>& y) {
  const int n = static_cast<int>(x.size());
  const int order = c.intParam("order");
  const double fs = c.param("fs"), f1 = c.param("f1"), f2 = c.param("f2");
  if (c.kind == "butterworth") {
    switch (c.intParam("type")) {
      case 0:
        return butterworthLowPass(x.data(), n, fs, f1, order, y.data());
      case 1:
        return butterworthHighPass(x.data(), n, fs, f1, order, y.data());
      case 2:
        return butterworthBandPass(x.data(), n, fs, f1, f2, order, y.data());
      default:
        return butterworthBandStop(x.data(), n, fs, f1, f2, order, y.data());
    }
  }
  const double ripple = c.param("ripple");
  switch (c.intParam("type")) {
    case 0:
      return chebyshevLowPass(x.data(), n, fs, f1, ripple, order, y.data());
    case 1:
      return chebyshevHighPass(x.data(), n, fs, f1, ripple, order, y.data());
    case 2:
      return chebyshevBandPass(x.data(), n, fs, f1, f2, ripple, order, y.data());
    default:
      return chebyshevBandStop(x.data(), n, fs, f1, f2, ripple, order, y.data());
  }
}

// Different section orders and formulas than scipy's: the recursions agree to rounding that the
// feedback carries along, bounded here relative to the input's size.
constexpr double kFilterTolerance = 1e-10;

TEST(References, DirectFiltersMatchScipySecondOrderSections) {
  for (const char* kind : {"butterworth", "chebyshev"}) {
    for (const auto& c : references().cases(kind)) {
      SCOPED_TRACE(c.name);
      const auto x = references().array(c, "x");
      std::vector<double> y(x.size());
      ASSERT_EQ(runDirect(c, x, y), 0);
      // For an input peaking at 10 the outputs may differ by at most 1e-9.
      EXPECT_LE(maxDifference(y, references().array(c, "y")), kFilterTolerance * maxAbs(x));
    }
  }
}

TEST(References, CascadeMatchesScipyBuiltFromTheSamePoles) {
  for (const auto& c : references().cases("cascade")) {
    SCOPED_TRACE(c.name);
    const auto x = references().array(c, "x");
    // The unique_ptr releases the created filter with std::free, also when an ASSERT below returns
    // early.
    std::unique_ptr<CascadeFilter, decltype(&std::free)> f(
        cascadeFilterCreate(c.intParam("type"), c.intParam("order")), &std::free);
    ASSERT_TRUE(f);
    // The design step fills the created filter from fs, f1 and f2, and must succeed before the
    // filter runs.
    ASSERT_EQ(cascadeDesign(c.param("fs"), c.param("f1"), c.param("f2"), f.get()), 0);
    std::vector<double> y(x.size());
    ASSERT_EQ(cascadeFilter(x.data(), static_cast<int32_t>(x.size()), f.get(), y.data()), 0);
    EXPECT_LE(maxDifference(y, references().array(c, "y")), kFilterTolerance * maxAbs(x));
  }
}

// Angles and denominators accumulated over taps/2 steps.
TEST(References, FirCoefficientsMatchFirwinWithABoxcar) {
  for (const auto& c : references().cases("fir")) {
    SCOPED_TRACE(c.name);
    const int taps = c.intParam("taps");
    std::vector<double> h(taps);
    ASSERT_EQ(
        firCoefficients(c.intParam("type"), c.param("fs"), c.param("f1"), c.param("f2"), taps, h.data()), 0);
    // 8·eps per tap: for 101 taps about 1.8e-13.
    EXPECT_LE(maxDifference(h, references().array(c, "h")), 8 * kEps * taps);
  }
}

TEST(References, ConvolveMatchesNumpy) {
  for (const auto& c : references().cases("convolve")) {
    SCOPED_TRACE(c.name);
    const auto x = references().array(c, "x");
    const auto h = references().array(c, "h");
    // Full convolution: nx + nh − 1 outputs.
    std::vector<double> y(x.size() + h.size() - 1);
    ASSERT_EQ(convolve(x.data(), static_cast<int32_t>(x.size()), h.data(), static_cast<int32_t>(h.size()),
                       y.data()),
              0);
    // Each output sums at most nh products, each bounded by max|x|·max|h|, so the rounding bound
    // grows with nh.
    EXPECT_LE(maxDifference(y, references().array(c, "y")),
              4 * kEps * static_cast<double>(h.size()) * maxAbs(x) * maxAbs(h));
  }
}

// Neville against the Lagrange form: both exact up to the conditioning of the points.
TEST(References, PolyInterpolateMatchesScipyLagrange) {
  for (const auto& c : references().cases("interpolate")) {
    SCOPED_TRACE(c.name);
    const auto xs = references().array(c, "xs");
    const auto ys = references().array(c, "ys");
    const auto at = references().array(c, "at");
    const auto expected = references().array(c, "y");
    for (size_t i = 0; i < at.size(); ++i) {
      double y = 0, err = 0;
      ASSERT_EQ(polyInterpolate(xs.data(), ys.data(), static_cast<int32_t>(xs.size()), at[i], &y, &err), 0);
      // The bound is an absolute 1e-9 when every |ys| is below 1, and relative to the largest |ys|
      // otherwise.
      EXPECT_NEAR(y, expected[i], 1e-9 * std::max(1.0, maxAbs(ys))) << "at " << at[i];
    }
  }
}

}  // namespace
}  // namespace qvmeas
