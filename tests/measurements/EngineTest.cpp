#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "Channel.h"
#include "measurements/measStatus.h"

namespace qvmeas {
namespace {

using test::Channel;

const std::vector<double> kRecord{0.5, -1.25, 3.0, 2.0, -0.5, 1.0};
// A record held at a clear of the statistics and the one that follows it, 1 s apart.
const std::vector<double> kHeldRecord{0.5, 1.5, 2.5, 0.25};
const std::vector<double> kNextRecord{3.5, 2.5, 1.5, 3.75};

// An array measured, with samples, all of them 0: a running result's empty state.
bool zeros(const Channel::ArrayResult& r) {
  return r.status == 0 && !r.values.empty() &&
         std::all_of(r.values.begin(), r.values.end(), [](double x) { return x == 0.0; });
}

TEST(MeasEngine, UnknownAndNoOperationIds) {
  Channel ch;
  ch.fill(kRecord);
  double v = -1;
  for (int32_t id : {20, 999, 4028, -1}) EXPECT_EQ(ch.scalar(id, &v), 6u) << id;
  EXPECT_EQ(ch.lib->engine.clearStats(999), 0u);
  EXPECT_EQ(ch.scalar(4000, &v), 0u);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(ch.lib->addProcessing(4000), 0u);
  EXPECT_EQ(ch.lib->engine.chainLength(), 0u);
}

TEST(MeasEngine, LevelMeasurements) {
  Channel ch;
  ch.fill(kRecord);
  const std::pair<int32_t, double> cases[] = {{6, 3.0},
                                              {7, -1.25},
                                              {5, 4.25},
                                              {10, 4.75 / 6},
                                              {4, std::sqrt((0.25 + 1.5625 + 9 + 4 + 0.25 + 1) / 6)}};
  for (auto [id, expected] : cases) {
    double v = 0;
    ASSERT_EQ(ch.scalar(id, &v), 0u) << id;
    EXPECT_DOUBLE_EQ(v, expected) << id;
  }
}

TEST(MeasEngine, InputAndArgumentFailures) {
  Channel ch;
  double v = -1;
  EXPECT_EQ(ch.scalar(10, &v), 7u);  // no record yet
  ch.fill(kRecord, 0.0);
  EXPECT_EQ(ch.scalar(10, &v), 10u);
  ch.fill(kRecord);
  EXPECT_EQ(ch.scalar(10, nullptr), 40u);
  double m, s, lo;
  uint32_t n;
  EXPECT_EQ(ch.lib->fetchScalarStats(10, &v, &m, &s, &lo, nullptr, &n), 40u);
  uint32_t count;
  double x0, dx;
  EXPECT_EQ(ch.lib->fetchArray(4000, 4, nullptr, &count, &x0, &dx), 40u);  // a size but no buffer
  double buffer[4];
  EXPECT_EQ(ch.lib->fetchArray(4000, 4, buffer, nullptr, &x0, &dx), 40u);

  // A setting only the filters read still refuses every measurement of the channel.
  ch.lib->settings.filterOrder = 0;
  EXPECT_EQ(ch.scalar(10, &v), 32u);
  EXPECT_EQ(v, 0.0);
}

TEST(MeasEngine, NaNResultIsDeliveredWithItsStatus) {
  Channel ch;
  ch.fill({1.0, std::numeric_limits<double>::quiet_NaN(), 2.0});
  double v = 0;
  EXPECT_EQ(ch.scalar(10, &v), 48u);
  EXPECT_TRUE(std::isnan(v));
}

TEST(MeasEngine, ChainHoldsAHundredSteps) {
  Channel ch;
  ch.fill(kRecord);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(ch.lib->addProcessing(4025), 0u) << i;
  EXPECT_EQ(ch.lib->addProcessing(4026), 30u);
  EXPECT_EQ(ch.lib->engine.chainLength(), 100u);
  ch.lib->engine.clearProcessing();
  EXPECT_EQ(ch.lib->engine.chainLength(), 0u);
  EXPECT_EQ(ch.lib->addProcessing(4026), 0u);
}

TEST(MeasLib, TwoChannelChecks) {
  Channel a, b;
  a.fill(kRecord);
  b.fill(kRecord);
  double v = 0;
  a.lib->settings.otherChannel = a.lib.get();
  EXPECT_EQ(a.scalar(1014, &v), 46u);
  EXPECT_EQ(a.lib->addProcessing(4012), 46u);
  EXPECT_EQ(a.lib->usesOtherChannel, 0);

  // A scalar fetch runs the checks but does not mark the library as a user of another channel.
  a.lib->settings.otherChannel = b.lib.get();
  a.scalar(1014, &v);
  EXPECT_EQ(a.lib->usesOtherChannel, 0);

  b.lib->usesOtherChannel = 1;
  EXPECT_EQ(a.scalar(1018, &v), 47u);
  uint32_t count;
  double x0, dx;
  EXPECT_EQ(a.lib->fetchArray(4015, 0, nullptr, &count, &x0, &dx), 47u);
  EXPECT_EQ(a.scalar(10, &v), 0u);  // one-channel IDs are not checked
  b.lib->usesOtherChannel = 0;

  // A two-channel step marks the library even when the chain refuses it.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.lib->addProcessing(4026), 0u);
  EXPECT_EQ(a.lib->addProcessing(4012), 30u);
  EXPECT_EQ(a.lib->usesOtherChannel, 1);
}

// A two-channel result rests on the other library: another record or other settings there, measured
// with already or not yet, make it computed again as new libraries would compute it; the channel's
// one-channel results and the statistics of all keep theirs while nothing they rest on changes.
TEST(MeasLib, TwoChannelResultsFollowTheOtherLibrary) {
  auto sine = [](int shift) {
    std::vector<double> x(200);
    for (size_t k = 0; k < x.size(); ++k)
      x[k] = std::sin(2.0 * M_PI * (static_cast<double>(k) + shift) / 20.0);
    return x;
  };
  Channel a, b;
  a.fill(sine(0));
  b.fill(sine(3));
  b.lib->settings.otherChannel = a.lib.get();
  auto measured = [&](int32_t id) {
    double v = 0.0;
    const uint32_t status = b.scalar(id, &v);
    return std::pair{status, v};
  };
  auto fresh = [&](int32_t id) {
    Channel c, d;
    c.fill(a.record());
    d.fill(b.record());
    c.lib->settings = a.lib->settings;
    d.lib->settings = b.lib->settings;
    d.lib->settings.otherChannel = c.lib.get();
    double v = 0.0;
    const uint32_t status = d.scalar(id, &v);
    return std::pair{status, v};
  };
  double v, mean, stdev, min, max;
  uint32_t n = 0;
  auto count = [&](int32_t id) {
    EXPECT_EQ(b.lib->fetchScalarStats(id, &v, &mean, &stdev, &min, &max, &n), 0u) << id;
    return n;
  };
  ASSERT_EQ(count(2), 1u);
  ASSERT_EQ(measured(1014), fresh(1014));
  ASSERT_EQ(measured(1014).first, 0u);
  struct Change {
    const char* what;
    std::function<void()> change;
  };
  auto average = [&] {
    double x = 0.0;
    ASSERT_EQ(a.scalar(10, &x), 0u);
  };
  const Change changes[] = {
      {"a mid reference not yet measured with", [&] { a.lib->settings.midRef = 70.0; }},
      {"a mid reference measured with",
       [&] {
         a.lib->settings.midRef = 30.0;
         average();
       }},
      {"a record not yet measured", [&] { a.fill(sine(5)); }},
      {"a record measured",
       [&] {
         a.fill(sine(8));
         average();
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const auto before = measured(1018);
    c.change();
    for (int32_t id : {1014, 1018}) EXPECT_EQ(measured(id), fresh(id)) << id;
    EXPECT_NE(measured(1018), before);
  }
  EXPECT_EQ(count(2), 1u);
  const uint32_t delays = count(1014);
  EXPECT_EQ(count(1014), delays);
}

// A size query without data works on copies of the library and of the one its chain reads, each
// on a record of NaN samples: the libraries keep their records, flags and running results, and
// the length is what the next fetch of a record of that length gives, a running result's included.
TEST(MeasLib, ASizeQueryWithoutDataLeavesTheLibrariesAsTheyWere) {
  Channel a, b;
  a.lib->settings.otherChannel = b.lib.get();
  ASSERT_EQ(a.lib->addProcessing(4014), 0u);  // minus b
  ASSERT_EQ(a.lib->addProcessing(4016), 0u);  // averaged over the records
  a.fill({1.0, 2.0, 3.0});
  b.fill({1.0, 1.0, 1.0});
  ASSERT_EQ(a.array(4000, 3).values, (std::vector<double>{0.0, 1.0, 2.0}));
  // A longer record: the average goes on over its first three samples.
  a.fill({3.0, 4.0, 5.0, 6.0, 7.0});
  b.fill({1.0, 1.0, 1.0, 1.0, 1.0});
  uint32_t count = 0;
  ASSERT_EQ(a.lib->querySizeOnNaN(4000, 5, 1e-6, &count), 0u);
  EXPECT_EQ(count, 3u);
  ASSERT_EQ(a.lib->querySizeOnNaN(4003, 5, 1e-6, &count), 0u);
  EXPECT_EQ(count, 2u);  // the spectrum of those three
  EXPECT_TRUE(a.lib->isDirty());
  EXPECT_TRUE(b.lib->isDirty());
  EXPECT_EQ(b.record(), (std::vector<double>{1.0, 1.0, 1.0, 1.0, 1.0}));
  EXPECT_EQ(a.array(4000, 5).values, (std::vector<double>{1.0, 2.0, 3.0}));

  // The accumulating histogram keeps the bins it started with until its statistics are cleared.
  Channel h;
  h.lib->settings.voltageHistogramSize = 10;
  h.fill({0.0, 1.0});
  ASSERT_EQ(h.array(4004, 10).status, 0u);
  h.lib->settings.voltageHistogramSize = 20;
  ASSERT_EQ(h.lib->querySizeOnNaN(4004, 2, 1e-6, &count), 0u);
  EXPECT_EQ(count, 10u);
  h.fill({0.0, 1.0});
  uint32_t fetched = 0;
  double x0 = 0.0, dx = 0.0;
  ASSERT_EQ(h.lib->fetchArray(4004, 0, nullptr, &fetched, &x0, &dx), 0u);
  EXPECT_EQ(fetched, count);
}

// A record named again is one the running results have taken: a settings change or a refill with
// the same name adds nothing, another record of the acquisition or a new acquisition does. A clear
// of the statistics takes none of the records held before it again, the next one held starts them.
TEST(MeasLib, RunningResultsTakeANamedRecordOnce) {
  Channel ch;
  measSettings& s = ch.lib->settings;
  s.voltageHistogramSize = 4;
  s.voltageHistogramLow = 0.0;
  s.voltageHistogramHigh = 4.0;
  auto hits = [&](uint32_t expected = 0) {
    double v = 0;
    EXPECT_EQ(ch.scalar(2004, &v), expected);
    return v;
  };
  auto record = [&](uint64_t acquisition, int64_t position) {
    ch.fill({0.5, 1.5, 2.5});
    ch.lib->nameRecord({acquisition, {position, 0, 0, 3}});
  };
  record(1, 0);
  EXPECT_EQ(hits(), 3.0);
  s.midRef = 40.0;
  EXPECT_EQ(hits(), 3.0);
  record(1, 0);
  EXPECT_EQ(hits(), 3.0);
  record(1, 1);
  EXPECT_EQ(hits(), 6.0);
  record(1, 0);
  EXPECT_EQ(hits(), 6.0);
  record(2, 0);
  EXPECT_EQ(hits(), 9.0);
  record(2, 1);
  EXPECT_EQ(hits(), 12.0);
  ASSERT_EQ(ch.lib->engine.clearStats(4004), 0u);
  hits(kMeasTooFewHits);
  s.midRef = 45.0;
  hits(kMeasTooFewHits);
  record(2, 0);
  hits(kMeasTooFewHits);
  record(2, 2);
  EXPECT_EQ(hits(), 3.0);
  record(2, 1);
  EXPECT_EQ(hits(), 3.0);
  record(3, 0);
  EXPECT_EQ(hits(), 6.0);
}

// After a clear of the statistics no running result takes the record held again, whatever the
// chain and whether the result is a step of it: until the next record the maximum's statistics
// hold no value, the accumulating histogram is empty and the array average averages nothing (its
// zeros as long as its size says), also after a settings change that runs the chain again; the
// next record makes every one of them what a new library given that record alone makes it.
TEST(MeasLib, AfterAClearRunningResultsTakeOnlyTheNextRecord) {
  const struct {
    const char* what;
    std::vector<int32_t> steps;
  } chains[] = {
      {"no chain", {}},
      {"a gain step", {4026}},
      {"a Hanning window", {4009}},
      {"the accumulating voltage histogram", {4004}},
      {"the accumulating time histogram", {4005}},
      {"the array average", {4016, 4026}},
      {"the array average behind a gain step", {4026, 4016}},
      {"the accumulating voltage histogram, measured on", {4004, 4003}},
  };
  auto configure = [](measSettings& s) {
    s.voltageHistogramSize = s.timeHistogramSize = 4;
    s.voltageHistogramLow = s.timeHistogramLowTime = 0.0;
    s.voltageHistogramHigh = s.timeHistogramHighTime = 4.0;
    s.arrayGain = 2.0;
  };
  auto maximumCount = [](Channel& ch, uint32_t status = 0) {
    double v = 0, mean = 0, stdev = 0, min = 0, max = 0;
    uint32_t n = 99;
    EXPECT_EQ(ch.lib->fetchScalarStats(6, &v, &mean, &stdev, &min, &max, &n), status);
    return n;
  };
  for (const auto& chain : chains) {
    SCOPED_TRACE(chain.what);
    Channel ch;
    configure(ch.lib->settings);
    for (int32_t step : chain.steps) ASSERT_EQ(ch.lib->addProcessing(step), 0u) << step;
    ch.fill(kHeldRecord, 1.0);
    ch.lib->nameRecord({1, {0, 0, 0, 4}});
    double v = 0;
    for (int32_t id : {6, 2004, 4016}) ASSERT_EQ(ch.scalar(id, &v), 0u) << id;
    ASSERT_EQ(ch.lib->engine.clearStats(10000), 0u);
    auto chained = [&](int32_t step) {
      return std::find(chain.steps.begin(), chain.steps.end(), step) != chain.steps.end();
    };
    const bool running = chained(4004) || chained(4005) || chained(4016);
    // Read as left by the clear, then after a settings change. The change runs the chain again on
    // the record held, in which a running step, having taken no record since the clear, makes
    // none: what reads the chain's output then fails as an input without samples does, and what
    // answers for a step (its own result, a histogram's statistics) answers as after the clear.
    for (int reading = 0; reading < 2; ++reading) {
      SCOPED_TRACE(reading == 0 ? "after the clear" : "after a settings change");
      const bool noRecord = reading == 1 && running;
      auto unless = [&](int32_t step, uint32_t status) {
        return noRecord && !chained(step) ? uint32_t{kMeasNoWaveform} : status;
      };
      auto emptyState = [&](int32_t step, const Channel::ArrayResult& r) {
        return unless(step, 0) == 0 ? zeros(r) : r.status == kMeasNoWaveform && r.values.empty();
      };
      EXPECT_EQ(maximumCount(ch, noRecord ? uint32_t{kMeasNoWaveform} : 0u), 0u);
      EXPECT_EQ(ch.scalar(2004, &v), unless(4004, kMeasTooFewHits));
      v = -1;
      EXPECT_EQ(ch.scalar(2011, &v), unless(4004, 0));
      EXPECT_EQ(v, 0.0);
      EXPECT_EQ(ch.scalar(4016, &v), unless(4016, 0));
      EXPECT_EQ(v, 0.0);
      EXPECT_TRUE(emptyState(4004, ch.array(4004, 16)));
      const auto average = ch.array(4016, 16);
      EXPECT_TRUE(emptyState(4016, average));
      uint32_t size = 0;
      double x0 = 0, dx = 0;
      EXPECT_EQ(ch.lib->fetchArray(4016, 0, nullptr, &size, &x0, &dx), unless(4016, 0));
      EXPECT_EQ(size, average.values.size());
      ch.lib->settings.midRef = 40.0;
    }

    ch.fill(kNextRecord, 1.0);
    ch.lib->nameRecord({2, {0, 0, 0, 4}});
    Channel fresh;
    configure(fresh.lib->settings);
    for (int32_t step : chain.steps) ASSERT_EQ(fresh.lib->addProcessing(step), 0u) << step;
    fresh.lib->settings.midRef = 40.0;
    fresh.fill(kNextRecord, 1.0);
    for (int32_t id : {6, 10, 2004, 2011, 4016}) {
      double cleared = 0, given = 0;
      EXPECT_EQ(ch.scalar(id, &cleared), fresh.scalar(id, &given)) << id;
      EXPECT_EQ(cleared, given) << id;
    }
    EXPECT_EQ(maximumCount(ch), 1u);
    for (int32_t id : {4000, 4004, 4016}) EXPECT_EQ(ch.array(id, 16).values, fresh.array(id, 16).values) << id;
  }
}

// A running step holds a record once one has entered it since it last started anew, whatever it
// made of it: bins without a hit are a record's, and the chain goes on with them. One that holds
// none (cleared, or added after a clear to a record taken before it) makes no record when the
// chain runs on that record again: what reads the chain's output fails with 7, the step's own
// result and the statistics of its bins answer its empty state, and the library needs its record
// again where a step before the running one had rewritten it. The next record makes every result
// answer as on a library that never saw the one before.
TEST(MeasLib, ARunningStepPassesOnOnlyARecordItHolds) {
  const struct {
    const char* what;
    // Before the clear, then after it.
    std::vector<int32_t> chain;
    std::vector<int32_t> added;
    // The running step, and a statistic of its bins where it has them.
    int32_t step;
    int32_t statistic;
  } cases[] = {
      {"a histogram step without a hit", {4004}, {}, 4004, 2000},
      {"a histogram step added after the clear", {}, {4004}, 4004, 2000},
      {"a time histogram step added behind a gain step", {4026}, {4005}, 4005, 3000},
      {"an average step added after the clear", {}, {4016}, 4016, 0},
      {"an average step behind a gain step", {4026, 4016}, {}, 4016, 0},
  };
  // No sample lies in a histogram's range: every record the histograms take adds no hit.
  auto configure = [](Channel& ch) {
    measSettings& s = ch.lib->settings;
    s.voltageHistogramSize = s.timeHistogramSize = 4;
    s.voltageHistogramLow = s.timeHistogramLowVolts = 10.0;
    s.voltageHistogramHigh = s.timeHistogramHighVolts = 20.0;
    s.timeHistogramLowTime = 0.0;
    s.timeHistogramHighTime = 4.0;
    s.arrayGain = 2.0;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A gain step before the running one rewrites the record.
    const bool rewritten = !c.chain.empty() && c.chain.front() == 4026;
    Channel ch;
    configure(ch);
    for (int32_t step : c.chain) ASSERT_EQ(ch.lib->addProcessing(step), 0u) << step;
    ch.fill(kHeldRecord, 1.0);
    ch.lib->nameRecord({1, {0, 0, 0, 4}});
    double v = -1;
    ASSERT_EQ(ch.scalar(6, &v), 0u);
    ASSERT_EQ(ch.lib->engine.clearStats(10000), 0u);
    for (int32_t step : c.added) ASSERT_EQ(ch.lib->addProcessing(step), 0u) << step;
    // The record as fetched again, as after a settings change or a change of the chain.
    ch.fill(kHeldRecord, 1.0);
    for (int32_t id : {6, 10}) EXPECT_EQ(ch.scalar(id, &v), kMeasNoWaveform) << id;
    const auto processed = ch.array(4000, 16);
    EXPECT_EQ(processed.status, kMeasNoWaveform);
    EXPECT_TRUE(processed.values.empty());
    EXPECT_EQ(ch.lib->isDirty(), rewritten);
    if (!rewritten) {
      EXPECT_EQ(ch.record(), kHeldRecord);
    }
    EXPECT_TRUE(zeros(ch.array(c.step, 16)));
    if (c.statistic != 0) {
      EXPECT_EQ(ch.scalar(c.statistic, &v), kMeasTooFewHits);
      EXPECT_EQ(ch.scalar(c.statistic + 11, &v), 0u);
      EXPECT_EQ(v, 0.0);
    }

    ch.fill(kNextRecord, 1.0);
    ch.lib->nameRecord({2, {0, 0, 0, 4}});
    Channel fresh;
    configure(fresh);
    for (const auto* steps : {&c.chain, &c.added}) {
      for (int32_t step : *steps) ASSERT_EQ(fresh.lib->addProcessing(step), 0u) << step;
    }
    fresh.fill(kNextRecord, 1.0);
    for (int32_t id : {6, 10}) {
      double cleared = -1, given = -2;
      EXPECT_EQ(ch.scalar(id, &cleared), 0u) << id;
      EXPECT_EQ(fresh.scalar(id, &given), 0u) << id;
      EXPECT_EQ(cleared, given) << id;
    }
    for (int32_t id : {4000, c.step}) EXPECT_EQ(ch.array(id, 16).values, fresh.array(id, 16).values) << id;
  }
}

// A chain that fails after a step has rewritten the record leaves the library needing it again;
// one that fails at its first step leaves the record as fetched.
TEST(MeasLib, AChainThatFailsAfterAStepNeedsTheRecordAgain) {
  for (const bool afterAStep : {false, true}) {
    SCOPED_TRACE(afterAStep);
    Channel ch;
    ch.fill(kRecord);
    if (afterAStep) {
      ASSERT_EQ(ch.lib->addProcessing(4026), 0u);
    }
    ch.lib->settings.filterTaps = 100;  // more taps than samples: no record
    ASSERT_EQ(ch.lib->addProcessing(4021), 0u);
    ch.lib->settings.filterTaps = 25;
    double v = 0;
    EXPECT_NE(ch.scalar(10, &v), 0u);
    EXPECT_EQ(ch.lib->isDirty(), afterAStep);
  }
}

TEST(MeasEngine, PartnersAnswerFromTheirCache) {
  Channel ch;
  ch.fill(kRecord);
  double v = 0;
  ASSERT_EQ(ch.scalar(5, &v), 0u);
  EXPECT_EQ(v, 4.25);
  // Changed samples are not seen until the record is replaced: 7 answers the minimum 6 pushed.
  ch.input.data[1] = -100.0;
  ASSERT_EQ(ch.scalar(7, &v), 0u);
  EXPECT_EQ(v, -1.25);
  ch.lib->markDirty();
  ASSERT_EQ(ch.scalar(7, &v), 0u);
  EXPECT_EQ(v, -100.0);

  // A push makes the partner valid only while the operation has no failure.
  measEngine& e = ch.lib->engine;
  baseMeas* minimum = e.table.find(7);
  minimum->invalidate();
  e.status = 6;
  minimum->setValue(1.0);
  EXPECT_FALSE(minimum->isValid());
  e.status = 0;
  minimum->setValue(1.0);
  EXPECT_TRUE(minimum->isValid());
}

TEST(MeasEngine, StatisticsOncePerRecord) {
  Channel ch;
  ch.fill({1.0, 3.0});
  double v, mean, stdev, min, max;
  uint32_t n;
  ASSERT_EQ(ch.lib->fetchScalarStats(10, &v, &mean, &stdev, &min, &max, &n), 0u);
  ASSERT_EQ(ch.lib->fetchScalarStats(10, &v, &mean, &stdev, &min, &max, &n), 0u);
  EXPECT_EQ(n, 1u);
  ch.fill({5.0, 7.0});
  ASSERT_EQ(ch.lib->fetchScalarStats(10, &v, &mean, &stdev, &min, &max, &n), 0u);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(mean, 4.0);
  EXPECT_EQ(min, 2.0);
  EXPECT_EQ(max, 6.0);

  // A size query computes nothing but feeds the current value (here the last record's) once.
  ch.fill({9.0, 11.0});
  uint32_t count;
  double x0, dx;
  ASSERT_EQ(ch.lib->fetchArray(10, 0, nullptr, &count, &x0, &dx), 0u);
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(ch.lib->isDirty());
  ASSERT_EQ(ch.lib->fetchScalarStats(10, &v, &mean, &stdev, &min, &max, &n), 0u);
  EXPECT_EQ(v, 10.0);
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(max, 10.0);
  EXPECT_EQ(mean, (2.0 + 6.0 + 6.0 + 10.0) / 4);

  EXPECT_EQ(ch.lib->engine.clearStats(10000), 0u);
  Channel other;
  other.fill({1.0});
  other.lib->settings.statisticsMode = 2;
  EXPECT_EQ(other.scalar(10, &v), 15u);
}

TEST(MeasEngine, ChainStepsKeepTheirSettings) {
  Channel ch;
  const std::vector<double> x{1.0, -2.0, 0.5};
  auto processed = [&](std::initializer_list<int32_t> steps) {
    ch.fill(x, 1e-3, -1e-3);
    ch.lib->engine.clearProcessing();
    ch.lib->settings.arrayGain = 2.0;
    ch.lib->settings.arrayOffset = 1.0;
    for (int32_t id : steps) EXPECT_EQ(ch.lib->addProcessing(id), 0u);
    return ch.array(4000, 3);
  };
  const auto gainThenOffset = processed({4026, 4025});
  ASSERT_EQ(gainThenOffset.status, 0u);
  EXPECT_EQ(gainThenOffset.values, (std::vector<double>{3.0, -3.0, 2.0}));
  EXPECT_EQ(gainThenOffset.initialX, -1e-3);
  EXPECT_EQ(gainThenOffset.xIncrement, 1e-3);
  EXPECT_EQ(processed({4025, 4026}).values, (std::vector<double>{4.0, -2.0, 3.0}));

  // A step added with gain 2 keeps it; the fetched 4026 uses the gain of now.
  ch.fill(x);
  ch.lib->engine.clearProcessing();
  ch.lib->settings.arrayGain = 2.0;
  ASSERT_EQ(ch.lib->addProcessing(4026), 0u);
  ch.lib->settings.arrayGain = 10.0;
  EXPECT_EQ(ch.array(4026, 3).values, (std::vector<double>{20.0, -40.0, 10.0}));
  EXPECT_EQ(ch.record(), (std::vector<double>{2.0, -4.0, 1.0}));
}

// A step checks the settings it keeps as a measurement checks the channel's, before it sizes
// anything from them: with one a measurement refuses, every measurement of the channel fails with
// that status while the step is in the chain, whatever the channel's settings are now, and the
// record stays as fetched.
TEST(MeasEngine, AStepRefusesTheSettingsItKeepsAsAMeasurementDoes) {
  const struct {
    const char* what;
    int32_t step;
    void (*set)(measSettings&);
    uint32_t status;
  } rows[] = {
      {"the least polynomial order", 4011,
       [](measSettings& s) { s.polyInterpolationOrder = std::numeric_limits<int32_t>::min(); }, 41},
      {"a negative polynomial order", 4011, [](measSettings& s) { s.polyInterpolationOrder = -1; }, 41},
      {"negative taps", 4021, [](measSettings& s) { s.filterTaps = -5; }, 36},
      {"a filter type out of range", 4022, [](measSettings& s) { s.filterType = 7; }, 35},
      {"reference levels out of order, which the step does not read", 4026,
       [](measSettings& s) { s.lowRef = 60.0; }, 8},
  };
  std::vector<double> record(64);
  for (size_t i = 0; i < record.size(); ++i) record[i] = std::sin(0.3 * static_cast<double>(i));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    double v = 0;
    Channel direct;
    direct.fill(record);
    row.set(direct.lib->settings);
    EXPECT_EQ(direct.scalar(10, &v), row.status);

    Channel ch;
    ch.fill(record);
    const measSettings usable = ch.lib->settings;
    row.set(ch.lib->settings);
    ASSERT_EQ(ch.lib->addProcessing(row.step), 0u);
    ch.lib->settings = usable;
    EXPECT_EQ(ch.scalar(10, &v), row.status);
    EXPECT_EQ(ch.array(4000, 64).status, row.status);
    EXPECT_EQ(ch.input.capacity, record.size());
    EXPECT_EQ(ch.record(), record);

    ch.lib->engine.clearProcessing();
    ch.fill(record);
    EXPECT_EQ(ch.scalar(10, &v), 0u);
  }
}

// A step may evaluate other measurements on its input (the histogram its extremes, the spectra and
// the dB conversion the amplitude spectrum and its largest bin): every measurement after the chain,
// and every later step, reads the record the step made, as a channel without a chain that is given
// that record reads it, for a second record and after a settings change alone as for the first;
// the statistics take one value per record, the processed record's.
TEST(MeasEngine, MeasurementsAfterAStepAnswerForTheRecordItMade) {
  const struct {
    const char* what;
    std::vector<int32_t> steps;
  } chains[] = {
      {"the last acquisition's histogram", {4001}},
      {"the phase spectrum", {4002}},
      {"the amplitude spectrum", {4003}},
      {"the spectrum in dB", {4019}},
      {"a histogram of the histogram", {4001, 4001}},
      {"a histogram of the spectrum", {4003, 4001}},
      {"the spectrum of a histogram", {4001, 4003}},
      {"the accumulating voltage histogram", {4004}},
      {"the accumulating time histogram", {4005}},
      {"the array average", {4016}},
      {"a filter that drops its transient", {4017}},
      {"the interpolation", {4011}},
  };
  const int32_t scalars[] = {6, 7, 5, 10, 4, 8, 9, 15, 1006, 1007, 1001, 1008, 1009, 1013};
  auto record = [](double amplitude, double cycles) {
    std::vector<double> x(1000);
    for (size_t k = 0; k < x.size(); ++k) {
      const double phase = 2.0 * M_PI * cycles * static_cast<double>(k) / 1000.0;
      x[k] = 0.3 + amplitude * std::sin(phase) + 0.2 * std::sin(3.0 * phase);
    }
    return x;
  };
  struct Stats {
    uint32_t status;
    double value, mean, stdev, min, max;
    uint32_t count;
  };
  auto stats = [](Channel& ch, int32_t id) {
    Stats s{};
    s.status = ch.lib->fetchScalarStats(id, &s.value, &s.mean, &s.stdev, &s.min, &s.max, &s.count);
    return s;
  };
  auto expectSame = [](const Stats& chained, const Stats& direct, int32_t id) {
    EXPECT_EQ(chained.status, direct.status) << id;
    EXPECT_EQ(chained.value, direct.value) << id;
    EXPECT_EQ(chained.mean, direct.mean) << id;
    EXPECT_EQ(chained.stdev, direct.stdev) << id;
    EXPECT_EQ(chained.min, direct.min) << id;
    EXPECT_EQ(chained.max, direct.max) << id;
    EXPECT_EQ(chained.count, direct.count) << id;
  };
  constexpr double kDt = 1e-7;
  for (const auto& chain : chains) {
    SCOPED_TRACE(chain.what);
    Channel ch;
    ch.lib->settings.filterCutoffFreq = 1e6;
    for (int32_t step : chain.steps) ASSERT_EQ(ch.lib->addProcessing(step), 0u) << step;
    // Given every record the chain made, one after the other.
    Channel direct;
    direct.lib->settings = ch.lib->settings;
    for (const auto& x : {record(1.0, 7.0), record(0.6, 13.0)}) {
      ch.fill(x, kDt, -5e-5);
      std::vector<Stats> measured;
      for (int32_t id : scalars) measured.push_back(stats(ch, id));
      const auto processed = ch.array(4000, 1u << 16);
      ASSERT_EQ(processed.status, 0u);
      direct.fill(processed.values, processed.xIncrement, processed.initialX);
      for (size_t i = 0; i < std::size(scalars); ++i) {
        expectSame(measured[i], stats(direct, scalars[i]), scalars[i]);
      }
    }

    // The chain runs again on the record it made; the statistics hold that record already.
    ch.lib->settings.midRef = 40.0;
    std::vector<Stats> measured;
    for (int32_t id : scalars) measured.push_back(stats(ch, id));
    const auto processed = ch.array(4000, 1u << 16);
    ASSERT_EQ(processed.status, 0u);
    Channel fresh;
    fresh.lib->settings = ch.lib->settings;
    fresh.fill(processed.values, processed.xIncrement, processed.initialX);
    for (size_t i = 0; i < std::size(scalars); ++i) {
      double v = 0.0;
      const int32_t id = scalars[i];
      EXPECT_EQ(measured[i].status, fresh.scalar(id, &v)) << id;
      EXPECT_EQ(measured[i].value, v) << id;
      if (measured[i].status == 0) {
        EXPECT_EQ(measured[i].count, 2u) << id;
      }
    }
  }
}

TEST(MeasLib, ArrayFetchSizes) {
  Channel ch;
  ch.fill(kRecord);
  uint32_t count = 0;
  double x0, dx;
  ASSERT_EQ(ch.lib->fetchArray(4000, 0, nullptr, &count, &x0, &dx), 0u);
  EXPECT_EQ(count, kRecord.size());
  EXPECT_TRUE(ch.lib->isDirty());

  const auto two = ch.array(4000, 2);
  ASSERT_EQ(two.status, 0u);
  EXPECT_EQ(two.values, (std::vector<double>{0.5, -1.25}));
  EXPECT_FALSE(ch.lib->isDirty());
  std::vector<double> buffer(4, -777.0);
  ASSERT_EQ(ch.lib->fetchArray(4026, 2, buffer.data(), &count, &x0, &dx), 0u);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(buffer, (std::vector<double>{0.5, -1.25, -777.0, -777.0}));
}

// Every allocation of the library's construction may fail: the library then answers 5 to everything
// and releases what it had made.
TEST(MeasLib, FailedConstructionAnswersFive) {
  for (long failAt = 0;; ++failAt) {
    measArray input;
    qvtest::failAllocationAfter(failAt);
    measLib lib(&input);
    qvtest::failAllocationAfter(-1);
    if (lib.engine.usable()) {
      EXPECT_GT(failAt, 92) << "construction needs an allocation per object at least";
      break;
    }
    input.reserve(4);
    input.count = 4;
    input.xIncrement = 1.0;
    std::fill(input.data, input.data + 4, 1.0);
    double v = 0, buffer[4];
    uint32_t count;
    double x0, dx;
    ASSERT_EQ(lib.fetchScalar(10, &v), 5u) << failAt;
    ASSERT_EQ(lib.fetchArray(4000, 4, buffer, &count, &x0, &dx), 5u) << failAt;
    ASSERT_EQ(lib.fetchScalarStats(10, &v, &v, &v, &v, &v, &count), 5u) << failAt;
    ASSERT_EQ(lib.addProcessing(4026), 5u) << failAt;
  }
}

}  // namespace
}  // namespace qvmeas
