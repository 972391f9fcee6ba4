/*
 * Tests MtickAdjustmentImpl, which turns sample-clock and mtick adjustments into calls on a
 * hardware object; here that object is a recorder that logs each call as text. The implementation
 * works from three double attributes in the registry, period, current and offset, so the tests
 * steer it by setting their values. The cases cover coarse steps computed from a time, refusal of
 * values outside int32, fine adjustment depending on who wrote the offset, reinterpretation of
 * unsigned steps, hardware failures and a negative status.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RecordingHardware.h"
#include "StatusHolder.h"
#include "atat/Attribute.h"
#include "atat/AttributeRegistry.h"
#include "qvsdo/mtick/MtickAdjustmentImpl.h"

namespace {

using qvtest::StatusHolder;
using Strings = std::vector<std::string>;

class AdjustmentTest : public ::testing::Test {
 protected:
  AdjustmentTest() {
    registry.addAttribute(period);
    registry.addAttribute(current);
    registry.addAttribute(offset);
  }

  qvtest::RecordingHardware hardware;
  atat::AttributeRegistry registry{static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                                   static_cast<int32_t>(0xBFFA4001)};
  atat::Attribute<double> period{12380, nullptr, false, 1e-9, nullptr, nullptr, nullptr};
  atat::Attribute<double> current{10706, nullptr, false, 2.0, nullptr, nullptr, nullptr};
  atat::Attribute<double> offset{1150374, nullptr, false, 0.0, nullptr, nullptr, nullptr};
  qvsdo::MtickAdjustmentImpl adjustment{hardware, registry};
};

TEST_F(AdjustmentTest, CoarseSampleClockInWholePeriods) {
  const struct {
    double periods;
    Strings calls;
  } cases[] = {
      {3.6, {"adjustSampleClockCoarse(4)"}},
      {2.2, {}},  // equals the current value
      {0.4, {}},  // no step
      {-3.6, {"adjustSampleClockCoarse(-3)"}},
  };
  // The recorder is cleared for each case, so each case sees only its own calls.
  for (const auto& c : cases) {
    hardware.calls.clear();
    StatusHolder s;
    adjustment.adjustSampleClockCoarse(c.periods * 1e-9, s.get());
    EXPECT_EQ(hardware.calls, c.calls) << c.periods;
    EXPECT_EQ(s.code(), 0);
  }
}

TEST_F(AdjustmentTest, CoarseValuesOutsideInt32AreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double period;
    double current;
    double time;
  } cases[] = {{0.0, 2.0, 1e-9},
               {nan, 2.0, 1e-9},
               {1e-9, 2.0, 10.0},
               {1e-9, 2.0, -10.0},
               {1e-9, nan, 4e-9},
               {1e-9, 3e9, 4e-9},
               {1e-9, 2.0, std::numeric_limits<double>::infinity()}};
  // Each of these is refused with -52005 from MtickAdjustmentImpl. For example, 10.0 / 1e-9 is
  // 1e10 periods, past the int32 maximum of 2147483647, and a current value of 3e9 is too large as
  // well; zero or NaN periods and NaN or infinite inputs are refused too.
  for (const auto& c : cases) {
    // Values the session computed, past any range check.
    period.setCoercedValue(c.period);
    current.setCoercedValue(c.current);
    StatusHolder s;
    adjustment.adjustSampleClockCoarse(c.time, s.get());
    EXPECT_EQ(s.code(), -52005) << c.period << " " << c.current << " " << c.time;
    EXPECT_EQ(s.text("file"), "qvsdo/mtick/MtickAdjustmentImpl");
  }
  // None of the refused cases reaches the hardware.
  EXPECT_TRUE(hardware.calls.empty());
}

TEST_F(AdjustmentTest, FineAdjustmentOnlyWhileTheUserOwnsTheOffset) {
  StatusHolder s;
  offset.setDesiredValue(1e-12);  // the session's own write
  // An offset set through setDesiredValue blocks the fine adjustment; once the offset is set with
  // setValue, the adjustment is passed on.
  adjustment.adjustSampleClockFine(2e-12, 9.0, s.get());
  EXPECT_TRUE(hardware.calls.empty());
  offset.setValue(0.0);
  adjustment.adjustSampleClockFine(2e-12, 9.0, s.get());
  EXPECT_EQ(hardware.calls, (Strings{"adjustSampleClockOffset(2e-12, false)"}));
  EXPECT_EQ(s.code(), 0);

  // Without the offset attribute, the registry's not-found code lands in the status.
  registry.removeAttribute(offset);
  adjustment.adjustSampleClockFine(2e-12, 9.0, s.get());
  EXPECT_EQ(s.code(), static_cast<int32_t>(0xBFFA000C));
}

TEST_F(AdjustmentTest, MtickStepsKeepTheirBitPattern) {
  StatusHolder s;
  // 0xFFFFFFFF keeps its bits and arrives as -1, and reservedAdjustment makes no call.
  adjustment.adjustMtickCoarse(5, 0xFFFFFFFFu, s.get());
  adjustment.adjustMtickCoarse(5, 3, s.get());
  adjustment.reservedAdjustment(1, 2.0, s.get());
  EXPECT_EQ(hardware.calls, (Strings{"adjustMtickCoarse(-1, 1000)", "adjustMtickCoarse(3, 1000)"}));

  // failOn makes the recorder fail that call, and its failureCode becomes the status.
  hardware.failOn("adjustMtickCoarse");
  adjustment.adjustMtickCoarse(5, 3, s.get());
  EXPECT_EQ(s.code(), hardware.failureCode);
}

TEST_F(AdjustmentTest, ANegativeStatusCallsNothing) {
  // When the status is already negative, every operation returns without a call and the status
  // stays unchanged.
  StatusHolder s(-1);
  adjustment.adjustMtickCoarse(0, 3, s.get());
  adjustment.adjustSampleClockFine(1e-12, 0.0, s.get());
  adjustment.adjustSampleClockCoarse(4e-9, s.get());
  EXPECT_TRUE(hardware.calls.empty());
  EXPECT_EQ(s.code(), -1);
}

}  // namespace
