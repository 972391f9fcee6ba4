/*
 * Tests the direct IIR filter routines, the cascade filter record and FIR coefficient generation,
 * mostly through their refusals plus a few exact cases. A refused call must return a negative code
 * and leave every output sample at a sentinel. Where two arguments are bad at once, the tests pin
 * which check comes first. A cascade record comes from cascadeFilterCreate as one block holding
 * header, coefficients and state. cascadeDesign fills it, and cascadeFilter then runs it, keeping
 * state between calls until the reset flag is set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "measurements/analysis/CascadeFilter.h"
#include "measurements/analysis/DirectFilters.h"
#include "measurements/analysis/FirFilter.h"

namespace qvmeas {
namespace {

constexpr double kPi = 3.141592653589793;
// Outputs are filled with this value, so any write by a refused call shows as a changed sample.
constexpr double kUntouched = -777.0;

// The record and its arrays form one block, as the layout test shows, so one std::free releases
// everything.
struct FreeFilter {
  void operator()(CascadeFilter* f) const { std::free(f); }
};
using FilterPtr = std::unique_ptr<CascadeFilter, FreeFilter>;

// A sine plus a term that grows with i and varies with i % 3, so samples differ enough to expose
// wrong coefficients or lost state.
std::vector<double> ramp(int n) {
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i) x[i] = std::sin(0.3 * i) + 0.01 * i * (i % 3);
  return x;
}

// With fs 1000 the Nyquist frequency 500 is accepted. The next double above it is refused with
// -20020, and z keeps its sentinel.
TEST(DirectFilters, NyquistIsTheLastAcceptedFrequency) {
  const auto x = ramp(16);
  std::vector<double> y(16, kUntouched);
  EXPECT_EQ(butterworthLowPass(x.data(), 16, 1000.0, 500.0, 3, y.data()), 0);
  std::vector<double> z(16, kUntouched);
  EXPECT_EQ(butterworthLowPass(x.data(), 16, 1000.0, std::nextafter(500.0, 1e9), 3, z.data()), -20020);
  EXPECT_EQ(z, std::vector<double>(16, kUntouched));
}

// fc 2 at fs 8 prewarps to tan(π·2/8) = 1, which puts the first-order pole at zero. That leaves
// y[i] = (x[i] + x[i-1]) / 2, taking zero before the first sample.
TEST(DirectFilters, FirstOrderLowPassAtAQuarterAveragesNeighbours) {
  auto x = ramp(10);
  std::vector<double> y(10);
  ASSERT_EQ(butterworthLowPass(x.data(), 10, 8.0, 2.0, 1, y.data()), 0);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(y[i], (x[i] + (i > 0 ? x[i - 1] : 0.0)) / 2, 1e-15) << i;

  // In place gives the same.
  ASSERT_EQ(butterworthLowPass(x.data(), 10, 8.0, 2.0, 1, x.data()), 0);
  EXPECT_EQ(x, y);
}

// The ones run for 4000 samples so the output has settled to within 1e-12. With 3 dB ripple, order
// 2 ends at 10^(-3/20), about 0.708, while order 3 ends at 1.
TEST(DirectFilters, ChebyshevDcGainFollowsTheOrderParity) {
  const int n = 4000;
  std::vector<double> ones(n, 1.0), y(n);
  ASSERT_EQ(chebyshevLowPass(ones.data(), n, 1000.0, 100.0, 3.0, 2, y.data()), 0);
  EXPECT_NEAR(y.back(), std::pow(10.0, -3.0 / 20.0), 1e-12);
  ASSERT_EQ(chebyshevLowPass(ones.data(), n, 1000.0, 100.0, 3.0, 3, y.data()), 0);
  EXPECT_NEAR(y.back(), 1.0, 1e-12);
  // Band-stop filters pass DC too, scaled after the last section for even orders.
  ASSERT_EQ(chebyshevBandStop(ones.data(), n, 1000.0, 100.0, 200.0, 1.0, 2, y.data()), 0);
  EXPECT_NEAR(y.back(), std::pow(10.0, -1.0 / 20.0), 1e-12);
}

// Each row must return its code and write nothing. Rows with two faults pin the order: order -1
// with fc -5 gives the order code, and ripple -1 with reversed edges gives the ripple code. A
// negative fs gives -20023 rather than the above-Nyquist code.
TEST(DirectFilters, RefusedArgumentsWriteNothing) {
  struct Case {
    const char* what;
    std::function<int32_t(const double*, double*)> call;
    int32_t expected;
  };
  const std::vector<Case> cases{
      {"n 0", [](auto x, auto y) { return butterworthLowPass(x, 0, 1e3, 100, 2, y); }, -20003},
      {"order 0", [](auto x, auto y) { return butterworthHighPass(x, 8, 1e3, 100, 0, y); }, -20021},
      {"fc 0", [](auto x, auto y) { return butterworthLowPass(x, 8, 1e3, 0, 2, y); }, -20023},
      {"fs -1", [](auto x, auto y) { return chebyshevHighPass(x, 8, -1, 100, 1, 2, y); }, -20023},
      {"fc above", [](auto x, auto y) { return butterworthHighPass(x, 8, 1e3, 501, 2, y); }, -20020},
      {"band fl 0", [](auto x, auto y) { return butterworthBandPass(x, 8, 1e3, 0, 200, 2, y); }, -20023},
      {"band reversed", [](auto x, auto y) { return butterworthBandStop(x, 8, 1e3, 200, 100, 2, y); },
       -20023},
      {"band equal", [](auto x, auto y) { return butterworthBandPass(x, 8, 1e3, 100, 100, 2, y); }, -20023},
      {"band fh above", [](auto x, auto y) { return butterworthBandStop(x, 8, 1e3, 100, 600, 2, y); },
       -20020},
      {"ripple 0", [](auto x, auto y) { return chebyshevLowPass(x, 8, 1e3, 100, 0, 2, y); }, -20024},
      // The ripple is checked before the order of the band edges.
      {"ripple before edges", [](auto x, auto y) { return chebyshevBandPass(x, 8, 1e3, 200, 100, -1, 2, y); },
       -20024},
      {"cheby reversed", [](auto x, auto y) { return chebyshevBandStop(x, 8, 1e3, 200, 100, 1, 2, y); },
       -20023},
      {"cheby fh above", [](auto x, auto y) { return chebyshevBandPass(x, 8, 1e3, 100, 700, 1, 2, y); },
       -20020},
      {"order before frequency", [](auto x, auto y) { return chebyshevLowPass(x, 8, 1e3, -5, 1, -1, y); },
       -20021},
  };
  const auto x = ramp(8);
  for (const auto& c : cases) {
    std::vector<double> y(8, kUntouched);
    EXPECT_EQ(c.call(x.data(), y.data()), c.expected) << c.what;
    EXPECT_EQ(y, std::vector<double>(8, kUntouched)) << c.what;
  }
}

TEST(CascadeFilter, CreatedZeroedWithCountsOfItsType) {
  // A filter has (order + 1) / 2 sections. Each section has q a-coefficients, q + 1 b-coefficients
  // and q state values, where q is 2 for types 0 and 1 and 4 for types 2 and 3. Type 2 at order 5,
  // for example, gives 3 sections, 12 a, 15 b and 12 state. a starts right after the header,
  // followed by b and then state.
  for (auto [type, order, q] : {std::tuple{0, 4, 2}, {1, 3, 2}, {2, 5, 4}, {3, 1, 4}}) {
    FilterPtr f(cascadeFilterCreate(type, order));
    ASSERT_TRUE(f);
    const int s = (order + 1) / 2;
    EXPECT_EQ(f->aCount, q * s);
    EXPECT_EQ(f->bCount, (q + 1) * s);
    EXPECT_EQ(f->stateCount, q * s);
    EXPECT_EQ(f->reset, 0);
    EXPECT_EQ(f->a, reinterpret_cast<double*>(f.get() + 1));
    EXPECT_EQ(f->b, f->a + f->aCount);
    EXPECT_EQ(f->state, f->b + f->bCount);
    for (int i = 0; i < f->stateCount; ++i) EXPECT_EQ(f->state[i], 0.0);
  }
  // Order 0, types outside 0 to 3, and an order too large for the counts all give null.
  EXPECT_EQ(cascadeFilterCreate(0, 0), nullptr);
  EXPECT_EQ(cascadeFilterCreate(4, 2), nullptr);
  EXPECT_EQ(cascadeFilterCreate(-1, 2), nullptr);
  EXPECT_EQ(cascadeFilterCreate(2, 0x7fffffff), nullptr);
}

TEST(CascadeFilter, SecondOrderLowPassUsesTheFirstBesselPair) {
  FilterPtr f(cascadeFilterCreate(0, 2));
  ASSERT_EQ(cascadeDesign(1000.0, 100.0, 0.0, f.get()), 0);
  // c is the prewarped edge tan(π·100/1000). The expected single-section coefficients are the
  // bilinear transform of a pole pair with real part sigma, each divided by d.
  const double c = std::tan(kPi * 0.1);
  const double sigma = -std::sqrt(3.0) / 2.0;
  const double d = 1 - 2 * c * sigma + c * c;
  EXPECT_NEAR(f->a[0], -(2 - 2 * c * c) / d, 1e-15);
  EXPECT_NEAR(f->a[1], (1 + 2 * c * sigma + c * c) / d, 1e-15);
  EXPECT_NEAR(f->b[0], c * c / d, 1e-15);
  EXPECT_NEAR(f->b[1], 2 * c * c / d, 1e-15);
  EXPECT_NEAR(f->b[2], c * c / d, 1e-15);
}

// Order 3 gives two sections, each with four a slots and five b slots. The real-pole section comes
// first and fills only two a and three b slots from the edges prewarped to tan(0.1π) and
// tan(0.2π), leaving the rest 0.
TEST(CascadeFilter, OddBandPassStartsWithTheRealPoleSection) {
  FilterPtr f(cascadeFilterCreate(2, 3));
  ASSERT_EQ(cascadeDesign(1000.0, 100.0, 200.0, f.get()), 0);
  const double tl = std::tan(kPi * 0.1), th = std::tan(kPi * 0.2);
  const double w = th - tl, p = tl * th, m = w + 1 + p;
  const double a[] = {-2 * (1 - p) / m, (1 + p - w) / m, 0, 0};
  const double b[] = {w / m, 0, -w / m, 0, 0};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(f->a[i], a[i], 1e-15) << i;
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(f->b[i], b[i], 1e-15) << i;
}

// whole runs the freshly zeroed state over all 200 samples. halves, with reset set before the
// first half only, must match it exactly, and the filter clears the flag once used. Running the
// first half again without a reset starts from the state left at sample 200, so its output
// differs.
TEST(CascadeFilter, StateCarriesOverUntilReset) {
  const int n = 200;
  const auto x = ramp(n);
  FilterPtr f(cascadeFilterCreate(2, 3));
  ASSERT_EQ(cascadeDesign(1000.0, 50.0, 150.0, f.get()), 0);
  std::vector<double> whole(n), halves(n);
  ASSERT_EQ(cascadeFilter(x.data(), n, f.get(), whole.data()), 0);

  f->reset = 1;
  ASSERT_EQ(cascadeFilter(x.data(), n / 2, f.get(), halves.data()), 0);
  EXPECT_EQ(f->reset, 0);
  ASSERT_EQ(cascadeFilter(x.data() + n / 2, n / 2, f.get(), halves.data() + n / 2), 0);
  EXPECT_EQ(halves, whole);

  // Without a reset the second run continues from the first run's state.
  std::vector<double> again(n / 2);
  ASSERT_EQ(cascadeFilter(x.data(), n / 2, f.get(), again.data()), 0);
  EXPECT_NE(std::vector<double>(whole.begin(), whole.begin() + n / 2), again);
  f->reset = 1;
  ASSERT_EQ(cascadeFilter(x.data(), n / 2, f.get(), again.data()), 0);
  EXPECT_EQ(std::vector<double>(whole.begin(), whole.begin() + n / 2), again);
}

TEST(CascadeFilter, RefusedArgumentsWriteNothing) {
  FilterPtr lp(cascadeFilterCreate(0, 3));
  FilterPtr bp(cascadeFilterCreate(2, 2));
  // Snapshot of the undesigned coefficients, a followed by b in the block, used to prove that
  // refused designs change none of them.
  const std::vector<double> coefficients(lp->a, lp->a + lp->aCount + lp->bCount);
  struct Case {
    const char* what;
    CascadeFilter* filter;
    double fs, f1, f2;
    int32_t expected;
  };
  const std::vector<Case> cases{
      {"f1 0", lp.get(), 1e3, 0, 0, -20023},
      {"fs 0", lp.get(), 0, 100, 0, -20023},
      // A low-pass edge above Nyquist moves the derived f2 below f1.
      {"low-pass above", lp.get(), 1e3, 600, 0, -20023},
      {"band reversed", bp.get(), 1e3, 200, 100, -20023},
      {"band above", bp.get(), 1e3, 100, 600, -20020},
      {"no filter", nullptr, 1e3, 100, 200, -20066},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cascadeDesign(c.fs, c.f1, c.f2, c.filter), c.expected) << c.what;
  }
  EXPECT_EQ(std::vector<double>(lp->a, lp->a + lp->aCount + lp->bCount), coefficients);

  const auto x = ramp(8);
  std::vector<double> y(8, kUntouched);
  // y must still hold the sentinel after every refusal below; this is checked once at the end.
  EXPECT_EQ(cascadeFilter(x.data(), 0, lp.get(), y.data()), -20003);
  // A b count one above what the order implies: filtering refuses it, while design accepts it.
  lp->bCount += 1;
  EXPECT_EQ(cascadeFilter(x.data(), 8, lp.get(), y.data()), -20066);
  EXPECT_EQ(cascadeDesign(1e3, 100, 0, lp.get()), 0);  // design needs at least, not exactly, the counts
  // Now one below what the order implies, so design refuses as well.
  lp->bCount -= 2;
  EXPECT_EQ(cascadeDesign(1e3, 100, 0, lp.get()), -20066);
  lp->bCount += 1;
  // Order 0 with the counts restored makes design report the order code and filtering report
  // -20066.
  lp->order = 0;
  EXPECT_EQ(cascadeDesign(1e3, 100, 0, lp.get()), -20021);
  EXPECT_EQ(cascadeFilter(x.data(), 8, lp.get(), y.data()), -20066);
  EXPECT_EQ(cascadeFilter(x.data(), 8, nullptr, y.data()), -20066);
  EXPECT_EQ(y, std::vector<double>(8, kUntouched));

  // A type the record cannot have is designed as nothing.
  bp->type = 7;
  // A type outside 0 to 3 is accepted with status 0, but no coefficient is written.
  const std::vector<double> before(bp->a, bp->a + bp->aCount + bp->bCount);
  EXPECT_EQ(cascadeDesign(1e3, 100, 200, bp.get()), 0);
  EXPECT_EQ(std::vector<double>(bp->a, bp->a + bp->aCount + bp->bCount), before);
}

TEST(FirCoefficients, CentreTapAndArgumentFailures) {
  std::vector<double> h(11, kUntouched);
  // For a low-pass at fc 100 and fs 1000, the centre tap is 2·fc/fs = 0.2, and the taps mirror
  // around it.
  ASSERT_EQ(firCoefficients(0, 1000.0, 100.0, 0.0, 11, h.data()), 0);
  EXPECT_DOUBLE_EQ(h[5], (2 * kPi * 100.0 / 1000.0) / kPi);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(h[k], h[10 - k]) << k;

  struct Case {
    const char* what;
    int32_t type;
    double fs, f1, f2;
    int32_t taps, expected;
  };
  // These rows pin the codes. Even tap counts are refused for high-pass and band-stop. fs 0 puts
  // every edge above Nyquist and gives -20020, while a negative fs with negative edges gives
  // -20023.
  const std::vector<Case> cases{
      {"type 4", 4, 1e3, 100, 0, 11, -20061},
      {"type -1", -1, 1e3, 100, 0, 11, -20061},
      {"taps 0", 0, 1e3, 100, 0, 0, -20021},
      {"high-pass even", 1, 1e3, 100, 0, 10, -20033},
      {"band-stop even", 3, 1e3, 100, 200, 10, -20033},
      {"f1 above", 0, 1e3, 501, 0, 11, -20020},
      {"f2 above", 2, 1e3, 100, 501, 11, -20020},
      {"fs 0", 0, 0, 100, 0, 11, -20020},
      {"fs negative", 2, -1e3, -600, -550, 11, -20023},
      {"f1 0", 0, 1e3, 0, 0, 11, -20023},
      {"band reversed", 2, 1e3, 200, 100, 11, -20023},
  };
  for (const auto& c : cases) {
    // The buffer has one slot past the eleven taps, so a write beyond the requested count would
    // also show.
    std::vector<double> out(12, kUntouched);
    EXPECT_EQ(firCoefficients(c.type, c.fs, c.f1, c.f2, c.taps, out.data()), c.expected) << c.what;
    EXPECT_EQ(out, std::vector<double>(12, kUntouched)) << c.what;
  }
}

}  // namespace
}  // namespace qvmeas
