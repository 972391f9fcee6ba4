/*
 * Tests the value helpers builders use: tolerant range and list lookups in dsi, desired-value
 * checks, requireInRange, requireAllowedEnumValue, the greater-than-zero builder, and small list,
 * name and function tools. AttributeGraph wires one DependencyAttribute into a TestRootNode
 * through a Holder whose accessor kind each test chooses. It then writes the desired value through
 * the error-info recruiter so the check sees it. Errors are captured with qvtest::raised and
 * compared by code, constant text, file, line and the JSON-like ordered data of usages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "RaisedError.h"
#include "TestRootNode.h"
#include "atat/ActuallyNullRange.h"
#include "atat/AttributeRegistry.h"
#include "dsi/builders/BuilderUtils.h"
#include "dsi/builders/ListContains.h"
#include "midt/DependencyAttribute.h"
#include "midt/ValueNodes.h"
#include "qvsdo/ClockingTerminal.h"
#include "qvsdo/builders/BuilderAdapter.h"
#include "qvsdo/builders/FunctionUtilities.h"
#include "qvsdo/builders/GreaterThanZeroBuilder.h"
#include "qvsdo/builders/Utilities.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Expected codes of the invalid-value errors checked below.
constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA0010);
constexpr int32_t kInvalidAttributeValue = static_cast<int32_t>(0xBFFA9126);

// Every graph gets its own registry built with the same three codes.
atat::AttributeRegistry makeRegistry() {
  return atat::AttributeRegistry(static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                                 static_cast<int32_t>(0xBFFA4001));
}

// Holds one accessor of an attribute, as a builder of the verify root would.
template <class Accessor>
class Holder : public midt::BuilderBase {
 public:
  // Building the accessor recruits it from the attribute, with the holder as its user.
  Holder(midt::internal::DependencyInterface* parent, typename Accessor::Recruiter& recruiter)
      : BuilderBase(parent, "Holder"), accessor(*this, recruiter) {}
  void execute() override {}
  Accessor accessor;
};

// An attribute of channel "0" (or device-wide) with the accessor kind under test.
template <class T, class Accessor>
struct AttributeGraph {
  // The attribute starts at T{} and then receives desired through recruitErrorInfo, so checks read
  // desired, not the constructor value. Channel "" is used for a device-wide attribute.
  explicit AttributeGraph(const T& desired, const char* channel = "0")
      : attribute(1250004, channel, registry, T{}, range(), nullptr, nullptr),
        holder(root.make<Holder<Accessor>>(attribute)) {
    attribute.recruitErrorInfo()->setDesiredValue(desired);
  }

  // Doubles take every value, a NaN included; the enumerations take the shared null range.
  static atat::Range<T>* range() {
    // if constexpr keeps the non-double branch out of the double instantiation; every other T gets
    // nullptr.
    if constexpr (std::is_same_v<T, double>) return &qvsdo::sharedActuallyNullRange<double>();
    return nullptr;
  }

  // Declaration order matters: registry is built before attribute, which registers in it, and root
  // before holder, which root.make creates.
  atat::AttributeRegistry registry = makeRegistry();
  midt::DependencyAttribute<T> attribute;
  qvtest::TestRootNode root;
  Holder<Accessor>& holder;
};

using DesiredDouble = AttributeGraph<double, midt::AttributeDesiredReaderAccessor<double>>;
using CoercedDouble = AttributeGraph<double, midt::AttributeCoercedWriterAccessor<double>>;

// The leading usages of attribute 1250004 on channel "0"; the checks search the error's ordered
// data for this text.
const char* kChannelUsages =
    R"({"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1250004,"value_type":"uint32_t"},)"
    R"({"type":"usage","usage":"kUsageTypeChannelName","value":"0","value_type":"string"})";

// The cases expect 0 and 1e-13 outside [0, 5], 5*(1+1e-13) inside within tolerance, 5.001 outside,
// and false whenever the value or a bound is NaN.
TEST(BuilderUtils, RangeHelpersCompareWithTolerance) {
  struct Case {
    double value, low, high;
    bool inRange;
  };
  const Case cases[] = {{0, 0, 5, false},     {1e-13, 0, 5, false}, {kNaN, 0, 5, false},
                        {1, 0, kNaN, false},  {1, kNaN, 5, false},  {5 * (1 + 1e-13), 0, 5, true},
                        {5.001, 0, 5, false}, {2.5, 0, 5, true}};
  for (const Case& c : cases) EXPECT_EQ(dsi::isInRange(c.value, c.low, c.high), c.inRange) << c.value;

  const std::vector<double> allowed{0.25, 0.5, 1};
  // nextAllowedValue gives the first allowed value not below the argument within tolerance. So
  // 0.5*(1+1e-13) gives 0.5, 0.6 gives 1 and -3 gives 0.25. lowerBoundWithTolerance gives that
  // index instead: 2 for a value just above 1, 3 (end) for 1.5, and 0 for an empty list.
  EXPECT_EQ(dsi::nextAllowedValue(allowed, 0.5 * (1 + 1e-13)), 0.5);
  EXPECT_EQ(dsi::nextAllowedValue(allowed, 0.6), 1);
  EXPECT_EQ(dsi::nextAllowedValue(allowed, -3), 0.25);
  EXPECT_EQ(dsi::lowerBoundWithTolerance(allowed, 1 * (1 + 1e-13)), 2u);
  EXPECT_EQ(dsi::lowerBoundWithTolerance(allowed, 1.5), 3u);
  EXPECT_EQ(dsi::lowerBoundWithTolerance({}, 1.5), 0u);

  // 3.0 is expected exactly, so among elements equal within tolerance the earlier one is returned.
  const std::vector<double> threes{1, 3, 3 * (1 + 1e-13)};
  EXPECT_EQ(dsi::maxElement(threes), 3.0);
  EXPECT_EQ(dsi::maxElement({2, -1, 7, 7.5}), 7.5);
}

TEST(BuilderUtils, EmptyOrTooShortAllowedListsAreSoftwareFaults) {
  // An empty list, or a value above every allowed value (0.6 against 0.25 and 0.5), raises -52003
  // from BuilderUtils with "dsi::" in the data.
  for (auto call : std::vector<std::function<void()>>{[] { dsi::maxElement({}); },
                                                      [] {
                                                        dsi::nextAllowedValue({0.25, 0.5}, 0.6);
                                                      },
                                                      [] { dsi::nextAllowedValue({}, 0.0); }}) {
    const qvtest::RaisedError error = qvtest::raised(call);
    EXPECT_EQ(error.code, -52003);
    EXPECT_EQ(error.file, "dsi/builders/BuilderUtils");
    EXPECT_NE(error.orderedData.find("dsi::"), std::string::npos) << error.orderedData;
  }
}

TEST(BuilderUtils, DesiredValueChecksWriteErrorAsTheirConstant) {
  struct Case {
    double desired;
    void (*check)(const midt::AttributeCoercedWriterAccessor<double>&);
    // Expected raising line of the check. requireFinite refuses NaN and -inf, and requireNonZero
    // refuses both zeros but not 1e-300. requireNonNegative refuses -1e-9 but passes 0 and NaN.
    int32_t line;  // 0: accepted
  };
  const Case cases[] = {
      {kNaN, dsi::requireFinite, 35},       {-kInf, dsi::requireFinite, 35},
      {1e308, dsi::requireFinite, 0},       {0.0, dsi::requireNonZero, 23},
      {-0.0, dsi::requireNonZero, 23},      {1e-300, dsi::requireNonZero, 0},
      {-1e-9, dsi::requireNonNegative, 48}, {0.0, dsi::requireNonNegative, 0},
      {kNaN, dsi::requireNonNegative, 0},
  };
  for (const Case& c : cases) {
    // A fresh graph per case, so no registry or resolve state carries over.
    CoercedDouble graph(c.desired);
    const qvtest::RaisedError error = qvtest::raised([&] { c.check(graph.holder.accessor); });
    EXPECT_EQ(error.line, c.line) << c.desired;
    if (c.line == 0) continue;
    EXPECT_EQ(error.code, kInvalidAttributeValue);
    EXPECT_EQ(error.constant, "error");
    EXPECT_EQ(error.file, "dsi/builders/BuilderUtils");
    // The invalid-value usage must follow the channel usages directly.
    EXPECT_NE(error.orderedData.find(std::string(kChannelUsages) +
                                     R"(,{"type":"usage","usage":"kUsageTypeInvalidValue",)"),
              std::string::npos)
        << error.orderedData;
  }
  // requireNonNegative also reports a minimum of 0 as an int32_t usage.
  CoercedDouble negative(-2.0);
  EXPECT_NE(qvtest::raised([&] {
              dsi::requireNonNegative(negative.holder.accessor);
            }).orderedData.find(R"("usage":"kUsageTypeMinValue","value":0,"value_type":"int32_t")"),
            std::string::npos);
  // The check also takes a desired reader and refuses infinity at the same line.
  DesiredDouble desired(kInf);
  EXPECT_EQ(qvtest::raised([&] { dsi::requireFinite(desired.holder.accessor); }).line, 35);
}

TEST(BuilderUtils, RequireInRangeTreatsANaNBoundAsNoLimit) {
  struct Case {
    double desired, min, max;
    bool accepted;
  };
  // A NaN bound means no limit on that side, but infinite bounds still bind. NaN or infinite
  // desired values fail even with both bounds NaN. Values within tolerance of a bound pass, such
  // as 100*(1+1e-13) and -1e-13 against 0.
  const Case cases[] = {
      {0, 0, kNaN, true},     {1e300, 0, kNaN, true},  {-1, 0, kNaN, false},
      {kInf, 0, kNaN, false}, {kNaN, 0, kNaN, false},  {-1e300, kNaN, 0, true},
      {7, 5, kInf, true},     {4, 5, kInf, false},     {100 * (1 + 1e-13), 0, 100, true},
      {-1e-13, 0, 100, true}, {100.01, 0, 100, false}, {kInf, kNaN, kNaN, false},
  };
  for (const Case& c : cases) {
    DesiredDouble desired(c.desired);
    // The same value on a device-wide coerced writer; both accessor kinds must agree on accepting
    // or refusing.
    CoercedDouble coerced(c.desired, "");
    const qvtest::RaisedError fromDesired =
        qvtest::raised([&] { qvsdo::requireInRange(desired.holder.accessor, c.min, c.max); });
    const qvtest::RaisedError fromCoerced =
        qvtest::raised([&] { qvsdo::requireInRange(coerced.holder.accessor, c.min, c.max); });
    EXPECT_EQ(!fromDesired.thrown, c.accepted) << c.desired << " in " << c.min << ", " << c.max;
    EXPECT_EQ(fromCoerced.thrown, fromDesired.thrown) << c.desired;
    if (c.accepted) continue;
    EXPECT_EQ(fromDesired.code, kInvalidValue);
    // Unlike the other checks, the recorded constant is an expression text rather than a name.
    EXPECT_EQ(fromDesired.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)");
    EXPECT_EQ(fromDesired.file, "qvsdo/builders/utilities");
    EXPECT_EQ(fromDesired.line, 24);
    // A device-wide attribute names only its identifier.
    EXPECT_EQ(fromCoerced.orderedData.find("kUsageTypeChannelName"), std::string::npos);
    EXPECT_NE(fromDesired.orderedData.find(kChannelUsages), std::string::npos);
  }
  // Float usages print the invalid value with six decimals and the bounds with one.
  DesiredDouble refused(-1.5);
  EXPECT_NE(qvtest::raised([&] { qvsdo::requireInRange(refused.holder.accessor, 0, 100); })
                .orderedData.find(
                    R"("usage":"kUsageTypeInvalidValue","value":"-1.500000","value_type":"float"},)"
                    R"({"type":"usage","usage":"kUsageTypeMinValue","value":"0.0","value_type":"float"},)"
                    R"({"type":"usage","usage":"kUsageTypeMaxValue","value":"100.0","value_type":"float"})"),
            std::string::npos);
}

TEST(BuilderUtils, RequireAllowedEnumValueListsTheAllowedValues) {
  using Graph =
      AttributeGraph<qvsdo::TriggerSlope, midt::AttributeDesiredReaderAccessor<qvsdo::TriggerSlope>>;
  Graph graph(qvsdo::TriggerSlope(7));
  // An empty allowed list accepts any value, and 7 passes when it is listed even though it is no
  // named slope.
  EXPECT_NO_THROW(qvsdo::requireAllowedEnumValue(graph.holder.accessor, {}));
  EXPECT_NO_THROW(qvsdo::requireAllowedEnumValue(graph.holder.accessor,
                                                 {qvsdo::TriggerSlope(3), qvsdo::TriggerSlope(7)}));
  const qvtest::RaisedError error = qvtest::raised([&] {
    qvsdo::requireAllowedEnumValue(graph.holder.accessor,
                                   {qvsdo::kTriggerSlopePositive, qvsdo::kTriggerSlopeNegative});
  });
  EXPECT_EQ(error.code, kInvalidAttributeValue);
  EXPECT_EQ(error.constant, "qvmxl::kErrorInvalidAttributeValue");
  EXPECT_EQ(error.file, "qvsdo/builders/utilities");
  EXPECT_EQ(error.line, 51);
  // On refusal the data lists the allowed values in the order given, typed as enums of attribute
  // 1250004.
  EXPECT_NE(error.orderedData.find(std::string(kChannelUsages) +
                                   R"(,{"type":"usage","usage":"kUsageTypeInvalidValue","value":7,)"
                                   R"("value_type":{"type":"enum","id":1250004,"value_type":"int32_t"}},)"
                                   R"({"type":"usage","usage":"kUsageTypeValidValues","value":[1,0],)"
                                   R"("value_type":{"type":"enum","id":1250004,"value_type":"int32_t"}})"),
            std::string::npos)
      << error.orderedData;
}

TEST(BuilderUtils, GreaterThanZeroPassesOnlyPositiveFiniteValues) {
  using Rule = qvsdo::BuilderAdapter2<void(midt::AttributeDesiredReaderAccessor<double>&,
                                           midt::CoercedWriterAccessor<double>&)>;
  struct Case {
    double desired;
    bool accepted;
  };
  // 5e-13 is refused though positive while 2e-12 passes; infinity, NaN, zero and negatives are
  // refused too.
  const Case cases[] = {{5e-13, false}, {kInf, false}, {kNaN, false}, {-1, false},
                        {0, false},     {1e-6, true},  {2e-12, true}};
  for (const Case& c : cases) {
    // A fresh registry and graph per case, since each attenuation registers id 1250004 on channel
    // "1" again.
    atat::AttributeRegistry registry = makeRegistry();
    midt::DependencyAttribute<double> attenuation(
        1250004, "1", registry, 1.0, &qvsdo::sharedActuallyNullRange<double>(), nullptr, nullptr);
    midt::IntermediateNode<double> inode("Probe Attenuation Inode");
    qvtest::TestRootNode root;
    root.make<Rule>(attenuation, inode, &qvsdo::requireGreaterThanZero);
    attenuation.recruitErrorInfo()->setDesiredValue(c.desired);
    const qvtest::RaisedError error = qvtest::raised([&] { root.resolve(); });
    EXPECT_EQ(!error.thrown, c.accepted) << c.desired;
    if (c.accepted) {
      EXPECT_EQ(inode.recruitCoercedReader()->getCoercedValue(), c.desired);
      continue;
    }
    // On refusal the builder writes nothing, so the inode keeps 0.0.
    EXPECT_EQ(inode.recruitCoercedReader()->getCoercedValue(), 0.0) << "nothing written on failure";
    EXPECT_EQ(error.code, kInvalidValue);
    EXPECT_EQ(error.file, "qvsdo/builders/GreaterThanZeroBuilder");
    EXPECT_EQ(error.line, 25);
    // The data names channel "1" right before the invalid value.
    EXPECT_NE(error.orderedData.find(
                  R"("value":"1","value_type":"string"},{"type":"usage","usage":"kUsageTypeInvalidValue")"),
              std::string::npos)
        << error.orderedData;
    EXPECT_NE(error.orderedData.find(R"({"type":"usage","usage":"kUsageTypeValMustBeGreaterThan","value":0,)"
                                     R"("value_type":"int32_t"})"),
              std::string::npos);
  }
}

TEST(BuilderUtils, ListTestsNamesAndFunctionTools) {
  EXPECT_TRUE(dsi::containsNoCase({"VAL_IMMEDIATE"}, "val_immediate"));
  // A multi-byte UTF-8 spelling is expected to match "STRASSE", so matching is not byte-wise; the
  // trailing space in the next case defeats a match.
  EXPECT_TRUE(dsi::containsNoCase({"a", "STRASSE"},
                                  "stra\xc3\x9f"
                                  "e"));
  EXPECT_FALSE(dsi::containsNoCase({"VAL_IMMEDIATE"}, "VAL_IMMEDIATE "));
  EXPECT_FALSE(dsi::containsValue(std::vector<qvsdo::TriggerType>{}, qvsdo::kTriggerTypeWindow));
  EXPECT_TRUE(
      dsi::containsValue(std::vector<qvsdo::TriggerType>{qvsdo::kTriggerTypeEdge, qvsdo::kTriggerTypeWindow},
                         qvsdo::kTriggerTypeWindow));

  // clockingTerminalNames appends after the existing entries and writes "<invalid>" for an unknown
  // terminal.
  std::vector<std::string> names{"kept"};
  const qvsdo::ClockingTerminal terminals[] = {qvsdo::kClockingTerminalPxiClk, qvsdo::ClockingTerminal(0),
                                               qvsdo::kClockingTerminalAux0ClkOut};
  qvsdo::clockingTerminalNames(terminals, names);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "VAL_PXI_CLK", "<invalid>", "VAL_AUX_0_CLK_OUT"}));

  // Range 2 with offset 0.5 gives [0.5 - 1, 0.5 + 1] = [-0.5, 1.5].
  const qvsdo::Interval nominal = qvsdo::intervalFromRangeAndOffset(2.0, 0.5);
  EXPECT_EQ(nominal, (qvsdo::Interval{-0.5, 1.5}));

  // compose applies its second function first: "abc" becomes "abc!", length 4.
  auto lengthOfUpper =
      qvsdo::compose([](const std::string& s) { return s.size(); }, [](std::string s) { return s + "!"; });
  EXPECT_EQ(lengthOfUpper("abc"), 4u);
  std::set<std::string> out;
  // The predicate sees the original element: the transformed "/Dev1/PXI_Trig0" would not start
  // with "PXI", yet both PXI entries are inserted.
  qvsdo::transformInsertIf(
      std::set<std::string>{"PXI_Trig0", "PFI0", "PXI_Trig1"}, out,
      [](const std::string& s) { return "/Dev1/" + s; },
      [](const std::string& s) { return s.rfind("PXI", 0) == 0; });
  EXPECT_EQ(out, (std::set<std::string>{"/Dev1/PXI_Trig0", "/Dev1/PXI_Trig1"}));
  // The minimum is written as -2147483647 - 1 because 2147483648 does not fit in int.
  EXPECT_EQ(qvsdo::int32ToText(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(qvsdo::int32ToText(42), "42");
}

}  // namespace
