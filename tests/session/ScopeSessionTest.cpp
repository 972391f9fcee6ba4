/*
 * Tests how a scope session commits, reports device status flags, guards triggers and on-demand
 * attributes, computes fetch points, keeps per-thread call status records and releases routes.
 * Rigs pair a session with a recording board and routing session. Tests set the board's answers,
 * call one session method, then check the returned code and the JSON status fields it filled, or
 * the logged board and routing calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <latch>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "RaisedError.h"
#include "SessionRig.h"
#include "StatusHolder.h"

namespace sessiontest {
namespace {

using qvtest::raised;
using qvtest::StatusHolder;

// Codes compared as signed values.
constexpr int32_t kNotSettable = static_cast<int32_t>(0xBFFA000D);
constexpr int32_t kNotFound = static_cast<int32_t>(0xBFFA000C);
constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA0010);

// Exact-name count, unlike a prefix match.
size_t countOf(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

std::string translatorOf(const StatusHolder& s) { return s.text("translator"); }

// A commit from the unverified state verifies first, on both a simulated and a recording board.
TEST(ScopeSessionCommit, FromUnverifiedVerifiesAndCommitsOnEitherBoard) {
  SimulatedRig simulated;
  simulated.session.commit();
  EXPECT_EQ(simulated.session.getState(), kSessionStateCommitted);

  RecordingRig recording;
  recording.session.commit();
  EXPECT_EQ(recording.session.getState(), kSessionStateCommitted);
  // The recording board logs two commitChannelVertical calls for a fresh commit, and none on a
  // repeat without faults.
  EXPECT_EQ(countOf(recording.board->names(), "commitChannelVertical"), 2u);

  // Committed and without faults, a second commit sends nothing.
  recording.board->calls.clear();
  recording.session.commit();
  EXPECT_EQ(countOf(recording.board->names(), "commitChannelVertical"), 0u);
}

// The commit ends with the device status check, so a fault B reports its error even though the
// state is already committed.
TEST(ScopeSessionCommit, AFaultingBoardIsCommittedAfreshAndTheCommitFails) {
  RecordingRig rig;
  rig.board->answers.deviceStatus.statusFaultB = true;
  const qvtest::RaisedError e = raised([&] { rig.session.commit(); });
  ASSERT_TRUE(e.thrown);
  EXPECT_EQ(e.code, static_cast<int32_t>(0xBFFA830D));
  EXPECT_EQ(e.constant, "localStatus.code");
  EXPECT_EQ(e.file, "qvsdo/session/ScopeSession");
  EXPECT_EQ(e.line, 168);
  EXPECT_EQ(e.component, "qv7391API");
  EXPECT_NE(e.json.find("\"translator\":\"mxlator_qv7391API\""), std::string::npos) << e.json;
  EXPECT_EQ(rig.session.getState(), kSessionStateCommitted);

  // Already committed: the fault uncommits, and every commit builder runs again.
  rig.board->calls.clear();
  EXPECT_EQ(raised([&] { rig.session.commit(); }).code, static_cast<int32_t>(0xBFFA830D));
  // Once committed, the fault makes a repeat commit run every builder again, rather than doing
  // nothing as in the faultless case.
  EXPECT_EQ(countOf(rig.board->names(), "commitChannelVertical"), 2u);
  EXPECT_EQ(rig.session.getState(), kSessionStateCommitted);
}

TEST(ScopeSessionCommit, AWarningFlagDoesNotFailTheCommit) {
  RecordingRig rig;
  rig.board->answers.deviceStatus.overloadedChannels = 0b11;
  rig.session.commit();
  EXPECT_EQ(rig.session.getState(), kSessionStateCommitted);
}

// One row of the device-status table: a flag setter, whether to check as errors, and the expected
// code and raise line.
struct DeviceStatusCase {
  const char* name;
  std::function<void(qvsdo::DeviceStatusFlags&)> set;
  bool asErrors;
  int32_t code;
  int32_t line;
};

TEST(ScopeSessionDeviceStatus, EachFlagGivesItsCodeAndEntry) {
  using F = qvsdo::DeviceStatusFlags;
  // Fault A and fault B give the same error code in both modes. pll, clock and power give a
  // warning code in warning mode and an error code in error mode. Overload gives its warning only
  // in warning mode.
  const std::vector<DeviceStatusCase> cases = {
      {"overload", [](F& f) { f.overloadedChannels = 0b11; }, false, 0x3FFA9000, 282},
      {"fault A", [](F& f) { f.statusFaultA = true; }, true, static_cast<int32_t>(0xBFFA90E7), 291},
      {"fault A", [](F& f) { f.statusFaultA = true; }, false, static_cast<int32_t>(0xBFFA90E7), 291},
      {"pll", [](F& f) { f.pllUnlocked = true; }, true, static_cast<int32_t>(0xBFFA90E1), 298},
      {"pll", [](F& f) { f.pllUnlocked = true; }, false, 0x3FFA9002, 298},
      {"clock", [](F& f) { f.clockFault = true; }, true, static_cast<int32_t>(0xBFFA830B), 304},
      {"clock", [](F& f) { f.clockFault = true; }, false, 0x3FFA830B, 304},
      {"fault B", [](F& f) { f.statusFaultB = true; }, true, static_cast<int32_t>(0xBFFA830D), 310},
      {"fault B", [](F& f) { f.statusFaultB = true; }, false, static_cast<int32_t>(0xBFFA830D), 310},
      {"power", [](F& f) { f.dcPowerFault = true; }, true, static_cast<int32_t>(0xBFFA830C), 315},
      {"power", [](F& f) { f.dcPowerFault = true; }, false, 0x3FFA830C, 315},
      // Overloads are not checked as errors; the first error wins over later ones.
      {"overload as error", [](F& f) { f.overloadedChannels = 1; }, true, 0, 0},
      {"A then B", [](F& f) { f.statusFaultA = f.statusFaultB = true; }, true,
       static_cast<int32_t>(0xBFFA90E7), 291},
      {"overload then A", [](F& f) { f.overloadedChannels = 1, f.statusFaultA = true; }, false,
       static_cast<int32_t>(0xBFFA90E7), 291},
      {"pll then clock", [](F& f) { f.pllUnlocked = f.clockFault = true; }, false, 0x3FFA9002, 298},
  };
  for (const DeviceStatusCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.asErrors ? " as error" : " as warning"));
    RecordingRig rig;
    c.set(rig.board->answers.deviceStatus);
    StatusHolder s;
    EXPECT_EQ(rig.session.checkDeviceStatus(s.status, c.asErrors), c.code);
    EXPECT_EQ(s.code(), c.code);
    // A zero code means no entry was written, so there are no fields to check.
    if (c.code == 0) continue;
    EXPECT_EQ(s.text("error_constant"), "code");
    EXPECT_EQ(s.text("file"), "qvsdo/session/ScopeSession");
    EXPECT_EQ(s.integer("line"), c.line);
    EXPECT_EQ(s.text("component"), "qv7391API");
    EXPECT_EQ(translatorOf(s), "mxlator_qv7391API");
  }
}

TEST(ScopeSessionDeviceStatus, TheIncomingCodeDecidesWhatIsTaken) {
  RecordingRig rig;
  rig.board->answers.deviceStatus.clockFault = true;

  StatusHolder error(static_cast<int32_t>(0xBFFA0001));
  EXPECT_EQ(rig.session.checkDeviceStatus(error.status, true), static_cast<int32_t>(0xBFFA0001));
  EXPECT_EQ(countOf(rig.board->names(), "getDeviceStatus"), 0u);

  StatusHolder warning(0x3FFA0001);
  EXPECT_EQ(rig.session.checkDeviceStatus(warning.status, false), 0x3FFA0001);
  EXPECT_EQ(rig.session.checkDeviceStatus(warning.status, true), static_cast<int32_t>(0xBFFA830B));
  EXPECT_EQ(warning.integer("line"), 304);
}

// hasStatusFaultA is also true for an unlocked PLL, and each query reads the board's flags again.
TEST(ScopeSessionDeviceStatus, FaultQueriesReadTheFlagsAfresh) {
  RecordingRig rig;
  EXPECT_FALSE(rig.session.hasStatusFaultA());
  rig.board->answers.deviceStatus.pllUnlocked = true;
  EXPECT_TRUE(rig.session.hasStatusFaultA());
  rig.board->answers.deviceStatus = {};
  rig.board->answers.deviceStatus.statusFaultA = true;
  EXPECT_TRUE(rig.session.hasStatusFaultA());
  EXPECT_FALSE(rig.session.hasStatusFaultB());
  rig.board->answers.deviceStatus.statusFaultB = true;
  EXPECT_TRUE(rig.session.hasStatusFaultB());
}

// Edges 4 and -1 fall outside 0 to 3 and are refused with an invalid-value error. The board log
// then shows no trigger, while edge 3 goes through.
TEST(ScopeSessionTrigger, EdgesOutsideZeroToThreeReachNoHardware) {
  RecordingRig rig;
  for (int32_t edge : {4, -1}) {
    SCOPED_TRACE(edge);
    const qvtest::RaisedError e = raised([&] { rig.session.sendSoftwareTrigger(edge); });
    EXPECT_EQ(e.code, kInvalidValue);
    EXPECT_EQ(e.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)");
    EXPECT_EQ(e.line, 379);
    EXPECT_EQ(e.file, "qvsdo/session/ScopeSession");
  }
  EXPECT_EQ(countOf(rig.board->names(), "sendSoftwareTrigger"), 0u);
  rig.session.sendSoftwareTrigger(3);
  EXPECT_EQ(rig.board->calls.back(), "sendSoftwareTrigger(3)");
}

// Before initiate, these attributes read zero or false, and 1150504 reads 1 through verify and
// commit. After initiate they read the board's current answers.
TEST(ScopeSessionAttributes, OnDemandAttributesAskTheSessionAtEveryRead) {
  RecordingRig rig;
  ExpertSession& s = rig.session;
  rig.board->answers.recordsDone = 5;
  rig.board->answers.availableSamples = 42;
  rig.board->answers.autoTriggered = true;

  EXPECT_EQ(s.attribute<int64_t>(1150083).getValue(), 0);
  EXPECT_EQ(s.attribute<double>(1150082).getValue(), 0.0);
  EXPECT_EQ(s.attribute<double>(1150084).getValue(), 0.0);
  EXPECT_FALSE(s.attribute<bool>(1150278).getValue());
  EXPECT_EQ(s.attribute<int32_t>(1150504).getValue(), 1);
  s.verify();
  EXPECT_EQ(s.attribute<int32_t>(1150504).getValue(), 1);
  s.commit();
  EXPECT_EQ(s.attribute<int32_t>(1150504).getValue(), 1);

  rig.board->answers.acquisitionDone = false;
  s.initiate();
  EXPECT_EQ(s.attribute<int64_t>(1150083).getValue(), 5);
  EXPECT_EQ(s.attribute<double>(1150082).getValue(), 42.0);
  EXPECT_EQ(s.attribute<double>(1150084).getValue(), 42.0);
  EXPECT_TRUE(s.attribute<bool>(1150278).getValue());
  // 1150504 follows acquisitionDone at each read: 0 while the board is busy, 1 once it is done.
  EXPECT_EQ(s.attribute<int32_t>(1150504).getValue(), 0);
  rig.board->answers.acquisitionDone = true;
  EXPECT_EQ(s.attribute<int32_t>(1150504).getValue(), 1);

  // Each on-demand attribute is read-only and raises the not-settable code.
  EXPECT_EQ(raised([&] { s.attribute<int64_t>(1150083).setValue(1); }).code, kNotSettable);
  EXPECT_EQ(raised([&] { s.attribute<double>(1150082).setValue(1.0); }).code, kNotSettable);
  EXPECT_EQ(raised([&] { s.attribute<double>(1150084).setValue(1.0); }).code, kNotSettable);
  EXPECT_EQ(raised([&] { s.attribute<int32_t>(1150504).setValue(0); }).code, kNotSettable);
  EXPECT_EQ(raised([&] { s.attribute<bool>(1150278).setValue(false); }).code, kNotSettable);
}

// Without an initiate, no board query runs: the result is 0 and the caller's record is emptied.
TEST(ScopeSessionFetchPoints, NotInitiatedGivesZeroAndClearsTheRecord) {
  RecordingRig rig;
  std::optional<uint64_t> record = 5;
  bool available = true;
  EXPECT_EQ(rig.session.computeFetchPoints(record, available), 0u);
  EXPECT_FALSE(record.has_value());
  EXPECT_EQ(countOf(rig.board->names(), "getAvailableSamples"), 0u);
}

TEST(ScopeSessionFetchPoints, TheReadPointerOfTheLowestFetchedChannelMovesTheOffset) {
  RecordingRig rig;
  ExpertSession& s = rig.session;
  // Eight records, 9 available samples, offset 7 and record 2; the values below are traced from
  // these.
  s.attribute<int64_t>(1150001).setValue(8);
  s.initiate();
  rig.board->answers.availableSamples = 9;
  s.attribute<int64_t>(1150078).setValue(7);
  s.attribute<int64_t>(1150079).setValue(2);

  // Relative to the start, the query goes through as asked; an empty record is the first one.
  s.attribute<int32_t>(1150077).setValue(482);
  std::optional<uint64_t> record;
  bool available = false;
  // The empty record is filled from 1150079 (2), and the board's 9 samples are returned.
  EXPECT_EQ(s.computeFetchPoints(record, available), 9u);
  EXPECT_EQ(record, 2u);
  EXPECT_TRUE(available);
  EXPECT_EQ(rig.board->calls.back(), "getAvailableSamples(2, 482, 7)");

  // With 388, the board is still asked relative to 482. Channel 1's read pointer is in the same
  // record 2 at 100, so it moves offset 7 to 107.
  s.attribute<int32_t>(1150077).setValue(388);
  s.attribute<bool>(1150501, "1").setValue(true);
  s.readPointers()[0] = {2, 50};
  s.readPointers()[1] = {2, 100};
  record.reset();
  s.computeFetchPoints(record, available);
  EXPECT_EQ(rig.board->calls.back(), "getAvailableSamples(2, 482, 107)");

  // A pointer into another record leaves the offset.
  s.readPointers()[1] = {3, 100};
  record.reset();
  s.computeFetchPoints(record, available);
  EXPECT_EQ(rig.board->calls.back(), "getAvailableSamples(2, 482, 7)");

  // A position beyond int64 is refused.
  s.readPointers()[1] = {2, std::numeric_limits<uint64_t>::max()};
  record.reset();
  EXPECT_THROW(s.computeFetchPoints(record, available), std::exception);
}

// getFetchPoints passes its own record 4 to the board, then reads the device status.
TEST(ScopeSessionFetchPoints, GetFetchPointsLeavesTheCallersRecord) {
  RecordingRig rig;
  rig.session.initiate();
  rig.session.attribute<int32_t>(1150077).setValue(482);
  bool available = false;
  rig.session.getFetchPoints(std::optional<uint64_t>(4), available);
  EXPECT_EQ(rig.board->calls[rig.board->calls.size() - 2], "getAvailableSamples(4, 482, 0)");
  EXPECT_EQ(rig.board->calls.back(), "getDeviceStatus()");
}

// A query's warning lands in the thread's record only after beginCallStatus.
TEST(ScopeSessionCallStatus, BeginGivesAnEmptyRecordThatQueriesFill) {
  RecordingRig rig;
  rig.board->answers.deviceStatus.pllUnlocked = true;

  // Without a record of the thread, the query's warning is dropped.
  rig.session.getAcquisitionStatus();
  EXPECT_EQ(rig.session.takeCallStatus(nullptr), 0);

  // The new record starts with code 0 and an empty JSON object.
  qverr::Status& record = rig.session.beginCallStatus();
  EXPECT_EQ(record.code, 0);
  ASSERT_NE(record.json, nullptr);
  EXPECT_STREQ(record.json, "{}");
  rig.session.getAcquisitionStatus();
  StatusHolder caller;
  // The PLL warning from getAcquisitionStatus is copied into the caller's status along with its
  // raise line.
  EXPECT_EQ(rig.session.takeCallStatus(caller.get()), 0x3FFA9002);
  EXPECT_EQ(caller.code(), 0x3FFA9002);
  EXPECT_EQ(caller.integer("line"), 298);
  // The record is gone.
  EXPECT_EQ(rig.session.takeCallStatus(caller.get()), 0);
}

// Uses the default allocator, but as a separate function pointer, so the session treats the caller
// as having its own allocator.
bool copyingReallocate(qverr::Status* status, uint32_t size) { return qverr_defaultReallocate(status, size); }

// takeCallStatus returns the record's code in either case, but leaves a caller's existing error
// untouched.
TEST(ScopeSessionCallStatus, TakeMergesByPrecedence) {
  RecordingRig rig;
  // Merging moves the text out of the source, so each merge gets a fresh one.
  auto mergeWarning = [&rig] {
    qverr::OwnedStatus warning;
    qverr_storeError(warning.status, 0x3FFA0005, "w", "f", 1);
    rig.session.mergeIntoCallStatus(warning.status);
  };

  // The caller's error stays; the record's code is still the result.
  rig.session.beginCallStatus();
  mergeWarning();
  StatusHolder error(static_cast<int32_t>(0xBFFA0001));
  EXPECT_EQ(rig.session.takeCallStatus(error.get()), 0x3FFA0005);
  EXPECT_EQ(error.code(), static_cast<int32_t>(0xBFFA0001));

  // A caller with its own allocator gets a copy of the text.
  rig.session.beginCallStatus();
  mergeWarning();
  StatusHolder other;
  other.status.reallocate = &copyingReallocate;
  EXPECT_EQ(rig.session.takeCallStatus(other.get()), 0x3FFA0005);
  EXPECT_EQ(other.code(), 0x3FFA0005);
  EXPECT_EQ(other.text("error_constant"), "w");
}

TEST(ScopeSessionCallStatus, ThreadsOnOneSessionKeepTheirWarningsApart) {
  RecordingRig rig;
  // The latches make both threads begin before either merges, and merge before either takes, so
  // their records overlap in time.
  std::latch begun(2);
  std::latch merged(2);
  int32_t results[2] = {0, 0};
  auto caller = [&](int index, int32_t code) {
    rig.session.beginCallStatus();
    begun.arrive_and_wait();
    qverr::OwnedStatus local;
    qverr_setCode(&local.status, code);
    rig.session.mergeIntoCallStatus(local.status);
    merged.arrive_and_wait();
    // Each thread gets back only the code it merged, so the record is kept per thread, not per
    // session.
    results[index] = rig.session.takeCallStatus(nullptr);
  };
  std::thread first(caller, 0, 0x3FFA0001);
  std::thread second(caller, 1, 0x3FFA0002);
  first.join();
  second.join();
  EXPECT_EQ(results[0], 0x3FFA0001);
  EXPECT_EQ(results[1], 0x3FFA0002);
}

// Resetting with no channel restores the default. Channel "7" does not exist for this attribute
// and raises not-found.
TEST(ScopeSessionAttributes, ResetAttributeRestoresTheDefaultOfThatChannel) {
  RecordingRig rig;
  auto& points = rig.session.attribute<int64_t>(1250009);
  const int64_t before = points.getDesiredValue();
  points.setValue(before + 1234);
  rig.session.resetAttribute(1250009, nullptr);
  EXPECT_EQ(points.getDesiredValue(), before);
  EXPECT_EQ(raised([&] { rig.session.resetAttribute(1250009, "7"); }).code, kNotFound);
}

}  // namespace
}  // namespace sessiontest

namespace sessiontest {
namespace {

TEST(ScopeSessionDeviceStatus, AnOverloadNamesItsChannels) {
  RecordingRig rig;
  rig.board->answers.deviceStatus.overloadedChannels = 0b11;
  StatusHolder s;
  // Overload mask 0b11 is listed as channels 0 and 1 in the warning's ordered data.
  EXPECT_EQ(rig.session.checkDeviceStatus(s.status, false), 0x3FFA9000);
  EXPECT_NE(s.json().find("\"ordered_data\":[{\"type\":\"usage\",\"usage\":\"kUsageTypeChannelName\","
                          "\"value\":[0,1],\"value_type\":\"uint32_t\"}]"),
            std::string::npos)
      << s.json();
}

// Each terminal of the device is reset to its default. Terminals are released last, and the board
// stops the reference clock export with 1.
TEST(ScopeSessionRoutes, EveryTerminalIsResetAndTheClockExportStopped) {
  RecordingRig rig;
  rig.routing->setDeviceTerminals(kRoutingDevice, {"PFI0", "PFI1", "PXI_Trig0"});
  // A failed reset of PFI1 is logged, and the walk goes on to PXI_Trig0.
  rig.routing->failOn(qvtest::RecordingRoutingSession::Call::reset, -1234, "/PXI1Slot4/PFI1");
  rig.routing->takeLog();
  rig.session.releaseAllRoutes();
  EXPECT_EQ(rig.routing->takeLog(),
            (std::vector<std::string>{"reset /PXI1Slot4/PFI0 default", "reset /PXI1Slot4/PFI1 default failed",
                                      "reset /PXI1Slot4/PXI_Trig0 default", "release terminals PXI1Slot4"}));
  EXPECT_EQ(rig.board->calls.back(), "commitReferenceClockExport(1)");

  // Without terminals only the export stops.
  RecordingRig bare;
  bare.routing->takeLog();
  bare.board->calls.clear();
  bare.session.releaseAllRoutes();
  // With no terminals, only the release and the export stop remain.
  EXPECT_EQ(bare.routing->takeLog(), std::vector<std::string>{"release terminals PXI1Slot4"});
  EXPECT_EQ(bare.board->calls, std::vector<std::string>{"commitReferenceClockExport(1)"});
}

// A failing walk over the terminals raises its own code, -1234, to the caller, yet the terminals
// are still released last.
TEST(ScopeSessionRoutes, AFailingWalkReachesTheCallerAndReleasesTheContainer) {
  RecordingRig rig;
  rig.routing->setDeviceTerminals(kRoutingDevice, {"PFI0", "PFI1"});
  rig.routing->failOn(qvtest::RecordingRoutingSession::Call::nextTerminal, -1234, "PFI0");
  rig.routing->takeLog();
  EXPECT_EQ(raised([&] { rig.session.releaseAllRoutes(); }).code, -1234);
  const std::vector<std::string> log = rig.routing->takeLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "release terminals PXI1Slot4");
}

}  // namespace
}  // namespace sessiontest
