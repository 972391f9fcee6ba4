/*
 * Tests the horizontal timing rules, each wired through a builder adapter whose signature lists
 * the accessors in the order the rule function takes them. The rules cover splitting a record at
 * the reference position, that position's range, period and holdoff time, the rate chosen from the
 * user's minimum rate or the time per record, decimation, and record length. Each graph gives its
 * outputs a starting value that no case expects (7, -1 or -7), so a refused resolve can be shown
 * to write nothing. Refusals are compared by code, constant text, source file, location and usage
 * data.
 */
#include <gtest/gtest.h>

#include <boost/numeric/conversion/converter_policies.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "RuleGraph.h"
#include "qvsdo/builders/BuilderAdapter.h"
#include "qvsdo/builders/HorizontalBuilders.h"

namespace {

using namespace ruletest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA0010);
constexpr const char* kInvalidValueConstant = "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)";
constexpr const char* kFile = "qvsdo/builders/HorizontalBuilders";

using Split = qvsdo::BuilderAdapter4<void(
    midt::CoercedReaderAccessor<double>&, midt::CoercedReaderAccessor<int64_t>&,
    midt::CoercedWriterAccessor<uint64_t>&, midt::CoercedWriterAccessor<uint64_t>&)>;

// The split of a record of `length` samples at a reference position, as the verify root wires it.
struct SplitGraph {
  // The record length is given only as a coerced value. Both counts start at 7 so that an
  // unwritten output is visible.
  SplitGraph(double position, int64_t length) : recordLength(registry, 1250008, nullptr, 0) {
    recordLength.setCoerced(length);
    this->position.set(position);
    root.make<Split>(this->position, recordLength.attribute, pretrigger, posttrigger,
                     &qvsdo::splitRecordByReferencePercent);
  }

  atat::AttributeRegistry registry = makeRegistry();
  TestAttribute<int64_t> recordLength;
  Node<double> position{"1250011"};
  Node<uint64_t> pretrigger{"Number of pretrig samples inode", 7};
  Node<uint64_t> posttrigger{"Number of posttrig samples inode", 7};
  qvtest::TestRootNode root;
};

TEST(HorizontalRules, TheReferencePositionSplitsTheRecord) {
  struct Case {
    double position;
    int64_t length;
    uint64_t pre, post;
  };
  // In each case the pretrigger and posttrigger samples add up to the length. The fraction is not
  // rounded up: 33.3 percent of 1000 gives 332 before the trigger and 668 after.
  const Case cases[] = {
      {50, 1000, 500, 500}, {33.3, 1000, 332, 668}, {100, 1000, 1000, 0}, {0, 1000, 0, 1000}};
  for (const Case& c : cases) {
    SplitGraph graph(c.position, c.length);
    graph.root.resolve();
    EXPECT_EQ(graph.pretrigger.get(), c.pre) << c.position;
    EXPECT_EQ(graph.posttrigger.get(), c.post) << c.position;
  }

  using Range = qvsdo::BuilderAdapter1<void(midt::AttributeDesiredReaderAccessor<double>&)>;
  // The range accepts 0 through 100, with a relative allowance of 1e-13 above 100. So 100 * (1 +
  // 1e-13) passes while 100.5 and -0.5 are refused. NaN fails both comparisons in accepted, so it
  // is expected to be refused too.
  for (double position : {0.0, 100.0, 100 * (1 + 1e-13), 100.5, -0.5, kNaN}) {
    auto registry = makeRegistry();
    TestAttribute<double> reference(registry, 1250011, nullptr, position);
    qvtest::TestRootNode root;
    root.make<Range>(reference.attribute, &qvsdo::referencePositionRange);
    const auto error = qvtest::raised([&] { root.resolve(); });
    const bool accepted = position >= 0 && position <= 100 * (1 + 1e-13);
    EXPECT_EQ(error.thrown, !accepted) << position;
    if (error.thrown)
      expectRaised(error, kInvalidValue, kInvalidValueConstant, "qvsdo/builders/utilities", 24);
  }
}

TEST(HorizontalRules, ASplitOutsideTheCountsIsARangeErrorAndWritesNothing) {
  struct Case {
    double position;
    int64_t length;
  };
  // These positions give splits that no unsigned count can hold; for example, a position of -1000
  // would put the pretrigger count below zero. The conversion therefore throws boost's
  // bad_numeric_cast, and both counts stay 7.
  for (const Case& c : {Case{kNaN, 1000}, Case{-1000, 1000}, Case{1e300, 1000}, Case{kInf, 1000}}) {
    SplitGraph graph(c.position, c.length);
    EXPECT_THROW(graph.root.resolve(), boost::numeric::bad_numeric_cast) << c.position;
    EXPECT_EQ(graph.pretrigger.get(), 7u);
    EXPECT_EQ(graph.posttrigger.get(), 7u);
  }
}

