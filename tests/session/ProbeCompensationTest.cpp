/*
 * Tests that the boolean attribute returned by probe() writes enableProbeCompensation to the board
 * on every set. Switching it on also calculates, reserves and programs a route from
 * /PXI1Slot4/PulseWave0 to /PXI1Slot4/PFI0 on the routing session, unless that route already
 * stands. ProbeRig builds a MoonriseSession over a recording board, a recording routing session
 * and initialized device capabilities. It then empties both logs, so each test checks only the
 * calls its own steps cause. The tests cover repeats, off without an earlier on, reset, closing
 * with a failing unprogram, commit and initiate, and a route that cannot be programmed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RaisedError.h"
#include "SessionRig.h"
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"
#include "qvsdo/api/MoonriseSession.h"

namespace sessiontest {
namespace {

using Call = qvtest::RecordingRoutingSession::Call;

struct ProbeRig {
  ProbeRig() {
    auto capabilities = std::make_shared<hsaiGroupB::Moonrise1GSpsDevCaps>();
    capabilities->initialize();
    session = std::make_unique<qv7391API::MoonriseSession>(board, routing, capabilities, kResource,
                                                           kRoutingDevice, 0);
    // Drops what construction sent, so expectations start from empty logs.
    routing->takeLog();
    board->calls.clear();
  }
  iattr::PublicAPIAttributeInterface<bool>& probe() {
    return session->registry().getPublicAttribute<bool>(1150066, nullptr);
  }
  std::vector<std::string> boardProbeCalls() const {
    std::vector<std::string> found;
    for (const std::string& call : board->calls) {
      // rfind from position 0 is a prefix test, so only probe writes are kept and tests that
      // commit, initiate or close can compare them alone.
      if (call.rfind("enableProbeCompensation", 0) == 0) found.push_back(call);
    }
    return found;
  }

  std::shared_ptr<qvtest::RecordingHardware> board = makeRecordingBoard();
  std::shared_ptr<qvtest::RecordingRoutingSession> routing =
      std::make_shared<qvtest::RecordingRoutingSession>();
  std::unique_ptr<qv7391API::MoonriseSession> session;
};

TEST(ProbeCompensation, EverySetSwitchesSignalAndRoute) {
  ProbeRig rig;
  EXPECT_FALSE(rig.probe().getValue());
  rig.probe().setValue(true);
  EXPECT_EQ(rig.board->calls, std::vector<std::string>{"enableProbeCompensation(1)"});
  EXPECT_EQ(rig.routing->takeLog(),
            (std::vector<std::string>{"calculate /PXI1Slot4/PulseWave0 /PXI1Slot4/PFI0 = 1", "reserve 1",
                                      "program 1"}));
  // The same value again runs the sequence again; the route stands already.
  rig.probe().setValue(true);
  EXPECT_EQ(rig.boardProbeCalls(),
            (std::vector<std::string>{"enableProbeCompensation(1)", "enableProbeCompensation(1)"}));
  // Route 1 still stands, so the second on makes no routing call at all.
  EXPECT_TRUE(rig.routing->takeLog().empty());

  rig.probe().setValue(false);
  EXPECT_EQ(rig.board->calls.back(), "enableProbeCompensation(0)");
  const std::vector<std::string> released = rig.routing->takeLog();
  ASSERT_FALSE(released.empty());
  // Releasing the route ends by resetting PFI0 to its default; the entries before it are not
  // pinned.
  EXPECT_EQ(released.back(), "reset /PXI1Slot4/PFI0 default");
  EXPECT_FALSE(rig.probe().getValue());
}

TEST(ProbeCompensation, OffWithoutAnEarlierOnStillWritesTheBoard) {
  ProbeRig rig;
  rig.probe().setValue(false);
  EXPECT_EQ(rig.board->calls, std::vector<std::string>{"enableProbeCompensation(0)"});
  // No route exists yet, so switching off writes the board and leaves routing untouched.
  EXPECT_TRUE(rig.routing->takeLog().empty());
}

TEST(ProbeCompensation, AResetLeavesTheSignalOnAndReadsFalse) {
  ProbeRig rig;
  rig.probe().setValue(true);
  rig.board->calls.clear();
  rig.session->resetAttribute(1150066, nullptr);
  EXPECT_FALSE(rig.probe().getValue());
  // The reset changes only the attribute's value; no board write follows, so the signal turned on
  // by the first set stays on.
  EXPECT_TRUE(rig.boardProbeCalls().empty());
}

TEST(ProbeCompensation, ClosingSwitchesOffAndIgnoresFailures) {
  ProbeRig rig;
  rig.probe().setValue(true);
  rig.routing->takeLog();
  rig.board->calls.clear();
  // With unprogram failing, destroying the session still writes 0 to the board and destroys route
  // 1, and no exception leaves the destructor.
  rig.routing->failOn(Call::unprogram, -1234);
  rig.session.reset();
  EXPECT_EQ(rig.boardProbeCalls(), std::vector<std::string>{"enableProbeCompensation(0)"});
  const std::vector<std::string> log = rig.routing->takeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "destroy 1"), log.end());
}

TEST(ProbeCompensation, TheAttributeStandsOutsideTheSessionStates) {
  ProbeRig rig;
  rig.session->commit();
  rig.probe().setValue(true);
  EXPECT_EQ(rig.session->getState(), kSessionStateCommitted);
  // With the acquisition reported as not done, initiate leaves the session running while the probe
  // is switched off.
  rig.board->answers.acquisitionDone = false;
  rig.session->initiate();
  rig.probe().setValue(false);
  EXPECT_EQ(rig.session->getState(), kSessionStateRunning);
  EXPECT_EQ(rig.board->calls.back(), "enableProbeCompensation(0)");
  rig.board->answers.acquisitionDone = true;
}

TEST(ProbeCompensation, ARouteThatCannotBeMadeLeavesTheSignalOn) {
  ProbeRig rig;
  rig.routing->failOn(Call::program, -1234);
  // The board is switched on before the route is programmed; the routing failure's code reaches
  // the caller and no write of 0 follows it.
  EXPECT_EQ(qvtest::raised([&] { rig.probe().setValue(true); }).code, -1234);
  EXPECT_EQ(rig.boardProbeCalls(), std::vector<std::string>{"enableProbeCompensation(1)"});
}

}  // namespace
}  // namespace sessiontest
