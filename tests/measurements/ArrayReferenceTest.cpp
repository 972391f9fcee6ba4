// The array measurements against numpy, scipy and transcriptions (tools/measurement_references.py), over
// sines, squares and noise of several lengths under several filter, window and interpolation settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Channel.h"
#include "ReferenceCases.h"

namespace qvmeas {
namespace {

using test::Channel;

constexpr double kEps = std::numeric_limits<double>::epsilon();
constexpr double kPi = 3.141592653589793;

double maxAbs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// The bound on |result - reference| for one element, by how the two sides compute it.
double tolerance(int32_t id, double reference, const std::vector<double>& y, const std::vector<double>& x,
                 const qvtest::ReferenceCase& c) {
  const double n = static_cast<double>(x.size());
  switch (id) {
    case 4015:  // the same division, element by element
      return 1e-12 * std::fabs(reference);
    case 4009:
    case 4010:
    case 4020:
    case 4023:
    case 4024:  // window angles accumulated over n/2 steps
      return 4 * kEps * (n + 1) * maxAbs(x);
    case 4011:  // Neville against the Lagrange form
      return 1e-9 * maxAbs(y);
    case 4017:
    case 4018:
    case 4022:  // recursions of other section formulas than scipy's
      return 1e-10 * maxAbs(x);
    case 4021:  // tap angles accumulated, then a sum over the taps
      return 1e-12 * c.param("filterTaps") * maxAbs(x);
    case 4003:
    case 1009:  // a transform of other rounding than numpy's
      return 1e-12 * std::log2(n + 1) * maxAbs(y);
    case 4019:  // dB of those amplitudes
      return 1e-6;
    default:  // the same formula on both sides, summed in another grouping
      return 1e-12 * maxAbs(y);
  }
}

void applySettings(measSettings& s, const qvtest::ReferenceCase& c) {
  s.filterType = c.intParam("filterType");
  s.filterOrder = c.intParam("filterOrder");
  s.filterRipple = c.param("filterRipple");
  s.filterTransientPercent = c.param("filterTransientPercent");
  s.filterTaps = c.intParam("filterTaps");
  s.firWindow = c.intParam("firWindow");
  s.polyInterpolationOrder = c.intParam("polyInterpolationOrder");
  s.interpolationSamplingFactor = c.param("interpolationSamplingFactor");
  s.filterCutoffFreq = c.param("filterCutoffFreq");
  s.filterCenterFreq = c.param("filterCenterFreq");
  s.filterWidth = c.param("filterWidth");
}

TEST(ArrayMeasurements, MatchTheReferences) {
  const qvtest::ReferenceSet refs("measurements");
  for (const auto& c : refs.cases("array")) {
    SCOPED_TRACE(c.name);
    Channel a, b;
    applySettings(a.lib->settings, c);
    a.lib->settings.otherChannel = b.lib.get();
    const auto x = refs.array(c, "x");
    const auto y = refs.array(c, "y");
    a.fill(x, c.param("recordXIncrement"), c.param("recordInitialX"));
    b.fill(refs.array(c, "other"), c.param("recordXIncrement"));
    const int32_t id = c.intParam("id");
    const auto status = static_cast<uint32_t>(c.intParam("status"));

    if (id == 1008 || id == 1009) {
      double v = 0;
      ASSERT_EQ(a.scalar(id, &v), status);
      EXPECT_NEAR(v, y[0], 1e-12 * std::log2(x.size()) * std::fabs(y[0]));
      continue;
    }
    const auto got = a.array(id, static_cast<uint32_t>(std::max<size_t>(y.size(), 1)));
    ASSERT_EQ(got.status, status);
    if (status != 0) continue;
    ASSERT_EQ(got.values.size(), y.size());
    EXPECT_NEAR(got.initialX, c.param("initialX"), 1e-12 * std::fabs(c.param("initialX")));
    EXPECT_NEAR(got.xIncrement, c.param("xIncrement"), 1e-12 * std::fabs(c.param("xIncrement")));
    for (size_t i = 0; i < y.size(); ++i) {
      if (id == 4002) {
        // Phases modulo whole turns: a step close to pi may unwrap either way.
        const double turns = (got.values[i] - y[i]) / (2 * kPi);
        EXPECT_LE(std::fabs(turns - std::round(turns)) * 2 * kPi, 1e-6) << "bin " << i;
      } else {
        ASSERT_NEAR(got.values[i], y[i], tolerance(id, y[i], y, x, c)) << "ID " << id << " element " << i;
      }
    }
  }
}

}  // namespace
}  // namespace qvmeas
