/*
 * Runs each Mtick rule or builder through a small rule graph. Each test makes attributes in a
 * fresh registry plus named intermediate nodes, presets their coerced or desired values, and binds
 * the rule under test to a TestRootNode. It then resolves the root or executes the rule directly.
 * Outputs are read back with coerced(). Refusals are captured by qvtest::raised or
 * ruletest::reportedCode, which expose the error code, constant text, reporting file, location and
 * JSON usage data. Outputs are often preset to a sentinel so a case can tell whether the rule
 * wrote anything.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "RaisedError.h"
#include "RuleGraph.h"
#include "midt/ValueNodes.h"
#include "qvsdo/builders/MtickBuilder.h"

namespace {

using ruletest::bindRule;
using ruletest::coerced;
using ruletest::makeAttribute;
using ruletest::setCoerced;
using ruletest::setDesired;

// A NaN input checks that the rules refuse a value that is not a number instead of converting it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA0010);
// Code that reportedCode returns when a rate or delay cannot become a count, such as NaN, a
// negative count or one too large for its integer type.
constexpr int32_t kSoftwareFault = -52003;
// The device's own session number, handed to the trigger builder to compare with the master
// session attribute.
constexpr uint32_t kSessionNumber = 17;

TEST(MtickRules, MasterSessionValueGivesTheTriggerFlags) {
  struct Case {
    uint32_t masterSession;
    bool synchronized, master;
  };
  // A session of 0 sets neither flag. A session equal to kSessionNumber (17) sets both flags. Any
  // other session (5) means synchronized but not master.
  const Case cases[] = {{0, false, false}, {kSessionNumber, true, true}, {5, true, false}};
  for (const Case& c : cases) {
    atat::AttributeRegistry registry = ruletest::makeRegistry();
    auto masterSession = makeAttribute<uint32_t>(registry, 8633);
    midt::IntermediateNode<bool> synchronized{"Start Trigger is Mticky"};
    midt::IntermediateNode<bool> master{"Device is Start Trigger Master"};
    qvtest::TestRootNode root;
    // Both outputs start as the opposite of the expected value, so a passing check proves the
    // builder wrote each one.
    setCoerced(*masterSession, c.masterSession);
    setCoerced(synchronized, !c.synchronized);
    setCoerced(master, !c.master);
    root.make<qvsdo::MtickTriggerBuilder>(*masterSession, kSessionNumber, synchronized, master);
    root.resolve();
    EXPECT_EQ(coerced(synchronized), c.synchronized) << c.masterSession;
    EXPECT_EQ(coerced(master), c.master) << c.masterSession;
  }
}

TEST(MtickRules, DutyCycleSplitsThePeriod) {
  struct Case {
    double duty;
    uint32_t positive, negative;
    bool refused;
  };
  // With a period of 10, a duty of 0.25 gives 2.5 and 0.99 gives 9.9. The expected 2 and 9 show
  // the positive count is rounded down, and the negative count takes the rest of the period. A
  // duty of -1e-13 is accepted as 0. A duty of -0.01, 0.995 or NaN is refused, and both counts
  // stay at 0.
  const Case cases[] = {{0.25, 2, 8, false}, {0.99, 9, 1, false}, {0.0, 0, 10, false}, {-1e-13, 0, 10, false},
                        {0.995, 0, 0, true}, {-0.01, 0, 0, true}, {kNaN, 0, 0, true}};
  for (const Case& c : cases) {
    atat::AttributeRegistry registry = ruletest::makeRegistry();
    auto period = makeAttribute<uint32_t>(registry, 8546);
    auto duty = makeAttribute<double>(registry, 12226);
    midt::IntermediateNode<uint32_t> positive{"Mtick Positive Duty Cycle"};
    midt::IntermediateNode<uint32_t> negative{"Mtick Negative Duty Cycle"};
    qvtest::TestRootNode root;
    setCoerced(*period, 10u);
    setDesired(*duty, c.duty);
    bindRule(root, &qvsdo::mtickDutyCycleCounts, *period, *duty, positive, negative);
    // raised runs the resolve and captures a thrown error rather than letting it escape;
    // error.thrown is false when nothing was refused.
    const qvtest::RaisedError error = qvtest::raised([&] { root.resolve(); });
    EXPECT_EQ(error.thrown, c.refused) << c.duty;
    EXPECT_EQ(coerced(positive), c.positive) << c.duty;
    EXPECT_EQ(coerced(negative), c.negative) << c.duty;
    // Only refusals carry an error. They come from the shared range check in utilities, and their
    // usage data names the duty attribute 12226.
    if (!c.refused) continue;
    EXPECT_EQ(error.code, kInvalidValue);
    EXPECT_EQ(error.file, "qvsdo/builders/utilities");
    EXPECT_EQ(error.line, 24);
    EXPECT_NE(error.orderedData.find(R"("value":12226,)"), std::string::npos) << error.orderedData;
  }
}

TEST(MtickRules, PipelineDelayCountGrowsByGranulesUpToItsMaximum) {
  struct Case {
    double rate, delay;
    uint32_t granularity, resultDefault, max;
    uint32_t written;  // 6470 afterwards; 99 when nothing was written
    int32_t line;      // 0: accepted
  };
  // Fields are rate, delay, declared granularity default, declared result default, maximum,
  // expected result and expected error location (0 means accepted). At 125 MHz, 16 ns is 2 FPGA
  // clocks. Results of 5 and 6 where other cases write 4 show that the larger declared default
  // wins. A result above the maximum is refused but still written. A granularity of 0 is refused
  // and nothing is written, except with a negative delay, which writes the default 2 without
  // error.
  const Case cases[] = {
      {125e6, 16e-9, 1, 0, 100, 4, 0},   {125e6, 0.0, 1, 6, 100, 6, 0},   {125e6, 16e-9, 4, 0, 100, 4, 0},
      {1.0, 2.0, 3, 0, 100, 6, 0},  // an exact multiple still gains one granule
      {125e6, 16e-9, 1, 5, 100, 5, 0},   {125e6, 16e-9, 1, 0, 3, 4, 100}, {125e6, 16e-9, 1, 6, 5, 6, 100},
      {125e6, 16e-9, 0, 0, 100, 99, 95}, {125e6, -1.0, 0, 2, 100, 2, 0},
  };
  for (const Case& c : cases) {
    atat::AttributeRegistry registry = ruletest::makeRegistry();
    auto granularity = makeAttribute<uint32_t>(registry, 6469, c.granularity);
    auto result = makeAttribute<uint32_t>(registry, 6470, c.resultDefault);
    auto maximum = makeAttribute<uint32_t>(registry, 6471);
    midt::IntermediateNode<double> rate{"FPGA Clock Rate (Hz)"};
    midt::IntermediateNode<double> delay{"Pipeline delay"};
    qvtest::TestRootNode root;
    setCoerced(*granularity, 1000u);  // the rule goes by the declared default
    setCoerced(*maximum, c.max);
    // 99 is the sentinel that the "nothing written" cases expect to find afterwards.
    setCoerced(*result, 99u);
    setCoerced(rate, c.rate);
    setCoerced(delay, c.delay);
    bindRule(root, &qvsdo::mtickPretriggerSamples, rate, delay, *granularity, *maximum, *result);
    const qvtest::RaisedError error = qvtest::raised([&] { root.resolve(); });
    EXPECT_EQ(error.line, c.line) << c.delay << " " << c.granularity;
    EXPECT_EQ(coerced(*result), c.written) << c.delay << " " << c.granularity;
    if (c.line == 0) continue;
    EXPECT_EQ(error.code, kInvalidValue);
    // Refusals in this test come from the Mtick builder itself, not from the shared utilities
    // check.
    EXPECT_EQ(error.file, "qvsdo/builders/MtickBuilder");
  }

  // A single setup that keeps the bound rule so it can be re-executed after changing the delay.
  atat::AttributeRegistry registry = ruletest::makeRegistry();
  auto granularity = makeAttribute<uint32_t>(registry, 6469, 1);
  auto result = makeAttribute<uint32_t>(registry, 6470, 6);
  auto maximum = makeAttribute<uint32_t>(registry, 6471);
  midt::IntermediateNode<double> rate{"FPGA Clock Rate (Hz)"};
  midt::IntermediateNode<double> delay{"Pipeline delay"};
  qvtest::TestRootNode root;
  setCoerced(*maximum, 5u);
  setCoerced(rate, 125e6);
  setCoerced(delay, 16e-9);
  auto& rule = bindRule(root, &qvsdo::mtickPretriggerSamples, rate, delay, *granularity, *maximum, *result);
  // The refused value is the computed count even when the larger default was written.
  EXPECT_EQ(
      qvtest::raised([&] { root.resolve(); }).orderedData,
      R"([{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":6470,"value_type":"uint32_t"},)"
      R"({"type":"usage","usage":"kUsageTypeInvalidValue","value":4,"value_type":"uint32_t"},)"
      R"({"type":"usage","usage":"kUsageTypeMaxValue","value":5,"value_type":"uint32_t"}])");
  // 1000 s at 125 MHz is 1.25e11 clocks, beyond the uint32_t result, so the rule reports the
  // software-fault code instead of a range refusal.
  setCoerced(delay, 1e3);
  EXPECT_EQ(ruletest::reportedCode([&] { rule.execute(); }), kSoftwareFault);
}

TEST(MtickRules, PeriodDelaysAndHoldoffsFromTheRates) {
  atat::AttributeRegistry registry = ruletest::makeRegistry();
  auto period = makeAttribute<double>(registry, 12380);
  auto totalDelay = makeAttribute<double>(registry, 1150261);
  auto actualSampleRate = makeAttribute<double>(registry, 1250010);
  auto startToRef = makeAttribute<double>(registry, 1150103);
  auto effective = makeAttribute<double>(registry, 8638);
  midt::IntermediateNode<double> sampleClockRate{"Sample Clock Rate (Hz)"};
  midt::IntermediateNode<double> fpgaRate{"FPGA Clock Rate (Hz)"};
  midt::IntermediateNode<double> connectorDelay{"IO Connector Analog Delay In Seconds"};
  midt::IntermediateNode<double> bandwidthDelay{"Analog Delay For Bandwidth"};
  midt::IntermediateNode<uint32_t> stages{"Number of Piplelined Stages"};
  midt::IntermediateNode<uint64_t> mtickPretrigger{"Number of Pre-Trig Samples For Mtick"};
  midt::IntermediateNode<uint32_t> readyCycles{"Last Pre Trig Sample To Ready For Ref Time In FPGA Cycles"};
  qvtest::TestRootNode root;
  setCoerced(sampleClockRate, 1e9);
  setCoerced(fpgaRate, 125e6);
  setCoerced(connectorDelay, 1e-9);
  setCoerced(bandwidthDelay, 2e-9);
  setCoerced(stages, 16u);
  setCoerced(*actualSampleRate, 1e9);
  setCoerced(mtickPretrigger, 100ul);
  setCoerced(readyCycles, 10u);
  setCoerced(*startToRef, 1e-6);
  // Only the period and holdoff rules are kept, because they are re-executed after their inputs
  // change; the total-delay rule runs once during resolve.
  auto& periodRule = bindRule(root, &qvsdo::mtickPeriodFromRate, sampleClockRate, *period);
  bindRule(root, &qvsdo::mtickTotalDelay, connectorDelay, stages, fpgaRate, bandwidthDelay, *totalDelay);
  auto& holdoffRule = bindRule(root, &qvsdo::mtickStartToRefHoldoff, *actualSampleRate, fpgaRate, *startToRef,
                               mtickPretrigger, readyCycles, *effective);
  root.resolve();
  EXPECT_DOUBLE_EQ(coerced(*period), 1e-9);
  // The connector delay (1 ns) and bandwidth delay (2 ns) add to 16 pipelined stages at 125 MHz,
  // which is 128 ns.
  EXPECT_DOUBLE_EQ(coerced(*totalDelay), 3e-9 + 16 / 125e6);
  // The user's 1 µs start-to-reference holdoff is above the computed minimum, so it is kept as the
  // effective value.
  EXPECT_EQ(coerced(*effective), 1e-6);
  // At 10 ns the user value is below the minimum. The effective value becomes 100 pretrigger
  // samples at 1 GS/s (100 ns) plus 10 ready cycles at 125 MHz (80 ns).
  setCoerced(*startToRef, 1e-8);
  holdoffRule.execute();
  EXPECT_DOUBLE_EQ(coerced(*effective), 100e-9 + 80e-9);

  // A rate of 0 has no period: refused with no usages, the old period kept.
  setCoerced(sampleClockRate, 0.0);
  const qvtest::RaisedError error = qvtest::raised([&] { periodRule.execute(); });
  EXPECT_EQ(error.code, kInvalidValue);
  EXPECT_EQ(error.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)");
  EXPECT_EQ(error.file, "qvsdo/builders/MtickBuilder");
  EXPECT_EQ(error.line, 186);
  // The JSON holds no usage entries at all, unlike the range refusals elsewhere.
  EXPECT_EQ(error.json.find("kUsageType"), std::string::npos) << error.json;
  EXPECT_DOUBLE_EQ(coerced(*period), 1e-9);
}

TEST(MtickRules, RefToRefHoldoffCountsTheMtickSamples) {
  struct Case {
    uint64_t pretrigger, posttrigger;
    uint32_t interleave;
    double holdoff;
    double expected;
  };
  // e = 8 x 2 / interleave; the dead time and ready cycles add 30 FPGA clocks (240 ns).
  const Case cases[] = {
      {100, 0, 2, 0.0, 108e-9 + 240e-9},
      {100, 50, 2, 0.0, 166e-9 + 240e-9},
      {100, 50, 0, 0.0, 150e-9 + 240e-9},
      {0, 0, 1, 0.0, 240e-9},
      {100, 0, 2, 1e-6, 1e-6},
  };
  // With ratio 8 and the builder's 2, interleave 2 gives e = 8. So 100 pretrigger samples become
  // 108 ns, and adding 50 posttrigger samples gives 166 ns, which is 150 plus 2e. Interleave 0
  // expects 150 ns with no e added, and zero samples leave only the 240 ns of clocks. A 1 µs user
  // holdoff above the minimum is kept.
  for (const Case& c : cases) {
    atat::AttributeRegistry registry = ruletest::makeRegistry();
    auto actualSampleRate = makeAttribute<double>(registry, 1250010);
    auto triggerHoldoff = makeAttribute<double>(registry, 1250016);
    auto minHoldoff = makeAttribute<double>(registry, 8639);
    midt::IntermediateNode<double> fpgaRate{"FPGA Clock Rate (Hz)"};
    midt::IntermediateNode<uint64_t> pretrigger{"Number of Pre-Trig Samples For Mtick"};
    midt::IntermediateNode<uint64_t> posttrigger{"Number of Post-Trig Samples For Mtick"};
    midt::IntermediateNode<uint32_t> readyCycles{"Last Pre Trig Sample To Ready For Ref Time In FPGA Cycles"};
    midt::IntermediateNode<uint32_t> deadCycles{"Dead Time Between Records In FPGA Cycles"};
    midt::IntermediateNode<int32_t> ratio{"Sample clock to FPGA clock ratio"};
    midt::IntermediateNode<uint32_t> interleave{"interleave factor"};
    qvtest::TestRootNode root;
    setCoerced(*actualSampleRate, 1e9);
    setCoerced(*triggerHoldoff, c.holdoff);
    setCoerced(fpgaRate, 125e6);
    setCoerced(pretrigger, c.pretrigger);
    setCoerced(posttrigger, c.posttrigger);
    setCoerced(readyCycles, 10u);
    setCoerced(deadCycles, 20u);
    setCoerced(ratio, 8);
    setCoerced(interleave, c.interleave);
    // The builder takes its inputs in this order; the 2u is the multiplier in the case comment's
    // formula.
    root.make<qvsdo::MtickRefToRefHoldoffBuilder>(*actualSampleRate, fpgaRate, *triggerHoldoff, pretrigger,
                                                  posttrigger, readyCycles, deadCycles, *minHoldoff, 2u,
                                                  ratio, interleave);
    root.resolve();
    // The tolerance of 1e-18 s allows only floating-point rounding on nanosecond-scale sums.
    EXPECT_NEAR(coerced(*minHoldoff), c.expected, 1e-18) << c.pretrigger << " " << c.interleave;
  }
}

TEST(MtickRules, RecordPaddingIsTwoMtickPeriodsOfSamples) {
  struct Case {
    bool mticky;
    int32_t decimation;
    uint64_t padding;
    int32_t line;
  };
  // Fields are mticky, decimation, expected padding and expected error location. With period 10
  // and ratio 8, decimation 4 gives 2 × 20 = 40. Decimation 3 expects 52, twice the 26 whole
  // samples in one period, not 160 / 3 rounded down. When the trigger is not Mticky the padding is
  // 0 even at decimation 0; a Mticky trigger at decimation 0 is refused.
  const Case cases[] = {
      {true, 4, 40, 0}, {false, 4, 0, 0}, {false, 0, 0, 0}, {true, 0, 7, 317}, {true, 3, 52, 0}};
  for (const Case& c : cases) {
    midt::IntermediateNode<bool> mticky{"Reference Trigger is Mticky"};
    midt::IntermediateNode<uint32_t> period{"Mtick period"};
    midt::IntermediateNode<int32_t> decimation{"Decimation Factor"};
    midt::IntermediateNode<int32_t> ratio{"Sample clock to FPGA clock ratio"};
    midt::IntermediateNode<uint64_t> padding{"Record Padding in Samples"};
    qvtest::TestRootNode root;
    setCoerced(mticky, c.mticky);
    setCoerced(period, 10u);
    setCoerced(decimation, c.decimation);
    setCoerced(ratio, 8);
    // 7 is a sentinel; the refused case expects it to remain.
    setCoerced(padding, 7ul);
    bindRule(root, &qvsdo::mtickRecordPadding, mticky, period, decimation, ratio, padding);
    const qvtest::RaisedError error = qvtest::raised([&] { root.resolve(); });
    EXPECT_EQ(error.line, c.line) << c.mticky << " " << c.decimation;
    EXPECT_EQ(coerced(padding), c.padding) << c.mticky << " " << c.decimation;
    if (c.line != 0) {
      EXPECT_EQ(error.file, "qvsdo/builders/MtickBuilder");
    }
  }
}

TEST(MtickRules, SynchronizedTriggersRefuseAnExternalSampleClock) {
  // Each of the three low bits of flags drives one input, so all eight combinations are covered.
  for (int flags = 0; flags < 8; ++flags) {
    const bool reference = flags & 1, start = flags & 2, external = flags & 4;
    atat::AttributeRegistry registry = ruletest::makeRegistry();
    auto source = makeAttribute<std::string>(registry, 1150087);
    midt::IntermediateNode<bool> referenceMticky{"Reference Trigger is Mticky"};
    midt::IntermediateNode<bool> startMticky{"Start Trigger is Mticky"};
    midt::IntermediateNode<bool> externalClock{"External Sample Clock In Use"};
    qvtest::TestRootNode root;
    setCoerced(referenceMticky, reference);
    setCoerced(startMticky, start);
    setCoerced(externalClock, external);
    setDesired(*source, std::string("VAL_PFI_1"));
    bindRule(root, &qvsdo::checkMtickTriggerSource, referenceMticky, startMticky, externalClock, *source);
    const qvtest::RaisedError error = qvtest::raised([&] { root.resolve(); });
    // Only an external sample clock combined with either Mticky trigger is refused.
    EXPECT_EQ(error.thrown, (reference || start) && external) << flags;
    if (!error.thrown) continue;
    EXPECT_EQ(error.code, static_cast<int32_t>(0xBFFA40B8));
    EXPECT_EQ(error.constant, "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x0B8L)");
    EXPECT_EQ(error.file, "qvsdo/builders/MtickBuilder");
    EXPECT_EQ(error.line, 354);
    // The usage data names the source attribute and the refused string as given, in that order.
    EXPECT_EQ(
        error.orderedData,
        R"([{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150087,"value_type":"uint32_t"},)"
        R"({"type":"usage","usage":"kUsageTypeInvalidValue","value":"VAL_PFI_1","value_type":"string"}])");
  }
}

TEST(MtickRules, SampleClockOffsetStaysWithinHalfASamplePeriod) {
  struct Case {
    double offset;
    bool refused;
  };
  // At 1 GS/s half a sample period is 5e-10 s. Both ends are accepted, while a value just past
  // +5e-10 and -6e-10 are refused.
  const Case cases[] = {
      {5e-10, false}, {-5e-10, false}, {0.0, false}, {5e-10 * (1 + 1e-9), true}, {-6e-10, true}};
  for (const Case& c : cases) {
    atat::AttributeRegistry registry = ruletest::makeRegistry();
    auto offset = makeAttribute<double>(registry, 1150374);
    midt::IntermediateNode<double> rate{"Onboard Sample Clock Rate"};
    midt::IntermediateNode<double> seconds{"Absolute Sample Clock Offset in Seconds"};
    qvtest::TestRootNode root;
    setCoerced(rate, 1e9);
    setDesired(*offset, c.offset);
    // 1.0 is a sentinel that refused cases expect to remain in the output.
    setCoerced(seconds, 1.0);
    bindRule(root, &qvsdo::sampleClockOffsetRange, rate, *offset, seconds);
    const qvtest::RaisedError error = qvtest::raised([&] { root.resolve(); });
    EXPECT_EQ(error.thrown, c.refused) << c.offset;
    // An accepted offset is copied unchanged into the seconds node.
    EXPECT_EQ(coerced(seconds), c.refused ? 1.0 : c.offset);
    if (c.refused) {
      // A refusal reports the same location in the shared range check as the duty-cycle refusal.
      EXPECT_EQ(error.line, 24);
    }
  }
}

TEST(MtickRules, MinTimebaseAdjustmentIsOnePeriodOnceTheUserSetTheOffset) {
  atat::AttributeRegistry registry = ruletest::makeRegistry();
  auto offset = makeAttribute<double>(registry, 1150374);
  auto period = makeAttribute<double>(registry, 12380);
  // The declared default 2.5e-12 is what the builder writes while the offset counts as not set by
  // the user.
  auto adjustment = makeAttribute<double>(registry, 8982, 2.5e-12);
  qvtest::TestRootNode root;
  setCoerced(*period, 1e-9);
  // 7.0 is overwritten on resolve, which shows the builder always writes the adjustment.
  setCoerced(*adjustment, 7.0);
  auto& builder = root.make<qvsdo::minMtickTimebaseAdjustmentBuilder>(*offset, *period, *adjustment);
  setDesired(*offset, 1e-10);  // written by the system, not the user
  root.resolve();
  EXPECT_EQ(coerced(*adjustment), 2.5e-12);
  // Giving the offset's error info a value is how this test marks the offset as set by the user.
  // The builder then writes the 1 ns sample period.
  offset->recruitErrorInfo()->setValue(1e-10);
  builder.execute();
  EXPECT_EQ(coerced(*adjustment), 1e-9);
  // Clearing the error info again brings back the declared default.
  offset->recruitErrorInfo()->reset();
  builder.execute();
  EXPECT_EQ(coerced(*adjustment), 2.5e-12);
}

TEST(MtickRules, RatesRoundToCountsThatFit64Bits) {
  struct Case {
    double timebaseRate, otherRate;
    int32_t decimation;
    uint64_t timebaseCount, otherCount;
    int32_t code;
  };
  // The timebase rate is rounded to the nearest whole count: 1e9 + 0.4 gives 1e9, 2.5 gives 3, and
  // -0.3 gives 0. The other rate is multiplied by the decimation first, so 10e6 × 3 gives 3e7 and
  // 0.75 × 2 = 1.5 gives 2. 1e19 fits in 64 bits, but 1e19 × 2 and 1e20 do not.
  const Case cases[] = {
      {1e9 + 0.4, 10e6, 3, 1000000000, 30000000, 0},
      {2.5, 0.75, 2, 3, 2, 0},
      {-0.3, 1e19, 1, 0, 10000000000000000000u, 0},
      // Refused before anything is written.
      {kNaN, 1.0, 1, 5, 7, kSoftwareFault},
      {1e9, -5.0, 1, 5, 7, kSoftwareFault},
      {1e20, 1.0, 1, 5, 7, kSoftwareFault},
      {1e9, 1e19, 2, 5, 7, kSoftwareFault},
  };
  for (const Case& c : cases) {
    atat::AttributeRegistry registry = ruletest::makeRegistry();
    auto timebaseRate = makeAttribute<double>(registry, 1150088);
    auto fpgaRateCopy = makeAttribute<double>(registry, 10735);
    auto timebaseCount = makeAttribute<uint64_t>(registry, 8790);
    auto referenceCount = makeAttribute<uint64_t>(registry, 8791);
    auto fpgaCount = makeAttribute<uint64_t>(registry, 10736);
    auto timebaseCountReversed = makeAttribute<uint64_t>(registry, 10737);
    midt::IntermediateNode<int32_t> decimation{"Decimation Factor"};
    midt::IntermediateNode<double> referenceRate{"Reference Clock Rate (Hz)"};
    qvtest::TestRootNode root;
    setCoerced(*timebaseRate, c.timebaseRate);
    setCoerced(*fpgaRateCopy, c.otherRate);
    setCoerced(referenceRate, c.otherRate);
    setCoerced(decimation, c.decimation);
    // Presets 5 and 7 are what refused cases expect to find, so they show nothing was written.
    setCoerced(*timebaseCount, 5ul);
    setCoerced(*referenceCount, 7ul);
    setCoerced(*timebaseCountReversed, 5ul);
    setCoerced(*fpgaCount, 7ul);
    // Both orderings are bound against the same inputs and must agree on codes and counts.
    auto& forward = bindRule(root, &qvsdo::roundToCounts, *timebaseRate, decimation, referenceRate,
                             *timebaseCount, *referenceCount);
    auto& reversed = bindRule(root, &qvsdo::roundToCountsReversed, *timebaseRate, decimation, *fpgaRateCopy,
                              *fpgaCount, *timebaseCountReversed);
    EXPECT_EQ(ruletest::reportedCode([&] { forward.execute(); }), c.code)
        << c.timebaseRate << " " << c.otherRate;
    EXPECT_EQ(ruletest::reportedCode([&] { reversed.execute(); }), c.code)
        << c.timebaseRate << " " << c.otherRate;
    EXPECT_EQ(coerced(*timebaseCount), c.timebaseCount);
    EXPECT_EQ(coerced(*referenceCount), c.otherCount);
    EXPECT_EQ(coerced(*timebaseCountReversed), c.timebaseCount);
    EXPECT_EQ(coerced(*fpgaCount), c.otherCount);
  }
}

}  // namespace
