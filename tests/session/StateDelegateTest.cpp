/*
 * Drives the scope session's state delegate through the ExpertSession rigs. The simulated rig
 * checks that initiate resets the read state, and how the initiated flag survives abort, commit
 * and uncommit. The recording rig scripts the board's answers to force a failed initiate, a
 * refused set and the fetch values that verify resolves. HardwareIsDone is checked against the
 * board directly. The construction tests make each board query or heap allocation fail in turn,
 * and require the build to unwind without keeping the shared board or routing session.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "AllocationCounter.h"
#include "RaisedError.h"
#include "SessionRig.h"

namespace sessiontest {
namespace {

using qvtest::raised;

TEST(StateDelegate, InitiateOnTheSimulatedBoardStartsAFreshAcquisition) {
  SimulatedRig rig;
  ExpertSession& s = rig.session;
  s.commit();
  // Non-default read pointers and a timestamp are planted after commit, so the checks after
  // initiate can only pass if initiate clears them.
  s.readPointers()[0] = {3, 10};
  s.readPointers()[1] = {1, 20};
  s.recordTimestamps().insertIfAbsent({4, 375, 2, true});
  EXPECT_FALSE(s.stateDelegate().isInitiated());

  s.initiate();
  EXPECT_EQ(s.getState(), kSessionStateRunning);
  EXPECT_TRUE(s.stateDelegate().isInitiated());
  for (const qvsdo::ChannelReadPointer& pointer : s.readPointers()) {
    EXPECT_FALSE(pointer.record.has_value());
    EXPECT_EQ(pointer.position, 0u);
  }
  EXPECT_TRUE(s.recordTimestamps().empty());

  // The acquisition's data stays fetchable until an uncommit.
  s.abort();
  EXPECT_EQ(s.getState(), kSessionStateCommitted);
  EXPECT_TRUE(s.stateDelegate().isInitiated());
  // A second commit after abort still leaves the acquisition initiated; only the uncommit below
  // drops it.
  s.commit();
  EXPECT_TRUE(s.stateDelegate().isInitiated());
  s.uncommit();
  EXPECT_EQ(s.getState(), kSessionStateVerified);
  EXPECT_FALSE(s.stateDelegate().isInitiated());
}

TEST(StateDelegate, InitiateWithoutALockedSampleClockFailsAndStaysCommitted) {
  RecordingRig rig;
  rig.session.commit();
  rig.board->answers.sampleClockLocked = false;
  // The call log is emptied here, so the final loop sees only the calls made by the failing
  // initiate.
  rig.board->calls.clear();
  const qvtest::RaisedError e = raised([&] { rig.session.initiate(); });
  EXPECT_EQ(e.code, static_cast<int32_t>(0xBFFA90E8));
  EXPECT_EQ(e.constant, "qvmxl::kErrorSampClkDCMLock");
  EXPECT_EQ(e.file, "qvsdo/session/StateDelegate");
  // The file and line pin the throw site inside StateDelegate, so moving that throw changes this
  // expectation.
  EXPECT_EQ(e.line, 60);
  EXPECT_EQ(e.component, "qv7391API");
  EXPECT_NE(e.json.find("\"translator\":\"mxlator_qv7391API\""), std::string::npos) << e.json;
  EXPECT_EQ(rig.session.getState(), kSessionStateCommitted);
  EXPECT_FALSE(rig.session.stateDelegate().isInitiated());
  for (const std::string& call : rig.board->names()) EXPECT_NE(call, "initiateAcquisition");
}

TEST(StateDelegate, VerifyAndFetchNeedTheGraph) {
  auto board = makeRecordingBoard();
  // The false argument builds the session with no expert, so the delegate has no graph.
  ExpertSession s(board, std::make_shared<qvtest::RecordingRoutingSession>(), false);
  EXPECT_EQ(raised([&] { s.verify(); }).code, static_cast<int32_t>(0xBFFA4001));
  qvsdo::FetchParameters parameters;
  EXPECT_EQ(raised([&] { s.stateDelegate().fetchVerify(parameters); }).code,
            static_cast<int32_t>(0xBFFA4001));
  // Both refusals leave the session in the state it started in.
  EXPECT_EQ(s.getState(), kSessionStateUnverified);
}

TEST(StateDelegate, FetchVerifyCopiesTheResolvedFetchValues) {
  RecordingRig rig;
  rig.session.attribute<int64_t>(1150001).setValue(8);
  rig.session.attribute<int64_t>(1150079).setValue(6);
  rig.session.attribute<bool>(1150501, "1").setValue(true);
  qvsdo::FetchParameters parameters;
  rig.session.stateDelegate().fetchVerify(parameters);
  EXPECT_EQ(parameters.firstRecord, 6u);
  EXPECT_EQ(parameters.channelSet.mask, 0b10u);
  EXPECT_EQ(parameters.channelScaling.size(), 2u);
}

// Done is true when the board reports done, and also when the clock is unlocked or either query
// throws, whatever the done answer is.
TEST(HardwareIsDone, AnUnlockedOrFailingBoardCountsAsDone) {
  qvtest::RecordingHardware board;
  qvsdo::HardwareIsDone done(&board);
  board.answers.acquisitionDone = false;
  EXPECT_FALSE(done.isDone());
  board.answers.acquisitionDone = true;
  EXPECT_TRUE(done.isDone());

  board.answers.acquisitionDone = false;
  board.answers.sampleClockLocked = false;
  EXPECT_TRUE(done.isDone());

  board.answers.sampleClockLocked = true;
  board.failOn("isAcquisitionDone");
  EXPECT_TRUE(done.isDone());
  board.failOn("isSampleClockLocked");
  EXPECT_TRUE(done.isDone());
}

// While the session is initiated and not done, the set is refused. Once the clock reads unlocked,
// HardwareIsDone reports done, the same set goes through and the session drops back to unverified.
TEST(HardwareIsDone, WhileTheClockIsUnlockedSetsAreNotRefused) {
  RecordingRig rig;
  rig.session.initiate();
  rig.board->answers.acquisitionDone = false;
  EXPECT_EQ(raised([&] { rig.session.attribute<int64_t>(1250009).setValue(2000); }).code,
            static_cast<int32_t>(0xBFFA4009));
  rig.board->answers.sampleClockLocked = false;
  rig.session.attribute<int64_t>(1250009).setValue(2000);
  EXPECT_EQ(rig.session.getState(), kSessionStateUnverified);
}

TEST(ScopeSessionConstruction, AFailingBoardQueryUnwindsTheBuild) {
  auto board = makeRecordingBoard();
  board->failOn("getNumberOfChannels");
  // The board's failure code reaches the caller unchanged.
  EXPECT_EQ(raised([&] { ExpertSession s(board, std::make_shared<qvtest::RecordingRoutingSession>()); }).code,
            board->failureCode);
}

// Fails the first allocation, then the second, and so on, until one round builds the session with
// no failure. Every earlier round must throw bad_alloc or a qverr::Exception with a negative code.
TEST(ScopeSessionConstruction, EachAllocationThatFailsUnwindsTheBuild) {
  auto board = makeRecordingBoard();
  auto routing = std::make_shared<qvtest::RecordingRoutingSession>();
  long failures = 0;
  for (long n = 0;; ++n) {
    qvtest::failAllocationAfter(n);
    try {
      auto session = std::make_unique<ExpertSession>(board, routing, false);
      // Disarmed before the checks, so that gtest's own allocations cannot be the one that fails.
      qvtest::failAllocationAfter(-1);
      EXPECT_EQ(session->getState(), kSessionStateUnverified);
      break;
    } catch (const std::bad_alloc&) {
      ++failures;
    } catch (const qverr::Exception& e) {
      EXPECT_LT(e.code(), 0);
      ++failures;
    }
    qvtest::failAllocationAfter(-1);
    // Emptied each round so the recording board's log does not grow from round to round.
    board->calls.clear();
  }
  EXPECT_GT(failures, 100);
  // Nothing keeps the board or the routing session but the test.
  EXPECT_EQ(board.use_count(), 1);
  EXPECT_EQ(routing.use_count(), 1);
}

}  // namespace
}  // namespace sessiontest
