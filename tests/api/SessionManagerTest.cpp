// Handles and resource names: a manager of the test's own, and the library's through the exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <mutex>

#include "ApiRig.h"

namespace apitest {
namespace {

using qvtest::StatusHolder;
constexpr uint64_t kLargest = std::numeric_limits<uint64_t>::max();

TEST(SessionManager, HandlesStartAtOneAndAreNotReused) {
  qv7391API::SessionManager manager;
  qv7391API::SessionReference a(new ControlledSession("A"));
  qv7391API::SessionReference b(new ControlledSession("B"));
  qv7391API::SessionReference c(new ControlledSession("C"));
  EXPECT_EQ(manager.addSession(a), 1u);
  EXPECT_EQ(manager.addSession(b), 2u);
  // addReference returns the new count, and the release right after restores the count to two.
  EXPECT_EQ(a->addReference(), 3u);  // the test's, the table's and this one
  a->releaseReference();

  qv7391API::SessionReference removed;
  // removeSession hands the table's reference back through the out parameter.
  manager.removeSession(1, removed);
  EXPECT_EQ(removed.get(), a.get());
  // Handle 1 is free again, yet the counter moves on to 3, so handles are not reused.
  EXPECT_EQ(manager.addSession(c), 3u);

  qv7391API::SessionReference found;
  manager.findSession(1, found);
  EXPECT_FALSE(found);
  manager.findSession(3, found);
  EXPECT_EQ(found.get(), c.get());
  // An unknown handle leaves the out parameter empty.
  manager.removeSession(7, removed);
  EXPECT_FALSE(removed);
  manager.removeSession(2, removed);
  manager.removeSession(3, removed);
  // The table is emptied before the sessions go out of scope.
  EXPECT_EQ(manager.sessionCount(), 0u);
}

TEST(SessionManager, TheCounterWrapsToOneSkippingZeroAndHandlesInUse) {
  qv7391API::SessionManager manager;
  qv7391API::SessionReference sessions[] = {
      qv7391API::SessionReference(new ControlledSession("A")), qv7391API::SessionReference(new ControlledSession("B")),
      qv7391API::SessionReference(new ControlledSession("C")), qv7391API::SessionReference(new ControlledSession("D"))};
  EXPECT_EQ(manager.addSession(sessions[0]), 1u);
  EXPECT_EQ(manager.addSession(sessions[1]), 2u);
  manager.setNextHandle(kLargest);
  EXPECT_EQ(manager.addSession(sessions[2]), kLargest);
  // After kLargest the counter wraps. It skips 0 and also skips 1 and 2, which are still in the
  // table, so the next handle given is 3.
  EXPECT_EQ(manager.addSession(sessions[3]), 3u);
  // All four handles, kLargest included, must still be in the table.
  for (uint64_t handle : {uint64_t{1}, uint64_t{2}, kLargest, uint64_t{3}}) {
    qv7391API::SessionReference removed;
    manager.removeSession(handle, removed);
    EXPECT_TRUE(removed) << handle;
  }
}

TEST(SessionManager, ResourceNamesMatchWithFullCaseFolding) {
  qv7391API::SessionManager manager;
  qv7391API::SessionReference strasse(new ControlledSession("STRASSE"));
  EXPECT_EQ(manager.addSession(strasse), 1u);
  // Under full case folding "straße" folds to "strasse", so it matches the open "STRASSE". The
  // prefix "STRASS" and the longer "STRASSE2" do not match.
  EXPECT_TRUE(manager.isResourceOpen("straße"));
  EXPECT_TRUE(manager.isResourceOpen("Strasse"));
  EXPECT_FALSE(manager.isResourceOpen("STRASS"));
  EXPECT_FALSE(manager.isResourceOpen("STRASSE2"));
  qv7391API::SessionReference again(new ControlledSession("strasse"));
  // A second session whose name folds equal to an open one is refused, and 0 is returned in place
  // of a handle.
  EXPECT_EQ(manager.addSession(again), 0u);
  qv7391API::SessionReference removed;
  manager.removeSession(1, removed);
}

TEST(OpenSession, HandlesGrowByOneAndAClosedHandleIsNotGivenAgain) {
  Opened first, second;
  openSimulated(first, "HandleA");
  openSimulated(second, "HandleB");
  EXPECT_EQ(second.handle, first.handle + 1);
  StatusHolder status;
  ASSERT_EQ(TarvixSDI_CloseSession(first.handle, &status.status), 0);
  first.handle = 0;
  Opened third;
  openSimulated(third, "HandleA");
  // The reopened name gets a fresh handle after second's rather than the freed one.
  EXPECT_EQ(third.handle, second.handle + 1);
}

TEST(OpenSession, TheLargestHandleIsGivenThenTheCounterWraps) {
  Opened low;
  openSimulated(low, "WrapLow");
  {
    // The manager's recursive mutex is held while the counter is moved, because the library's
    // sessionManager is the same one the exported functions use.
    std::lock_guard<std::recursive_mutex> hold(qv7391API::sessionManager().lock());
    qv7391API::sessionManager().setNextHandle(kLargest);
  }
  Opened largest, next;
  openSimulated(largest, "WrapLargest");
  EXPECT_EQ(largest.handle, kLargest);
  openSimulated(next, "WrapNext");
  EXPECT_NE(next.handle, 0u);
  EXPECT_NE(next.handle, low.handle);
  EXPECT_NE(next.handle, kLargest);
  // Handle 1 is expected only when low does not hold it. Otherwise the wrap skips past it.
  if (low.handle > 1) {
    EXPECT_EQ(next.handle, 1u);
  }
}

TEST(OpenSession, ASecondOpenOfAResourceInAnyLetterCaseFails) {
  Opened open;
  openSimulated(open, "Dev-Straße");
  for (const char* name : {"dev-straße", "DEV-STRASSE"}) {
    // The sentinel 77 shows that a refused open writes 0 to the handle.
    uint64_t handle = 77;
    StatusHolder status;
    EXPECT_EQ(TarvixSDI_OpenSimulatedSession(name, 0, &handle, &status.status), kResourceOpen) << name;
    EXPECT_EQ(handle, 0u);
    // The error constant is compared as its literal expression text.
    EXPECT_EQ(status.text("error_constant"), "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x02EL)");
    EXPECT_EQ(status.text("component"), "qv7391API");
    EXPECT_NE(status.json().find("\"translator\":\"mxlator_qv7391API\""), std::string::npos);
  }
}

TEST(OpenSession, NullPointersFailAndWriteNothing) {
  StatusHolder status;
  // A null handle pointer alone is enough to reject the open.
  EXPECT_EQ(TarvixSDI_OpenSimulatedSession("NullOut", 0, nullptr, &status.status), kInvalidParameter);
  EXPECT_EQ(status.text("error_constant"), "(((-2147483647L-1) + 0x3FFA0000L) + 0x0F)");

  uint64_t handle = 77;
  StatusHolder nullName;
  EXPECT_EQ(TarvixSDI_OpenSimulatedSession(nullptr, 0, &handle, &nullName.status), kInvalidParameter);
  StatusHolder nullRouting;
  EXPECT_EQ(TarvixSDI_OpenSession("Real", nullptr, "", 0, 0, &handle, 0, &nullRouting.status), kInvalidParameter);
  StatusHolder nullBitfile;
  EXPECT_EQ(TarvixSDI_OpenSession("Real", "", nullptr, 0, 0, &handle, 0, &nullBitfile.status), kInvalidParameter);
  // Unlike the resource-in-use and factory failures, which write 0, these null-argument failures
  // leave the handle untouched.
  EXPECT_EQ(handle, 77u);
  EXPECT_EQ(qv7391API::sessionManager().sessionCount(), 0u);
}

TEST(OpenSession, AFailingFactoryLeavesNothingOpenAndTheHandleZero) {
  uint64_t handle = 77;
  StatusHolder status;
  // The factory raises kInvalidValue instead of returning a session, and the open reports that
  // same code.
  EXPECT_EQ(openWith("Failing", handle, &status.status,
                     []() -> qvsdo::ScopeSession* {
                       qverr_raise(kInvalidValue, "code", "tests/api", 3, [](qverr_JsonCursor&) {});
                     }),
            kInvalidValue);
  EXPECT_EQ(handle, 0u);
  // A session already built goes with the failure: the name is free again.
  Opened opened;
  // This open of the same name must succeed, which shows the failed open registered nothing under
  // it.
  openSimulated(opened, "Failing");
}

}  // namespace
}  // namespace apitest
