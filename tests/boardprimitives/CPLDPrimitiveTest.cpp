/*
 * Exercises CPLDPrimitive through PrimitiveRig, whose fake bus records each SPI select, register
 * read and register write as an event. Each test compares that record, the writes to block 502 or
 * the raised error against fixed values. failAccess makes one register access fail with kBusFault.
 * qvtest::raised captures the thrown error's code, constant, file, line and data. Tests that need
 * an empty record either build their own PrimitiveRig or call clear() first.
 */
#include <gtest/gtest.h>

#include "PrimitiveRig.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"

namespace {

using namespace board_test;
using qvmoonriseconfig::CPLDPrimitive;

// gtest builds a new fixture for every test, so each test starts with nothing recorded.
struct Cpld : PrimitiveRig, testing::Test {};

TEST_F(Cpld, TheDeviceSelectIsSentEveryTime) {
  cpld.selectSpiDevice(2);
  cpld.selectSpiDevice(2);
  cpld.writeSpiDevice(7, [] {});
  // Both selects of device 2 are recorded, so a repeated select is not skipped. writeSpiDevice(7,
  // ...) records select(7) followed by select(10).
  EXPECT_EQ(traffic(), (Events{select(2), select(2), select(7), select(10)}));
}

TEST_F(Cpld, DefaultPathsAreForcedIntoBothChannelRegisters) {
  cpld.setDefaultAnalogPaths();
  cpld.setDefaultAnalogPaths();
  // Every call writes 0x1D to both registers 0 and 1. The second call repeats both writes instead
  // of skipping values that did not change.
  EXPECT_EQ(writes(502), (Writes{{0, 0x1D}, {1, 0x1D}, {0, 0x1D}, {1, 0x1D}}));

  clear();
  // Once register 0 fails, the sequence stops: register 1 is never written, and the bus status
  // comes out as the thrown code.
  failAccess(502, 0);
  EXPECT_EQ(qvtest::raised([&] { cpld.setDefaultAnalogPaths(); }).code, kBusFault);
  EXPECT_EQ(writes(502), (Writes{{0, 0x1D}}));  // the failed attempt only
}

TEST_F(Cpld, AnalogPathFieldsFollowTheSettings) {
  struct Case {
    hsaiGroupB::ChannelSettings settings;
    bool alternate;
    uint64_t reg;
    uint64_t value;
  };
  const Case cases[] = {
      {channelSettings(1, k1MOhm, kDc, 3, 1), false, 1, 0x60},  // path 0 beyond the limit: bits 5 and 6
      {channelSettings(0, k50Ohm, kDc, 2), false, 0, 0x1E},     // code 6, DC 50 ohm and 50 ohm bits
      {channelSettings(0, k50Ohm, kAc, 2), true, 0, 0x17},      // AC at 50 ohm: no DC bit; code 7
      {channelSettings(1, k1MOhm, kAc, 5, 1), false, 1, 0x21},  // path 1: bit 6 stays clear
      {channelSettings(0, k1MOhm, kDc, 9), true, 0, 0x05},
  };
  // Each case gets its own rig so that its one expected write is not hidden by an earlier case. In
  // these cases the first channelSettings argument picks register 0 or register 1.
  for (const Case& c : cases) {
    PrimitiveRig rig;
    rig.cpld.configureAnalogPath(c.settings, c.alternate);
    EXPECT_EQ(rig.writes(502), (Writes{{c.reg, c.value}})) << c.value;
  }
  // Channel 2 matches neither register. The call is expected to return without an error and
  // without any traffic.
  cpld.setAnalogPath(2, true, 6, true, true, true);
  EXPECT_TRUE(traffic().empty());
}

TEST_F(Cpld, AnalogPathCodes) {
  // With a first argument of 2, the codes run 0, 1, 4, 5. The third argument moves 2/1 from 1 to
  // 4, and moves 1/7 from 6 to 7.
  EXPECT_EQ(CPLDPrimitive::computeAnalogPathCode(2, 0, false), 0);
  EXPECT_EQ(CPLDPrimitive::computeAnalogPathCode(2, 1, false), 1);
  EXPECT_EQ(CPLDPrimitive::computeAnalogPathCode(2, 1, true), 4);
  EXPECT_EQ(CPLDPrimitive::computeAnalogPathCode(2, 2, true), 5);
  EXPECT_EQ(CPLDPrimitive::computeAnalogPathCode(1, 7, false), 6);
  EXPECT_EQ(CPLDPrimitive::computeAnalogPathCode(1, 7, true), 7);

  // A second argument of 3 is refused as an invalid path and carries a comment payload. A first
  // argument of 0 is refused as an invalid impedance.
  const auto path = qvtest::raised([] { CPLDPrimitive::computeAnalogPathCode(2, 3, false); });
  EXPECT_EQ(path.code, hsaiDevCapsErrors::kErrorInvalidValue);
  EXPECT_EQ(path.constant, "hsaiDevCapsErrors::kErrorInvalidValue");
  EXPECT_EQ(path.file, "qvmoonriseconfig/CPLDPrimitive");
  EXPECT_EQ(path.line, 123);
  EXPECT_EQ(path.orderedData, R"([{"type":"comment","comment":"Invalid Analog Path"}])");

  const auto impedance = qvtest::raised([] { CPLDPrimitive::computeAnalogPathCode(0, 0, false); });
  EXPECT_EQ(impedance.code, hsaiDevCapsErrors::kErrorInvalidImpedance);
  EXPECT_EQ(impedance.constant, "hsaiDevCapsErrors::kErrorInvalidImpedance");
  EXPECT_EQ(impedance.line, 141);

  // configureAnalogPath reaches the same impedance check (its line matches) before it sends
  // anything, so a bad impedance leaves no traffic.
  EXPECT_EQ(qvtest::raised([&] { cpld.configureAnalogPath(channelSettings(0, 3, kDc, 1), false); }).line,
            141);
  EXPECT_TRUE(traffic().empty());
}

TEST_F(Cpld, ClockExportFollowsTheClockSourceReadBack) {
  const std::pair<uint64_t, uint64_t> noExport[] = {{1, 1}, {2, 0}, {3, 0}, {4, 0}, {6, 0}, {8, 0}};
  // With no export requested, register 6 is read and register 7 is written. Only code 1 selects 1;
  // codes 2, 3, 4, 6 and 8 select 0. The extra bits change nothing, e.g. 1 | 0x30 = 0x31 still
  // counts as code 1.
  for (const auto& [code, selection] : noExport) {
    PrimitiveRig rig;
    rig.reg(502, 6) = code | 0x30;  // only bits 3..0 are the code
    rig.cpld.configureClockExport(false);
    EXPECT_EQ(rig.traffic(), (Events{read(502, 6), write(502, 7, selection)})) << code;
  }

  reg(502, 6) = 2;
  cpld.configureClockExport(true);
  // writes() leaves out the read-back, so with code 2 and export requested only the write of 2 to
  // register 7 is compared.
  EXPECT_EQ(writes(502), (Writes{{7, 2}}));

  PrimitiveRig refused;
  refused.reg(502, 6) = 1;
  // Code 1 with export requested is refused with a configuration error, and nothing is written.
  const auto e = qvtest::raised([&] { refused.cpld.configureClockExport(true); });
  EXPECT_EQ(e.code, hsaiConfigErrors::kErrorConfiguration);
  EXPECT_EQ(e.constant, "hsaiConfigErrors::kErrorConfiguration");
  EXPECT_EQ(e.line, 239);
  EXPECT_TRUE(refused.writes().empty());

  // A failed read-back is the first failure: the caller gets the bus's status, not the refusal that
  // the stale shadow would give.
  for (const bool exportRequested : {true, false}) {
    PrimitiveRig failed;
    failed.reg(502, 6) = 2;
    // The final false makes the read of register 6 fail, rather than a write.
    failed.failAccess(502, 6, false);
    const auto bus = qvtest::raised([&] { failed.cpld.configureClockExport(exportRequested); });
    EXPECT_EQ(bus.code, kBusFault) << exportRequested;
    EXPECT_TRUE(failed.writes().empty()) << exportRequested;
  }
}

TEST_F(Cpld, OverloadPulseHoldsTheLineForItsTime) {
  const uint64_t start = clock.nowNs();
  // Index 0 sets register 2 to 1, holds it for at least 150 ms (150'000'000 ns on the rig clock),
  // then writes 0. Index 1 does the same on register 3.
  cpld.pulseOverloadReset(0);
  EXPECT_GE(clock.nowNs() - start, 150'000'000u);
  cpld.pulseOverloadReset(1);
  EXPECT_EQ(writes(502), (Writes{{2, 1}, {2, 0}, {3, 1}, {3, 0}}));

  clear();
  const uint64_t before = clock.nowNs();
  // Index 5 has no register: nothing is written and the rig clock does not move.
  cpld.pulseOverloadReset(5);
  EXPECT_EQ(clock.nowNs(), before);
  EXPECT_TRUE(traffic().empty());

  // A failed set leaves the line alone afterwards.
  failAccess(502, 2);
  EXPECT_EQ(qvtest::raised([&] { cpld.pulseOverloadReset(0); }).code, kBusFault);
  // The clearing write of 0 is never attempted after the failed set.
  EXPECT_EQ(writes(502), (Writes{{2, 1}}));
}

TEST_F(Cpld, ClockSourceIsCommittedAndTheControlLineForced) {
  cpld.writeClockSource(3);
  cpld.writeClockSource(3);
  cpld.writeClockSource(0x14);  // the code keeps four bits
  cpld.setAdcControlLine(true);
  cpld.setAdcControlLine(true);
  // The second writeClockSource(3) writes nothing because the code is unchanged. 0x14 keeps its
  // low four bits and writes 4. setAdcControlLine writes register 8 on both calls even though the
  // value is the same.
  EXPECT_EQ(writes(502), (Writes{{6, 3}, {6, 4}, {8, 1}, {8, 1}}));
}

TEST_F(Cpld, RevisionDateIsReadInOrderAndStopsAtAFailure) {
  // Registers 12 to 15 hold 0x1C to 0x1F (0x10 + r). The outputs receive them in that order, with
  // one read per register.
  for (uint64_t r = 12; r <= 15; ++r) reg(502, r) = 0x10 + r;
  uint8_t b[4] = {};
  cpld.readRevisionDate(b[0], b[1], b[2], b[3]);
  EXPECT_EQ((std::vector<uint8_t>(b, b + 4)), (std::vector<uint8_t>{0x1C, 0x1D, 0x1E, 0x1F}));
  EXPECT_EQ(traffic(), (Events{read(502, 12), read(502, 13), read(502, 14), read(502, 15)}));

  PrimitiveRig rig;
  rig.reg(502, 12) = 0x26;
  // The read of register 13 fails, so registers 14 and 15 are never read. Register 12's 0x26
  // reaches the first output, and the other outputs are overwritten with 0 instead of keeping 9.
  rig.failAccess(502, 13, false);
  uint8_t c[4] = {9, 9, 9, 9};
  EXPECT_EQ(qvtest::raised([&] { rig.cpld.readRevisionDate(c[0], c[1], c[2], c[3]); }).code, kBusFault);
  EXPECT_EQ((std::vector<uint8_t>(c, c + 4)), (std::vector<uint8_t>{0x26, 0, 0, 0}));  // the old shadows
  EXPECT_EQ(rig.traffic(), (Events{read(502, 12), read(502, 13)}));
}

}  // namespace