TEST(HorizontalRules, PeriodAndHoldoffTime) {
  using Reciprocal = qvsdo::BuilderAdapter2<void(midt::CoercedReaderAccessor<double>&,
                                                 midt::CoercedWriterAccessor<double>&)>;
  Node<double> rate{"Sample Clock Rate (Hz)", 1e9};
  Node<double> period{"1150512"};
  using Duration = qvsdo::BuilderAdapter5<void(
      midt::CoercedReaderAccessor<bool>&, midt::CoercedReaderAccessor<double>&,
      midt::CoercedReaderAccessor<uint32_t>&, midt::CoercedReaderAccessor<uint32_t>&,
      midt::CoercedWriterAccessor<double>&)>;
  Node<bool> highResolution{"High Resolution Trigger", false};
  Node<double> fpgaRate{"FPGA Clock Rate (Hz)", 125e6};
  Node<uint32_t> rearm{"Trigger Interpolator Rearm Time In FPGA Cycles", 20};
  Node<uint32_t> holdoff{"Minimum Ref To Ref Holdoff In FPGA Cycles", 10};
  Node<double> seconds{"Minimum Ref to Ref Holdoff Time in Seconds"};
  qvtest::TestRootNode root;
  root.make<Reciprocal>(rate, period, &qvsdo::reciprocal);
  auto& duration =
      root.make<Duration>(highResolution, fpgaRate, rearm, holdoff, seconds, &qvsdo::recordDuration);
  // With high resolution off, the holdoff time is 10 FPGA cycles at 125 MHz, which is 80 ns.
  // Turning it on gives 20 cycles, the rearm count, which is 160 ns.
  root.resolve();
  EXPECT_EQ(period.get(), 1e-9);
  EXPECT_EQ(seconds.get(), 10 / 125e6);
  highResolution.set(true);
  // Runs that one builder again on the changed flag without another resolve.
  duration.execute();
  EXPECT_EQ(seconds.get(), 20 / 125e6);
}

using Timing = qvsdo::BuilderAdapter4<void(
    midt::AttributeDesiredReaderAccessor<double>&, midt::AttributeDesiredReaderAccessor<int64_t>&,
    midt::AttributeCoercedWriterAccessor<double>&, midt::CoercedWriterAccessor<double>&)>;

struct TimingGraph {
  // rateSetByUser decides whether the minimum sample rate counts as set by the user, which picks
  // the branch. The time per record's coerced value and the requested rate both start at -1.
  TimingGraph(double rate, bool rateSetByUser, int64_t points, double duration)
      : minSampleRate(registry, 1150009, nullptr, rate, rateSetByUser),
        minPoints(registry, 1250009, nullptr, points),
        timePerRecord(registry, 1250007, nullptr, duration) {
    timePerRecord.setCoerced(-1);
    root.make<Timing>(minSampleRate.attribute, minPoints.attribute, timePerRecord.attribute, requestedRate,
                      &qvsdo::resolveHorizontalTiming);
  }

  atat::AttributeRegistry registry = makeRegistry();
  TestAttribute<double> minSampleRate;
  TestAttribute<int64_t> minPoints;
  TestAttribute<double> timePerRecord;
  Node<double> requestedRate{"User Requested Sample Rate", -1};
  qvtest::TestRootNode root;
};

TEST(HorizontalRules, TheUsersMinimumRateOrTheTimePerRecordDecidesTheRate) {
  // The user's rate of 1e6 decides: the requested rate is 1e6, and the time per record is coerced
  // to 1000 points / 1e6 = 0.001 s instead of the desired 0.005 s.
  TimingGraph byRate(1e6, true, 1000, 0.005);
  byRate.root.resolve();
  EXPECT_EQ(byRate.timePerRecord.coerced(), 0.001);
  EXPECT_EQ(byRate.requestedRate.get(), 1e6);

  // With the rate not set by the user, the time per record decides: the requested rate is the
  // minimum points divided by the time plus 1e-12 s.
  TimingGraph byDuration(1e6, false, 1000, 0.001);
  byDuration.root.resolve();
  EXPECT_EQ(byDuration.timePerRecord.coerced(), 0.001);
  // The margin keeps the rate just below 1e6.
  EXPECT_EQ(byDuration.requestedRate.get(), 1000 / (0.001 + 1e-12));
  EXPECT_LT(byDuration.requestedRate.get(), 1e6);
}

