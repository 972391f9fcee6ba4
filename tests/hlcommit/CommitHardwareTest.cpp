#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CommitRig.h"
#include "Qv7391uTestControl.h"
#include "qv7391u.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvMoonriseHLConfig/MoonriseHLCommitHardware.h"

namespace {

using namespace commit_test;
using qvMoonriseHLConfig::MoonriseHLCommitHardware;
using Values = std::vector<uint64_t>;

constexpr const char* kPath = "/dev/qv7391-3";
// File name that errors raised inside the hardware class itself are expected to report.
constexpr const char* kFile = "qvMoonriseHLConfig/MoonriseHLCommitHardware";
// Block numbers used by the expectations; a write to kSettling at offset 6 is a settling count, as
// in the first-initialisation checks.
constexpr uint16_t kPhaseDac = 508;
constexpr uint16_t kSettling = 512;

struct Commit : CommitRig, testing::Test {
  Commit() {
    qv7391u_test::resetAll();
    qv7391u_test::addDevice(kPath);
  }
  MoonriseHLCommitHardware& build() {
    // Construction already drives the bus, so anything the constructor should see, such as
    // markInitialized() or a cleared power bit, must be set before this call.
    hardware.emplace(bus, board(), kPath, 100);
    return *hardware;
  }
  // Kept in an optional so construction waits until the test has shaped the registers; if the
  // constructor throws, the optional stays empty.
  std::optional<MoonriseHLCommitHardware> hardware;
};

// The blocks an access touched, with repeats of the same block folded.
std::vector<uint16_t> blockRuns(const Events& events) {
  std::vector<uint16_t> out;
  for (const Event& e : events) {
    // Reads are ignored, and so is select(10), which closes every SPI transaction in the expected
    // logs below and would otherwise split runs.
    if (!e.write || e == BoardRig::select(10)) continue;
    const uint16_t block = e.block == kPublic && e.offset == 11 ? 0 : e.block;  // 0: an SPI select
    // Only adjacent repeats fold: writes to 507, 507, 502, 507 give {507, 502, 507}, which is why
    // kPublic appears twice in the blank-board expectation.
    if (block != 0 && (out.empty() || out.back() != block)) out.push_back(block);
  }
  return out;
}

// A blank board has neither marker set, so the constructor runs the full sequence: phase DAC, the
// GroupB marker, the CPLD, block 507, and finally the first settling count.
TEST_F(Commit, FirstInitialisationOnABlankBoard) {
  build();
  EXPECT_EQ(blockRuns(traffic()),
            (std::vector<uint16_t>{kPhaseDac, kGroupB, kPublic, 507, kPublic, kSettling}));
  EXPECT_EQ(writes(kGroupB), (std::vector<std::pair<uint64_t, uint64_t>>{{6, 1}}));
  // The GroupB marker must land before the board-state marker; a board with only the GroupB copy
  // is treated as blank, as the second half of the next test shows.
  EXPECT_LT(indexOf(BoardRig::write(kGroupB, 6, 1)), indexOf(BoardRig::write(kPublic, kBoardState, 1)));
  // Block 507's offsets 0 and 1 are written the same number of times.
  EXPECT_EQ(writes(507, 0).size(), writes(507, 1).size());
  EXPECT_EQ(valuesWritten(kPublic, 0x8408), (Values{1, 2}));  // overloads, then DC power acknowledged
  EXPECT_EQ(valuesWritten(kSettling, 6), (Values{MoonriseHLCommitHardware::kFirstSettlingCount}));
  // The first settling count starts only after DC power is acknowledged; the literal 1250000 must
  // match kFirstSettlingCount on the line above.
  EXPECT_LT(indexOf(BoardRig::write(kPublic, 0x8408, 2)), indexOf(BoardRig::write(kSettling, 6, 1250000)));
}

TEST_F(Commit, AnInitialisedBoardOnlyWaitsForPower) {
  // Both markers set, so construction skips the phase DAC, the settling counter and GroupB, yet
  // still polls power and writes the same 0x8408 sequence.
  markInitialized();
  build();
  EXPECT_TRUE(writes(kPhaseDac).empty());
  EXPECT_TRUE(writes(kSettling).empty());
  EXPECT_TRUE(writes(kGroupB).empty());
  EXPECT_GE(readsOf(kPublic, kPowerAndClock), 1u);
  EXPECT_EQ(valuesWritten(kPublic, 0x8408), (Values{1, 2}));

  // One copy of the marker is not enough.
  CommitRig half;
  half.reg(kGroupB, 6) = 1;
  MoonriseHLCommitHardware again(half.bus, half.board(), kPath, 100);
  EXPECT_FALSE(half.writes(kPhaseDac).empty());
  EXPECT_EQ(half.valuesWritten(kSettling, 6), (Values{1250000}));
}

// Clearing the power register removes kDcPowerGood, so the power wait in construction times out.
TEST_F(Commit, PowerThatNeverComesFailsWithBothMarkersSet) {
  reg(kPublic, kPowerAndClock) = 0;
  const uint64_t start = clock.nowNs();
  const auto e = qvtest::raised([&] { build(); });
  EXPECT_EQ(e.code, hsaiConfigErrors::kErrorDcPower);
  EXPECT_EQ(e.file, "qvmoonriseconfig/ConfigPrimitives");
  EXPECT_EQ(e.line, 404);
  // The failure arrives only after at least 100 ms of rig time, not on the first poll.
  EXPECT_GE(clock.nowNs() - start, 100'000'000u);
  // Both markers are already written when the power wait fails, so a later construction on this
  // board takes the short path of AnInitialisedBoardOnlyWaitsForPower, and no settling count was
  // started.
  EXPECT_EQ(reg(kGroupB, 6) & 1, 1u);
  EXPECT_EQ(reg(kPublic, kBoardState) & 1, 1u);
  EXPECT_TRUE(writes(kSettling).empty());
}

// A disabled channel must produce the same traffic as an enabled commit of the parked values
// below, apart from the enable bit.
TEST_F(Commit, ADisabledChannelIsParkedWithItsCalibrationCodes) {
  const hsaiGroupB::ChannelSettings given = channelSettings(1);
  hsaiGroupB::ChannelSettings parked = given;
  parked.coupling = 1;
  parked.impedance = 2;
  parked.bandwidthType = 1;
  parked.verticalRange = 3;
  parked.offsetBeyondRangeLimit = 0;
  parked.offsetDacCode = 0x8000;

  build();
  clear();
  hardware->commitChannelSettings(false, given);
  Events disabled = traffic();
  // The twin has its own rig, and its constructor also runs the first initialisation, so any
  // values the hardware remembers start out equal in both objects.
  CommitRig twin;
  MoonriseHLCommitHardware other(twin.bus, twin.board(), kPath, 100);
  twin.clear();
  other.commitChannelSettings(true, parked);
  Events enabled = twin.traffic();
  clear();
  // ASSERT stops the test on unequal lengths, so the loop below may index both logs.
  ASSERT_EQ(disabled.size(), enabled.size());
  // Only the channel enable differs; the twin ran the first initialisation too.
  size_t differences = 0;
  for (size_t i = 0; i < disabled.size(); ++i) {
    if (disabled[i] == enabled[i]) continue;
    ++differences;
    // The only permitted difference is block 550 offset 4: 0 when disabled, 1 when enabled.
    EXPECT_EQ(disabled[i], BoardRig::write(550, 4, 0));
    EXPECT_EQ(enabled[i], BoardRig::write(550, 4, 1));
  }
  EXPECT_EQ(differences, 1u);
}

// The converter's paged write of one register: SPI access mode 4 with the address words, then the
// data through access mode `mode`.
void pagedWrite(Events& out, uint64_t page, uint64_t mode, uint64_t offset, uint64_t value,
                bool pageBeforeAddress = false) {
  // Access mode 4 on block 510 selects the address phase; offsets 5 to 1 of block 504 receive the
  // address words, with the page at offset 4.
  out.push_back(BoardRig::write(510, 0, 4));
  out.push_back(BoardRig::write(504, 5, 1));
  // Only the order of the page and offset-3 writes changes; sequenceAdcRegister68 uses the swapped
  // order for mode 7.
  if (pageBeforeAddress) {
    out.push_back(BoardRig::write(504, 3, 0));
    out.push_back(BoardRig::write(504, 4, page));
  } else {
    out.push_back(BoardRig::write(504, 4, page));
    out.push_back(BoardRig::write(504, 3, 0));
  }
  out.push_back(BoardRig::write(504, 2, 0));
  out.push_back(BoardRig::write(504, 1, 0));
  // The data phase switches block 510 to `mode` before writing the value, so the value lands in
  // that access mode.
  out.push_back(BoardRig::write(510, 0, mode));
  out.push_back(BoardRig::write(504, offset, value));
}

// The expectation is exact, so any added, dropped or reordered access, including a select, fails
// this test.
TEST_F(Commit, AChannelCommitProgramsTheBlocksInOrder) {
  build();
  clear();
  hardware->commitChannelSettings(true, channelSettings(0));
  // Every access, settling counts included: CPLD path, settling mirror, front end, offset DAC, level
  // translator, channel enable (the second settling mirror finds the register unchanged and writes
  // nothing), converter core offsets, equalization, interleaving correction.
  Events expected = {
      BoardRig::write(kPublic, 0, 0x36),
      BoardRig::write(kSettling, 0x20, 0xA5),
      BoardRig::select(8),
      BoardRig::write(507, 0, 0x91A645),
      BoardRig::write(kSettling, 6, 40000),
      BoardRig::select(10),
      BoardRig::select(5),
      BoardRig::write(505, 0, 0x7000),
      BoardRig::select(10),
      BoardRig::write(kSettling, 6, 200000),
      BoardRig::select(3),
      BoardRig::write(509, 0, 0x3E),
      BoardRig::select(10),
      BoardRig::write(550, 1, 0),
      BoardRig::write(550, 4, 1),
      BoardRig::select(0),
  };
  // Core offsets: the page word, then the four offsets of channel 0's cores.
  pagedWrite(expected, 0x61, 6, 0x69, 1);
  // The four core offsets {1, -2, 3, -4} appear as 16-bit two's-complement low/high byte pairs
  // four offsets apart: 1 gives (0:1, 1:0), -2 gives (4:0xFE, 5:0xFF), 3 gives (8:3, 9:0) and -4
  // gives (12:0xFC, 13:0xFF).
  for (const Event& e :
       {BoardRig::write(510, 0, 4), BoardRig::write(504, 5, 1), BoardRig::write(504, 4, 0x61),
        BoardRig::write(504, 3, 0), BoardRig::write(504, 2, 0), BoardRig::write(504, 2, 5),
        BoardRig::write(510, 0, 6), BoardRig::write(504, 0, 1), BoardRig::write(504, 1, 0),
        BoardRig::write(504, 4, 0xFE), BoardRig::write(504, 5, 0xFF), BoardRig::write(504, 8, 3),
        BoardRig::write(504, 9, 0), BoardRig::write(504, 12, 0xFC), BoardRig::write(504, 13, 0xFF)}) {
    expected.push_back(e);
  }
  // Equalization on block 513: offset 3 gets 1 for channel 0, then 16 coefficient words go to
  // offset 2.
  expected.push_back(BoardRig::write(513, 3, 1));
  expected.push_back(BoardRig::write(513, 4, 1));
  // Only coefficient 0 is non-zero (0.5), and its word 0x10000 is the sixteenth write, so
  // coefficients are sent from last to first.
  for (int i = 0; i < 15; ++i) expected.push_back(BoardRig::write(513, 2, 0));
  // Interleaving correction on block 514: the packed value words at offsets 4 and 3, then the
  // header 5 from channelSettings at offset 2, then offset 5.
  for (const Event& e :
       {BoardRig::write(513, 2, 0x10000), BoardRig::write(513, 4, 0), BoardRig::write(513, 3, 3),
        BoardRig::write(514, 6, 0), BoardRig::write(514, 4, 0x8000800010000),
        BoardRig::write(514, 3, 0xC00010000), BoardRig::write(514, 2, 5), BoardRig::write(514, 5, 1)}) {
    expected.push_back(e);
  }
  EXPECT_EQ(traffic(), expected);
  clear();
  hardware->commitChannelSettings(true, channelSettings(1));
  // Channel 1 writes 2 first to offset 3 of block 513, where channel 0 wrote 1.
  EXPECT_EQ(valuesWritten(513, 3).front(), 2u);
}

// A repeat with identical settings still opens and closes every SPI select, but skips the data
// writes whose values are unchanged.
TEST_F(Commit, AnUnchangedRepeatSendsOnlyWhatEveryCallWrites) {
  build();
  hardware->commitChannelSettings(true, channelSettings(0));
  clear();
  hardware->commitChannelSettings(true, channelSettings(0));
  Events expected = {
      BoardRig::write(kPublic, 0, 0x36),        // the analog path is always written
      BoardRig::write(kSettling, 0x20, 0x2A5),  // carries the last correction load's flag
      BoardRig::select(8),
      BoardRig::select(10),  // front end, word unchanged
      BoardRig::select(5),
      BoardRig::select(10),  // offset DAC, code unchanged
      BoardRig::select(3),
      BoardRig::select(10),        // level translator, byte unchanged
      BoardRig::write(550, 4, 1),  // channel enable
      BoardRig::select(0),         // core offsets unchanged
      BoardRig::write(513, 3, 1),
      BoardRig::write(513, 4, 1),
  };
  for (int i = 0; i < 15; ++i) expected.push_back(BoardRig::write(513, 2, 0));
  expected.push_back(BoardRig::write(513, 2, 0x10000));  // the filter is loaded whole every time
  for (const Event& e :
       {BoardRig::write(513, 4, 0), BoardRig::write(513, 3, 3), BoardRig::write(514, 4, 0x8000800010000),
        BoardRig::write(514, 3, 0xC00010000), BoardRig::write(514, 2, 5), BoardRig::write(514, 5, 1)}) {
    expected.push_back(e);
  }
  // writes() leaves reads out, so polling done by the commit does not affect the comparison; the
  // first call's write of 0 to block 514 offset 6 is not repeated.
  EXPECT_EQ(writes(), expected);
}

TEST_F(Commit, CoefficientVectorsOfAnotherLengthAreRefused) {
  build();
  clear();
  // Sixteen is the accepted length (channelSettings fills 16), so 0, 15 and 17 cover empty, one
  // short and one over.
  for (size_t length : {0u, 15u, 17u}) {
    hsaiGroupB::ChannelSettings s = channelSettings(0);
    s.equalizationFilter.coefficients.assign(length, 0.0);
    for (auto call : {std::function<void()>([&] { hardware->commitChannelSettings(true, s); }),
                      std::function<void()>(
                          [&] { hardware->loadEqualizationFilter(0, s.equalizationFilter.coefficients); })}) {
      const auto e = qvtest::raised(call);
      EXPECT_EQ(e.code, qvmxl::kErrorSoftwareFault) << length;
      EXPECT_EQ(e.constant, "qvmxl::kErrorSoftwareFault");
      EXPECT_EQ(e.file, kFile);
    }
  }
  // Neither path touches the bus, so the length check runs before any access.
  EXPECT_TRUE(traffic().empty());
}

TEST_F(Commit, ChannelTwoIsRefusedWithoutWrites) {
  build();
  clear();
  // Only channels 0 and 1 are accepted; the refusal comes before any write.
  const auto e = qvtest::raised([&] { hardware->commitChannelSettings(true, channelSettings(2)); });
  EXPECT_EQ(e.code, hsaiDevCapsErrors::kErrorInvalidChannel);
  EXPECT_EQ(e.line, 227);
  EXPECT_TRUE(writes().empty());
}

// ---- clock ----

struct ClockCommit : Commit {
  // Initialised markers give the short construction path, and clear() drops its traffic, so each
  // test starts from an empty log.
  ClockCommit() {
    markInitialized();
    build();
    clear();
  }
  // Both flags are needed: GroupB offset 1 bit 0 and board-state bit 0x10.
  bool configured() { return (reg(kGroupB, 1) & 1) != 0 && (reg(kPublic, kBoardState) & 0x10) != 0; }
  size_t chipResets() const {
    size_t n = 0;
    // A chip reset is counted as the write of 0x80 to block 503 offset 0.
    for (const Event& e : writes()) n += e == BoardRig::write(503, 0x000, 0x80);
    return n;
  }
  // Fails the CPLD's clock-source write of `code`.
  void failClockSource(uint64_t code) {
    // The fault hook sees raw bus accesses, so target and absolute address come from the rig's
    // tree for kPublic offset 6.
    const uint8_t target = tree.targetOf(kPublic);
    const uint64_t address = tree.baseOf(kPublic) + 6;
    bus.fault = [=](const qvtest::FakeRegisterSpace::Access& a) {
      // Only the write of exactly `code` faults; every other access, including the clock-source
      // write of a different code, returns 0 and goes through.
      return a.write && a.target == target && a.address == address && a.value == code ? kBusFault : 0;
    };
  }
};

TEST_F(ClockCommit, ASuccessfulCommitBringsTheLinkUpThenStoresAndMarks) {
  hardware->applyClockSettings(clockSettings(0, 3));
  EXPECT_TRUE(configured());
  // The stored clock word for type 0, reference 3 is 0x003; TheStatusWord test treats 0x100 as
  // external with no reference.
  EXPECT_EQ(reg(kGroupB, 7), 0x003u);
  const long converterInit = indexOf(BoardRig::write(504, 0x0000, 0x81));
  const long link = indexOf(BoardRig::write(kPublic, 0x8000, 0x20));
  const long finalize = indexOf(BoardRig::write(503, 0x140, 0x0F));
  const long stored = indexOf(BoardRig::write(kGroupB, 7, 0x003));
  // Required order: chip reset, converter init, link, finalize, then store the clock word and set
  // the GroupB marker last.
  EXPECT_LT(indexOf(BoardRig::write(503, 0x000, 0x80)), converterInit);
  EXPECT_LT(converterInit, link);
  EXPECT_LT(link, finalize);
  EXPECT_LT(finalize, stored);
  EXPECT_LT(stored, indexOf(BoardRig::write(kGroupB, 1, 1)));
}

TEST_F(ClockCommit, AFailedOutsideReferenceFallsBackToTheOnboardTimebase) {
  // Reference 2 fails at its own clock-source write, and the hardware then writes 1.
  failClockSource(2);
  const auto e = qvtest::raised([&] { hardware->applyClockSettings(clockSettings(0, 2)); });
  EXPECT_EQ(e.code, kBusFault);
  EXPECT_EQ(chipResets(), 1u);  // the failed attempt never reached the chip
  // After the failure, clock source 1 is written and configuration completes (configured() is
  // true), but the stored clock word stays 0 and the original bus fault is still raised.
  EXPECT_EQ(valuesWritten(kPublic, 6), (Values{2, 1}));
  EXPECT_EQ(reg(kGroupB, 7), 0u);
  EXPECT_TRUE(configured());
}

TEST_F(ClockCommit, NothingIsRetriedForTheOnboardTimebaseOrAnExternalClock) {
  // Cases with no fallback: onboard timebase (type 0, reference 0, code 1) and external clock
  // (type 1) with references 0 and 2 (code 8).
  for (auto [type, reference, code] : {std::tuple{0, 0, 1}, {1, 0, 8}, {1, 2, 8}}) {
    SCOPED_TRACE(code);
    clear();
    failClockSource(code);
    EXPECT_EQ(qvtest::raised([&] { hardware->applyClockSettings(clockSettings(type, reference)); }).code,
              kBusFault);
    EXPECT_EQ(valuesWritten(kPublic, 6).size(), 1u);
    EXPECT_EQ(chipResets(), 0u);
    EXPECT_FALSE(configured());
    // Removes the hook so nothing after the loop inherits the fault.
    bus.fault = nullptr;
  }
}

TEST_F(ClockCommit, TheOnboardPllThatNeverLocksIsReported) {
  // Leaves DC power good but clears kOnboardPllLocked, so the onboard PLL never reports lock.
  reg(kPublic, kPowerAndClock) = kDcPowerGood;
  const auto e = qvtest::raised([&] { hardware->applyClockSettings(clockSettings(0, 0)); });
  EXPECT_EQ(e.code, hsaiConfigErrors::kErrorOnboardPllUnlocked);
  EXPECT_EQ(e.line, 244);
  EXPECT_FALSE(configured());
}

TEST_F(ClockCommit, PhaseDacCodes) {
  // Onboard timebase: the code goes to the DAC's second output, nothing remembered.
  hardware->applyClockSettings(clockSettings(0, 0));
  EXPECT_FALSE(writes(kPhaseDac).empty());
  EXPECT_TRUE(valuesWritten(kGroupB, 3).empty());

  // A reference without a remembered code: the settings' code, remembered.
  clear();
  hardware->applyClockSettings(clockSettings(0, 1));
  // The remembered word is the settings' code 0x0800 with 0x10000 added.
  EXPECT_EQ(valuesWritten(kGroupB, 3), (Values{0x10800}));

  // A remembered code wins and is not remembered again.
  clear();
  // A stored word in the same form as 0x10800 counts as a remembered code, so nothing is written
  // back to GroupB offset 3.
  reg(kGroupB, 3) = 0x10ABC;
  hardware->applyClockSettings(clockSettings(0, 1));
  EXPECT_FALSE(writes(kPhaseDac).empty());
  EXPECT_TRUE(valuesWritten(kGroupB, 3).empty());

  // An external clock leaves the DAC alone.
  clear();
  hardware->applyClockSettings(clockSettings(1, 0));
  EXPECT_TRUE(writes(kPhaseDac).empty());
  // An external clock sets board-state bit 0x100.
  EXPECT_EQ(reg(kPublic, kBoardState) & 0x100, 0x100u);
}

TEST_F(ClockCommit, ClockExport) {
  reg(kPublic, 6) = 2;  // a clock derived from the PXI reference
  const auto e = qvtest::raised([&] { hardware->applyClockExport(1, 2); });
  EXPECT_EQ(e.code, hsaiDevCapsErrors::kErrorInvalidExportedClock);
  EXPECT_EQ(e.constant, "hsaiDevCapsErrors::kErrorInvalidExportedClock");
  EXPECT_EQ(e.line, 454);
  EXPECT_EQ(e.orderedData, R"(["Invalid Export Clock configuration"])");
  // Both refusals happen before any access, so traffic stays empty.
  EXPECT_EQ(qvtest::raised([&] { hardware->applyClockExport(2, 3); }).line, 454);
  EXPECT_TRUE(traffic().empty());

  hardware->applyClockExport(2, 2);
  EXPECT_EQ(valuesWritten(kPublic, 7), (Values{2}));
  for (auto [clockOut, terminal] : {std::pair{2, 0}, {0, 2}, {0, 0}}) {
    // Each case starts again from an active export of 1, so the following call must write 0 rather
    // than find the register already at 0.
    hardware->applyClockExport(2, 1);
    clear();
    hardware->applyClockExport(clockOut, terminal);
    EXPECT_EQ(valuesWritten(kPublic, 7), (Values{0}));
  }
}

TEST_F(ClockCommit, TheStatusWordHidesTheSampleClockPllForAConfiguredExternalClock) {
  reg(kPublic, kPowerAndClock) |= kSampleClockUnlocked;
  // Unconfigured, the unlocked sample-clock bit shows as status bit 0x8.
  EXPECT_EQ(hardware->getDeviceStatusWord() & 0x8, 0x8u);
  reg(kGroupB, 1) = 1;
  reg(kPublic, kBoardState) |= 0x10;
  reg(kGroupB, 7) = 0x100;  // external, no reference
  // The bit is hidden only while configured() holds and the stored word says external; clearing
  // 0x10 brings it back.
  EXPECT_EQ(hardware->getDeviceStatusWord() & 0x8, 0u);
  reg(kPublic, kBoardState) &= ~uint64_t{0x10};  // not configured
  EXPECT_EQ(hardware->getDeviceStatusWord() & 0x8, 0x8u);

  // Stored words with an unknown reference (0x004) or type (0x200) make the status read raise,
  // naming the field.
  reg(kGroupB, 7) = 0x004;
  EXPECT_TRUE(
      mentions(qvtest::raised([&] { hardware->getDeviceStatusWord(); }), "Invalid Reference Clock Source"));
  reg(kGroupB, 7) = 0x200;
  EXPECT_TRUE(mentions(qvtest::raised([&] { hardware->getDeviceStatusWord(); }), "Invalid Clock Type"));
}

TEST_F(ClockCommit, WaitingForMemoryBanks) {
  EXPECT_TRUE(hardware->waitForMemoryBanks(0));
  reg(kPublic, 0xA000) = 1;
  clear();
  // With a timeout of 0 the banks are polled exactly once; with 0xA000 at 3 the same call returned
  // true.
  EXPECT_FALSE(hardware->waitForMemoryBanks(0));
  EXPECT_EQ(readsOf(kPublic, 0xA000), 1u);
  const uint64_t start = clock.nowNs();
  EXPECT_FALSE(hardware->waitForMemoryBanks(20));
  // With a 20 ms timeout the wait runs to at least 20 ms of rig time and stops within 1 ms after
  // that.
  EXPECT_GE(clock.nowNs() - start, 20'000'000u);
  EXPECT_LE(clock.nowNs() - start, 21'000'000u);
}

TEST_F(ClockCommit, InterleavingCorrectionRestartsWithTheRememberedEnables) {
  hardware->setInterleavingCorrectionEnabled(1, false, true);
  clear();
  hardware->restartInterleavingCorrection(5000);
  // Set opposite to the expected results so the test proves the getter overwrote them.
  bool enabled = true;
  bool valid = false;
  hardware->getRememberedInterleavingCorrectionEnabled(1, enabled, valid);
  EXPECT_TRUE(valid);
  EXPECT_FALSE(enabled);
  hardware->getRememberedInterleavingCorrectionEnabled(0, enabled, valid);
  EXPECT_FALSE(valid);
  // The restart's timeout reaches the first settling-counter access.
  EXPECT_EQ(accesses(kSettling).front().timeoutMs, 5000u);
}

TEST_F(ClockCommit, BoardStatusFlagsComeFromTheirBits) {
  // Flag i comes from register bit bits[i]; setting one bit alone must raise only its own flag.
  const uint32_t bits[14] = {0, 1, 2, 4, 5, 6, 7, 16, 24, 25, 26, 27, 28, 31};
  for (size_t i = 0; i < 14; ++i) {
    reg(kPublic, 0x8008) = uint64_t{1} << bits[i];
    const std::array<bool, 14> flags = hardware->readBoardStatusFlags();
    for (size_t j = 0; j < 14; ++j) EXPECT_EQ(flags[j], i == j) << bits[i];
  }
  // Bits 3, 8 and 30 map to no flag, so every flag stays false.
  reg(kPublic, 0x8008) = (1u << 3) | (1u << 8) | (1u << 30);  // bits without a flag
  EXPECT_EQ(hardware->readBoardStatusFlags(), (std::array<bool, 14>{}));
}

// ---- register words ----

TEST_F(ClockCommit, FixedPointWords) {
  hardware->setDigitalCorrection(0, 1.0, 0.5);
  // setDigitalCorrection(0, 1.0, 0.5) writes 0x4000 to block 550 offset 2 and 0x10000 to offset 3.
  EXPECT_EQ(valuesWritten(550, 2), (Values{0x4000}));
  EXPECT_EQ(valuesWritten(550, 3), (Values{0x10000}));

  std::vector<double> coefficients(16, 0.0);
  coefficients[0] = 0.5;
  coefficients[1] = -1.0;
  CommitRig twin;
  // The twin's hardware serves as the reference, and its primitives are driven directly with
  // hand-made words.
  twin.markInitialized();
  MoonriseHLCommitHardware reference(twin.bus, twin.board(), kPath, 100);
  twin.clear();
  clear();
  hardware->loadEqualizationFilter(1, coefficients);
  qvmoonriseconfig::EqualizationFilterPrimitive::Words words{};
  words[0] = 0x10000;
  words[1] = 0x20000;
  // Equal traffic means loadEqualizationFilter turned 0.5 into 0x10000 and -1.0 into 0x20000, and
  // used selector 2 for channel 1, the value channel 1 wrote to block 513 offset 3.
  reference.primitives().equalization().loadCoefficients(words, 16, 2);
  EXPECT_EQ(traffic(), twin.traffic());

  clear();
  twin.clear();
  hsaiGroupB::InterleavingOffsetCorrectionConfiguration c;
  c.header = 9;
  c.values = {1.0 / 4096, -1.0 / 4096, 0.5, -1.0, 0.25};
  hardware->setInterleavingOffsetCorrection(1, c);
  // The five values become the five words here, and the header 9 is passed last.
  reference.primitives().interleavingCorrection().setCorrection(1, 0x10000, 0x20000, 0x8000, 0x10000, 0x30000,
                                                                9);
  EXPECT_EQ(traffic(), twin.traffic());
}

// ---- the device utility library ----

TEST_F(ClockCommit, PowerAndTemperatureReadings) {
  for (uint32_t i = 0; i < 3; ++i) qv7391u_test::setPower(kPath, i, std::vector<double>{1, 2, 10}[i]);
  for (uint32_t i : {0u, 1u, 4u}) qv7391u_test::setTemperature(kPath, i, 30.0 + i);
  using qv7391u_test::Call;
  auto indices = [] {
    std::vector<uint32_t> out;
    for (const auto& c : qv7391u_test::calls()) {
      EXPECT_EQ(c.devicePath, kPath);
      out.push_back(c.index);
    }
    return out;
  };
  struct Case {
    bool power;
    int32_t kind;
    double value;
    std::vector<uint32_t> reads;
  };
  // Powers are 1, 2, 10 and temperatures 30, 31, 34 at indices 0, 1, 4. Power kind 1 gives 10 - 1
  // - 2 = 7; kind 0 gives 1 + 2 = 3, and unknown kind 9 does the same; temperature kind 1 gives 34
  // - 31 = 3. Power kind 3 returns 38.25 without any library call.
  const Case cases[] = {
      {true, 3, 38.25, {}},   {true, 1, 7.0, {2, 0, 1}}, {true, 2, 10.0, {2}},    {true, 4, 10.0, {2}},
      {true, 0, 3.0, {0, 1}}, {true, 9, 3.0, {0, 1}},    {false, 1, 3.0, {1, 4}}, {false, 2, 31.0, {1}},
      {false, 3, 34.0, {4}},  {false, 0, 30.0, {0}},
  };
  for (const Case& c : cases) {
    // Resetting clears the call log, so indices() lists only this case's reads; the readings are
    // then set again.
    qv7391u_test::resetAll();
    for (uint32_t i = 0; i < 3; ++i) qv7391u_test::setPower(kPath, i, std::vector<double>{1, 2, 10}[i]);
    for (uint32_t i : {0u, 1u, 4u}) qv7391u_test::setTemperature(kPath, i, 30.0 + i);
    const double value = c.power ? hardware->readPower(c.kind) : hardware->readTemperature(c.kind);
    EXPECT_DOUBLE_EQ(value, c.value) << c.power << c.kind;
    EXPECT_EQ(indices(), c.reads) << c.power << c.kind;
  }
  // Readings go only through the library, never over the register bus.
  EXPECT_TRUE(traffic().empty());
}

TEST_F(ClockCommit, LibraryFailuresCarryTheirCodeAndLine) {
  struct Case {
    std::function<void()> call;
    int32_t line;
  };
  const Case cases[] = {
      {[&] { hardware->readPower(1); }, 608},          {[&] { hardware->readPower(2); }, 613},
      {[&] { hardware->readPower(4); }, 618},          {[&] { hardware->readPower(0); }, 622},
      {[&] { hardware->readTemperature(1); }, 636},    {[&] { hardware->readTemperature(2); }, 640},
      {[&] { hardware->readTemperature(3); }, 643},    {[&] { hardware->readTemperature(0); }, 647},
      {[&] { hardware->checkClockingStatus(); }, 655},
  };
  // With the device removed, every library-backed call raises the library's invalid-device code,
  // each from its own line.
  qv7391u_test::resetAll();  // the device is gone
  for (const Case& c : cases) {
    const auto e = qvtest::raised(c.call);
    EXPECT_EQ(e.code, kQv7391uErrInvalidDevice);
    EXPECT_EQ(e.constant, "error____code_____");
    EXPECT_EQ(e.file, kFile);
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.orderedData, R"([""])");
  }
  qv7391u_test::addDevice(kPath);
  qv7391u_test::failNextCall(qv7391u_test::Call::ReadPower, -7);
  EXPECT_EQ(qvtest::raised([&] { hardware->readPower(1); }).line, 608);
  // Power kind 1 reads index 2 first, so the failing call was that first read and nothing followed
  // it.
  EXPECT_EQ(qv7391u_test::calls().back().index, 2u);  // nothing read after the failure
}

