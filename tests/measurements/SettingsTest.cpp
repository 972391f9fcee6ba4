/*
 * Tests the measurement library's building blocks directly, with no channel or record: settings
 * validation, copying and equality, buffer reuse in measArray, running statistics in measStats and
 * the mapping of numeric codes to library statuses. Each test builds its own fresh objects, so
 * nothing is shared between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "measurements/measArray.h"
#include "measurements/measSettings.h"
#include "measurements/measStats.h"
#include "measurements/measStatus.h"

namespace qvmeas {
namespace {

// Each case starts from setDefaults and applies one change, or two to show which check runs first:
// filterOrder 0 with filterTaps 0 gives 32 from the order check, not 36 from the taps check.
// validate returns the status of the first check that fails, 0 if none does.
TEST(MeasSettings, ValidateReportsTheFirstFailedCheck) {
  struct Case {
    const char* what;
    std::function<void(measSettings&)> change;
    uint32_t expected;
  };
  // Percent levels must lie within 0 to 100 and low must not be above mid. In volts there is no
  // range check, so 101, 102 and 103 pass.
  std::vector<Case> cases{
      {"defaults", [](measSettings&) {}, 0},
      {"low above mid in percent", [](measSettings& s) { s.lowRef = 60; }, 8},
      {"low above mid in volts", [](measSettings& s) { s.lowRef = 60, s.refLevelUnits = 0; }, 8},
      {"low 101 in percent", [](measSettings& s) { s.lowRef = 101, s.midRef = 102, s.highRef = 103; }, 8},
      {"low 101 in volts is an order only",
       [](measSettings& s) { s.lowRef = 101, s.midRef = 102, s.highRef = 103, s.refLevelUnits = 0; }, 0},
      {"negative percent", [](measSettings& s) { s.lowRef = -1; }, 8},
      {"filter order 0", [](measSettings& s) { s.filterOrder = 0; }, 32},
      {"filter order negative", [](measSettings& s) { s.filterOrder = -3; }, 32},
      {"interpolation order 0", [](measSettings& s) { s.polyInterpolationOrder = 0; }, 41},
      {"interpolation order negative", [](measSettings& s) { s.polyInterpolationOrder = -1; }, 41},
      {"filter type 4", [](measSettings& s) { s.filterType = 4; }, 35},
      {"filter type -1", [](measSettings& s) { s.filterType = -1; }, 35},
      {"taps 0", [](measSettings& s) { s.filterTaps = 0; }, 36},
      {"taps negative", [](measSettings& s) { s.filterTaps = -25; }, 36},
      {"sampling factor 0", [](measSettings& s) { s.interpolationSamplingFactor = 0; }, 42},
      {"transient 100", [](measSettings& s) { s.filterTransientPercent = 100; }, 43},
      {"transient below 0", [](measSettings& s) { s.filterTransientPercent = -0.5; }, 43},
      {"percentage method 3", [](measSettings& s) { s.percentageMethod = 3; }, 11},
      {"units 2", [](measSettings& s) { s.refLevelUnits = 2; }, 9},
      {"last-acquisition size 0", [](measSettings& s) { s.lastAcqHistogramSize = 0; }, 39},
      {"voltage size negative", [](measSettings& s) { s.voltageHistogramSize = -256; }, 39},
      {"time size negative", [](measSettings& s) { s.timeHistogramSize = -1; }, 39},
      {"order before taps", [](measSettings& s) { s.filterOrder = 0, s.filterTaps = 0; }, 32},
  };
  // Non-finite settings: each refused with its own status, never passed on.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Non-finite values fail even for fields that have no range check here. Cutoff, center and width
  // share 33, and every histogram bound gives 44.
  const std::vector<Case> nonFinite{
      {"NaN low level", [=](measSettings& s) { s.lowRef = nan; }, 8},
      {"NaN mid level in volts", [=](measSettings& s) { s.midRef = nan, s.refLevelUnits = 0; }, 8},
      {"infinite high level in volts", [=](measSettings& s) { s.highRef = inf, s.refLevelUnits = 0; }, 8},
      {"NaN sampling factor", [=](measSettings& s) { s.interpolationSamplingFactor = nan; }, 42},
      {"infinite sampling factor", [=](measSettings& s) { s.interpolationSamplingFactor = inf; }, 42},
      {"NaN transient", [=](measSettings& s) { s.filterTransientPercent = nan; }, 43},
      {"NaN cutoff", [=](measSettings& s) { s.filterCutoffFreq = nan; }, 33},
      {"infinite center", [=](measSettings& s) { s.filterCenterFreq = inf; }, 33},
      {"NaN width", [=](measSettings& s) { s.filterWidth = nan; }, 33},
      {"NaN ripple", [=](measSettings& s) { s.filterRipple = nan; }, 34},
      {"infinite voltage histogram top", [=](measSettings& s) { s.voltageHistogramHigh = inf; }, 44},
      {"NaN time histogram low time", [=](measSettings& s) { s.timeHistogramLowTime = nan; }, 44},
      {"infinite time histogram low volts", [=](measSettings& s) { s.timeHistogramLowVolts = -inf; }, 44},
  };
  // Both lists then run through one loop, each case on fresh defaults.
  cases.insert(cases.end(), nonFinite.begin(), nonFinite.end());
  for (const auto& c : cases) {
    measSettings s;
    s.setDefaults();
    c.change(s);
    EXPECT_EQ(s.validate(), c.expected) << c.what;
  }
}

// equals compares every field, including the otherChannel pointer. The cast only gives that
// pointer a distinct value to compare.
TEST(MeasSettings, CopyAndEqualsCoverEveryField) {
  measSettings a, b;
  a.setDefaults();
  b.setDefaults();
  EXPECT_TRUE(a.equals(b));
  a.arrayGain = 2.0;
  a.otherChannel = reinterpret_cast<measLib*>(&b);
  EXPECT_FALSE(a.equals(b));
  // copy carries every field across, the pointer included, so equals then holds.
  b.copy(a);
  EXPECT_TRUE(a.equals(b));
  EXPECT_EQ(b.otherChannel, a.otherChannel);

  // A NaN field never compares equal, not even to itself.
  a.filterRipple = std::numeric_limits<double>::quiet_NaN();
  // Fields compare as IEEE doubles do, so a NaN field makes equals false even when an object is
  // compared with itself.
  b.copy(a);
  EXPECT_FALSE(a.equals(b));
  EXPECT_FALSE(a.equals(a));
}

// reserve keeps the buffer when it holds the request and is at most ten times larger; otherwise it
// allocates exactly the requested capacity. For example, 300000 for 20000 is 15 times and is
// replaced, while 150000 for 20000 is 7.5 times and is kept. count is left as it was.
TEST(MeasArray, ReserveKeepsOrReplacesTheBuffer) {
  measArray big;
  ASSERT_EQ(big.reserve(300000), 0u);
  big.count = 7;
  ASSERT_EQ(big.reserve(20000), 0u);  // more than ten times too large: replaced
  EXPECT_EQ(big.capacity, 20000u);
  EXPECT_EQ(big.count, 7u);

  measArray kept;
  ASSERT_EQ(kept.reserve(150000), 0u);
  double* const keptBuffer = kept.data;
  ASSERT_EQ(kept.reserve(20000), 0u);
  EXPECT_EQ(kept.data, keptBuffer);
  EXPECT_EQ(kept.capacity, 150000u);
  ASSERT_EQ(kept.reserve(150001), 0u);  // too small: replaced
  EXPECT_EQ(kept.capacity, 150001u);

  // Reserving 0 on an empty array allocates nothing and still succeeds.
  measArray empty;
  EXPECT_EQ(empty.reserve(0), 0u);
  EXPECT_EQ(empty.data, nullptr);
  EXPECT_EQ(empty.capacity, 0u);
}

// A single value gives a deviation of 0, not a division by zero.
TEST(MeasStats, RunningStatistics) {
  measStats one;
  one.add(2.5);
  double mean, stdev, min, max;
  uint32_t count;
  one.get(&mean, &stdev, &min, &max, &count);
  EXPECT_EQ(mean, 2.5);
  EXPECT_EQ(stdev, 0.0);
  EXPECT_EQ(min, 2.5);
  EXPECT_EQ(max, 2.5);
  EXPECT_EQ(count, 1u);

  measStats several;
  // The deviation uses n−1: for 1, 2, 3, 4 the mean is 2.5, the squared deviations sum to 5, and
  // 5/3 is under the root.
  for (double v : {1.0, 2.0, 3.0, 4.0}) several.add(v);
  several.get(&mean, &stdev, &min, &max, &count);
  EXPECT_DOUBLE_EQ(mean, 2.5);
  EXPECT_DOUBLE_EQ(stdev, std::sqrt(5.0 / 3.0));
  EXPECT_EQ(min, 1.0);
  EXPECT_EQ(max, 4.0);

  // reset restores the empty sentinels, min at the largest double and max at its negative, so the
  // first add afterwards replaces both.
  several.reset();
  several.get(&mean, &stdev, &min, &max, &count);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(mean, 0.0);
  EXPECT_EQ(min, std::numeric_limits<double>::max());
  EXPECT_EQ(max, -std::numeric_limits<double>::max());
}

// Several codes can map to one status: -20020 and -20023 both give 33, and -1 gives 38 as -20049
// does.
TEST(MeasStatus, NumericCodesMapToLibraryStatuses) {
  const std::pair<int32_t, uint32_t> cases[] = {
      {0, 0},       {-20001, 4},  {-20003, 7},  {-20009, 31}, {-20016, 10}, {-20020, 33}, {-20023, 33},
      {-20021, 32}, {-20024, 34}, {-20033, 36}, {-20061, 35}, {-20066, 37}, {-20049, 38}, {-1, 38},
  };
  for (auto [code, status] : cases) EXPECT_EQ(measStatusFromNumeric(code), status) << code;
}

}  // namespace
}  // namespace qvmeas
