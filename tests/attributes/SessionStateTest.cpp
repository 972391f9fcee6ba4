/*
 * Tests SmartSessionStateTransition, which moves a session among the Unverified, Verified,
 * Committed and Running states by calling delegate steps, and the smart getter and setter that
 * drive it from attribute reads and writes. FakeStateDelegate records each step name in steps and
 * runs any action scripted for that name. FakeHardwareIsDone answers whether the hardware is done
 * through its done flag. Commit, initiate, uncommit and invalidate from Running are refused while
 * it is not done, using the code given to the transition's constructor.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeStateDelegate.h"
#include "amiss/SmartSessionStateTransition.h"
#include "amiss/SmartStateAccessors.h"
#include "atat/Attribute.h"
#include "RaisedError.h"
#include "errors/Exception.h"

namespace {

using Steps = std::vector<std::string>;
using Move = void (amiss::SmartSessionStateTransition::*)();

constexpr int32_t kDeviceIsRunning = static_cast<int32_t>(0xBFFA4009);
constexpr AttributeSessionState U = kSessionStateUnverified, V = kSessionStateVerified,
                                C = kSessionStateCommitted, R = kSessionStateRunning;

struct Machine {
  explicit Machine(AttributeSessionState state) : transition(kDeviceIsRunning, &hardware, &delegate, state) {}
  qvtest::FakeStateDelegate delegate;
  qvtest::FakeHardwareIsDone hardware;
  // Declared last so the delegate and hardware it points to are built before it and destroyed
  // after it.
  amiss::SmartSessionStateTransition transition;
};

// The file argument becomes the error's file, which lets a test tell which step raised.
[[noreturn]] void fail(int32_t code, const char* file) { qverr_raise(code, "errorCode", file, 1); }

TEST(SessionState, ANewSessionIsUnverified) {
  qvtest::FakeStateDelegate delegate;
  qvtest::FakeHardwareIsDone hardware;
  amiss::SmartSessionStateTransition transition(kDeviceIsRunning, &hardware, &delegate);
  EXPECT_EQ(transition.getState(), U);
}

// Every move from every state with the hardware done: the steps in order and the state reached.
TEST(SessionState, MovesRunTheirStepsInOrder) {
  struct Case {
    const char* name;
    Move move;
    AttributeSessionState from;
    Steps steps;
    AttributeSessionState to;
  };
  using T = amiss::SmartSessionStateTransition;
  // Forward moves run each missing step in order, so initiate from Unverified runs verify, commit
  // and initiate. Backward moves undo one level per step, so invalidate from Running runs abort,
  // uncommit and invalidate. Reaching a state already held does nothing, except that commit and
  // initiate from Running first abort.
  const Case cases[] = {
      {"verify", &T::verify, U, {"verify"}, V},
      {"verify", &T::verify, V, {}, V},
      {"verify", &T::verify, C, {}, C},
      {"verify", &T::verify, R, {}, R},
      {"commit", &T::commit, U, {"verify", "commit"}, C},
      {"commit", &T::commit, V, {"commit"}, C},
      {"commit", &T::commit, C, {}, C},
      {"commit", &T::commit, R, {"abort"}, C},
      {"initiate", &T::initiate, U, {"verify", "commit", "initiate"}, R},
      {"initiate", &T::initiate, V, {"commit", "initiate"}, R},
      {"initiate", &T::initiate, C, {"initiate"}, R},
      {"initiate", &T::initiate, R, {"abort", "initiate"}, R},
      {"abort", &T::abort, U, {}, U},
      {"abort", &T::abort, V, {}, V},
      {"abort", &T::abort, C, {}, C},
      {"abort", &T::abort, R, {"abort"}, C},
      {"uncommit", &T::uncommit, U, {}, U},
      {"uncommit", &T::uncommit, V, {}, V},
      {"uncommit", &T::uncommit, C, {"uncommit"}, V},
      {"uncommit", &T::uncommit, R, {"abort", "uncommit"}, V},
      {"invalidate", &T::invalidate, U, {}, U},
      {"invalidate", &T::invalidate, V, {"invalidate"}, U},
      {"invalidate", &T::invalidate, C, {"uncommit", "invalidate"}, U},
      {"invalidate", &T::invalidate, R, {"abort", "uncommit", "invalidate"}, U},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.from));
    Machine m(c.from);
    (m.transition.*c.move)();
    EXPECT_EQ(m.delegate.steps, c.steps);
    EXPECT_EQ(m.transition.getState(), c.to);
  }
}

TEST(SessionState, LeavingRunningWhileAcquiringIsRefused) {
  struct Case {
    const char* name;
    Move move;
    int32_t line;
  };
  using T = amiss::SmartSessionStateTransition;
  const Case cases[] = {
      {"commit", &T::commit, 123},
      {"initiate", &T::initiate, 203},
      {"uncommit", &T::uncommit, 152},
      {"invalidate", &T::invalidate, 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m(R);
    m.hardware.done = false;
    // Each refused move raises from its own place in the transition before calling any step, and
    // the state stays Running.
    const auto error = qvtest::raised([&] { (m.transition.*c.move)(); });
    EXPECT_EQ(error.code, kDeviceIsRunning);
    EXPECT_EQ(error.constant, "errorDeviceIsRunning");
    EXPECT_EQ(error.file, "amiss/sessionState/SmartSessionStateTransition");
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.orderedData, R"([{"type":"comment","comment":"Session State: 8"}])");
    EXPECT_TRUE(m.delegate.steps.empty());
    EXPECT_EQ(m.transition.getState(), R);
  }
  // abort is still allowed while acquiring and lands in Committed.
  Machine m(R);
  m.hardware.done = false;
  EXPECT_FALSE(m.transition.isDone());
  m.transition.abort();
  EXPECT_EQ(m.transition.getState(), C);
}

TEST(SessionState, BackwardMovesRunEveryStepAndRaiseTheFirstErrorAtTheEnd) {
  Machine m(R);
  m.delegate.actions["abort"] = [] { fail(-100, "abort step"); };
  m.delegate.actions["uncommit"] = [] { fail(-200, "uncommit step"); };
  // Both failing steps run along with invalidate and the state reaches Unverified; only the first
  // error, from abort, is raised once the move ends.
  const auto error = qvtest::raised([&] { m.transition.invalidate(); });
  EXPECT_EQ(error.code, -100);
  EXPECT_EQ(error.file, "abort step");
  EXPECT_EQ(m.delegate.steps, (Steps{"abort", "uncommit", "invalidate"}));
  EXPECT_EQ(m.transition.getState(), U);
}

TEST(SessionState, CollectedStepsTranslateStandardExceptionsAndDropWarnings) {
  struct Case {
    std::function<void()> step;
    int32_t code;
  };
  // bad_alloc is reported as -52000 and logic_error as -52003; the error raised with file warning
  // is not passed on, so the test expects code 0. In every case invalidate still runs.
  const Case cases[] = {
      {[] { throw std::bad_alloc(); }, -52000},
      {[] { throw std::logic_error("step"); }, -52003},
      {[] { fail(0x3FFA0001, "warning"); }, 0},
  };
  for (const Case& c : cases) {
    Machine m(C);
    m.delegate.actions["uncommit"] = c.step;
    const auto error = qvtest::raised([&] { m.transition.invalidate(); });
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(m.delegate.steps, (Steps{"uncommit", "invalidate"}));
    EXPECT_EQ(m.transition.getState(), U);
  }
}

TEST(SessionState, AnExceptionOfAnotherKindLeavesTheMoveAtOnce) {
  Machine m(C);
  m.delegate.actions["uncommit"] = [] { throw 1; };
  // An int is neither an error nor a standard exception, so it escapes at once: invalidate never
  // runs and the state is already Verified.
  EXPECT_THROW(m.transition.invalidate(), int);
  EXPECT_EQ(m.delegate.steps, (Steps{"uncommit"}));
  EXPECT_EQ(m.transition.getState(), V);
}

TEST(SessionState, AFailedForwardMoveStaysAtItsLastCompletedStep) {
  Machine m(U);
  m.delegate.actions["commit"] = [] { fail(-5, "commit step"); };
  // commit raises after verify completed, so the session stays Verified and initiate never runs.
  EXPECT_EQ(qvtest::raised([&] { m.transition.initiate(); }).code, -5);
  EXPECT_EQ(m.transition.getState(), V);
}

class SmartAccessors : public ::testing::Test {
 protected:
  Machine m{U};
  amiss::SmartStateGetter<int32_t> getter{&m.transition};
  amiss::SmartStateSetter<int32_t> setter{kDeviceIsRunning, &m.transition};
  // The attribute reads through the getter and writes through the setter, both tied to the
  // transition; all are built after m, which they point into.
  atat::Attribute<int32_t> attribute{1150100, "CH1", false, 0, nullptr, &getter, &setter};
};

TEST_F(SmartAccessors, AReadVerifiesAnUnverifiedSessionOnce) {
  attribute.getValue();
  EXPECT_EQ(m.transition.getState(), V);
  // The second read finds the session already Verified and runs no step.
  attribute.getValue();
  EXPECT_EQ(m.delegate.steps, (Steps{"verify"}));
}

TEST_F(SmartAccessors, ASetWhileAcquiringIsRefusedAndChangesNothing) {
  m.transition.initiate();
  m.delegate.steps.clear();
  m.hardware.done = false;
  // Both setValue and reset are refused before the attribute or the session changes.
  for (auto change : {std::function<void()>([&] { attribute.setValue(3); }),
                      std::function<void()>([&] { attribute.reset(); })}) {
    const auto error = qvtest::raised(change);
    EXPECT_EQ(error.code, kDeviceIsRunning);
    EXPECT_EQ(error.constant, "errorDeviceIsRunning");
    EXPECT_EQ(error.file, "amiss/attributes/SmartStateSetter");
    EXPECT_EQ(error.line, 87);
    // The identifier only, even for a per-channel attribute.
    EXPECT_EQ(
        error.orderedData,
        R"([{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150100,"value_type":"uint32_t"}])");
    EXPECT_EQ(attribute.getDesiredValue(), 0);
    EXPECT_FALSE(attribute.isDirty());
    EXPECT_EQ(m.transition.getState(), R);
    EXPECT_TRUE(m.delegate.steps.empty());
  }

  m.hardware.done = true;
  // Once the hardware is done the same set goes through and sends the session back to Unverified
  // step by step.
  attribute.setValue(3);
  EXPECT_EQ(attribute.getDesiredValue(), 3);
  EXPECT_EQ(m.delegate.steps, (Steps{"abort", "uncommit", "invalidate"}));
  EXPECT_EQ(m.transition.getState(), U);
}

TEST_F(SmartAccessors, EvenAnUnchangedSetSendsTheSessionBack) {
  attribute.setValue(3);
  attribute.setDirty(false);
  m.transition.commit();
  // The value is unchanged, so the attribute stays clean, yet the set still invalidates the
  // committed session.
  attribute.setValue(3);
  EXPECT_FALSE(attribute.isDirty());
  EXPECT_EQ(m.transition.getState(), U);
}

TEST_F(SmartAccessors, AFailedInvalidateRestoresTheAttribute) {
  m.transition.commit();
  m.delegate.actions["uncommit"] = [] { fail(-6, "uncommit step"); };
  // The desired value is rolled back to 0 when invalidate raises, while the session still reaches
  // Unverified because every backward step runs.
  EXPECT_EQ(qvtest::raised([&] { attribute.setValue(4); }).code, -6);
  EXPECT_EQ(attribute.getDesiredValue(), 0);
  EXPECT_TRUE(attribute.isDirty());
  EXPECT_EQ(m.transition.getState(), U);
}

}  // namespace