TEST_F(ClockCommit, ClockingStatus) {
  // A clocking status of 0 reads as false; status 4 raises a clock fault.
  EXPECT_FALSE(hardware->checkClockingStatus());
  qv7391u_test::setClockingStatus(kPath, 4);
  const auto e = qvtest::raised([&] { hardware->checkClockingStatus(); });
  EXPECT_EQ(e.code, hsaiConfigErrors::kErrorClockFault);
  EXPECT_EQ(e.constant, "hsaiConfigErrors::kErrorClockFault");
  EXPECT_EQ(e.line, 658);
}

TEST(DeviceUtilityStandIn, RefusesWhatItDoesNotKnow) {
  qv7391u_test::resetAll();
  qv7391u_test::addDevice("a");
  double value = -1.0;
  uint32_t status = 9;
  EXPECT_EQ(qv7391u_readPower("a", 0, &value), 0);
  EXPECT_GT(value, 0.0);
  EXPECT_EQ(qv7391u_readTemperature("a", 4, &value), 0);
  EXPECT_EQ(qv7391u_readClockingStatus("a", &status), 0);
  EXPECT_EQ(status, 0u);
  value = -1.0;
  // Power indices stop at 2, and temperature index 2 is unknown (only 0, 1 and 4 were set up in
  // the readings test).
  EXPECT_EQ(qv7391u_readPower("a", 3, &value), kQv7391uErrInvalidIndex);
  EXPECT_EQ(qv7391u_readTemperature("a", 2, &value), kQv7391uErrInvalidIndex);
  EXPECT_EQ(qv7391u_readPower("b", 0, &value), kQv7391uErrInvalidDevice);
  EXPECT_EQ(qv7391u_readPower(nullptr, 0, &value), kQv7391uErrInvalidDevice);
  EXPECT_EQ(qv7391u_readPower("a", 0, nullptr), kQv7391uErrNullPointer);
  EXPECT_EQ(qv7391u_readClockingStatus("a", nullptr), kQv7391uErrNullPointer);
  // None of the refused calls touched the output value.
  EXPECT_EQ(value, -1.0);
  qv7391u_test::failNextCall(qv7391u_test::Call::ReadTemperature, -5);
  EXPECT_EQ(qv7391u_readTemperature("a", 0, &value), -5);
  EXPECT_EQ(qv7391u_readTemperature("a", 0, &value), 0);
  // All 11 calls are logged, refused and failed ones included; failNextCall affects only the next
  // matching call.
  EXPECT_EQ(qv7391u_test::calls().size(), 11u);
  EXPECT_EQ(qv7391u_test::calls().back(),
            (qv7391u_test::CallRecord{qv7391u_test::Call::ReadTemperature, "a", 0}));
}

