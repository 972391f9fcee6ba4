/*
 * Tests the plug-in device's acquisition waits, software trigger and acquisition configuration
 * against a fake clock and a scripted engine. The fixture registers the engine attributes these
 * operations read. It counts "AcquisitionStatus" queries in the device log and measures fake
 * milliseconds around a call. completionTimeout sets a sample rate and record length, keeps the
 * status at "not complete", and derives CompleteAcquisition's time-out from how long the failing
 * wait ran. AcquiredPointsTest adds the attributes the point-count wait reads, with the points
 * done starting at zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "EngineWrites.h"
#include "FakeClock.h"
#include "PluginSessionFixture.h"
#include "QvIviTestControl.h"
#include "plugin/ConfigurationSteps.h"

namespace {

using qvtest::EngineAttribute;
using Call = qvivi_test::Call;
using tarvixcommon::kErrorMaxTimeExceeded;

constexpr ViStatus kNullPointer = static_cast<ViStatus>(0xBFFA000F);
constexpr ViStatus kEngineError = static_cast<ViStatus>(0xBFFA1234);
constexpr ViStatus kEngineWarning = static_cast<ViStatus>(0x3FFA1234);
constexpr uint64_t kMs = 1'000'000;

class AcquisitionOperationsTest : public qvtest::PluginSessionFixture {
 protected:
  // Registers each engine attribute the acquisition operations touch, each with the type that the
  // typed Ivi_Set/Get calls in the tests must match.
  AcquisitionOperationsTest() {
    using E = EngineAttribute;
    qvtest::addEngineAttributes(vi_, {{1250101, E::Int32, false},
                                      {1250106, E::Int32, false},
                                      {1250010, E::Real64, false},
                                      {1250008, E::Int64, false},
                                      {1250009, E::Int64, false},
                                      {1150009, E::Real64, false},
                                      {1150073, E::Real64, false},
                                      {1150100, E::Int32, false},
                                      {1150001, E::Int64, false}});
  }
  // Counts status queries among all names the device has logged since its log was last cleared, so
  // callers clear the log before a wait they want to count.
  size_t statusQueries() const {
    const auto names = device_->names();
    return static_cast<size_t>(std::count(names.begin(), names.end(), "AcquisitionStatus"));
  }
  // Milliseconds the fake clock moved while `run` ran.
  template <class Run>
  uint64_t elapsedMs(Run&& run) {
    const uint64_t before = clock_.nowNs();
    run();
    // Integer division drops any part of a millisecond, so a run of 1.9 ms reports 1.
    return (clock_.nowNs() - before) / kMs;
  }
  // The time-out CompleteAcquisition waits with, seen from an acquisition that never completes.
  uint64_t completionTimeout(ViReal64 rate, ViInt64 length) {
    EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, 1250010, 0, rate), 0);
    EXPECT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, 1250008, 0, length), 0);
    // A status list of just 0 keeps answering "not complete", so the wait can only end by its
    // time-out.
    device_->acquisitionStatuses = {0};
    // Each yield moves the clock by a millisecond; the wait fails one past its time-out.
    return elapsedMs([&] { EXPECT_EQ(device_->CompleteAcquisition(vi_), kErrorMaxTimeExceeded); }) - 1;
  }

  // The clock that the waits read and sleep on; elapsedMs and the actions scheduled with at() both
  // use it.
  qvtest::FakeClock clock_;
};

TEST_F(AcquisitionOperationsTest, WaitForAcquisitionToFinish) {
  device_->acquisitionStatuses = {0};
  // A time-out of 0 returns success at once, without asking the status even once.
  EXPECT_EQ(device_->WaitForAcquisitionToFinish(vi_, 0), 0);
  EXPECT_EQ(statusQueries(), 0u);

  // The first status is asked before any time is compared.
  device_->acquisitionStatuses = {1};
  // Resetting the call counter restarts the status script from its first entry.
  device_->acquisitionStatusCalls = 0;
  EXPECT_EQ(device_->WaitForAcquisitionToFinish(vi_, 5), 0);

  device_->clearLog();
  device_->acquisitionStatuses = {0, 0, 0, 1};
  device_->acquisitionStatusCalls = 0;
  // A time-out of -1 waits without limit; here it ends on the fourth query, which reports
  // completion.
  EXPECT_EQ(device_->WaitForAcquisitionToFinish(vi_, -1), 0);
  EXPECT_EQ(statusQueries(), 4u);

  device_->acquisitionStatuses = {0};
  device_->acquisitionStatusCalls = 0;
  // After 20 fake ms the status query is scripted to fail, and that error ends the unlimited wait.
  clock_.at(clock_.nowNs() + 20 * kMs, [&] { device_->script("AcquisitionStatus", kEngineError); });
  EXPECT_EQ(device_->WaitForAcquisitionToFinish(vi_, -1), kEngineError);
  // Restores success so that the later waits see the status list {0} again.
  device_->script("AcquisitionStatus", 0);

  // With a time-out of 5 the wait fails after 6 ms, one yield past its limit.
  EXPECT_EQ(elapsedMs([&] { EXPECT_EQ(device_->WaitForAcquisitionToFinish(vi_, 5), kErrorMaxTimeExceeded); }), 6u);
  const ErrorInfo info = errorInfo();
  EXPECT_EQ(info.primary, kErrorMaxTimeExceeded);
  EXPECT_EQ(info.elaboration, elaboration(3050));

  device_->clearLog();
  // -2 is not taken as "no limit" the way -1 is: one status query, then the time-out error.
  EXPECT_EQ(device_->WaitForAcquisitionToFinish(vi_, -2), kErrorMaxTimeExceeded);
  EXPECT_EQ(statusQueries(), 1u);
}

TEST_F(AcquisitionOperationsTest, SoftwareTriggerTypeAndSampleMode) {
  // The trigger's warning is passed on, recorded as the session's error, and the logged call
  // carries the session and 2.
  device_->script("SendSoftwareTriggerEdge", kEngineWarning);
  EXPECT_EQ(device_->SendSWTrigger(vi_), kEngineWarning);
  EXPECT_EQ(device_->log().back(), "SendSoftwareTriggerEdge(" + std::to_string(vi_) + ",2)");
  EXPECT_EQ(errorInfo().primary, kEngineWarning);

  // The next Int32 set fails; ConfigureAcquisition reports it against parameter 2 with elaboration
  // 3103.
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViInt32, kEngineError);
  EXPECT_EQ(device_->ConfigureAcquisition(vi_, 1), kEngineError);
  const ErrorInfo info = errorInfo();
  EXPECT_EQ(info.secondary, Ivi_ParamPositionError(2));
  EXPECT_EQ(info.elaboration, elaboration(3103));
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViInt32, kEngineWarning);
  // A warning from the same set is dropped by ConfigureAcquisitionType, which returns 0.
  EXPECT_EQ(device_->ConfigureAcquisitionType(vi_, 1), 0);

  EXPECT_EQ(device_->SampleMode(vi_, nullptr), kNullPointer);
  EXPECT_EQ(errorInfo().elaboration, elaboration(3102));
  // Starting at 9 shows that SampleMode really writes 0.
  ViInt32 mode = 9;
  EXPECT_EQ(device_->SampleMode(vi_, &mode), 0);
  EXPECT_EQ(mode, 0);
}

TEST_F(AcquisitionOperationsTest, CompleteAcquisitionAbortsOutsideRealTimeSampling) {
  // With 1250106 set to 1, CompleteAcquisition only calls Abort, with no trigger or wait, and it
  // returns Abort's warning.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, 1250106, 0, 1), 0);
  device_->script("Abort", kEngineWarning);
  EXPECT_EQ(device_->CompleteAcquisition(vi_), kEngineWarning);
  EXPECT_EQ(device_->names(), std::vector<std::string>{"Abort"});
}

TEST_F(AcquisitionOperationsTest, CompleteAcquisitionTriggersAndWaitsTenRecordTimes) {
  // 1000 points at 1e9 give a tiny record time, so the 5000 ms floor applies; the second case
  // gives 1,000,000 / 1000 = 1000, times ten = 10000 ms, above the floor.
  EXPECT_EQ(completionTimeout(1e9, 1000), 5000u);
  EXPECT_EQ(device_->names().front(), "SendSoftwareTriggerEdge");
  EXPECT_EQ(completionTimeout(1000.0, 1'000'000), 10000u);
  // A rate that is no positive number gives the shortest wait.
  EXPECT_EQ(completionTimeout(0.0, 1000), 5000u);
  EXPECT_EQ(completionTimeout(-5.0, 1000), 5000u);
  EXPECT_EQ(completionTimeout(std::numeric_limits<double>::quiet_NaN(), 1000), 5000u);
  // A wait longer than 2^31 - 1 ms waits that long; the clock jumps there.
  clock_.at(clock_.nowNs() + 10 * kMs, [&] { clock_.advanceMs(std::numeric_limits<ViInt32>::max() - 20); });
  EXPECT_EQ(completionTimeout(1.0, ViInt64{1} << 40), static_cast<uint64_t>(std::numeric_limits<ViInt32>::max()));

  device_->acquisitionStatuses = {1};
  device_->acquisitionStatusCalls = 0;
  // A status of "complete" at the first query makes CompleteAcquisition succeed.
  EXPECT_EQ(device_->CompleteAcquisition(vi_), 0);
}

class AcquiredPointsTest : public AcquisitionOperationsTest {
 protected:
  AcquiredPointsTest() {
    // Points done start at zero and grow only when a test sets a rate with pointsPerMs or
    // growPointsDone.
    EXPECT_EQ(device_->growPointsDone(vi_, 0.0), 0);
    EXPECT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, 1250009, 0, 1000), 0);
    EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, 1150009, 0, 1e6), 0);
    EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, 1150073, 0, 1e9), 0);
    EXPECT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, 1150001, 0, 1), 0);
    device_->acquisitionStatuses = {0};
  }
  // 7 is neither true nor false, so each test sees that the wait wrote done_.
  ViBoolean done_ = 7;
};

TEST_F(AcquiredPointsTest, TargetZeroWaitsForOnePoint) {
  device_->pointsPerMs = 0.01;
  // A target of 0 still needs one point: at 0.01 points per ms that takes 100 ms.
  EXPECT_EQ(elapsedMs([&] { EXPECT_EQ(tarvixcommon::waitForAcquiredPoints(vi_, -1, 0.0, &done_), 0); }), 100u);
  EXPECT_EQ(done_, 1);
}

TEST_F(AcquiredPointsTest, TimeOutZeroReturnsAtOnce) {
  EXPECT_EQ(elapsedMs([&] { EXPECT_EQ(tarvixcommon::waitForAcquiredPoints(vi_, 0, 10.0, &done_), 0); }), 0u);
  EXPECT_EQ(done_, 0);
  EXPECT_EQ(statusQueries(), 0u);
}

TEST_F(AcquiredPointsTest, ExpiryIsSuccessWithDoneFalse) {
  // Expiry after 50 ms is success, with done_ left false.
  EXPECT_EQ(elapsedMs([&] { EXPECT_EQ(tarvixcommon::waitForAcquiredPoints(vi_, 50, 10.0, &done_), 0); }), 50u);
  EXPECT_EQ(done_, 0);
}

TEST_F(AcquiredPointsTest, CompleteAcquisitionIsDone) {
  device_->acquisitionStatuses = {0, 0, 1};
  // The wait ends on the third status query, which reports completion, even though the target is
  // far from reached.
  EXPECT_EQ(tarvixcommon::waitForAcquiredPoints(vi_, -1, 1e9, &done_), 0);
  EXPECT_EQ(done_, 1);
  EXPECT_EQ(statusQueries(), 3u);
}

TEST_F(AcquiredPointsTest, SleepsByTheEstimateOrThePollIntervalWithoutARate) {
  // 1000 points still to come at 1 MS/s: 0.9 ms estimated, which truncates to 0 and sleeps 1 ms.
  device_->pointsPerMs = 0.5;
  EXPECT_EQ(tarvixcommon::waitForAcquiredPoints(vi_, 1000, 2.0, &done_), 0);
  EXPECT_EQ(done_, 1);
  // Two points are needed at 0.5 per ms; four 1 ms sleeps reach them.
  EXPECT_EQ(clock_.sleeps(), 4u);
  // Zero, NaN and infinite rates each fall back to the poll interval, so the same 2 points still
  // take 4 ms.
  for (double rate : {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, 1150009, 0, rate), 0);
    device_->growPointsDone(vi_, 0.5);
    EXPECT_EQ(elapsedMs([&] { EXPECT_EQ(tarvixcommon::waitForAcquiredPoints(vi_, 1000, 2.0, &done_), 0); }), 4u)
        << rate;
    EXPECT_EQ(done_, 1);
  }
}

TEST_F(AcquiredPointsTest, ErrorsOfTheReadsEndTheWait) {
  qvivi_test::setNextResult(Call::Ivi_GetAttributeViInt64, kEngineError);
  // A failed read of the points done ends the wait with that error and leaves done_ false.
  EXPECT_EQ(tarvixcommon::waitForAcquiredPoints(vi_, 10, 1.0, &done_), kEngineError);
  EXPECT_EQ(done_, 0);
  device_->script("AcquisitionStatus", kEngineError);
  EXPECT_EQ(tarvixcommon::waitForAcquiredPoints(vi_, 10, 1.0, &done_), kEngineError);
  // A null done pointer is refused with kNullPointer.
  EXPECT_EQ(tarvixcommon::waitForAcquiredPoints(vi_, 10, 1.0, nullptr), kNullPointer);
}

}  // namespace
