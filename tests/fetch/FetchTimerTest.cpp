// The fetch timer on the test clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FakeClock.h"
#include "RaisedError.h"
#include "qvsdo/fetch/FetchTimer.h"

namespace {

using qvsdo::FetchTimer;

// A timeout of exactly -1.0 means no limit, so the remaining time stays -1 however far the clock
// moves. Zero, negative zero, negative infinity and every other negative value mean no wait and
// give 0.
TEST(FetchTimer, NoLimitAndNoWait) {
  qvtest::FakeClock clock;
  const FetchTimer forever(-1.0);
  EXPECT_EQ(forever.remainingMilliseconds(), -1);
  clock.advanceMs(5'000'000);
  EXPECT_EQ(forever.remainingMilliseconds(), -1);
  for (const double timeout : {0.0, -0.0, -0.5, -2.0, -1e300, -std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(FetchTimer(timeout).remainingMilliseconds(), 0) << timeout;
  }
}

// Remaining time is the budget minus the elapsed time, but never less than 1 ms. For a 10 ms
// budget: 10 at the start, 6 after 4 ms, and 1 both at 10 ms and far past it.
TEST(FetchTimer, FiniteBudgetCountsDownAndNeverGivesLessThanOneMillisecond) {
  qvtest::FakeClock clock;
  const FetchTimer timer(0.010);
  EXPECT_EQ(timer.remainingMilliseconds(), 10);
  clock.advanceMs(4);
  EXPECT_EQ(timer.remainingMilliseconds(), 6);
  clock.advanceMs(6);
  EXPECT_EQ(timer.remainingMilliseconds(), 1);
  clock.advanceMs(100);
  EXPECT_EQ(timer.remainingMilliseconds(), 1);

  // 2147483.647 s is the longest accepted timeout and comes out as 2147483647 ms, the largest
  // int32 value.
  const FetchTimer longest(2147483.647);
  EXPECT_EQ(longest.remainingMilliseconds(), 2147483647);
}

// The 10 ms budget is still live 1 ns before its end and expires at exactly 10,000,000 ns. The
// unlimited timer never expires.
TEST(FetchTimer, ExpiresAtOnceWithoutWaitNeverWithoutLimitElseAtItsBudget) {
  qvtest::FakeClock clock;
  const FetchTimer forever(-1.0), now(0.0), budget(0.010);
  EXPECT_FALSE(forever.expired());
  EXPECT_TRUE(now.expired());
  EXPECT_FALSE(budget.expired());
  clock.advanceNs(9'999'999);
  EXPECT_FALSE(budget.expired());
  clock.advanceNs(1);
  EXPECT_TRUE(budget.expired());
  clock.advanceMs(5'000'000);
  EXPECT_FALSE(forever.expired());
}

TEST(FetchTimer, TooLongOrNaNIsRefused) {
  // Checks each field of the raised error. Too-long and infinite values report both the given and
  // the maximum value, while NaN is raised from a different line and reports only the given value.
  const auto expectRefusal = [](double timeout, int32_t line, const std::string& usages) {
    const qvtest::RaisedError e = qvtest::raised([&] { FetchTimer timer(timeout); });
    EXPECT_EQ(e.code, static_cast<int32_t>(0xBFFA0010));
    EXPECT_EQ(e.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)");
    EXPECT_EQ(e.file, "qvsdo/fetch/FetchTimer");
    EXPECT_EQ(e.line, line);
    EXPECT_EQ(e.component, "qv7391API");
    EXPECT_EQ(qverr_jsonGetString(qverr_jsonFindMember(e.json.c_str(), "translator")), "mxlator_qv7391API");
    EXPECT_EQ(e.orderedData, usages) << timeout;
  };
  expectRefusal(2147483.648, 19,
                R"([{"type":"usage","usage":"kUsageTypeSpecifiedTimeout","value":")" +
                    qverr_formatFloat(2147483.648) +
                    R"(","value_type":"float"},{"type":"usage","usage":"kUsageTypeMaxValue","value":")" +
                    qverr_formatFloat(2147483.647) + R"(","value_type":"float"}])");
  expectRefusal(
      std::numeric_limits<double>::infinity(), 19,
      R"([{"type":"usage","usage":"kUsageTypeSpecifiedTimeout","value":"Infinity","value_type":"float"},)"
      R"({"type":"usage","usage":"kUsageTypeMaxValue","value":")" +
          qverr_formatFloat(2147483.647) + R"(","value_type":"float"}])");
  expectRefusal(
      std::nan(""), 24,
      R"([{"type":"usage","usage":"kUsageTypeSpecifiedTimeout","value":"NaN","value_type":"float"}])");
}

}  // namespace
