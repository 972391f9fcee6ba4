/*
 * Checks the clocking rule functions from ClockingBuilders by wiring each one into a one-rule
 * graph through a BuilderAdapter, resolving it, and inspecting the outputs, the coerced attributes
 * and any raised error. Every loop iteration builds its own registry, nodes and TestRootNode, so
 * no state carries from one case to the next. A refusal is checked with expectRaised, which
 * compares the error code, its constant text, the source file and the recorded source line. It is
 * also checked with expectUsages, which compares the attached usage entries in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RuleGraph.h"
#include "qvsdo/builders/BuilderAdapter.h"
#include "qvsdo/builders/ClockingBuilders.h"

namespace {

using namespace ruletest;
using qvsdo::ClockingTerminal;
using Terminals = std::vector<ClockingTerminal>;

// The error code expected for every invalid-value refusal in these tests. The string that follows
// is the constant text the error is expected to carry alongside it.
constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA0010);
constexpr const char* kInvalidValueConstant = "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)";
// The source file that clocking refusals are expected to name. The external-rate test is the one
// exception and expects a utilities file instead.
constexpr const char* kFile = "qvsdo/builders/ClockingBuilders";

// The allowed list leaves out VAL_CLK_OUT, so a real terminal name that is not allowed is refused
// exactly like unknown text. Lowercase text is refused because names must match exactly. The alias
// VAL_PXI_CLOCK resolves to PxiClk, and the empty string resolves to NoSource.
TEST(ClockingRules, TerminalNamesResolveOnlyToAllowedTerminals) {
  using Adapter = qvsdo::BuilderAdapter3<void(midt::CoercedReaderAccessor<Terminals>&,
                                              midt::AttributeDesiredReaderAccessor<std::string>&,
                                              midt::CoercedWriterAccessor<ClockingTerminal>&)>;
  struct Case {
    const char* desired;
    ClockingTerminal terminal;  // invalid when refused
  };
  const Case cases[] = {
      {"VAL_PXI_CLOCK", qvsdo::kClockingTerminalPxiClk}, {"", qvsdo::kClockingTerminalNoSource},
      {"VAL_CLK_IN", qvsdo::kClockingTerminalClkIn},     {"VAL_CLK_OUT", qvsdo::kClockingTerminalInvalid},
      {"val_clk_in", qvsdo::kClockingTerminalInvalid},   {"bogus", qvsdo::kClockingTerminalInvalid}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desired);
    auto registry = makeRegistry();
    // The attribute's desired value is the case's text, and its identifier becomes the first usage
    // of any refusal.
    TestAttribute<std::string> source(registry, 1150002, nullptr, c.desired);
    Node<Terminals> allowed{
        "Allowed Reference Clock Sources",
        {qvsdo::kClockingTerminalPxiClk, qvsdo::kClockingTerminalNoSource, qvsdo::kClockingTerminalClkIn}};
    // The output starts at Aux0ClkOut, which is outside the allowed list, so after a refusal the
    // final check proves the writer was not written.
    Node<ClockingTerminal> resolved{"Reference Clock Source", qvsdo::kClockingTerminalAux0ClkOut};
    qvtest::TestRootNode root;
    root.make<Adapter>(allowed, source.attribute, resolved, &qvsdo::resolveClockingTerminal);

    // raised captures the error instead of letting it escape, so accepted and refused cases can
    // share one loop.
    const auto error = qvtest::raised([&] { root.resolve(); });
    if (c.terminal != qvsdo::kClockingTerminalInvalid) {
      EXPECT_FALSE(error.thrown);
      EXPECT_EQ(resolved.get(), c.terminal);
      continue;
    }
    expectRaised(error, kInvalidValue, kInvalidValueConstant, kFile, 36);
    // The valid-values usage lists the allowed terminals in the allowed list's order and in their
    // canonical spelling (VAL_PXI_CLK, not VAL_PXI_CLOCK). The refused text appears inside double
    // quotes.
    expectUsages(
        error,
        {idUsage(1150002), usage("kUsageTypeInvalidValue", "\"" + std::string(c.desired) + "\"", "string"),
         usage("kUsageTypeValidValues", R"(["VAL_PXI_CLK","VAL_NO_SOURCE","VAL_CLK_IN"])", "string")});
    EXPECT_EQ(resolved.get(), qvsdo::kClockingTerminalAux0ClkOut);
  }
}

// Traced cases: with NoSource the rate becomes 1e8 and the attribute keeps its desired 5e6. With
// PxiClk both the rate and the coerced attribute become 1e7, whatever was desired. With ClkIn or
// Aux0ClkIn the desired value is accepted within a relative 1e-13 of 1e7; the rate is written as
// exactly 1e7 while the attribute keeps the desired value. A ClkIn request of 10.1e6 is refused
// with usages, and InternalTimebase is refused with none.
TEST(ClockingRules, ReferenceRateFollowsTheSource) {
  using Adapter = qvsdo::BuilderAdapter3<void(midt::CoercedReaderAccessor<ClockingTerminal>&,
                                              midt::AttributeCoercedWriterAccessor<double>&,
                                              midt::CoercedWriterAccessor<double>&)>;
  struct Case {
    ClockingTerminal source;
    double desired;
    double rate;       // 0 when refused
    double attribute;  // coerced rate attribute afterwards
    // 0 means accepted; otherwise this is the source line the refusal must report, which also
    // selects which usage list is expected.
    int32_t line;
  };
  const Case cases[] = {
      {qvsdo::kClockingTerminalNoSource, 5e6, 1e8, 5e6, 0},
      {qvsdo::kClockingTerminalPxiClk, 5e6, 1e7, 1e7, 0},
      {qvsdo::kClockingTerminalClkIn, 1e7 * (1 + 1e-13), 1e7, 1e7 * (1 + 1e-13), 0},
      {qvsdo::kClockingTerminalAux0ClkIn, 1e7, 1e7, 1e7, 0},
      {qvsdo::kClockingTerminalClkIn, 10.1e6, 0, 10.1e6, 69},
      {qvsdo::kClockingTerminalInternalTimebase, 1e7, 0, 1e7, 74},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto registry = makeRegistry();
    TestAttribute<double> rateAttribute(registry, 1150090, nullptr, c.desired);
    Node<ClockingTerminal> source{"Reference Clock Source", c.source};
    // Built without a starting value; refused cases expect it to still read 0 afterwards.
    Node<double> rate{"Reference Clock Rate (Hz)"};
    qvtest::TestRootNode root;
    root.make<Adapter>(source, rateAttribute.attribute, rate, &qvsdo::referenceClockRateForSource);

    const auto error = qvtest::raised([&] { root.resolve(); });
    EXPECT_EQ(rate.get(), c.rate);
    EXPECT_EQ(rateAttribute.coerced(), c.attribute);
    if (c.line == 0) {
      EXPECT_FALSE(error.thrown);
      continue;
    }
    expectRaised(error, kInvalidValue, kInvalidValueConstant, kFile, c.line);
    // Only the ClkIn mismatch carries usages: the attribute id, the refused desired rate, and 1e7
    // as the single valid value.
    if (c.line == 69) {
      expectUsages(error, {idUsage(1150090), floatUsage("kUsageTypeInvalidValue", c.desired),
                           floatUsage("kUsageTypeValidValues", 1e7)});
    } else {
      expectUsages(error, {});
    }
  }
}

// Traced cases: divisor 4 gives 1e9 / 4 = 2.5e8, and divisor 1 passes the rate through. Divisors 0
// and -1 are refused with no usages and leave the output at its sentinel.
TEST(ClockingRules, RatesAreDividedOnlyByDivisorsOfOneOrMore) {
  using Adapter =
      qvsdo::BuilderAdapter3<void(midt::CoercedReaderAccessor<double>&, midt::CoercedReaderAccessor<int32_t>&,
                                  midt::CoercedWriterAccessor<double>&)>;
  for (int32_t divisor : {4, 1, 0, -1}) {
    SCOPED_TRACE(divisor);
    Node<double> rate{"Sample Clock Rate (Hz)", 1e9};
    Node<int32_t> by{"Decimation Factor", divisor};
    // -5 cannot be produced by dividing a positive rate by a positive divisor, so seeing it
    // afterwards shows the output was left unwritten.
    Node<double> result{"Actual Sample Rate", -5};
    qvtest::TestRootNode root;
    root.make<Adapter>(rate, by, result, &qvsdo::divideRateByDivisor);
    const auto error = qvtest::raised([&] { root.resolve(); });
    if (divisor >= 1) {
      EXPECT_EQ(result.get(), 1e9 / divisor);
      continue;
    }
    expectRaised(error, kInvalidValue, kInvalidValueConstant, kFile, 96);
    expectUsages(error, {});
    EXPECT_EQ(result.get(), -5);
  }
}

// When the external clock is not in use, any value passes, even 5e9, which lies outside the range.
// With InternalTimebase the value must match the onboard 1e9 within a relative 1e-13, so 9e8 is
// refused. With ClkIn the value must lie in [1e6, 1e9]: 5e8 and the lower bound 1e6 pass, while
// 2e9 and 1e5 are refused.
TEST(ClockingRules, AnExternalClockRateMustFitItsSource) {
  using Adapter = qvsdo::BuilderAdapter5<void(
      midt::CoercedReaderAccessor<bool>&, midt::CoercedReaderAccessor<ClockingTerminal>&,
      midt::CoercedReaderAccessor<double>&, midt::CoercedReaderAccessor<qvsdo::Interval>&,
      midt::AttributeCoercedWriterAccessor<double>&)>;
  struct Case {
    bool inUse;
    ClockingTerminal source;
    double desired;
    bool accepted;
  };
  const Case cases[] = {
      {false, qvsdo::kClockingTerminalClkIn, 5e9, true},
      {true, qvsdo::kClockingTerminalInternalTimebase, 1e9 * (1 + 1e-13), true},
      {true, qvsdo::kClockingTerminalInternalTimebase, 9e8, false},
      {true, qvsdo::kClockingTerminalClkIn, 5e8, true},
      {true, qvsdo::kClockingTerminalClkIn, 1e6, true},
      {true, qvsdo::kClockingTerminalClkIn, 2e9, false},
      {true, qvsdo::kClockingTerminalClkIn, 1e5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desired);
    auto registry = makeRegistry();
    TestAttribute<double> timebase(registry, 1150088, nullptr, c.desired);
    Node<bool> inUse{"External Sample Clock In Use", c.inUse};
    Node<ClockingTerminal> source{"Sample Clock Source", c.source};
    Node<double> onboard{"Onboard Sample Clock Rate", 1e9};
    Node<qvsdo::Interval> range{"External Clock Rate Range", {1e6, 1e9}};
    qvtest::TestRootNode root;
    root.make<Adapter>(inUse, source, onboard, range, timebase.attribute, &qvsdo::externalClockRateRange);
    const auto error = qvtest::raised([&] { root.resolve(); });
    EXPECT_EQ(error.thrown, !c.accepted);
    if (error.thrown)
      expectRaised(error, kInvalidValue, kInvalidValueConstant, "qvsdo/builders/utilities", 24);
    // The coerced attribute equals the desired value in every case, accepted or refused.
    EXPECT_EQ(timebase.coerced(), c.desired);
  }
}

// Both rules run in one root. With an external clock the multiplier must be exactly 1 (so 2/1 is
// refused) and the divisor must lie in [1, maximum] (so 1/0 and 1/9 are refused). Without an
// external clock neither value is checked, so 2/0 and 1/100 pass.
TEST(ClockingRules, MultiplierAndDivisorAreCheckedOnlyWithAnExternalClock) {
  using Multiplier = qvsdo::BuilderAdapter2<void(midt::CoercedReaderAccessor<bool>&,
                                                 midt::AttributeDesiredReaderAccessor<int32_t>&)>;
  using Divisor =
      qvsdo::BuilderAdapter3<void(midt::CoercedReaderAccessor<bool>&, midt::CoercedReaderAccessor<int32_t>&,
                                  midt::AttributeDesiredReaderAccessor<int32_t>&)>;
  struct Case {
    bool inUse;
    int32_t multiplier, divisor;
    int32_t line;  // the refusal expected, 0 for none
  };
  const Case cases[] = {{true, 1, 1, 0},   {true, 1, 8, 0},  {true, 2, 1, 120}, {true, 1, 0, 143},
                        {true, 1, 9, 143}, {false, 2, 0, 0}, {false, 1, 100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.multiplier) + "/" + std::to_string(c.divisor));
    auto registry = makeRegistry();
    TestAttribute<int32_t> multiplier(registry, 1150367, nullptr, c.multiplier);
    TestAttribute<int32_t> divisor(registry, 1150089, nullptr, c.divisor);
    Node<bool> inUse{"External Sample Clock In Use", c.inUse};
    // This value becomes the max usage of a divisor refusal and the upper bound the divisor is
    // checked against.
    Node<int32_t> maximum{"Maximum Allowable Decimation", 8};
    qvtest::TestRootNode root;
    root.make<Multiplier>(inUse, multiplier.attribute, &qvsdo::requireUnitValue);
    root.make<Divisor>(inUse, maximum, divisor.attribute, &qvsdo::checkDivisorRange);
    const auto error = qvtest::raised([&] { root.resolve(); });
    if (c.line == 0) {
      EXPECT_FALSE(error.thrown);
      continue;
    }
    expectRaised(error, kInvalidValue, kInvalidValueConstant, kFile, c.line);
    if (c.line == 120) {
      expectUsages(error, {idUsage(1150367), int32Usage("kUsageTypeInvalidValue", c.multiplier),
                           int32Usage("kUsageTypeValidValues", 1)});
    } else {
      // A divisor refusal reports both bounds, 1 and the maximum 8, while a multiplier refusal
      // reports only the single valid value 1.
      expectUsages(error, {idUsage(1150089), int32Usage("kUsageTypeInvalidValue", c.divisor),
                           int32Usage("kUsageTypeMinValue", 1), int32Usage("kUsageTypeMaxValue", 8)});
    }
  }
}

// A pair is refused only when both sources are something other than NoSource; two NoSource sources
// pass. This refusal uses its own error code and constant rather than the invalid-value one.
TEST(ClockingRules, OnlyOneOfTwoClockTerminalsMayBeInUse) {
  using Adapter = qvsdo::BuilderAdapter2<void(midt::CoercedReaderAccessor<ClockingTerminal>&,
                                              midt::CoercedReaderAccessor<ClockingTerminal>&)>;
  struct Case {
    ClockingTerminal first, second;
    bool accepted;
  };
  const Case cases[] = {{qvsdo::kClockingTerminalPxiClk, qvsdo::kClockingTerminalNoSource, true},
                        {qvsdo::kClockingTerminalNoSource, qvsdo::kClockingTerminalClkIn, true},
                        {qvsdo::kClockingTerminalNoSource, qvsdo::kClockingTerminalNoSource, true},
                        {qvsdo::kClockingTerminalPxiClk, qvsdo::kClockingTerminalClkIn, false}};
  for (const Case& c : cases) {
    Node<ClockingTerminal> first{"Reference Clock Source", c.first};
    Node<ClockingTerminal> second{"Sample Clock Source", c.second};
    qvtest::TestRootNode root;
    root.make<Adapter>(first, second, &qvsdo::checkRefClockSourceGivenSampleClockSource);
    const auto error = qvtest::raised([&] { root.resolve(); });
    EXPECT_EQ(error.thrown, !c.accepted) << c.first << " " << c.second;
    if (!error.thrown) continue;
    expectRaised(error, static_cast<int32_t>(0xBFFA90B1), "qvmxl::kErrorInvalidRefClkSrcGivenSampClkSrc",
                 kFile, 156);
    expectUsages(error, {});
  }
}

// The route receives the trigger source only for Digital; every other type overwrites the stale
// text with an empty string.
TEST(ClockingRules, OnlyDigitalTriggersImportTheirSource) {
  using Adapter = qvsdo::BuilderAdapter3<void(midt::CoercedReaderAccessor<std::string>&,
                                              midt::CoercedReaderAccessor<qvsdo::TriggerType>&,
                                              midt::CoercedWriterAccessor<std::string>&)>;
  for (auto type : {qvsdo::kTriggerTypeDigital, qvsdo::kTriggerTypeEdge, qvsdo::kTriggerTypeHysteresis,
                    qvsdo::kTriggerTypeImmediate}) {
    Node<std::string> source{"Trigger Source", "PFI1"};
    Node<qvsdo::TriggerType> triggerType{"Trigger Type", type};
    Node<std::string> route{"Source Route", "stale"};
    qvtest::TestRootNode root;
    root.make<Adapter>(source, triggerType, route, &qvsdo::digitalTriggerSourceName);
    // No error is expected for any type, so resolve is called directly and any exception fails the
    // test.
    root.resolve();
    EXPECT_EQ(route.get(), type == qvsdo::kTriggerTypeDigital ? "PFI1" : "") << type;
  }
}

}  // namespace
