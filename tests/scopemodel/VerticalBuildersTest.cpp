/*
 * Tests the vertical builders and rules. It covers range, offset and bandwidth coercion of a
 * channel "0" attribute, and the actual input window computed through a RecordingHardware that
 * logs calls and returns set answers. It also covers the scaling and resolution rules run through
 * BuilderAdapter. Each graph puts one builder under a test root with Node vertices, resolves it,
 * and checks the coerced value, the board setting, or the raised error with its usage list.
 * Settings start at -3.0 so a refusal can be seen to leave them unwritten.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RecordingHardware.h"
#include "RuleGraph.h"
#include "dsi/builders/BandwidthBuilder.h"
#include "dsi/builders/VerticalOffsetBuilder.h"
#include "dsi/builders/VerticalRangeBuilder.h"
#include "qvsdo/CommitSettingsNodeGroup.h"
#include "qvsdo/builders/ActualRangeBuilder.h"
#include "qvsdo/builders/BuilderAdapter.h"
#include "qvsdo/builders/VerticalRules.h"

namespace {

using namespace ruletest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kInvalidAttributeValue = static_cast<int32_t>(0xBFFA9126);
// Channel-name usage that every refusal checked here lists right after the attribute identifier.
const std::string kChannel0 = usage("kUsageTypeChannelName", "\"0\"", "string");

// Channel 0's range with attenuation 10 over the allowed ranges {0.25, 0.5, 1, 2.5, 5}.
struct RangeGraph {
  // Attenuation 10 turns the allowed board ranges into 2.5, 5, 10, 25 and 50 at the probe tip.
  explicit RangeGraph(double desired) : range(registry, 1250001, "0", desired) {
    allowed.set({0.25, 0.5, 1, 2.5, 5});
    root.make<dsi::VerticalRangeBuilder>(range.attribute, allowed, attenuation, setting);
  }
  qvtest::RaisedError run() {
    return qvtest::raised([&] { root.resolve(); });
  }

  atat::AttributeRegistry registry = makeRegistry();
  TestAttribute<double> range;
  Node<std::vector<double>> allowed{"Allowed vertical ranges"};
  Node<double> attenuation{"Probe Attenuation Inode", 10.0};
  Node<double> setting{"VerticalRangeSetting", -3.0};
  qvtest::TestRootNode root;
};

TEST(VerticalRangeBuilder, CoercesToTheNextAllowedRangeAtTheProbeTip) {
  struct Case {
    double desired, setting, coerced;
  };
  // Desired ranges are divided by 10 and moved up to the next allowed board range. 7 becomes 0.7,
  // then 1, coerced back to 10. 2.6 becomes 0.26, then 0.5 and 5. 1e-3 takes the smallest, 0.25,
  // giving 2.5. A value 1e-13 relatively above 10 counts as 10.
  const Case cases[] = {{7, 1, 10}, {50, 5, 50}, {2.6, 0.5, 5}, {10 * (1 + 1e-13), 1, 10}, {1e-3, 0.25, 2.5}};
  for (const Case& c : cases) {
    RangeGraph graph(c.desired);
    EXPECT_FALSE(graph.run().thrown) << c.desired;
    EXPECT_EQ(graph.setting.get(), c.setting) << c.desired;
    EXPECT_EQ(graph.range.coerced(), c.coerced) << c.desired;
  }
}

TEST(VerticalRangeBuilder, RefusesRangesItCannotCoerce) {
  const std::string utils = "dsi/builders/BuilderUtils";
  struct Case {
    double desired;
    int32_t code;
    const char* constant;
    std::string file;
    int32_t line;
    std::string bound;
  };
  // 60 exceeds the largest tip range of 50 and fails in the range builder with that maximum. Zero,
  // a value that is zero within tolerance after dividing by 10, NaN and negatives fail in the
  // shared utilities, the negative one with a minimum of 0.
  const Case cases[] = {
      {60, static_cast<int32_t>(0xBFFA4074), "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0X074L)",
       "dsi/builders/VerticalRangeBuilder", 58, floatUsage("kUsageTypeMaxValue", 50)},
      {0, kInvalidAttributeValue, "error", utils, 23, ""},
      // Positive, but 0 within the tolerance once divided by the attenuation.
      {5e-12, kInvalidAttributeValue, "error", utils, 23, ""},
      {kNaN, kInvalidAttributeValue, "error", utils, 35, ""},
      {-1, kInvalidAttributeValue, "error", utils, 48, int32Usage("kUsageTypeMinValue", 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desired);
    RangeGraph graph(c.desired);
    const auto error = graph.run();
    expectRaised(error, c.code, c.constant, c.file.c_str(), c.line);
    if (c.bound.empty()) {
      expectUsages(error, {idUsage(1250001), kChannel0, floatUsage("kUsageTypeInvalidValue", c.desired)});
    } else {
      expectUsages(error,
                   {idUsage(1250001), kChannel0, floatUsage("kUsageTypeInvalidValue", c.desired), c.bound});
    }
    // No refusal writes the board setting.
    EXPECT_EQ(graph.setting.get(), -3.0);
  }
}

TEST(VerticalRangeBuilder, ARefusedRangeKeepsTheLastCoercion) {
  RangeGraph graph(7);
  ASSERT_FALSE(graph.run().thrown);
  graph.range.attribute.recruitErrorInfo()->setValue(60.0);
  // The set itself stores the value as coerced too; the builder must not write over the last one.
  graph.range.setCoerced(10);
  EXPECT_TRUE(graph.run().thrown);
  // The coerced 10 and the setting 1 are still those of the accepted 7.
  EXPECT_EQ(graph.range.coerced(), 10);
  EXPECT_EQ(graph.setting.get(), 1);
}

struct OffsetGraph {
  // A board maximum of 2 with attenuation 10 allows offsets from -20 to 20 at the probe tip.
  explicit OffsetGraph(double desired) : offset(registry, 1250002, "0", desired) {
    root.make<dsi::VerticalOffsetBuilder>(offset.attribute, attenuation, maximum, setting);
  }

  atat::AttributeRegistry registry = makeRegistry();
  TestAttribute<double> offset;
  Node<double> attenuation{"Probe Attenuation Inode", 10.0};
  Node<double> maximum{"Maximum Offset Inode", 2.0};
  Node<double> setting{"VerticalOffsetSetting", -3.0};
  qvtest::TestRootNode root;
};

TEST(VerticalOffsetBuilder, AcceptsOffsetsUpToTheLimitAtTheProbeTip) {
  for (double desired : {20.0, -20.0, 0.0, 7.5}) {
    OffsetGraph graph(desired);
    EXPECT_FALSE(qvtest::raised([&] { graph.root.resolve(); }).thrown) << desired;
    // The board setting is the tip offset divided by the attenuation, and the coerced value is the
    // desired one unchanged.
    EXPECT_EQ(graph.setting.get(), desired / 10) << desired;
    EXPECT_EQ(graph.offset.coerced(), desired);
  }
}

TEST(VerticalOffsetBuilder, RefusesOffsetsBeyondTheLimitAndNaN) {
  const char* constant = "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0X075L)";
  struct Case {
    double desired;
    int32_t line;
    std::string bound;
  };
  // Just past either bound is refused, each from its own reporting place, and each lists the tip
  // bound of plus or minus 20.
  const Case cases[] = {{20.000001, 45, floatUsage("kUsageTypeMaxValue", 20)},
                        {-20.000001, 53, floatUsage("kUsageTypeMinValue", -20)}};
  for (const Case& c : cases) {
    OffsetGraph graph(c.desired);
    const auto error = qvtest::raised([&] { graph.root.resolve(); });
    expectRaised(error, static_cast<int32_t>(0xBFFA4075), constant, "dsi/builders/VerticalOffsetBuilder",
                 c.line);
    expectUsages(error,
                 {idUsage(1250002), kChannel0, floatUsage("kUsageTypeInvalidValue", c.desired), c.bound});
    EXPECT_EQ(graph.setting.get(), -3.0);
  }
  // A NaN offset fails in the shared utilities, as a NaN range does, not in the offset builder.
  OffsetGraph nan(kNaN);
  expectRaised(qvtest::raised([&] { nan.root.resolve(); }), kInvalidAttributeValue, "error",
               "dsi/builders/BuilderUtils", 35);
}

struct BandwidthGraph {
  explicit BandwidthGraph(double desired) : bandwidth(registry, 1250006, "0", desired) {
    allowed.set({20e6, 200e6, 1e9});
    root.make<dsi::BandwidthBuilder>(bandwidth.attribute, allowed, defaultBandwidth);
  }

  atat::AttributeRegistry registry = makeRegistry();
  TestAttribute<double> bandwidth;
  Node<std::vector<double>> allowed{"Allowed Bandwidths"};
  Node<double> defaultBandwidth{"Default Bandwidth", 200e6};
  qvtest::TestRootNode root;
};

TEST(BandwidthBuilder, ChoosesTheDefaultTheLargestOrTheNextAllowedBandwidth) {
  struct Case {
    double desired, coerced;
  };
  // Zero, or zero within tolerance, picks the default, and -1 picks the largest. Anything else
  // moves up to the next allowed bandwidth, so 1 Hz gives 20e6 and 20e6 + 1 gives 200e6. Each
  // allowed value has a relative 1e-13 tolerance.
  const Case cases[] = {{0, 200e6},
                        {1e-13, 200e6},
                        {-1, 1e9},
                        {-1 * (1 + 1e-13), 1e9},
                        {50e6, 200e6},
                        {20e6, 20e6},
                        {1e9, 1e9},
                        {200e6 * (1 + 1e-13), 200e6},
                        {1, 20e6},
                        {20e6 + 1, 200e6},
                        {1e9 * (1 - 1e-13), 1e9}};
  for (const Case& c : cases) {
    BandwidthGraph graph(c.desired);
    EXPECT_FALSE(qvtest::raised([&] { graph.root.resolve(); }).thrown) << c.desired;
    EXPECT_EQ(graph.bandwidth.coerced(), c.coerced) << c.desired;
  }
}

TEST(BandwidthBuilder, RefusesBandwidthsAboveTheLargestAndNegativeOnes) {
  // Values above 1e9, negatives other than -1, and NaN are refused with the bounds 0 and 1e9.
  for (double desired : {1.1e9, -2.0, -0.5, kNaN}) {
    SCOPED_TRACE(desired);
    BandwidthGraph graph(desired);
    const auto error = qvtest::raised([&] { graph.root.resolve(); });
    expectRaised(error, kInvalidAttributeValue, "qvmxl::kErrorInvalidAttributeValue",
                 "dsi/builders/BandwidthBuilder", 61);
    expectUsages(error, {idUsage(1250006), kChannel0, floatUsage("kUsageTypeInvalidValue", desired),
                         floatUsage("kUsageTypeMinValue", 0.0), floatUsage("kUsageTypeMaxValue", 1e9)});
  }
}

TEST(ActualRangeBuilder, AsksTheBoardAndScalesByTheAttenuation) {
  qvtest::RecordingHardware hardware;
  // The board answers a half span of 0.5 around a data offset of 0.1. The window at the board is
  // therefore -0.4 to 0.6, and times the attenuation 10 it becomes -4 to 6.
  hardware.answers.halfSpan = 0.5;
  hardware.answers.dataOffset = 0.1;
  qvsdo::ChannelCommitNodeGroup settings;
  settings.impedanceSetting.recruitCoercedWriter()->setCoercedValue(50);
  settings.verticalRangeSetting.recruitCoercedWriter()->setCoercedValue(1);
  settings.verticalOffsetSetting.recruitCoercedWriter()->setCoercedValue(0.25);
  settings.bandwidthSetting.recruitCoercedWriter()->setCoercedValue(1e9);
  settings.couplingSetting.recruitCoercedWriter()->setCoercedValue(qvsdo::kVerticalCouplingDc);
  settings.digitalCorrectionEnabled.recruitCoercedWriter()->setCoercedValue(true);
  settings.digitalRangeAdjust.recruitCoercedWriter()->setCoercedValue(1.5);
  Node<double> attenuation{"Probe Attenuation Inode", 10.0};
  Node<qvsdo::Interval> actual{"Actual Range Inode"};
  qvtest::TestRootNode root;
  root.make<qvsdo::ActualRangeBuilder>(1u, hardware, settings, attenuation, actual);

  root.resolve();
  EXPECT_EQ(actual.get(), (qvsdo::Interval{-4, 6}));
  // The single recorded call carries channel 1 and the seven committed settings in the order they
  // were set.
  EXPECT_EQ(hardware.calls,
            (std::vector<std::string>{"computeChannelScaling(1, 50, 1, 0.25, 1e+09, 1, true, 1.5)"}));

  // A failing board leaves the window as it was.
  hardware.failOn("computeChannelScaling");
  attenuation.set(2.0);
  // Marking a dependency for resolve makes the builder run again, this time against the failing
  // board.
  settings.digitalRangeAdjust.getDependency()->markResolveRequired();
  EXPECT_EQ(qvtest::raised([&] { root.resolve(); }).code, hardware.failureCode);
  // The failed call leaves the last window in place.
  EXPECT_EQ(actual.get(), (qvsdo::Interval{-4, 6}));
}

TEST(VerticalRules, ScalingFromWindows) {
  using StepRule = qvsdo::BuilderAdapter4<void(
      midt::CoercedReaderAccessor<qvsdo::Interval>&, midt::CoercedReaderAccessor<int32_t>&,
      midt::CoercedWriterAccessor<double>&, midt::CoercedWriterAccessor<double>&)>;
  struct Case {
    qvsdo::Interval window;
    int32_t bits;
    double step, centre;
  };
  // Step is the window span over 2 to the bits, and centre is the window midpoint. 14 bits over a
  // span of 1 give 1/16384, and -2 bits give 1 times 4. 0 bits give the whole span of 10, and the
  // most negative bit count overflows to HUGE_VAL.
  const Case cases[] = {{{-0.5, 0.5}, 14, 1.0 / 16384, 0},
                        {{-0.5, 0.5}, -2, 4, 0},
                        {{0, 2}, 1, 1, 1},
                        {{-4, 6}, 0, 10, 1},
                        {{0, 1}, std::numeric_limits<int32_t>::min(), HUGE_VAL, 0.5}};
  for (const Case& c : cases) {
    Node<qvsdo::Interval> window{"Actual Range Inode", c.window};
    Node<int32_t> bits{"Bits In Fetch", c.bits};
    Node<double> step{"Gain"};
    Node<double> centre{"Offset"};
    qvtest::TestRootNode root;
    root.make<StepRule>(window, bits, step, centre, &qvsdo::offsetAndLsbFromRange);
    root.resolve();
    EXPECT_EQ(step.get(), c.step) << c.bits;
    EXPECT_EQ(centre.get(), c.centre) << c.bits;
  }

  using GainRule = qvsdo::BuilderAdapter5<void(
      midt::CoercedReaderAccessor<qvsdo::Interval>&, midt::CoercedReaderAccessor<qvsdo::Interval>&,
      midt::CoercedReaderAccessor<int32_t>&, midt::CoercedWriterAccessor<double>&,
      midt::CoercedWriterAccessor<double>&)>;
  Node<qvsdo::Interval> actual{"Actual Range Inode", {-4, 6}};
  Node<qvsdo::Interval> nominal{"Nominal User Range Inode", {-5, 5}};
  Node<int32_t> bits{"bits", 14};
  Node<double> gain{"1150507"};
  Node<double> offset{"1150508"};
  qvtest::TestRootNode root;
  root.make<GainRule>(actual, nominal, bits, gain, offset, &qvsdo::gainAndOffsetFromRanges);
  root.resolve();
  EXPECT_EQ(gain.get(), 1.0);
  // Equal spans of 10 give gain 1. The actual centre sits 1 above the nominal centre, and at 14
  // bits over a span of 10 that is 1 / (10/16384) = 1638.4 codes.
  EXPECT_DOUBLE_EQ(offset.get(), 1638.4);
}

TEST(VerticalRules, ResolutionBitsFollowTheDatapathChoice) {
  using Rule = qvsdo::BuilderAdapter2<void(midt::CoercedReaderAccessor<bool>&,
                                           midt::CoercedWriterAccessor<uint32_t>&)>;
  for (bool high : {true, false}) {
    Node<bool> choice{"1150299", high};
    Node<uint32_t> bits{"Channel Datapath Resolution Inode"};
    qvtest::TestRootNode root;
    root.make<Rule>(choice, bits, &qvsdo::selectResolutionBits);
    root.resolve();
    // Choosing the high-resolution datapath gives 18 bits, otherwise 14.
    EXPECT_EQ(bits.get(), high ? 18u : 14u);
  }
}

}  // namespace