TEST(HorizontalRules, TimingChecksRunBeforeEitherBranch) {
  struct Case {
    double rate;
    int64_t points;
    double duration;
    int32_t line;
    uint32_t id;
    std::string invalid, bound;
  };
  // The rate is checked first, then the time per record, then the minimum points. Each must be
  // greater than 0, and each is reported at its own location. An infinite rate is refused as well.
  // The points check states its bound as int32 while the value is int64.
  const Case cases[] = {
      {0, 1000, 0.001, 149, 1150009, floatUsage("kUsageTypeInvalidValue", 0),
       floatUsage("kUsageTypeValMustBeGreaterThan", 0)},
      {kInf, 1000, 0.001, 149, 1150009, floatUsage("kUsageTypeInvalidValue", kInf),
       floatUsage("kUsageTypeValMustBeGreaterThan", 0)},
      // The user's rate would decide, but the time per record is still checked.
      {1e6, 1000, 0, 156, 1250007, floatUsage("kUsageTypeInvalidValue", 0),
       floatUsage("kUsageTypeValMustBeGreaterThan", 0)},
      {1e6, 1000, kNaN, 156, 1250007, floatUsage("kUsageTypeInvalidValue", kNaN),
       floatUsage("kUsageTypeValMustBeGreaterThan", 0)},
      {1e6, 0, 0.001, 163, 1250009, int64Usage("kUsageTypeInvalidValue", 0),
       int32Usage("kUsageTypeValMustBeGreaterThan", 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TimingGraph graph(c.rate, true, c.points, c.duration);
    const auto error = qvtest::raised([&] { graph.root.resolve(); });
    expectRaised(error, kInvalidValue, kInvalidValueConstant, kFile, c.line);
    expectUsages(error, {idUsage(c.id), c.invalid, c.bound});
    EXPECT_EQ(graph.timePerRecord.coerced(), -1);
    EXPECT_EQ(graph.requestedRate.get(), -1);
  }
}

using Decimation =
    qvsdo::BuilderAdapter5<void(midt::CoercedReaderAccessor<double>&, midt::CoercedReaderAccessor<int32_t>&,
                                midt::CoercedReaderAccessor<bool>&, midt::CoercedReaderAccessor<double>&,
                                midt::CoercedWriterAccessor<int32_t>&)>;

struct DecimationGraph {
  // The defaults give an internal clock at 1e9 Hz onboard, and the decimation starts at -7.
  DecimationGraph(double requested, int32_t maximum, bool external = false, double onboard = 1e9) {
    this->requested.set(requested);
    this->maximum.set(maximum);
    this->external.set(external);
    this->onboard.set(onboard);
    root.make<Decimation>(this->requested, this->maximum, this->external, this->onboard, decimation,
                          &qvsdo::decimationForMinSampleRate);
  }

  Node<double> requested{"User Requested Sample Rate"};
  Node<int32_t> maximum{"Maximum Allowable Decimation"};
  Node<bool> external{"External Sample Clock In Use"};
  Node<double> onboard{"Onboard Sample Clock Rate"};
  Node<int32_t> decimation{"Internal Decimation Factor", -7};
  qvtest::TestRootNode root;
};

TEST(HorizontalRules, DecimationKeepsTheRateAtOrAboveTheRequest) {
  struct Case {
    double requested;
    int32_t maximum;
    int32_t decimation;
  };
  const Case cases[] = {
      {3e8, 1000, 3}, {2.5e8, 1000, 4}, {2.5e8, 2, 2}, {0.1, 1000, 1000}, {0.1, 2147483647, 2147483647},
      {1e9, 1000, 1}, {2e8, 5, 5},      {2e8, 4, 4}};
  for (const Case& c : cases) {
    DecimationGraph graph(c.requested, c.maximum);
    graph.root.resolve();
    EXPECT_EQ(graph.decimation.get(), c.decimation) << c.requested << " up to " << c.maximum;
  }

  // With an external clock the decimation is left unwritten, even for a request above the onboard
  // rate, which is otherwise refused.
  DecimationGraph external(1.0000001e9, 1000, true);
  external.root.resolve();
  EXPECT_EQ(external.decimation.get(), -7);
}

TEST(HorizontalRules, DecimationRefusesRequestsAboveTheOnboardRate) {
  // The onboard rate is a hard limit: the margin is absolute, not relative.
  for (double requested : {1.0000001e9, 1e9 * (1 + 1e-13), 0.0, -1.0, kNaN, kInf}) {
    DecimationGraph graph(requested, 1000);
    const auto error = qvtest::raised([&] { graph.root.resolve(); });
    expectRaised(error, kInvalidValue, kInvalidValueConstant, kFile, 221);
    expectUsages(error,
                 {int32Usage("kUsageTypeAttributeIdentifier", 1150009),
                  floatUsage("kUsageTypeInvalidValue", requested), floatUsage("kUsageTypeMaxValue", 1e9)});
    EXPECT_EQ(graph.decimation.get(), -7);
  }
  // An onboard rate that is not a number cannot become a decimation.
  DecimationGraph broken(1e6, 1000, false, kNaN);
  // This fails in the conversion with boost's bad_numeric_cast rather than with the invalid-value
  // error, and the decimation stays -7.
  EXPECT_THROW(broken.root.resolve(), boost::numeric::bad_numeric_cast);
  EXPECT_EQ(broken.decimation.get(), -7);
}

using RecordLength = qvsdo::BuilderAdapter5<void(
    midt::CoercedReaderAccessor<bool>&, midt::CoercedReaderAccessor<double>&,
    midt::CoercedReaderAccessor<double>&, midt::AttributeCoercedReaderAccessor<int64_t>&,
    midt::AttributeCoercedWriterAccessor<int64_t>&)>;

struct RecordLengthGraph {
  RecordLengthGraph(bool externalClock, double requested, double actual, int64_t points)
      : minPoints(registry, 1250009, nullptr, points), recordLength(registry, 1250008, nullptr, 0) {
    // The record length's coerced value starts at -7 so that a refused resolve shows as unchanged.
    recordLength.setCoerced(-7);
    external.set(externalClock);
    requestedRate.set(requested);
    actualRate.set(actual);
    root.make<RecordLength>(external, requestedRate, actualRate, minPoints.attribute, recordLength.attribute,
                            &qvsdo::scaleRecordLengthToRate);
  }

  atat::AttributeRegistry registry = makeRegistry();
  TestAttribute<int64_t> minPoints;
  TestAttribute<int64_t> recordLength;
  Node<bool> external{"External Sample Clock In Use"};
  Node<double> requestedRate{"User Requested Sample Rate"};
  Node<double> actualRate{"1250010"};
  qvtest::TestRootNode root;
};

TEST(HorizontalRules, RecordLengthSpansTheRequestedDurationAtTheActualRate) {
  struct Case {
    bool external;
    double requested, actual;
    int64_t points, length;
  };
  // The length is the minimum points scaled by the actual rate over the requested rate: 1000 at
  // 1.25e6 over 1e6 is 1250. With an external clock no scaling happens, and 1000 stays.
  const Case cases[] = {{false, 1e6, 1e6, 1000, 1000},
                        {false, 1e6, 1.25e6, 1000, 1250},
                        {true, 1e6, 1.25e6, 1000, 1000},
                        {false, 1e9, 1e9, 1, 1}};
  for (const Case& c : cases) {
    RecordLengthGraph graph(c.external, c.requested, c.actual, c.points);
    graph.root.resolve();
    EXPECT_EQ(graph.recordLength.coerced(), c.length) << c.actual;
  }
}

TEST(HorizontalRules, RecordLengthsBeyondSignedSixtyFourBitsAndNaNAreRefused) {
  struct Case {
    double requested, actual;
    double length;
  };
  // 2^63 itself does not fit; infinite and NaN lengths fail the same way.
  const Case cases[] = {{1e-9, 1e9, std::ceil(1e9 * (1000 / 1e-9 - 1e-12) - 1e-12)},
                        {1000 / 9223372036854775808.0, 1, 9223372036854775808.0},
                        {0, 1e6, kInf},
                        {1e6, kNaN, kNaN}};
  for (const Case& c : cases) {
    RecordLengthGraph graph(false, c.requested, c.actual, 1000);
    const auto error = qvtest::raised([&] { graph.root.resolve(); });
    expectRaised(error, kInvalidValue, kInvalidValueConstant, kFile, 297);
    // Each error names the minimum points attribute, the length as a double and the int64_t
    // maximum.
    expectUsages(error, {idUsage(1250009), floatUsage("kUsageTypeValue", c.length),
                         int64Usage("kUsageTypeMaxValue", std::numeric_limits<int64_t>::max())});
    EXPECT_EQ(graph.recordLength.coerced(), -7);
  }
  // A negative actual rate gives a length near -1e27. That fails in the conversion with boost's
  // negative_overflow instead of the invalid-value error.
  RecordLengthGraph negative(false, 1e6, -1e30, 1000);
  EXPECT_THROW(negative.root.resolve(), boost::numeric::negative_overflow);
  EXPECT_EQ(negative.recordLength.coerced(), -7);
}

}  // namespace