// ---- the operations the board driver does not use at set-up ----

TEST_F(Commit, DefaultAnalogStateClearsFrontEndsThenLevelTranslatorsThenPaths) {
  build();
  clear();
  hardware->setDefaultAnalogState();
  // Both front ends are cleared with select and deselect only, then each level translator gets
  // 0x3E, then both CPLD paths get 0x1D.
  EXPECT_EQ(traffic(), (Events{BoardRig::select(8), BoardRig::select(10),  // front ends: high-Z select clear
                               BoardRig::select(9), BoardRig::select(10),
                               BoardRig::select(3), BoardRig::write(509, 0, 0x3E), BoardRig::select(10),
                               BoardRig::select(4), BoardRig::write(509, 0, 0x3E), BoardRig::select(10),
                               BoardRig::write(kPublic, 0, 0x1D), BoardRig::write(kPublic, 1, 0x1D)}));
}

TEST_F(Commit, AnalogPathCommitSetsTheCpldPathThenTheSettlingMirror) {
  build();
  clear();
  // Channel 1 uses CPLD offset 1 and settling mirror offset 0x21; channel 0 uses offsets 0 and
  // 0x20.
  hardware->commitAnalogPath(channelSettings(1), true);
  EXPECT_EQ(traffic(), (Events{BoardRig::write(kPublic, 1, 0x37), BoardRig::write(kSettling, 0x21, 0xA5)}));
  clear();
  hardware->commitAnalogPath(channelSettings(0), false);
  EXPECT_EQ(traffic(), (Events{BoardRig::write(kPublic, 0, 0x36), BoardRig::write(kSettling, 0x20, 0xA5)}));
}

