/*
 * Tests three adapters that sit between the state machine or a measurement session and the
 * caller's status, using fakes that record every step they are asked to run. The controller
 * forwards commit, initiate and the hardware-done check to a SmartSessionStateTransition. The
 * driver client forwards measurement operations to a session. The timestamp adjuster asks the
 * session for a record's timestamp fraction. Across the tests, a thrown exception becomes code
 * -52003, and a status that already holds an error makes every later call skip its work.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FakeMtickSession.h"
#include "FakeStateDelegate.h"
#include "StatusHolder.h"
#include "amiss/SmartSessionStateTransition.h"
#include "errors/Exception.h"
#include "qvsdo/mtick/MtickControllerImpl.h"
#include "qvsdo/mtick/MtickDriverClientImpl.h"
#include "qvsdo/mtick/MtickTimestampAdjusterImpl.h"

namespace {

using qvtest::StatusHolder;
using Strings = std::vector<std::string>;

// The machine is built with this code, and initiate reports it when the hardware is not done, so
// the test compares the status against the same constant.
constexpr int32_t kDeviceRunning = static_cast<int32_t>(0xBFFA4009);

// A hardware check that throws, so the test can see how the controller turns the exception into a
// status.
class ThrowingIsDone : public amiss::HardwareIsDoneInterface {
 public:
  bool isDone() override { throw std::runtime_error("board gone"); }
};

// Members are built in declaration order, so delegate and done exist before the machine stores
// their addresses, and the machine exists before the controller binds to it.
class ControllerTest : public ::testing::Test {
 protected:
  qvtest::FakeStateDelegate delegate;
  qvtest::FakeHardwareIsDone done;
  amiss::SmartSessionStateTransition machine{kDeviceRunning, &done, &delegate};
  qvsdo::MtickControllerImpl controller{machine, done};
};

TEST_F(ControllerTest, CommitAndInitiateReachTheStateMachine) {
  StatusHolder s;
  controller.commit(s.get());
  EXPECT_EQ(delegate.steps, (Strings{"verify", "commit"}));
  controller.initiate(s.get());
  EXPECT_EQ(delegate.steps, (Strings{"verify", "commit", "initiate"}));
  EXPECT_EQ(s.code(), 0);

  // Still acquiring: the machine refuses, and the refusal is the status.
  done.done = false;
  // With done false, the machine refuses initiate: the status takes kDeviceRunning and the
  // delegate gains no fourth step.
  EXPECT_FALSE(controller.isDone(s.get()));
  controller.initiate(s.get());
  EXPECT_EQ(s.code(), kDeviceRunning);
  EXPECT_EQ(delegate.steps.size(), 3u);
}

TEST_F(ControllerTest, IsDoneAnswersAndFailsToFalse) {
  StatusHolder s;
  EXPECT_TRUE(controller.isDone(s.get()));
  ThrowingIsDone broken;
  // This controller shares the machine but checks the throwing hardware; the exception's what()
  // text is kept under the "std_exception_what" member.
  qvsdo::MtickControllerImpl failing{machine, broken};
  EXPECT_FALSE(failing.isDone(s.get()));
  EXPECT_EQ(s.code(), -52003);
  EXPECT_EQ(s.text("std_exception_what"), "board gone");

  // A failed status is left alone.
  const int calls = done.calls;
  EXPECT_FALSE(controller.isDone(s.get()));
  controller.commit(s.get());
  controller.initiate(s.get());
  EXPECT_EQ(done.calls, calls);
  EXPECT_TRUE(delegate.steps.empty());
}

TEST(MtickDriverClient, OperationsReachTheSessionSteps) {
  qvtest::FakeMtickSession session;
  session.measurement = 2.5e-9;
  qvsdo::MtickDriverClientImpl<qvtest::FakeMtickSession> client(session);
  StatusHolder s;
  client.startMeasurement(11, s.get());
  client.stopMeasurement(12, s.get());
  client.sendSyncPulse(13, s.get());
  client.reservedStep(14, s.get());
  EXPECT_EQ(client.readMeasurement(1, 2, 3, s.get()), 2.5e-9);
  // Each operation maps to its own session step; reservedStep records no call, so five calls leave
  // four entries.
  EXPECT_EQ(session.calls, (Strings{"step4", "step5", "step6", "read"}));
  EXPECT_EQ(s.code(), 0);

  session.failure = [] { throw std::runtime_error("converter timed out"); };
  // A throwing session makes the read return 0.0 and puts -52003 in the status.
  EXPECT_EQ(client.readMeasurement(1, 2, 3, s.get()), 0.0);
  EXPECT_EQ(s.code(), -52003);

  session.calls.clear();
  // s still holds -52003, so every operation returns without reaching the session and the read
  // gives 0.0.
  client.startMeasurement(0, s.get());
  client.stopMeasurement(0, s.get());
  client.sendSyncPulse(0, s.get());
  EXPECT_EQ(client.readMeasurement(0, 0, 0, s.get()), 0.0);
  EXPECT_TRUE(session.calls.empty());
}

TEST(MtickTimestampAdjuster, AsksWithoutWaitingAndAnswersTrueOnFailure) {
  qvtest::FakeMtickSession session;
  qvsdo::MtickTimestampAdjusterImpl<qvtest::FakeMtickSession> adjuster(session);
  uint64_t numerator = 0, denominator = 0;

  StatusHolder s;
  // With no stamp available the answer is false and the status stays empty; the session is asked
  // with a time-out of 0, so it does not wait.
  EXPECT_FALSE(adjuster.getRecordTimestamp(7, &numerator, &denominator, s.get()));
  EXPECT_EQ(session.lastRecord, 7u);
  EXPECT_EQ(session.lastTimeout, 0.0);
  EXPECT_EQ(s.code(), 0);
  EXPECT_EQ(s.status.json, nullptr);

  session.stampAvailable = true;
  session.stampNumerator = 3;
  session.stampDenominator = 8;
  // The largest 32-bit record number reaches the session unchanged.
  EXPECT_TRUE(adjuster.getRecordTimestamp(0xFFFFFFFFu, &numerator, &denominator, s.get()));
  EXPECT_EQ(session.lastRecord, 0xFFFFFFFFu);
  EXPECT_EQ(numerator, 3u);
  EXPECT_EQ(denominator, 8u);

  // A null output pointer still answers true, with code -52005.
  EXPECT_TRUE(adjuster.getRecordTimestamp(1, nullptr, &denominator, s.get()));
  EXPECT_EQ(s.code(), -52005);

  session.calls.clear();
  // s now holds an error, so the adjuster answers true without calling the session.
  EXPECT_TRUE(adjuster.getRecordTimestamp(1, &numerator, &denominator, s.get()));
  EXPECT_TRUE(session.calls.empty());

  StatusHolder thrown;
  // Even a thrown non-std exception becomes -52003, and the status names the file that reported
  // it.
  session.failure = [] { throw 1; };
  EXPECT_TRUE(adjuster.getRecordTimestamp(1, &numerator, &denominator, thrown.get()));
  EXPECT_EQ(thrown.code(), -52003);
  EXPECT_EQ(thrown.text("file"), "qvsdo/mtick/MtickUtilities");
}

}  // namespace
