/*
 * Checks the value policies behind attributes: tolerant comparison of doubles, range objects that
 * compare and coerce values, a setter that refuses public writes, and attributes whose value comes
 * from a function at each read. Errors are captured with qvtest::raised, which runs a lambda and
 * hands back the raised error's code, constant, file, line and ordered data for comparison.
 * On-demand attributes join the registry given to their constructor without an explicit add.
 */
#include <gtest/gtest.h>

#include <bit>
#include <boost/function/function_base.hpp>
#include <cmath>
#include <limits>
#include <string>

#include "atat/ActuallyNullRange.h"
#include "atat/Attribute.h"
#include "atat/AttributeRegistry.h"
#include "atat/CompareWithTolerance.h"
#include "atat/NotSettable.h"
#include "atat/OnDemandAttribute.h"
#include "RaisedError.h"

namespace {

// Codes the tests compare against; the last three are also passed to each registry below, so
// lookup and duplicate failures come back with them.
constexpr int32_t kNotSettable = static_cast<int32_t>(0xBFFA000D);
constexpr int32_t kNotFound = static_cast<int32_t>(0xBFFA000C);
constexpr int32_t kWrongType = static_cast<int32_t>(0xBFFA0014);
constexpr int32_t kInternal = static_cast<int32_t>(0xBFFA4001);

TEST(CompareWithTolerance, RelativeBetweenNonZeroValuesAbsoluteAgainstZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double a, b;
    int32_t expected;
  };
  // The cases place the tolerance near 1e-12. It is relative when both values are non-zero, so
  // 1e-13 and 2e-13, half their size apart, compare as -1. It is absolute against zero, so 5e-13
  // matches 0.0 while 2e-12 does not. Any NaN gives 1, even NaN against NaN.
  const Case cases[] = {
      {1.0, 1.0 + 1e-13, 0}, {1.0, 1.0 + 1e-11, -1}, {0.0, 5e-13, 0}, {0.0, 2e-12, -1},    {5e-13, 0.0, 0},
      {1e-13, 2e-13, -1},    {2.0, 1.0, 1},          {inf, inf, 0},   {-inf, inf, -1},     {nan, nan, 1},
      {nan, 1.0, 1},         {1.0, nan, 1},          {0.0, -0.0, 0},  {-1e300, 1e300, -1}, {1e300, -1e300, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(atat::compareWithTolerance(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  }
}

TEST(Ranges, EqualFollowsTheTypesComparison) {
  auto& doubles = atat::sharedNullRange<double>();
  // 9e-13 apart is inside the double tolerance and 2e-12 is outside; strings compare without
  // regard to case, and integers must match exactly.
  EXPECT_TRUE(doubles.equal(1.0, 1.0 + 9e-13));
  EXPECT_FALSE(doubles.equal(1.0, 1.0 + 2e-12));
  auto& texts = qvsdo::sharedActuallyNullRange<std::string>();
  EXPECT_TRUE(texts.equal("Channel1", "cHANNEL1"));
  EXPECT_FALSE(texts.equal("Channel1", "Chennel1"));
  EXPECT_FALSE(atat::sharedNullRange<int32_t>().equal(3, 4));
}

TEST(Ranges, TheNullRangeRefusesEveryNaNAndPassesEverythingElse) {
  auto& range = atat::sharedNullRange<double>();
  for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), -0.0,
                   1.5, std::numeric_limits<double>::denorm_min()}) {
    const double out = range.coerce(v);
    // Bits are compared rather than values, so a sign lost from -0.0, which == would accept, still
    // fails.
    EXPECT_EQ(std::bit_cast<uint64_t>(out), std::bit_cast<uint64_t>(v)) << v;
  }
  for (uint64_t bits :
       {0x7FF8000000000000ull, 0xFFF8000000000000ull, 0x7FF0000000000001ull, 0xFFF0000000000123ull}) {
    const auto error = qvtest::raised([&] { range.coerce(std::bit_cast<double>(bits)); });
    EXPECT_EQ(error.code, static_cast<int32_t>(0xBFFA9126)) << std::hex << bits;
    EXPECT_NE(error.orderedData.find(R"("usage":"kUsageTypeInvalidInput","value":"NaN")"), std::string::npos);
  }
  // The qvsdo range lets NaN through unchanged, unlike the atat null range above.
  EXPECT_TRUE(std::isnan(qvsdo::sharedActuallyNullRange<double>().coerce(std::nan(""))));
}

