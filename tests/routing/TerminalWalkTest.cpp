// The terminal walk: an action per terminal of one device, the container released by its guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaisedError.h"
#include "RecordingRoutingSession.h"
#include "RoutingFixture.h"
#include "qvsdo/session/TerminalVisitor.h"
#include "rocout/session/RoCoSession.h"
#include "rocout/session/RoCoSessionNull.h"

namespace {

using Log = std::vector<std::string>;

// Walks the device's terminals, logging "<session> <device> <terminal>" per action.
void walkInto(Log& visited, rocout::RoCoSessionInterface& session, const char* device) {
  // The action gets the session the visitor was given, the device name and the current terminal,
  // so "same" checks that the visitor passes its own session through.
  const qvsdo::TerminalVisitor::Action action = [&](rocout::RoCoSessionInterface& s, const std::string& name,
                                                    const rocout::TerminalIteratorRef& terminal) {
    visited.push_back(std::string(&s == &session ? "same " : "other ") + name + " " + terminal.getName());
  };
  // The guard releases the container, also when the walk throws.
  rocout::TerminalContainerGuard guard(session, session.getTerminalNamesAndAttributesForDevice(device, {}));
  guard.forEachTerminal(qvsdo::TerminalVisitor(action, &session, device));
}

Log walk(rocout::RoCoSessionInterface& session, const char* device) {
  Log visited;
  walkInto(visited, session, device);
  return visited;
}

TEST(TerminalWalk, EachTerminalOnceInOrderAndTheContainerReleased) {
  qvtest::RecordingRoutingSession session;
  session.setDeviceTerminals("Dev1", {"PFI0", "PFI1", "PXI_Trig0"});
  EXPECT_EQ(walk(session, "Dev1"), (Log{"same Dev1 PFI0", "same Dev1 PFI1", "same Dev1 PXI_Trig0"}));
  // An unknown device gives an empty walk and no error, and its container is still released.
  EXPECT_EQ(walk(session, "Dev2"), Log{});
  EXPECT_EQ(session.takeLog(), (Log{"release terminals Dev1", "release terminals Dev2"}));
}

TEST(TerminalWalk, IterationFailureEndsTheWalkAndStillReleases) {
  qvtest::RecordingRoutingSession session;
  session.setDeviceTerminals("Dev1", {"PFI0", "PFI1", "PXI_Trig0"});
  session.failOn(qvtest::RecordingRoutingSession::Call::nextTerminal, -52005, "PFI1");
  Log visited;
  const qvtest::RaisedError e = qvtest::raised([&] { walkInto(visited, session, "Dev1"); });
  EXPECT_EQ(e.code, -52005);
  // PFI1 was visited before the step after it failed, and the walk ended there.
  EXPECT_EQ(visited, (Log{"same Dev1 PFI0", "same Dev1 PFI1"}));
  EXPECT_EQ(session.takeLog(), (Log{"next terminal PFI1 failed", "release terminals Dev1"}));
}

TEST(TerminalWalk, NullRoutingSessionMakesNoCall) {
  rocout::RoCoSessionNull session;
  // The null session yields no terminals, so the action never runs.
  EXPECT_EQ(walk(session, "Dev1"), Log{});
}

using TerminalWalkOverTheLibrary = qvtest::RoutingFixture;

TEST_F(TerminalWalkOverTheLibrary, VisitsTheLibraryTerminals) {
  qvroco_test::setDeviceTerminals("Dev1", {qvroco_test::Terminal{"PFI0"}, qvroco_test::Terminal{"PFI1"}});
  rocout::RoCoSession session;
  EXPECT_EQ(walk(session, "Dev1"), (Log{"same Dev1 PFI0", "same Dev1 PFI1"}));
  const Log log = calls();
  ASSERT_FALSE(log.empty());
  // Only the final call is checked here: the container destroy comes last.
  EXPECT_EQ(log.back(), "TerminalContainer_destroy(c1)");
}

}  // namespace