TEST_F(Commit, ConverterRegister68IsSequencedOnBothPagesWithAPause) {
  build();
  clear();
  const uint64_t start = clock.nowNs();
  hardware->sequenceAdcRegister68();
  // Register 0x68 gets 2 and then 0x82, each through mode 6 and then mode 7 (page written before
  // address), all under one select.
  Events expected = {BoardRig::select(0)};
  pagedWrite(expected, 0x61, 6, 0x68, 2);
  pagedWrite(expected, 0x61, 7, 0x68, 2, true);
  pagedWrite(expected, 0x61, 6, 0x68, 0x82);
  pagedWrite(expected, 0x61, 7, 0x68, 0x82, true);
  EXPECT_EQ(traffic(), expected);
  // At least 5 ms of rig time must pass during the sequence.
  EXPECT_GE(clock.nowNs() - start, 5'000'000u);
}

TEST_F(Commit, PhaseDacDirectWriteUsesDacAddressOneAndStartsItsSettling) {
  build();
  clear();
  hardware->writePhaseDacCode(0x0123, 777);
  // Code 0x0123 appears shifted four bits left in the low bits of 0x191230, and the settling count
  // 777 is written as given.
  EXPECT_EQ(traffic(), (Events{BoardRig::select(2), BoardRig::write(kPhaseDac, 0, 0x191230),
                               BoardRig::write(kSettling, 6, 777), BoardRig::select(10)}));
}

