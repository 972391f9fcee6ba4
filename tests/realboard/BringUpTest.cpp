// Bring-up, teardown, reset and the device report of the real board.
#include <gtest/gtest.h>

#include <algorithm>

#include "Qv7391uTestControl.h"
#include "QvFpgaTestControl.h"
#include "QvVurSrvTestControl.h"
#include "RaisedError.h"
#include "RealBoardRig.h"
#include "hardware/RegisterBusFpgaResources.h"
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"
#include "qvisl/BitfileInterface.h"

namespace realboard_test {
namespace {

using qvtest::raised;

// kBuilt is the order in which the parts log their construction in parts_->parts, and kTornDown is
// the order of their "~" destructor entries, which is the reverse. These expectations contain no
// "~acquisition" entry, so a full bring-up followed by destruction logs the 15 entries of kBuilt
// then kTornDown.
const Log kBuilt = {"resources", "bus", "map", "verify", "commit", "acquisition", "sync", "personality"};
const Log kTornDown = {"~personality", "~sync", "~commit", "~verify", "~map", "~bus", "~resources"};

// Taking a by value lets the caller pass constants and still get a fresh log with b appended. For
// example, concat(kBuilt, kTornDown) gives 8 + 7 = 15 entries.
Log concat(Log a, const Log& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(RealBoardTest, BringUpBuildsThePartsInOrderAndTearsThemDownInReverse) {
  auto board = create();
  EXPECT_EQ(parts_->parts, kBuilt);
  // The expected DC power timeout is read from initialized device capabilities rather than written
  // as a literal, so the test tracks whatever the capabilities table holds.
  hsaiGroupB::Moonrise1GSpsDevCaps caps;
  caps.initialize();
  EXPECT_EQ(parts_->dcPowerTimeoutMs, static_cast<uint32_t>(caps.getDcPowerTimeout()));
  const std::vector<std::string> ops = parts_->commit->operations();
  // A configured clock is kept; settling, status and memory checks follow in this order.
  EXPECT_EQ(ops, (std::vector<std::string>{"readClockConfiguration", "setSettlingParameters",
                                           "getDeviceStatusWord", "areMemoryBanksReady"}));
  // Bring-up must call setSettlingParameters exactly once, and the p4 field of the record passed
  // to it must be zero.
  const auto settling = parts_->commit->callsTo("setSettlingParameters");
  ASSERT_EQ(settling.size(), 1u);
  EXPECT_EQ(settling[0].recordAs<qvmoonriseconfig::SettlingParameters>().p4, 0u);
  EXPECT_TRUE(board->isSampleClockLocked());
  // Releasing the pointer must append the teardown entries after the build entries, so this test's
  // pointer has to be the board's last owner.
  board.reset();
  EXPECT_EQ(parts_->parts, concat(kBuilt, kTornDown));
}

TEST_F(RealBoardTest, AnUnconfiguredClockGetsTheDefaultClock) {
  // prepareCommit is a hook applied to the mock commit interface when create() builds it. Marking
  // the clock as unconfigured makes bring-up call applyClockSettings once, where the configured
  // clock above led only to readClockConfiguration.
  parts_->prepareCommit = [](qvtest::MockCommitInterface& commit) { commit.clockConfigured = false; };
  auto board = create();
  EXPECT_EQ(parts_->commit->callsTo("applyClockSettings").size(), 1u);
}

TEST_F(RealBoardTest, ProbeCompensationDefaultsThenEveryChannelsFilterStrobeLast) {
  auto board = create();
  // blockWrites(2006) returns the (offset, value) pairs written to block 2006. The first write to
  // offset 0 only has its low 16 bits checked, and the second packs 20000 into both halves: 20000
  // | (20000 << 16) = 1310740000. Offset 1 then gets 2 followed by 0.
  const auto probe = blockWrites(2006);
  ASSERT_EQ(probe.size(), 4u);
  EXPECT_EQ(probe[0].first, 0u);
  EXPECT_EQ(probe[0].second & 0xFFFF, 20000u);
  EXPECT_EQ(probe[1], (std::pair<uint64_t, uint64_t>{0, 20000 | (20000u << 16)}));
  EXPECT_EQ(probe[2], (std::pair<uint64_t, uint64_t>{1, 2}));
  EXPECT_EQ(probe[3], (std::pair<uint64_t, uint64_t>{1, 0}));
  // After the last probe-compensation write only the filters block is written: one strobe per channel.
  const auto writes = writesByBlock();
  // lastProbe ends as the index of the final write to block 2006. The ASSERT above guarantees such
  // writes exist, so the starting value of 0 is never the result.
  size_t lastProbe = 0;
  for (size_t i = 0; i < writes.size(); ++i) {
    if (writes[i].block == 2006) lastProbe = i;
  }
  std::vector<uint64_t> strobedChannels;
  // selected follows the latest write to offset 3, the channel select, so each strobe can be
  // attributed to a channel. A strobe is a write to offset 4 with bit 0 set, and the strobes must
  // cover channels 0 and then 1, with nothing after them outside block 2005.
  uint64_t selected = 0;
  for (size_t i = lastProbe + 1; i < writes.size(); ++i) {
    EXPECT_EQ(writes[i].block, 2005);
    if (writes[i].offset == 3) selected = writes[i].value;
    if (writes[i].offset == 4 && (writes[i].value & 1) != 0) strobedChannels.push_back(selected);
  }
  EXPECT_EQ(strobedChannels, (std::vector<uint64_t>{0, 1}));
}

TEST_F(RealBoardTest, DeviceStatusAndMemoryChecksFailBringUp) {
  // Each case gives the status word and memory readiness the mock reports, the expected error code
  // and constant, and whether areMemoryBanksReady must have been called. Only the status word 0x80
  // with memory not ready gets as far as the memory check; the other words fail before it.
  struct Case {
    uint16_t statusWord;
    bool memoryReady;
    uint32_t code;
    const char* constant;
    bool memoryChecked;
  };
  for (const Case& c : {Case{0x00, true, 0xBFFA830E, "hsaiConfigErrors::kErrorDeviceInitialization", false},
                        Case{0x84, true, 0xBFFA830C, "hsaiConfigErrors::kErrorDcPower", false},
                        Case{0x80, false, 0xBFFA8308, "hsaiConfigErrors::kErrorDram", true}}) {
    SCOPED_TRACE(c.constant);
    // The log is cleared on each pass so the build and teardown comparison covers only this
    // attempt.
    parts_->parts.clear();
    // Capturing c by copy keeps the stored hook independent of the loop variable, which changes on
    // the next pass.
    parts_->prepareCommit = [c](qvtest::MockCommitInterface& commit) {
      commit.deviceStatusWord = c.statusWord;
      commit.memoryBanksReady = c.memoryReady;
    };
    const qvtest::RaisedError e = raised([&] { create(); });
    EXPECT_EQ(e.code, static_cast<int32_t>(c.code));
    EXPECT_EQ(e.constant, c.constant);
    // Even on failure all eight parts, personality included, appear as built and then torn down.
    // So these checks fail bring-up only after every part exists.
    EXPECT_EQ(parts_->parts, concat(kBuilt, kTornDown));
    // The operations are read from the log kept in parts_ rather than through parts_->commit,
    // because the commit part has already been torn down at this point.
    const Log& ops = parts_->commitOperations;
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "areMemoryBanksReady"), c.memoryChecked ? 1 : 0);
    // Only the memory case also pins the recorded source file, line and message text of the error.
    if (c.code == 0xBFFA8308) {
      EXPECT_EQ(e.file, "hardware/MoonriseHardware");
      EXPECT_EQ(e.line, 166);
      EXPECT_NE(e.orderedData.find("One or more DRAM Banks failed to initialize."), std::string::npos);
    }
  }
}

TEST_F(RealBoardTest, AFailingPartDestroysWhatWasBuiltInReverse) {
  // failAt names the part whose construction fails. Here "sync" is logged as entered but never
  // gets "~sync", and destruction runs backwards from commit.
  parts_->failAt = "sync";
  // Counting Close calls before create() proves that the failed bring-up closes the session
  // exactly once.
  const size_t closes = qvfpga_test::callCount(qvfpga_test::Call::Close);
  EXPECT_EQ(raised([&] { create(); }).code, -52003);
  EXPECT_EQ(parts_->parts, (Log{"resources", "bus", "map", "verify", "commit", "acquisition", "sync",
                                "~commit", "~verify", "~map", "~bus", "~resources"}));
  EXPECT_EQ(qvfpga_test::callCount(qvfpga_test::Call::Close), closes + 1);
}

TEST(RegisterBusResources, IndexNamesEveryResource) {
  // The stub records each lookup's name and kind and returns its 1-based position, so every
  // resource gets a distinct nonzero handle.
  struct RecordingBitfile : qvisl::BitfileInterface {
    std::vector<std::pair<std::string, int32_t>> found;
    uint32_t findResource(const char* name, int32_t kind) override {
      found.emplace_back(name, kind);
      return static_cast<uint32_t>(found.size());
    }
  } bitfile;
  // The last constructor argument, 3, is appended to every resource name, as in "fifo reg bus ctrl
  // 3". The four lookups must happen in this order with these kinds.
  qv7391API::RegisterBusFpgaResources resources(1, bitfile, 3);
  EXPECT_EQ(bitfile.found,
            (std::vector<std::pair<std::string, int32_t>>{{"fifo reg bus ctrl 3", 15},
                                                          {"fifo reg bus status 3", 6},
                                                          {"fifo reg bus data 3", 8},
                                                          {"reg.host instruction fifo 3", 53}}));
}

TEST_F(RealBoardTest, DeviceReport) {
  auto board = create();
  // The test expects these four bytes to appear in the report as "2024-05-17T09", and the module
  // revision 'C' to appear as "Product revision: C".
  parts_->commit->cpldRevisionDate = {0x24, 0x05, 0x17, 0x09};
  qv7391u_test::setModuleRevision(devicePath_, 'C');
  // The memory size is taken from the board itself, so the expected report does not hard-code it.
  const std::string memory = std::to_string(board->getOnboardMemorySize());
  const std::string rest = ", Product revision: C, DRAM size(bytes): " + memory +
                           ", External calibration map revision: 5, Self calibration map revision: 3, "
                           "Factory calibration map revision: 3, DC CPLD revision date: 2024-05-17T09, "
                           "FPGA bitfile signature: ";
  // Each of the four 32-bit signature words prints as eight zero-padded uppercase hex digits, in
  // array order, after an "x". For example, 0x1 becomes 00000001, so an all-zero signature still
  // yields 32 digits.
  const uint32_t zeros[4] = {0, 0, 0, 0};
  qvfpga_test::setSignature(boardSession(), zeros);
  EXPECT_EQ(board->getDeviceInfoReport(), "Product code: x7820" + rest + "x" + std::string(32, '0'));

  const uint32_t signature[4] = {0x1, 0xABCDEF12, 0x00FF00FF, 0x80000000};
  qvfpga_test::setSignature(boardSession(), signature);
  EXPECT_EQ(board->getDeviceInfoReport(), "Product code: x7820" + rest + "x00000001ABCDEF1200FF00FF80000000");

  // failNextCall fails only the next signature read. The report then raises an error recording the
  // given source line instead of returning a string.
  qvfpga_test::failNextCall(qvfpga_test::Call::GetBitfileSignature, -61009);
  const qvtest::RaisedError e = raised([&] { board->getDeviceInfoReport(); });
  EXPECT_EQ(e.constant, "error______code");
  EXPECT_EQ(e.line, 1046);

  // A failing module-revision read is raised from the board driver file instead, which shows the
  // two reads are separate steps of the report.
  qv7391u_test::failNextCall(qv7391u_test::Call::ReadModuleRevision, -61009);
  const qvtest::RaisedError revision = raised([&] { board->getDeviceInfoReport(); });
  EXPECT_EQ(revision.file, "hardware/MoonriseBoardDriver");
  EXPECT_EQ(revision.line, 114);
}

TEST_F(RealBoardTest, ResetRebuildsThePartsAroundADownload) {
  auto board = create();
  // The log is cleared, and routingCalls() is called once with its result dropped, so the later
  // call is expected to list only the reset's own two routing calls.
  parts_->parts.clear();
  routingCalls();
  // Recording the session call count first restricts the check to the reset's own calls: exactly a
  // Download followed by a Run with attribute 0.
  const size_t before = qvfpga_test::sessionCalls().size();
  board->resetDevice();
  // A reset tears the parts down first and then rebuilds them, the reverse of the bring-up and
  // destruction order.
  EXPECT_EQ(parts_->parts, concat(kTornDown, kBuilt));
  auto calls = qvfpga_test::sessionCalls();
  ASSERT_EQ(calls.size(), before + 2);
  EXPECT_EQ(calls[before].call, qvfpga_test::Call::Download);
  EXPECT_EQ(calls[before + 1].call, qvfpga_test::Call::Run);
  EXPECT_EQ(calls[before + 1].attribute, 0u);
  const auto routing = routingCalls();
  ASSERT_EQ(routing.size(), 2u);
  EXPECT_NE(routing[0].find("initiateDeviceReset("), std::string::npos);
  EXPECT_NE(routing[1].find("completeDeviceReset("), std::string::npos);
  EXPECT_TRUE(board->isSampleClockLocked());
}

TEST_F(RealBoardTest, AFailedResetLeavesTheBoardUnlockedAndRefusesMissingParts) {
  struct Case {
    qvfpga_test::Call call;
    int32_t line;
  };
  // Each case fails one of the reset's two session calls. The expected recorded line differs per
  // call, so it identifies which step raised.
  for (const Case& c : {Case{qvfpga_test::Call::Download, 986}, Case{qvfpga_test::Call::Run, 987}}) {
    auto board = create();
    qvfpga_test::failNextCall(c.call, -61009);
    const qvtest::RaisedError e = raised([&] { board->resetDevice(); });
    EXPECT_EQ(e.constant, "error______code");
    EXPECT_EQ(e.file, "hardware/MoonriseHardware");
    EXPECT_EQ(e.line, c.line);
    // After the failed reset the clock reads as unlocked, and each of the following operations
    // raises -52006.
    EXPECT_FALSE(board->isSampleClockLocked());
    EXPECT_EQ(raised([&] { board->readTemperature(); }).code, -52006);
    EXPECT_EQ(raised([&] { board->getDeviceInfoReport(); }).code, -52006);
    EXPECT_EQ(raised([&] { board->sendSyncPulse(); }).code, -52006);
    EXPECT_EQ(raised([&] { board->fetchSynchronizationMeasurement(10); }).code, -52006);
    EXPECT_EQ(raised([&] { board->commitDecimationFactor(2); }).code, -52006);
  }

  // A part that fails during the rebuild leaves the earlier ones in place.
  auto board = create();
  // failAt is set only after create(), so bring-up succeeds and only the rebuild inside
  // resetDevice fails at sync. The parts built before sync stay usable, so readTemperature works
  // while sendSyncPulse is refused.
  parts_->failAt = "sync";
  EXPECT_EQ(raised([&] { board->resetDevice(); }).code, -52003);
  EXPECT_FALSE(board->isSampleClockLocked());
  EXPECT_EQ(raised([&] { board->sendSyncPulse(); }).code, -52006);
  EXPECT_NO_THROW(board->readTemperature());
}

TEST_F(RealBoardTest, SampleClockLockNeedsTheClockingStatusFirst) {
  auto board = create();
  // A failing clocking-status read makes isSampleClockLocked raise rather than return false. A
  // clocking status of 1 reads as not locked.
  qv7391u_test::failNextCall(qv7391u_test::Call::ReadClockingStatus, -61009);
  EXPECT_EQ(raised([&] { board->isSampleClockLocked(); }).line, 102);
  qv7391u_test::setClockingStatus(devicePath_, 1);
  EXPECT_FALSE(board->isSampleClockLocked());
}

}  // namespace
}  // namespace realboard_test
