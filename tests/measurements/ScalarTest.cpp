#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Channel.h"
#include "measurements/measStatus.h"

namespace qvmeas {
namespace {

using test::Channel;

constexpr double kPi = 3.141592653589793;
constexpr double kDt = 1e-6;

double fetched(Channel& ch, int32_t id, uint32_t expectedStatus = 0) {
  double v = -1;
  EXPECT_EQ(ch.scalar(id, &v), expectedStatus) << "ID " << id;
  return v;
}

std::vector<double> square(int n, int period, int highSamples, bool startHigh) {
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i) x[i] = ((i % period) < highSamples) == startHigh ? 1.0 : 0.0;
  return x;
}

TEST(ScalarMeasurements, ClosedForms) {
  Channel sine;
  std::vector<double> x(10000);
  for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(2 * kPi * 1000.0 * i * kDt + 0.3);
  sine.fill(x, kDt);
  EXPECT_NEAR(fetched(sine, 2), 1000.0, 1e-3);
  EXPECT_NEAR(fetched(sine, 1016), 1000.0, 1e-3);
  EXPECT_NEAR(fetched(sine, 4), 1 / std::sqrt(2.0), 1e-4);

  // A ramp over 999 intervals with levels at 10 and 90 % of its span rises in 0.8 of them.
  Channel ramp;
  std::vector<double> r(1000);
  for (size_t i = 0; i < r.size(); ++i) r[i] = i / 999.0;
  ramp.lib->settings.percentageMethod = 1;
  ramp.fill(r, kDt);
  EXPECT_NEAR(fetched(ramp, 0), 0.8 * 999 * kDt, 1e-15);
  EXPECT_NEAR(fetched(ramp, 1010), 0.8 / (0.8 * 999 * kDt), 1e-6);
  fetched(ramp, 1, 3);  // never falls

  Channel sq;
  sq.fill(square(1000, 100, 30, false), kDt);
  EXPECT_NEAR(fetched(sq, 14), 70.0, 1e-9);  // starts low: 70 of 100 samples high
  EXPECT_NEAR(fetched(sq, 13), 30.0, 1e-9);
  EXPECT_NEAR(fetched(sq, 3), 100 * kDt, 1e-15);
}

TEST(ScalarMeasurements, WidthsFollowTheFirstCrossing) {
  // Starts high: falling, rising, falling crossings.
  Channel high;
  high.fill(square(300, 100, 40, true), kDt);
  EXPECT_NEAR(fetched(high, 12), 40 * kDt, 1e-15);  // from crossings 1 and 2
  EXPECT_NEAR(fetched(high, 11), 60 * kDt, 1e-15);  // from crossings 0 and 1

  // Only two crossings, the first rising.
  Channel two;
  std::vector<double> bump(100, 0.0);
  std::fill(bump.begin() + 30, bump.begin() + 70, 1.0);
  two.fill(bump, kDt);
  fetched(two, 3, 1);
  fetched(two, 1015, 1);
  EXPECT_NEAR(fetched(two, 12), 40 * kDt, 1e-15);

  // Noise inside the hysteresis band never crosses.
  Channel quiet;
  std::vector<double> q(200);
  for (size_t i = 0; i < q.size(); ++i) q[i] = (i % 2 ? 0.004 : -0.004);
  q.front() = -1.0;
  q.back() = 1.0;
  quiet.lib->settings.hysteresis = 0.01;
  quiet.lib->settings.percentageMethod = 1;
  quiet.fill(q, kDt);
  fetched(quiet, 3, 1);
  fetched(quiet, 12, 1);
}

TEST(ScalarMeasurements, DegenerateRecords) {
  Channel constant;
  constant.lib->settings.percentageMethod = 1;
  constant.fill(std::vector<double>(20, 0.7), kDt);
  EXPECT_EQ(fetched(constant, 6), 0.7);
  EXPECT_EQ(fetched(constant, 7), 0.7);
  EXPECT_EQ(fetched(constant, 5), 0.0);
  EXPECT_EQ(fetched(constant, 1000), 0.7);
  EXPECT_EQ(fetched(constant, 1002), 0.7);
  fetched(constant, 8, 2);  // the last-acquisition histogram has no width
  fetched(constant, 1006, 2);

  Channel one;
  one.lib->settings.refLevelUnits = 0;
  one.lib->settings.lowRef = 0.1, one.lib->settings.midRef = 0.5, one.lib->settings.highRef = 0.9;
  one.fill({0.3}, kDt);
  for (int32_t id : {0, 1, 18, 19}) fetched(one, id, 3);
  EXPECT_EQ(fetched(one, 1005), 0.0);  // one sample: no interval to integrate

  Channel levels;
  levels.lib->settings.refLevelUnits = 0;
  levels.lib->settings.lowRef = levels.lib->settings.midRef = levels.lib->settings.highRef = 0.5;
  std::vector<double> r(100);
  for (size_t i = 0; i < r.size(); ++i) r[i] = i / 99.0;
  levels.fill(r, kDt);
  EXPECT_EQ(fetched(levels, 0), 0.0);
  fetched(levels, 1010, 20);
}

// A non-finite sample leaves NaN bins in the spectrum, which have no order: the FFT frequency fails
// as the FFT amplitude does, and so does the spectrum in dB, which is relative to that amplitude,
// whether the record is fetched so or a dB step made it (the dB of a bin that is exactly empty is
// -inf).
TEST(ScalarMeasurements, FftOfNonFiniteSamplesHasNoLargestBin) {
  const double inf = std::numeric_limits<double>::infinity();
  // Every fourth sample 1: the spectrum is exactly empty but for bins 0 and 16.
  std::vector<double> pulses(64);
  for (size_t i = 0; i < pulses.size(); i += 4) pulses[i] = 1.0;
  const struct {
    const char* what;
    double sample;
    int32_t step;
  } cases[] = {
      {"NaN", std::numeric_limits<double>::quiet_NaN(), 4000},
      {"infinity", inf, 4000},
      {"minus infinity", -inf, 4000},
      {"a dB step over empty bins", 0.0, 4019},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Channel ch;
    std::vector<double> x = pulses;
    if (c.step == 4000) x[5] = c.sample;
    ch.fill(x, kDt);
    ASSERT_EQ(ch.lib->addProcessing(c.step), 0u);
    EXPECT_TRUE(std::isnan(fetched(ch, 1008, kMeasNaNResult)));
    EXPECT_TRUE(std::isnan(fetched(ch, 1009, kMeasNaNResult)));
    EXPECT_EQ(ch.array(4019, 64).status, kMeasNaNResult);
  }
}

// Found levels but no transition: no edge (3), never a rise time of 0 with success; levels that
// cannot be found keep their own status (2).
TEST(ScalarMeasurements, ConstantAndOneSampleRecordsHaveNoEdge) {
  struct Case {
    const char* name;
    int32_t percentageMethod;
    int32_t refLevelUnits;
    double ref;  // all three levels, in volt units only
    std::vector<double> record;
    uint32_t status;
  };
  const std::vector<double> constant(20, 0.7);
  const Case cases[] = {
      {"constant, MinMax", 1, 1, 0.0, constant, 3},
      {"constant, volts on the record", 2, 0, 0.7, constant, 3},
      {"constant, volts off the record", 2, 0, 0.5, constant, 3},
      {"constant, BaseTop", 2, 1, 0.0, constant, 2},
      {"one sample, MinMax", 1, 1, 0.0, {0.7}, 3},
      {"one sample, volts on the record", 2, 0, 0.7, {0.7}, 3},
      {"one sample, BaseTop", 2, 1, 0.0, {0.7}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Channel ch;
    ch.lib->settings.percentageMethod = c.percentageMethod;
    ch.lib->settings.refLevelUnits = c.refLevelUnits;
    if (c.refLevelUnits == 0) ch.lib->settings.lowRef = ch.lib->settings.midRef = ch.lib->settings.highRef = c.ref;
    ch.fill(c.record, kDt);
    for (int32_t id : {0, 1, 1010, 1011, 18, 19}) fetched(ch, id, c.status);
  }
}

TEST(ScalarMeasurements, HighAndLowFromTheHistogram) {
  // 900 samples at 0, 60 spread over the top, 40 at 1: the top 40 % of the bins hold at most 5 %.
  std::vector<double> x(1000, 0.0);
  for (int i = 0; i < 60; ++i) x[900 + i] = 0.62 + 0.3 * i / 60.0;
  for (int i = 960; i < 1000; ++i) x[i] = 1.0;
  Channel ch;
  ch.lib->settings.lastAcqHistogramSize = 10;
  ch.fill(x, kDt);
  EXPECT_DOUBLE_EQ(fetched(ch, 8), 0.95);  // fullest top bin, but only 40 samples
  EXPECT_EQ(fetched(ch, 1007), 1.0);       // so top falls back to the maximum
  EXPECT_DOUBLE_EQ(fetched(ch, 9), 0.05);
  EXPECT_DOUBLE_EQ(fetched(ch, 1006), 0.05);  // 900 samples: pushed
  EXPECT_DOUBLE_EQ(fetched(ch, 15), 0.9);

  // Each method spans its own pair of levels.
  const std::pair<int32_t, double> methods[] = {{0, 0.05 + 0.5 * 0.9}, {1, 0.5}, {2, 0.05 + 0.5 * 0.95}};
  for (auto [method, mid] : methods) {
    ch.lib->settings.percentageMethod = method;
    EXPECT_DOUBLE_EQ(fetched(ch, 1001), mid) << method;
  }
}

TEST(ScalarMeasurements, RiseTimeStartsAtALowCrossing) {
  // Starts above the high level, falls, then rises: the first high crossing comes before any low one.
  std::vector<double> x{1.0, 1.0, 0.0, 0.0, 0.0, 0.25, 0.5, 0.75, 1.0, 1.0};
  Channel ch;
  ch.lib->settings.percentageMethod = 1;
  ch.fill(x, kDt);
  EXPECT_NEAR(fetched(ch, 0), 3.2 * kDt, 1e-18);  // 0.1 at 4.4, 0.9 at 7.6
  EXPECT_NEAR(fetched(ch, 1), 0.8 * kDt, 1e-18);
  EXPECT_NEAR(fetched(ch, 1011), -0.8 / (0.8 * kDt), 1e-3);
}

TEST(ScalarMeasurements, CycleMeasurementsStartAtSampleZero) {
  Channel ch;
  std::vector<double> x = square(400, 100, 50, true);
  x[0] = 0.9;
  ch.fill(x, kDt);
  const double cycle = (0.9 + 49 * 1.0) / 100;
  EXPECT_NEAR(fetched(ch, 17), cycle, 1e-12);
  EXPECT_NEAR(fetched(ch, 16), std::sqrt((0.81 + 49) / 100), 1e-12);
  EXPECT_NEAR(fetched(ch, 1004), 100 * kDt * cycle, 1e-18);
  EXPECT_NEAR(fetched(ch, 1003), fetched(ch, 10) * 400 * kDt, 1e-18);

  // A period below half a sample leaves an empty cycle; a zero period no duty cycle.
  measEngine& e = ch.lib->engine;
  e.table.find(3)->setValue(0.4 * kDt);
  e.table.find(17)->invalidate();
  fetched(ch, 17, 12);
  e.table.find(3)->setValue(0.0);
  e.table.find(14)->invalidate();
  EXPECT_EQ(fetched(ch, 14, 1), 0.0);
}

TEST(ScalarMeasurements, IntegralBySimpsonAndTrapezoid) {
  const std::pair<std::vector<double>, double> cases[] = {
      {{1.0, 3.0}, 2.0},
      {{1.0, 2.0, 4.0}, (1 + 8 + 4) / 3.0},
      {{1.0, 2.0, 4.0, 8.0}, (1 + 8 + 4) / 3.0 + 6.0},
      {{1.0, 2.0, 4.0, 8.0, 16.0}, (1 + 8 + 4 + 4 + 32 + 16) / 3.0},
  };
  for (const auto& [x, expected] : cases) {
    Channel ch;
    ch.fill(x, 1.0);
    EXPECT_DOUBLE_EQ(fetched(ch, 1005), expected) << x.size();
  }
}

TEST(ScalarMeasurements, TimeDelayBetweenChannels) {
  auto sine = [](double shift, double sign) {
    std::vector<double> x(2000);
    for (size_t i = 0; i < x.size(); ++i) x[i] = sign * std::sin(2 * kPi * (i - shift) / 500.0);
    return x;
  };
  // This channel's first armed crossing falls, at sample 250.
  Channel a, b;
  a.lib->settings.otherChannel = b.lib.get();
  a.fill(sine(0, 1), kDt);
  // The other rises first (sample 50): its second crossing, falling at 300, is the match.
  b.fill(sine(50, 1), kDt);
  EXPECT_NEAR(fetched(a, 1014), 50 * kDt, 1e-9);
  EXPECT_NEAR(fetched(a, 1018), 50.0 / 500 * 360, 1e-3);
  // The other falls first, at sample 50.
  b.fill(sine(50, -1), kDt);
  a.lib->markDirty();
  EXPECT_NEAR(fetched(a, 1014), -200 * kDt, 1e-9);
  // No crossing leaves the band of a wide hysteresis.
  b.lib->settings.hysteresis = 10.0;
  b.lib->markDirty();
  a.lib->markDirty();
  fetched(a, 1014, 1);

  a.lib->settings.otherChannel = nullptr;
  fetched(a, 1014, 46);
}

}  // namespace
}  // namespace qvmeas