TEST_F(Commit, CalDacCodeSettlesOnlyWhenItChanges) {
  build();
  clear();
  hardware->setCalDacCode(0x4567);
  // A changed code writes block 506 and starts a settling count of 500000.
  EXPECT_EQ(traffic(), (Events{BoardRig::select(7), BoardRig::write(506, 0, 0x4567), BoardRig::select(10),
                               BoardRig::write(kSettling, 6, 500000)}));
  clear();
  hardware->setCalDacCode(0x4567);
  // The same code again keeps the select pair but writes no data and starts no settling.
  EXPECT_EQ(traffic(), (Events{BoardRig::select(7), BoardRig::select(10)}));
}

TEST_F(Commit, DisablingTheClockOutputsHoldsTheDataClockThenPowersDownTwoOutputs) {
  build();
  clear();
  hardware->disableClockOutputs();
  // The data clock is held through the CPLD before outputs 0x106 and 0x116 of block 503 are
  // written.
  EXPECT_EQ(traffic(), (Events{BoardRig::write(kPublic, 0x8208, 1), BoardRig::write(kPublic, 0x8200, 0),
                               BoardRig::select(1), BoardRig::write(503, 0x106, 0x79),
                               BoardRig::write(503, 0x116, 0x79)}));
}

TEST_F(Commit, CpldRevisionDateIsReadFromItsFourRegisters) {
  build();
  // Each register holds 0x20 plus its offset, so offsets 12 to 15 read back as 0x2C to 0x2F, in
  // argument order.
  for (uint64_t r = 12; r <= 15; ++r) reg(kPublic, r) = 0x20 + r;
  clear();
  uint8_t date[4] = {};
  hardware->readCpldRevisionDate(date[0], date[1], date[2], date[3]);
  EXPECT_EQ(std::vector<uint8_t>(date, date + 4), (std::vector<uint8_t>{0x2C, 0x2D, 0x2E, 0x2F}));
  EXPECT_EQ(traffic(), (Events{BoardRig::read(kPublic, 12), BoardRig::read(kPublic, 13),
                               BoardRig::read(kPublic, 14), BoardRig::read(kPublic, 15)}));
}

}  // namespace
