#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Channel.h"
#include "ReferenceCases.h"

namespace qvmeas {
namespace {

using test::Channel;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Histograms, LastAcquisitionSpansTheRecord) {
  Channel ch;
  ch.lib->settings.lastAcqHistogramSize = 4;
  ch.fill({0.0, 1.0, 2.0, 3.0, 4.0, 4.0, kNaN});
  const auto bins = ch.array(4001, 4);
  ASSERT_EQ(bins.status, 0u);
  // The maximum lands in the last bin; the NaN sample is not counted.
  EXPECT_EQ(bins.values, (std::vector<double>{1, 1, 1, 3}));
  EXPECT_EQ(bins.xIncrement, 1.0);
  EXPECT_EQ(bins.initialX, 0.5);

  ch.fill({2.0, 2.0, 2.0});
  EXPECT_EQ(ch.array(4001, 4).status, 2u);

  ch.fill({0.0, std::numeric_limits<double>::infinity()});
  EXPECT_EQ(ch.array(4001, 4).status, 48u);
}

TEST(Histograms, AccumulatingVoltageBinsByFloor) {
  Channel ch;
  measSettings& s = ch.lib->settings;
  s.voltageHistogramSize = 4;
  s.voltageHistogramLow = 0.0;
  s.voltageHistogramHigh = 4.0;
  // -0.5 would truncate into bin 0; 4.0 is the high edge; NaN and infinity are no samples.
  ch.fill({-0.5, 0.0, 0.5, 3.999, 4.0, kNaN, -std::numeric_limits<double>::infinity(), 2.0});
  auto bins = ch.array(4004, 4);
  ASSERT_EQ(bins.status, 0u);
  EXPECT_EQ(bins.values, (std::vector<double>{2, 0, 1, 1}));
  double v = 0;
  ASSERT_EQ(ch.scalar(2011, &v), 0u);
  EXPECT_EQ(v, 4.0);

  // Records accumulate; one wholly outside adds nothing, the statistics keep describing the earlier ones.
  ch.fill({10.0, -10.0});
  ASSERT_EQ(ch.scalar(2011, &v), 0u);
  EXPECT_EQ(v, 0.0);
  ASSERT_EQ(ch.scalar(2004, &v), 0u);
  EXPECT_EQ(v, 4.0);

  // A new size takes effect only when the statistics are cleared.
  s.voltageHistogramSize = 8;
  ch.fill({1.0});
  EXPECT_EQ(ch.array(4004, 8).values.size(), 4u);
  ASSERT_EQ(ch.lib->engine.clearStats(4004), 0u);
  uint32_t count = 0;
  double x0, dx;
  ASSERT_EQ(ch.lib->fetchArray(4004, 0, nullptr, &count, &x0, &dx), 0u);
  EXPECT_EQ(count, 8u);
  ch.fill({1.0});
  bins = ch.array(4004, 8);
  EXPECT_EQ(bins.values, (std::vector<double>{0, 0, 1, 0, 0, 0, 0, 0}));

  // Fewer than two hits: no statistics.
  EXPECT_EQ(ch.scalar(2000, &v), 16u);
  s.voltageHistogramLow = 5.0;
  ASSERT_EQ(ch.lib->engine.clearStats(10000), 0u);
  ch.fill({1.0});
  EXPECT_EQ(ch.scalar(2000, &v), 44u);
}

TEST(Histograms, TimeBinsCountOnlyStrictlyInsideTheVoltages) {
  Channel ch;
  measSettings& s = ch.lib->settings;
  s.timeHistogramSize = 4;
  s.timeHistogramLowTime = 0.0;
  s.timeHistogramHighTime = 4.0;
  s.timeHistogramLowVolts = -1.0;
  s.timeHistogramHighVolts = 1.0;
  // Times are i + 0.5 (initialX included): 0.5, 1.5, ... 5.5.
  ch.fill({0.0, -1.0, 0.9, 1.0, 0.5, 0.0}, 1.0, 0.5);
  const auto bins = ch.array(4005, 4);
  ASSERT_EQ(bins.status, 0u);
  EXPECT_EQ(bins.values, (std::vector<double>{1, 0, 1, 0}));
  double v = 0;
  ASSERT_EQ(ch.scalar(3011, &v), 0u);
  EXPECT_EQ(v, 2.0);
}

TEST(Histograms, StatisticsOfASmallHistogram) {
  Channel ch;
  measSettings& s = ch.lib->settings;
  s.voltageHistogramSize = 4;
  s.voltageHistogramLow = 0.0;
  s.voltageHistogramHigh = 4.0;
  // Bins 0..3 hold 1, 0, 2, 1: four hits, half = 2, reached at bin 2.
  ch.fill({0.2, 2.1, 2.7, 3.5});
  const std::pair<int32_t, double> cases[] = {
      {2000, (0.5 + 2.5 * 2 + 3.5) / 4},
      {2003, 2.5},
      {2004, 4.0},
      {2005, 3.5},
      {2006, 0.5},
      {2002, 3.0},
      {2010, 2.5},
  };
  for (auto [id, expected] : cases) {
    double v = 0;
    ASSERT_EQ(ch.scalar(id, &v), 0u) << id;
    EXPECT_DOUBLE_EQ(v, expected) << id;
  }
  // All hits in one bin: a spread of exactly zero.
  Channel one;
  one.lib->settings = s;
  one.fill({1.5, 1.5, 1.5});
  double sd = -1;
  ASSERT_EQ(one.scalar(2001, &sd), 0u);
  EXPECT_EQ(sd, 0.0);
}

// A size below 1 is no histogram: measured directly, or kept by a chain step added with it while
// the channel's own size is usable again, it fails every measurement with 39 before anything is
// sized from it. The record stays as fetched, no bins are made, and the channel measures once the
// step is gone. A size of 1 is a histogram of one bin, by either road.
TEST(Histograms, ASizeBelowOneSizesNothing) {
  const struct {
    int32_t id;
    int32_t measSettings::*size;
  } histograms[] = {
      {4001, &measSettings::lastAcqHistogramSize},
      {4004, &measSettings::voltageHistogramSize},
      {4005, &measSettings::timeHistogramSize},
  };
  const std::vector<double> record{-0.5, 0.25, 0.75, 0.0};
  auto bins = [](Channel& ch, int32_t id) -> measArray& {
    return static_cast<baseArrayMeas*>(ch.lib->engine.table.find(static_cast<uint32_t>(id)))->resultArray();
  };
  for (const auto& h : histograms) {
    for (const int32_t size : {std::numeric_limits<int32_t>::min(), -16, -3, -1, 0, 1}) {
      SCOPED_TRACE(::testing::Message() << h.id << " of " << size << " bins");
      const uint32_t expected = size < 1 ? 39u : 0u;
      Channel direct;
      direct.lib->settings.*h.size = size;
      direct.fill(record);
      EXPECT_EQ(direct.array(h.id, 64).status, expected);

      Channel ch;
      ch.fill(record);
      ch.lib->settings.*h.size = size;
      ASSERT_EQ(ch.lib->addProcessing(h.id), 0u);
      ch.lib->settings.*h.size = 256;
      double mean = 0.0;
      EXPECT_EQ(ch.scalar(10, &mean), expected);
      const auto processed = ch.array(4000, 64);
      EXPECT_EQ(processed.status, expected);
      EXPECT_EQ(ch.lib->engine.output.capacity, 0u);
      if (expected != 0) {
        EXPECT_EQ(ch.input.capacity, record.size());
        EXPECT_EQ(ch.record(), record);
        EXPECT_EQ(bins(ch, h.id).capacity, 0u);
      } else {
        // The record is the one bin now, which counted every sample.
        EXPECT_EQ(processed.values, (std::vector<double>{4.0}));
        EXPECT_EQ(ch.input.capacity, 1u);
        EXPECT_EQ(bins(ch, h.id).capacity, h.id == 4001 ? 17u : 1u);
      }

      ch.lib->engine.clearProcessing();
      ch.fill(record);
      ASSERT_EQ(ch.scalar(10, &mean), 0u);
      EXPECT_EQ(mean, 0.125);
    }
  }
}

TEST(Histograms, StatisticsMatchTheTranscription) {
  const qvtest::ReferenceSet refs("measurements");
  for (const auto& c : refs.cases("histogram_statistics")) {
    SCOPED_TRACE(c.name);
    Channel ch;
    measSettings& s = ch.lib->settings;
    s.voltageHistogramSize = c.intParam("voltageSize");
    s.voltageHistogramLow = c.param("voltageLow");
    s.voltageHistogramHigh = c.param("voltageHigh");
    s.timeHistogramSize = c.intParam("timeSize");
    s.timeHistogramLowVolts = c.param("timeLowVolts");
    s.timeHistogramHighVolts = c.param("timeHighVolts");
    const auto x = refs.array(c, "x");
    const int n = c.intParam("n");
    for (int r = 0; r < c.intParam("records"); ++r) {
      ch.fill(std::vector<double>(x.begin() + r * n, x.begin() + (r + 1) * n), c.param("xIncrement"),
              c.param("initialX"));
      double v;
      ASSERT_EQ(ch.scalar(2011, &v), 0u);
      ASSERT_EQ(ch.scalar(3011, &v), 0u);
    }
    for (int32_t base : {2000, 3000}) {
      const auto expected = refs.array(c, base == 2000 ? "voltage" : "time");
      for (int32_t k = 0; k < 12; ++k) {
        double v = 0;
        ASSERT_EQ(ch.scalar(base + k, &v), 0u) << base + k;
        EXPECT_NEAR(v, expected[k], 1e-12 * std::max(1.0, std::fabs(expected[k]))) << base + k;
      }
    }
  }
}

}  // namespace
}  // namespace qvmeas