TEST(NotSettable, RefusesPublicSetsButNotResetsOrInternalWrites) {
  struct Case {
    const char* channel;
    std::string orderedData;
  };
  // With no channel the error names only the identifier; with one it adds the channel name after
  // it.
  const Case cases[] = {
      {nullptr,
       R"([{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150002,"value_type":"uint32_t"}])"},
      {"CH0",
       R"([{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150002,"value_type":"uint32_t"},)"
       R"({"type":"usage","usage":"kUsageTypeChannelName","value":"CH0","value_type":"string"}])"},
  };
  for (const Case& c : cases) {
    atat::NotSettable<int32_t> setter(kNotSettable);
    atat::Attribute<int32_t> a(1150002, c.channel, false, 4, nullptr, nullptr, &setter);
    const auto error = qvtest::raised([&] { a.setValue(8); });
    EXPECT_EQ(error.code, kNotSettable);
    EXPECT_EQ(error.constant, "errorCode");
    EXPECT_EQ(error.file, "atat/attributes/NotSettable");
    EXPECT_EQ(error.line, 62);
    EXPECT_EQ(error.orderedData, c.orderedData);
    // A refused set leaves no trace: the desired value stays at the construction value 4 and
    // nothing becomes dirty.
    EXPECT_EQ(a.getDesiredValue(), 4);
    EXPECT_FALSE(a.isDirty());

    // Internal writes bypass the setter policy, so they succeed; reset goes through as well and
    // restores 4.
    a.setDesiredValue(8);
    EXPECT_TRUE(a.isSetInternally());
    a.reset();
    EXPECT_EQ(a.getDesiredValue(), 4);
    EXPECT_EQ(qvtest::raised([&] { setter.afterSet(a); }).line, 70);
  }
}

class OnDemand : public ::testing::Test {
 protected:
  // Declared before the attribute so it is built first and destroyed last; the attribute adds
  // itself on construction and, as OnDemandGone shows, leaves on destruction.
  atat::AttributeRegistry registry{kNotFound, kWrongType, kInternal};
  int calls = 0;
  bool fail = false;
  double value = 42.5;
  // The function reads fail and value when called, so tests steer it by assigning those fields;
  // calls counts invocations.
  qvsdo::OnDemandAttribute<double> attribute{1150504, registry, [this] {
                                               ++calls;
                                               if (fail) qverr_raise(-5, "errorCode", "hardware", 1);
                                               return value;
                                             }};
};

TEST_F(OnDemand, ComputesTheValueAtEveryRead) {
  auto& api = registry.getPublicAttribute<double>(1150504, nullptr);
  EXPECT_EQ(api.getValue(), 42.5);
  EXPECT_EQ(calls, 1);
  value = 7.0;
  EXPECT_EQ(api.getValue(), 7.0);
  EXPECT_EQ(calls, 2);
  // The computed value is never stored as the desired value, which stays 0.0, yet the registry
  // reports dirty.
  EXPECT_EQ(api.getDesiredValue(), 0.0);
  EXPECT_TRUE(registry.isDirty());
  EXPECT_EQ(qvtest::raised([&] { api.setValue(1.0); }).code, kNotSettable);
}

TEST_F(OnDemand, AFailingFunctionKeepsThePreviousValueAndNamesTheAttribute) {
  auto& base = registry.findAttribute(1150504, "");
  auto& api = dynamic_cast<iattr::PublicAPIAttributeInterface<double>&>(base);
  api.getValue();
  fail = true;
  // The function's own code passes through with the attribute identifier added to its data, and
  // the last good value 42.5 remains the coerced value.
  const auto error = qvtest::raised([&] { api.getValue(); });
  EXPECT_EQ(error.code, -5);
  EXPECT_NE(error.orderedData.find(R"("usage":"kUsageTypeAttributeIdentifier","value":1150504)"),
            std::string::npos);
  EXPECT_EQ(dynamic_cast<iattr::CoercedReaderAccessibleInterface<double>&>(base).getCoercedValue(), 42.5);
}

TEST_F(OnDemand, ADuplicateIdentifierFailsConstruction) {
  const auto error =
      qvtest::raised([&] { qvsdo::OnDemandAttribute<double> again(1150504, registry, [] { return 1.0; }); });
  // A second attribute with the same identifier fails in its constructor with the registry's
  // internal code.
  EXPECT_EQ(error.code, kInternal);
  // The first one is still the one registered.
  EXPECT_EQ(registry.getPublicAttribute<double>(1150504, nullptr).getValue(), 42.5);
}

TEST(OnDemandGone, ADestroyedAttributeLeavesTheRegistry) {
  atat::AttributeRegistry registry{kNotFound, kWrongType, kInternal};
  {
    qvsdo::OnDemandAttribute<double> attribute(1150504, registry, [] { return 1.0; });
    EXPECT_EQ(registry.getPublicAttribute<double>(1150504, nullptr).getValue(), 1.0);
  }
  EXPECT_EQ(qvtest::raised([&] { registry.findAttribute(1150504, ""); }).code, kNotFound);
  // Its identifier is free again.
  qvsdo::OnDemandAttribute<double> again(1150504, registry, [] { return 2.0; });
  EXPECT_EQ(registry.getPublicAttribute<double>(1150504, nullptr).getValue(), 2.0);
}

TEST(OnDemandEmpty, AnEmptyFunctionRaisesOnRead) {
  atat::AttributeRegistry registry{kNotFound, kWrongType, kInternal};
  qvsdo::OnDemandAttribute<bool> attribute(1, registry, {});
  // An empty function is accepted at construction; the read lets boost::bad_function_call escape
  // as is.
  EXPECT_THROW(registry.getPublicAttribute<bool>(1, nullptr).getValue(), boost::bad_function_call);
}

}  // namespace
