/*
 * Exercises the trigger rules and builders by wiring each one into a small rule graph under a test
 * root, seeding desired and coerced values, resolving, and then checking either the coerced
 * outputs or the error that resolution raised. qvtest::raised captures a refusal so its code,
 * reporting file and usage data can be compared. ruletest::reportedCode gives only the code, and
 * the wait-time cases read a code of 0 as nothing raised. Each case builds a fresh graph, so stale
 * coerced values never carry over. Many outputs are preset to marker values so a test can tell
 * whether a rule wrote them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FakeSessionPolicies.h"
#include "RaisedError.h"
#include "RuleGraph.h"
#include "expert/TriggerAttributeGroups.h"
#include "midt/ValueNodes.h"
#include "qvsdo/builders/TriggerBuilders.h"

namespace {

using ruletest::bindRule;
using ruletest::coerced;
using ruletest::setCoerced;
using ruletest::setDesired;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Raw code that the refusals of user values are compared against, kept in the signed 32-bit form
// the errors carry.
constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA0010);
// Code reported when a rule gets input its numeric model cannot express, as opposed to a refused
// user value.
constexpr int32_t kSoftwareFault = -52003;

// The session's trigger attributes and the vertices the trigger rules share; builders go under root.
struct TriggerGraph {
  // Nominal and actual ranges both span -1 to 1 at 8 bits. That span of 2 underlies the expected
  // numbers below, such as an edge hysteresis of 0.005 and a quantization step of 2/255.
  TriggerGraph() {
    setCoerced(nominalRange, qvsdo::Interval{-1, 1});
    setCoerced(actualRange, qvsdo::Interval{-1, 1});
    setCoerced(resolutionBits, 8u);
  }

  // Sets the coerced trigger type on the attribute group, which is what the rules read;
  // triggerTypeVertex is left untouched.
  void type(qvsdo::TriggerType value) { setCoerced(trigger.triggerType, value); }

  // Must stay above trigger: members initialize in declaration order and trigger is built from
  // registry and policies, so moving these below it would hand it unconstructed objects.
  atat::AttributeRegistry registry = ruletest::makeRegistry();
  qvtest::SessionPolicies policies;
  qvsdo::TriggerAttributeGroup trigger{registry, policies.accessors};
  // Separate type vertex, read by the slope, window-mode and high-resolution tests in place of the
  // group's own trigger type.
  midt::IntermediateNode<qvsdo::TriggerType> triggerTypeVertex{"Trigger Type"};
  midt::IntermediateNode<qvsdo::Interval> nominalRange{"Nominal range for the trigger channel"};
  midt::IntermediateNode<qvsdo::Interval> actualRange{"Actual range for the trigger channel"};
  midt::IntermediateNode<uint32_t> resolutionBits{"Resolution of trigger level in bits"};
  midt::IntermediateNode<double> hysteresisInode{"Trigger Hysteresis Inode"};
  midt::IntermediateNode<int32_t> lowLevelInode{"Trigger Low Level Inode"};
  midt::IntermediateNode<int32_t> highLevelInode{"Trigger High Level Inode"};
  qvtest::TestRootNode root{"Verify Root Node"};
};

TEST(TriggerRules, WindowLevelsMayNotCross) {
  struct Case {
    qvsdo::TriggerType type;
    double low, high;
    bool refused;
  };
  // Equal levels pass and an edge trigger is not checked. A low level 1e-13 relatively above the
  // high one passes as within tolerance, and a NaN low level is not refused. Levels that really
  // cross, such as 0.6 over 0.5 or -0.2 over -0.3, throw.
  const Case cases[] = {
      {qvsdo::kTriggerTypeWindow, 0.5, 0.5, false},
      {qvsdo::kTriggerTypeWindow, 0.6, 0.5, true},
      {qvsdo::kTriggerTypeEdge, 0.6, 0.5, false},
      {qvsdo::kTriggerTypeWindow, 0.5 * (1 + 1e-13), 0.5, false},
      {qvsdo::kTriggerTypeWindow, kNaN, -1.0, false},
      {qvsdo::kTriggerTypeWindow, -0.2, -0.3, true},
  };
  for (const Case& c : cases) {
    TriggerGraph g;
    g.type(c.type);
    setDesired(g.trigger.triggerWindowLowLevel, c.low);
    setDesired(g.trigger.triggerWindowHighLevel, c.high);
    bindRule(g.root, &qvsdo::checkWindowTriggerLevels, g.trigger.triggerType, g.trigger.triggerWindowLowLevel,
             g.trigger.triggerWindowHighLevel);
    // raised catches what resolve throws, so each case can inspect the error instead of ending the
    // test.
    const qvtest::RaisedError error = qvtest::raised([&] { g.root.resolve(); });
    EXPECT_EQ(error.thrown, c.refused) << c.type << " " << c.low << " " << c.high;
    if (!c.refused) continue;
    EXPECT_EQ(error.code, kInvalidValue);
    EXPECT_EQ(error.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)");
    EXPECT_EQ(error.file, "qvsdo/builders/TriggerBuilders");
    EXPECT_EQ(error.line, 87);
    EXPECT_EQ(error.component, "qv7391API");
    // This refusal carries no usage entries, unlike the hysteresis and modifier refusals below.
    EXPECT_EQ(error.json.find("kUsageType"), std::string::npos) << error.json;
  }
}

TEST(TriggerRules, HysteresisFollowsTheTypeAndStaysInsideTheNominalRange) {
  // Edge: a quarter percent of the span, whatever the user asked for.
  {
    TriggerGraph g;
    g.type(qvsdo::kTriggerTypeEdge);
    // The desired 0.3 is ignored for an edge trigger: the inode gets a quarter percent of the
    // nominal span of 2, that is 0.005.
    setDesired(g.trigger.triggerHysteresis, 0.3);
    bindRule(g.root, &qvsdo::coerceTriggerHysteresis, g.trigger.triggerType, g.nominalRange,
             g.trigger.triggerHysteresis, g.hysteresisInode);
    g.root.make<qvsdo::AnalogTriggerLevelBuilder>(g.trigger, g.hysteresisInode, g.actualRange,
                                                  g.resolutionBits, g.lowLevelInode, g.highLevelInode);
    // A stale 9.0 shows the level builder overwriting the user-facing hysteresis with 0 for an
    // edge trigger, while the inode keeps 0.005.
    setCoerced(g.trigger.triggerHysteresis, 9.0);
    g.root.resolve();
    EXPECT_DOUBLE_EQ(coerced(g.hysteresisInode), 0.005);
    EXPECT_EQ(coerced(g.trigger.triggerHysteresis), 0.0);
  }
  // Hysteresis type: the desired value; others leave the inode alone.
  for (const auto& [type, expected] :
       {std::pair{qvsdo::kTriggerTypeHysteresis, 0.3}, std::pair{qvsdo::kTriggerTypeImmediate, 7.0},
        std::pair{qvsdo::kTriggerTypeWindow, 7.0}}) {
    TriggerGraph g;
    g.type(type);
    setDesired(g.trigger.triggerHysteresis, 0.3);
    // Preset 7.0 marks the inode so the loop can tell which types leave it unwritten: the
    // hysteresis type takes the desired 0.3, while immediate and window keep 7.0.
    setCoerced(g.hysteresisInode, 7.0);
    bindRule(g.root, &qvsdo::coerceTriggerHysteresis, g.trigger.triggerType, g.nominalRange,
             g.trigger.triggerHysteresis, g.hysteresisInode);
    g.root.resolve();
    EXPECT_EQ(coerced(g.hysteresisInode), expected) << type;
  }

  struct Case {
    qvsdo::TriggerType type;
    qvsdo::TriggerSlope slope;
    double hysteresis;
    bool refused;
  };
  // With level 0.2 on the -1..1 nominal range, a positive slope needs level minus hysteresis at or
  // above -1: 1.2 gives -1.0 and is accepted, 1.3 gives -1.1 and is refused. A negative slope
  // needs level plus hysteresis at or below 1, so 0.8 passes and 0.9 fails. A negative hysteresis
  // is refused, and an edge trigger is not checked.
  const Case cases[] = {
      {qvsdo::kTriggerTypeHysteresis, qvsdo::kTriggerSlopePositive, 1.2, false},
      {qvsdo::kTriggerTypeHysteresis, qvsdo::kTriggerSlopePositive, 1.3, true},
      {qvsdo::kTriggerTypeHysteresis, qvsdo::kTriggerSlopePositive, -0.1, true},
      {qvsdo::kTriggerTypeHysteresis, qvsdo::kTriggerSlopeNegative, 0.8, false},
      {qvsdo::kTriggerTypeHysteresis, qvsdo::kTriggerSlopeNegative, 0.9, true},
      {qvsdo::kTriggerTypeEdge, qvsdo::kTriggerSlopePositive, 1.3, false},
  };
  for (const Case& c : cases) {
    TriggerGraph g;
    g.type(c.type);
    setCoerced(g.trigger.triggerSlope, c.slope);
    setDesired(g.trigger.triggerLevel, 0.2);
    setDesired(g.trigger.triggerHysteresis, c.hysteresis);
    bindRule(g.root, &qvsdo::hysteresisTriggerLevelRange, g.trigger.triggerType, g.trigger.triggerSlope,
             g.nominalRange, g.trigger.triggerLevel, g.trigger.triggerHysteresis);
    const qvtest::RaisedError error = qvtest::raised([&] { g.root.resolve(); });
    EXPECT_EQ(error.thrown, c.refused) << c.slope << " " << c.hysteresis;
    if (!c.refused) continue;
    EXPECT_EQ(error.file, "qvsdo/builders/utilities");
    EXPECT_EQ(error.line, 24);
    // The usage data must name attribute identifier 1150006; the raw string match also pins the
    // key order inside that entry.
    EXPECT_NE(error.orderedData.find(R"("usage":"kUsageTypeAttributeIdentifier","value":1150006,)"),
              std::string::npos)
        << error.orderedData;
  }
}

TEST(TriggerRules, LevelsQuantizeToSaturatedConverterCodes) {
  // One 8-bit step across the span of 2: 2 divided by 255 codes.
  const double step = 2.0 / 255;
  struct Case {
    double level;
    qvsdo::Interval range;
    uint32_t bits;
    int32_t code;
    double value;
  };
  // Each level becomes a whole step count n from the range centre, clamped to what b signed bits
  // hold. The code is n shifted left by 32 - b, and the value is the centre plus n steps. For 0.3
  // on 8 bits, 0.3 / (2/255) is 38.25, so n is 38 and the code is 38 << 24. On 1 bit over 0..1 the
  // step is 1 and the centre 0.5, so 0.7 gives n 0 and value 0.5, while -3 clamps to n -1 and
  // value -0.5.
  const Case cases[] = {
      {0.3, {-1, 1}, 8, 38 << 24, 38 * step},
      {-0.3, {-1, 1}, 8, -38 * (1 << 24), -38 * step},
      {1.0, {-1, 1}, 8, 127 << 24, 127 * step},
      // Beyond the range: saturated to the widest codes of b bits.
      {5.0, {-1, 1}, 8, 127 << 24, 127 * step},
      {-kInf, {-1, 1}, 8, std::numeric_limits<int32_t>::min(), -128 * step},
      {1e300, {0, 2}, 31, std::numeric_limits<int32_t>::max() - 1, 1 + 1073741823 * (2.0 / 2147483647)},
      {0.7, {0, 1}, 1, 0, 0.5},
      {-3.0, {0, 1}, 1, std::numeric_limits<int32_t>::min(), -0.5},
  };
  for (const Case& c : cases) {
    const qvsdo::QuantizedTriggerLevel q = qvsdo::quantizeTriggerLevel(c.level, c.range, c.bits);
    EXPECT_EQ(q.code, c.code) << c.level << " on " << c.bits << " bits";
    EXPECT_DOUBLE_EQ(q.value, c.value) << c.level;
  }

  // What the level model cannot express fails as a software fault, never converts.
  struct Bad {
    double level;
    qvsdo::Interval range;
    uint32_t bits;
  };
  // A NaN level, zero bits, 32 bits, a zero-width range, a NaN bound and an out-of-range bit count
  // must each report a software fault rather than return a code; the accepted bit counts above run
  // from 1 to 31.
  const Bad bad[] = {{kNaN, {-1, 1}, 8},   {0.1, {-1, 1}, 0},   {0.1, {-1, 1}, 32},
                     {0.1, {0.5, 0.5}, 8}, {0.1, {kNaN, 1}, 8}, {0.1, {-1, 1}, 4000000000u}};
  for (const Bad& b : bad) {
    EXPECT_EQ(ruletest::reportedCode([&] { qvsdo::quantizeTriggerLevel(b.level, b.range, b.bits); }),
              kSoftwareFault)
        << b.level << " " << b.bits;
  }
}

TEST(TriggerRules, LevelBuilderWritesCodesAndCoercedLevelsByType) {
  // Expected codes and values come from the same quantizer on the shared -1..1 range at 8 bits, so
  // this test checks where the builder routes each level, not the quantizing itself.
  const auto q = [](double level) { return qvsdo::quantizeTriggerLevel(level, {-1, 1}, 8); };
  struct Case {
    qvsdo::TriggerType type;
    qvsdo::TriggerSlope slope;
    double low, high;   // quantized levels of the low and high codes
    double level;       // coerced level, NaN when kept
    double hysteresis;  // coerced hysteresis, NaN when kept
  };
  // Level 0.3 with hysteresis 0.1: a positive slope puts the codes at 0.2 and 0.3, a negative
  // slope at 0.3 and 0.4. Edge coerces the hysteresis to 0, the hysteresis type coerces it to the
  // difference of the two quantized levels, and window uses its own -0.5 and 0.6 levels.
  const Case cases[] = {
      {qvsdo::kTriggerTypeEdge, qvsdo::kTriggerSlopePositive, 0.2, 0.3, q(0.3).value, 0.0},
      {qvsdo::kTriggerTypeEdge, qvsdo::kTriggerSlopeNegative, 0.3, 0.4, q(0.3).value, 0.0},
      {qvsdo::kTriggerTypeHysteresis, qvsdo::kTriggerSlopePositive, 0.2, 0.3, q(0.3).value,
       q(0.3).value - q(0.2).value},
      {qvsdo::kTriggerTypeHysteresis, qvsdo::kTriggerSlopeNegative, 0.3, 0.4, q(0.3).value,
       q(0.4).value - q(0.3).value},
      {qvsdo::kTriggerTypeWindow, qvsdo::kTriggerSlopePositive, -0.5, 0.6, kNaN, kNaN},
  };
  for (const Case& c : cases) {
    TriggerGraph g;
    g.type(c.type);
    setCoerced(g.trigger.triggerSlope, c.slope);
    setDesired(g.trigger.triggerLevel, 0.3);
    setCoerced(g.hysteresisInode, 0.1);
    setDesired(g.trigger.triggerWindowLowLevel, -0.5);
    setDesired(g.trigger.triggerWindowHighLevel, 0.6);
    // Every user-facing level attribute starts at 42.0, so a 42.0 afterwards proves the builder
    // left that attribute alone for the type.
    for (auto* attribute : {&g.trigger.triggerLevel, &g.trigger.triggerHysteresis,
                            &g.trigger.triggerWindowLowLevel, &g.trigger.triggerWindowHighLevel}) {
      setCoerced<double>(*attribute, 42.0);
    }
    g.root.make<qvsdo::AnalogTriggerLevelBuilder>(g.trigger, g.hysteresisInode, g.actualRange,
                                                  g.resolutionBits, g.lowLevelInode, g.highLevelInode);
    g.root.resolve();
    EXPECT_EQ(coerced(g.lowLevelInode), q(c.low).code) << c.type << " " << c.slope;
    EXPECT_EQ(coerced(g.highLevelInode), q(c.high).code) << c.type << " " << c.slope;
    const bool window = c.type == qvsdo::kTriggerTypeWindow;
    EXPECT_EQ(coerced(g.trigger.triggerLevel), window ? 42.0 : c.level);
    EXPECT_DOUBLE_EQ(coerced(g.trigger.triggerHysteresis), window ? 42.0 : c.hysteresis);
    EXPECT_EQ(coerced(g.trigger.triggerWindowLowLevel), window ? q(-0.5).value : 42.0);
    EXPECT_EQ(coerced(g.trigger.triggerWindowHighLevel), window ? q(0.6).value : 42.0);
  }

  // Immediate: both codes 0, every attribute keeps its coerced value.
  TriggerGraph g;
  g.type(qvsdo::kTriggerTypeImmediate);
  setCoerced(g.lowLevelInode, 5);
  setCoerced(g.highLevelInode, 5);
  setCoerced(g.trigger.triggerLevel, 42.0);
  setCoerced(g.trigger.triggerHysteresis, 42.0);
  // Zero bits would be a software fault for the quantizer, so a clean resolve here shows the
  // immediate type does not quantize.
  setCoerced(g.resolutionBits, 0u);
  // The builder reference is kept so the NaN case below can call execute directly.
  auto& builder = g.root.make<qvsdo::AnalogTriggerLevelBuilder>(
      g.trigger, g.hysteresisInode, g.actualRange, g.resolutionBits, g.lowLevelInode, g.highLevelInode);
  g.root.resolve();
  EXPECT_EQ(coerced(g.lowLevelInode), 0);
  EXPECT_EQ(coerced(g.highLevelInode), 0);
  EXPECT_EQ(coerced(g.trigger.triggerLevel), 42.0);
  EXPECT_EQ(coerced(g.trigger.triggerHysteresis), 42.0);

  // A NaN level on an edge trigger is refused before anything is written.
  g.type(qvsdo::kTriggerTypeEdge);
  // Bits go back to 8 so the NaN level is the only bad input.
  setCoerced(g.resolutionBits, 8u);
  setDesired(g.trigger.triggerLevel, kNaN);
  setCoerced(g.trigger.triggerLevel, 42.0);
  setCoerced(g.lowLevelInode, 5);
  // execute runs the builder alone. The low inode keeping 5 and the level keeping 42.0 show the
  // check comes before either write.
  EXPECT_EQ(ruletest::reportedCode([&] { builder.execute(); }), kSoftwareFault);
  EXPECT_EQ(coerced(g.lowLevelInode), 5);
  EXPECT_EQ(coerced(g.trigger.triggerLevel), 42.0);
}

TEST(TriggerRules, SlopeAndWindowModeAreCheckedOnlyForTheTypesThatUseThem) {
  using qvsdo::TriggerType;
  struct Case {
    TriggerType type;
    int32_t setting;
    bool slopeUsed, windowUsed;
  };
  // Settings 0 and 1 are valid, 2 and 7 invalid. Slope matters for edge, hysteresis and digital,
  // window mode only for window. An invalid setting must be refused only where the type uses it.
  const Case cases[] = {
      {qvsdo::kTriggerTypeEdge, 1, true, false},       {qvsdo::kTriggerTypeHysteresis, 0, true, false},
      {qvsdo::kTriggerTypeDigital, 1, true, false},    {qvsdo::kTriggerTypeWindow, 1, false, true},
      {qvsdo::kTriggerTypeImmediate, 1, false, false}, {qvsdo::kTriggerTypeSoftware, 7, false, false},
      {qvsdo::kTriggerTypeEdge, 7, true, false},       {qvsdo::kTriggerTypeWindow, 2, false, true},
  };
  for (const Case& c : cases) {
    TriggerGraph g;
    // An empty optional output means the type has no slope or window mode.
    midt::IntermediateNode<midt::types::OptionalTriggerSlope> slope{"Trigger Slope"};
    midt::IntermediateNode<midt::types::OptionalTriggerWindowMode> window{"Window Mode"};
    qvtest::TestRootNode root;
    setCoerced(g.triggerTypeVertex, c.type);
    setDesired(g.trigger.triggerSlope, qvsdo::TriggerSlope(c.setting));
    setDesired(g.trigger.triggerWindowMode, qvsdo::TriggerWindowMode(c.setting));
    // Preset to a negative slope so the types that do not use a slope visibly clear it.
    setCoerced(slope, midt::types::OptionalTriggerSlope(qvsdo::kTriggerSlopeNegative));
    auto& slopeBuilder =
        root.make<qvsdo::TriggerSlopeBuilder>(g.trigger.triggerSlope, g.triggerTypeVertex, slope);
    auto& windowBuilder =
        root.make<qvsdo::TriggerWindowModeBuilder>(g.trigger.triggerWindowMode, g.triggerTypeVertex, window);
    const bool allowed = c.setting == 0 || c.setting == 1;
    const struct {
      midt::BuilderInterface* builder;
      bool used;
      int id;
    } runs[] = {{&slopeBuilder, c.slopeUsed, 1250018}, {&windowBuilder, c.windowUsed, 1150012}};
    for (const auto& run : runs) {
      const qvtest::RaisedError error = qvtest::raised([&] { run.builder->execute(); });
      // A refusal is expected exactly when the type uses the setting and the setting is invalid;
      // the usage data then carries the id listed for that builder.
      EXPECT_EQ(error.thrown, run.used && !allowed) << c.type << " " << c.setting << " " << run.id;
      if (!error.thrown) continue;
      EXPECT_EQ(error.code, static_cast<int32_t>(0xBFFA9126));
      EXPECT_EQ(error.line, 51);
      EXPECT_NE(error.orderedData.find("\"value\":" + std::to_string(run.id)), std::string::npos)
          << error.orderedData;
    }
    // For a used but invalid setting the output is not checked.
    if (c.slopeUsed && allowed) {
      ASSERT_TRUE(coerced(slope).has_value());
      EXPECT_EQ(*coerced(slope), c.setting);
    } else if (!c.slopeUsed) {
      EXPECT_FALSE(coerced(slope).has_value()) << c.type;
    }
    if (c.windowUsed && allowed) {
      ASSERT_TRUE(coerced(window).has_value());
      EXPECT_EQ(*coerced(window), c.setting);
    } else if (!c.windowUsed) {
      EXPECT_FALSE(coerced(window).has_value()) << c.type;
    }
  }
}

TEST(TriggerRules, SourcesGiveChannelsTypesAndAllowedLists) {
  struct Channel {
    const char* source;
    uint32_t channel;
  };
  // A source parses as a plain decimal number with at most one leading plus sign, and "-1" wraps
  // to 4294967295. Names, spaces, "+-1", hex and counts too large for 32 bits all give 0,
  // overwriting the preset 77.
  const Channel channels[] = {{"1", 1},   {"VAL_PFI_0", 0}, {"+", 0},          {"-1", 4294967295u},
                              {"+3", 3},  {"", 0},          {"1 ", 0},         {" 1", 0},
                              {"+-1", 0}, {"0x1", 0},       {"99999999999", 0}};
  for (const Channel& c : channels) {
    atat::AttributeRegistry registry = ruletest::makeRegistry();
    midt::IntermediateNode<std::string> source{"Trigger Source"};
    midt::IntermediateNode<uint32_t> channel{"Analog trigger channel"};
    qvtest::TestRootNode root;
    setCoerced(source, std::string(c.source));
    setCoerced(channel, 77u);
    bindRule(root, &qvsdo::parseChannelNumber, source, channel);
    root.resolve();
    EXPECT_EQ(coerced(channel), c.channel) << '"' << c.source << '"';
  }

  struct Type {
    const char* source;
    qvsdo::TriggerType type;
  };
  // Matching is exact and case-sensitive. The software name gives the software type, while empty,
  // VAL_IMMEDIATE and VAL_NO_SOURCE give immediate. Anything else, including lower case or a
  // trailing space, is digital.
  const Type types[] = {{"VAL_SW_TRIG_FUNC", qvsdo::kTriggerTypeSoftware},
                        {"val_sw_trig_func", qvsdo::kTriggerTypeDigital},
                        {"", qvsdo::kTriggerTypeImmediate},
                        {"VAL_IMMEDIATE", qvsdo::kTriggerTypeImmediate},
                        {"VAL_NO_SOURCE", qvsdo::kTriggerTypeImmediate},
                        {"VAL_NO_SOURCE ", qvsdo::kTriggerTypeDigital},
                        {"VAL_PFI_0", qvsdo::kTriggerTypeDigital}};
  for (const Type& t : types) {
    atat::AttributeRegistry registry = ruletest::makeRegistry();
    // The start source attribute under id 1150053 begins at VAL_IMMEDIATE; the rule reads the
    // desired value set next.
    auto startSource = ruletest::makeAttribute<std::string>(registry, 1150053, "VAL_IMMEDIATE");
    midt::IntermediateNode<qvsdo::TriggerType> startType{"Start Trigger Type"};
    qvtest::TestRootNode root;
    setDesired(*startSource, std::string(t.source));
    bindRule(root, &qvsdo::triggerTypeFromSourceName, *startSource, startType);
    root.resolve();
    EXPECT_EQ(coerced(startType), t.type) << '"' << t.source << '"';
  }

  // With a channel count of 4, the hysteresis, edge, video and window types get sources "0" to
  // "3". Digital, software and immediate get an empty list, and the stale entry is replaced in
  // every case.
  const std::vector<std::string> four{"0", "1", "2", "3"};
  for (const auto& [type, expected] :
       {std::pair{qvsdo::kTriggerTypeHysteresis, four}, std::pair{qvsdo::kTriggerTypeEdge, four},
        std::pair{qvsdo::kTriggerTypeVideo, four}, std::pair{qvsdo::kTriggerTypeWindow, four},
        std::pair{qvsdo::kTriggerTypeDigital, std::vector<std::string>{}},
        std::pair{qvsdo::kTriggerTypeSoftware, std::vector<std::string>{}},
        std::pair{qvsdo::kTriggerTypeImmediate, std::vector<std::string>{}}}) {
    TriggerGraph g;
    midt::IntermediateNode<midt::types::StringVector> allowed{"Allowed Trigger Sources"};
    qvtest::TestRootNode root;
    g.type(type);
    setCoerced(allowed, std::vector<std::string>{"stale"});
    root.make<qvsdo::AllowedTriggerSourcesBuilder>(4u, g.trigger.triggerType, allowed);
    root.resolve();
    EXPECT_EQ(coerced(allowed), expected) << type;
  }
}

TEST(TriggerRules, HighResolutionNeedsAnAnalogTypeAndTheTdc) {
  for (const auto type :
       {qvsdo::kTriggerTypeEdge, qvsdo::kTriggerTypeHysteresis, qvsdo::kTriggerTypeWindow,
        qvsdo::kTriggerTypeVideo, qvsdo::kTriggerTypeDigital, qvsdo::kTriggerTypeImmediate}) {
    for (const bool tdc : {false, true}) {
      TriggerGraph g;
      // Attribute 1150096 is read for its desired value and rewritten by the rule.
      auto enableTdc = ruletest::makeAttribute<bool>(g.registry, 1150096);
      midt::IntermediateNode<bool> highResolution{"High Resolution Trigger"};
      qvtest::TestRootNode root;
      setCoerced(g.triggerTypeVertex, type);
      setDesired(*enableTdc, tdc);
      // Coerced starts opposite to desired so the test sees the rule overwrite it.
      setCoerced(*enableTdc, !tdc);
      bindRule(root, &qvsdo::isAnalogTriggerType, *enableTdc, g.triggerTypeVertex, highResolution);
      root.resolve();
      // High resolution is granted only when it is desired and the type is edge, hysteresis or
      // window; the rule writes the same answer back to the attribute.
      const bool expected = tdc && type != qvsdo::kTriggerTypeVideo && type != qvsdo::kTriggerTypeDigital &&
                            type != qvsdo::kTriggerTypeImmediate;
      EXPECT_EQ(coerced(highResolution), expected) << type << " " << tdc;
      EXPECT_EQ(coerced(*enableTdc), expected);
    }
  }
}

TEST(TriggerRules, ModifierNeedsASingleRecord) {
  struct Case {
    qvsdo::TriggerModifier modifier;
    int64_t records;
    bool refused;
  };
  // Auto trigger allows exactly one record; with no modifier a count of 5 passes.
  const Case cases[] = {{qvsdo::kTriggerModifierAutoTrigger, 1, false},
                        {qvsdo::kTriggerModifierAutoTrigger, 5, true},
                        {qvsdo::kTriggerModifierNone, 5, false}};
  for (const Case& c : cases) {
    TriggerGraph g;
    auto records = ruletest::makeAttribute<int64_t>(g.registry, 1150001, 1);
    qvtest::TestRootNode root;
    setCoerced(g.trigger.triggerModifier, c.modifier);
    setDesired(*records, c.records);
    bindRule(root, &qvsdo::checkRecordCountForTriggerModifier, g.trigger.triggerModifier, *records);
    const qvtest::RaisedError error = qvtest::raised([&] { root.resolve(); });
    EXPECT_EQ(error.thrown, c.refused) << c.modifier << " " << c.records;
    if (!c.refused) continue;
    EXPECT_EQ(error.code, kInvalidValue);
    EXPECT_EQ(error.file, "qvsdo/builders/TriggerBuilders");
    EXPECT_EQ(error.line, 382);
    // The whole usage list is pinned in order: the modifier identifier and its value 2, the record
    // attribute identifier, the record count 5 as a string, then the maximum of 1.
    EXPECT_EQ(
        error.orderedData,
        R"([{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1250102,"value_type":"uint32_t"},)"
        R"({"type":"usage","usage":"kUsageTypeInvalidValue","value":2,)"
        R"("value_type":{"type":"enum","id":1250102,"value_type":"int32_t"}},)"
        R"({"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150001,"value_type":"uint32_t"},)"
        R"({"type":"usage","usage":"kUsageTypeInvalidValue","value":"5","value_type":"int64_t"},)"
        R"({"type":"usage","usage":"kUsageTypeMaxValue","value":1,"value_type":"int32_t"}])");
  }
}

// The delay split at `rate`, with the posttrigger rule and the delay the board is given reading its
// residual.
struct DelayGraph {
  // The three rules share residual. splitTriggerDelay writes whole FPGA clocks and the leftover
  // seconds, the posttrigger rule adds samples for the residual at sampleRate, and
  // appliedTriggerDelay recombines clocks and residual.
  explicit DelayGraph(double rate, double sampleRate = 1e9) {
    setCoerced(fpgaClockRate, rate);
    setCoerced(*actualSampleRate, sampleRate);
    bindRule(root, &qvsdo::splitTriggerDelay, *delay, delayClocks, fpgaClockRate, residual);
    bindRule(root, &qvsdo::posttriggerSamplesWithResidualDelay, posttriggerInode, *actualSampleRate, residual,
             posttrigger);
    bindRule(root, &qvsdo::appliedTriggerDelay, delayClocks, fpgaClockRate, residual, applied);
  }

  atat::AttributeRegistry registry = ruletest::makeRegistry();
  std::unique_ptr<midt::DependencyAttribute<double>> delay =
      ruletest::makeAttribute<double>(registry, 1250015);
  std::unique_ptr<midt::DependencyAttribute<double>> actualSampleRate =
      ruletest::makeAttribute<double>(registry, 1250010);
  midt::IntermediateNode<double> fpgaClockRate{"FPGA Clock Rate (Hz)"};
  midt::IntermediateNode<uint64_t> delayClocks{"Trigger Delay (fpga clocks)"};
  midt::IntermediateNode<double> residual{"Residual delay in seconds"};
  midt::IntermediateNode<uint64_t> posttriggerInode{"Number of posttrig samples inode"};
  midt::IntermediateNode<uint64_t> posttrigger{"Number of posttrig samples"};
  midt::IntermediateNode<double> applied{"Trigger delay in seconds"};
  qvtest::TestRootNode root;
};

TEST(TriggerRules, DelaySplitsIntoClocksAndPosttriggerSamples) {
  struct Case {
    double delay;
    uint64_t inode;
    uint64_t clocks;
    double residual;
    uint64_t posttrigger;
  };
  // At 125 MHz a clock is 8 ns. 1 us is exactly 125 clocks. 12 ns is 1 clock plus 4 ns, which at 1
  // GS/s adds 4 samples to the 100. A zero delay with a zero inode still yields one posttrigger
  // sample.
  const Case cases[] = {
      {1e-6, 100, 125, 0.0, 100},
      {1.2e-8, 100, 1, 4e-9, 104},
      {0.0, 0, 0, 0.0, 1},
  };
  for (const Case& c : cases) {
    DelayGraph g(125e6);
    setDesired(*g.delay, c.delay);
    setCoerced(g.posttriggerInode, c.inode);
    g.root.resolve();
    EXPECT_EQ(coerced(g.delayClocks), c.clocks) << c.delay;
    EXPECT_NEAR(coerced(g.residual), c.residual, 1e-15) << c.delay;
    EXPECT_EQ(coerced(g.posttrigger), c.posttrigger) << c.delay;
    // The applied delay recombines clocks over rate with the residual, so it must come back to the
    // requested delay within 1e-18 s.
    EXPECT_NEAR(coerced(g.applied), c.delay, 1e-18) << c.delay;
  }

  // Refused: a negative delay, NaN, and a delay 0.1% past 2251799813685247 clocks at this rate.
  // The preset clock count 9 must survive each refusal.
  for (const double refused : {-1e-9, kNaN, 2251799813685247.0 / 125e6 * 1.001}) {
    DelayGraph g(125e6);
    setDesired(*g.delay, refused);
    setCoerced(g.delayClocks, 9ul);
    const qvtest::RaisedError error = qvtest::raised([&] { g.root.resolve(); });
    EXPECT_EQ(error.code, kInvalidValue) << refused;
    EXPECT_EQ(error.file, "qvsdo/builders/utilities");
    EXPECT_EQ(error.line, 24);
    EXPECT_EQ(coerced(g.delayClocks), 9u);
  }

  // A residual the sample rate cannot turn into a count is a software fault, not a conversion.
  DelayGraph nan(125e6, kNaN);
  setDesired(*nan.delay, 1e-6);
  EXPECT_EQ(ruletest::reportedCode([&] { nan.root.resolve(); }), kSoftwareFault);
}

TEST(TriggerRules, WaitTimesBecomeClockCountsThatFit32Bits) {
  struct Case {
    double longSeconds, shortSeconds;
    uint32_t longClocks, shortClocks;
    int32_t code;
  };
  // At 125 MHz, 1 s is 125000000 clocks. 1.0001e-8 s is 1.250125 clocks and becomes 2, so counts
  // round up. -1e-9 s rounds up to 0 and passes, while -8e-9 s is a whole clock below zero and
  // faults. 34.35973836 s is exactly 4294967295 clocks, the 32-bit maximum, and 34.36 s exceeds
  // it.
  const Case cases[] = {
      {1.0, 1e-3, 125000000, 125000, 0},
      {1.0001e-8, 0.0, 2, 0, 0},
      {-1e-9, 34.35973836, 0, 4294967295u, 0},
      // The long count is written before the short one is refused.
      {1.0, 34.36, 125000000, 7, kSoftwareFault},
      {-8e-9, 1.0, 5, 7, kSoftwareFault},
      {kNaN, 1.0, 5, 7, kSoftwareFault},
  };
  for (const Case& c : cases) {
    atat::AttributeRegistry registry = ruletest::makeRegistry();
    midt::IntermediateNode<double> rate{"FPGA Clock Rate (Hz)"};
    midt::IntermediateNode<double> longSeconds{"Auto Trigger Long Wait Time (seconds)"};
    midt::IntermediateNode<double> shortSeconds{"Auto Trigger Short Wait Time (seconds)"};
    midt::IntermediateNode<uint32_t> longClocks{"Auto Trigger Long Wait Time"};
    midt::IntermediateNode<uint32_t> shortClocks{"Auto Trigger Short Wait Time"};
    qvtest::TestRootNode root;
    setCoerced(rate, 125e6);
    setCoerced(longSeconds, c.longSeconds);
    setCoerced(shortSeconds, c.shortSeconds);
    // Presets 5 and 7 reveal which counts were written before a fault.
    setCoerced(longClocks, 5u);
    setCoerced(shortClocks, 7u);
    bindRule(root, &qvsdo::secondsToClockCounts, rate, longSeconds, shortSeconds, longClocks, shortClocks);
    EXPECT_EQ(ruletest::reportedCode([&] { root.resolve(); }), c.code)
        << c.longSeconds << " " << c.shortSeconds;
    EXPECT_EQ(coerced(longClocks), c.longClocks) << c.longSeconds;
    EXPECT_EQ(coerced(shortClocks), c.shortClocks) << c.shortSeconds;
  }
}

}  // namespace
