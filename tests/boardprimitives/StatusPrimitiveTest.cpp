/*
 * Checks the status primitive, which reads flag registers of public block 502 through its register
 * map and packs them into a nine-bit status word. Overload bits depend on each channel's impedance
 * kind and the enable mask. The warm-up flag is polled for up to 3000 ms before its final read. A
 * read fault skips the remaining reads and is thrown after them. Acknowledgements are single bits
 * in register 0x8408, and a failed one stays pending for the next write.
 */
#include <gtest/gtest.h>

#include "PrimitiveRig.h"
#include "moonriseRegMaps/RsPublicRegs.h"
#include "qvmoonriseconfig/StatusPrimitive.h"

namespace {

using namespace board_test;
using qvmoonriseconfig::StatusPrimitive;

constexpr uint64_t kMs = 1'000'000;

Event readPublic(uint64_t address) { return BoardRig::read(502, address); }
Event writePublic(uint64_t address, uint64_t value) { return BoardRig::write(502, address, value); }

struct Status : PrimitiveRig, testing::Test {
  qvifw::RegisterTarget publicTarget{&bus, tree.find(502), 1, 1};
  moonriseRegMaps::tRsPublicRegsWithOffset<0> publicRegs{&publicTarget};
  StatusPrimitive status{cpld, publicRegs};

  // Every status bit set, with the device warmed up.
  void setAllStatusBits() {
    reg(502, 0x8404) = 0x9 | (1u << 8) | (1u << 12) | (1u << 16) | (1u << 20);
    reg(502, 0x8204) = 0x8;
    reg(502, 0x840C) = 1;
    reg(502, 0x8008) = 0x80000000;
  }
};

// Channel i uses flag bit i at impedance kind 1 and bit i + 2 at kind 2, and only when its enable
// bit is set. An empty list reads nothing and yields 0.
TEST_F(Status, OverloadsFollowEachChannelsInputPathAndEnable) {
  struct Case {
    uint64_t flags;
    std::vector<int32_t> kinds;
    uint8_t enabled;
    uint8_t expected;
  };
  const Case cases[] = {
      {0x9, {1, 2}, 3, 3},  // channel 0 on 50 ohm (bit 0), channel 1 on 1 Mohm (bit 3)
      {0x9, {1, 2}, 1, 1},
      {0x9, {2, 1}, 3, 0},
      {0x6, {2, 1}, 3, 3},
      {0x6, {2, 1}, 0, 0},
      {0xF, {}, 3, 0},
      // A list longer than the mask is read for every entry but adds no bit beyond it.
      {0xFFFFFFFF, std::vector<int32_t>(40, 1), 0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    reg(502, 0x8404) = c.flags;
    clear();
    EXPECT_EQ(status.readOverloads(c.kinds, c.enabled), c.expected);
    EXPECT_EQ(traffic(), Events(c.kinds.size(), readPublic(0x8404)));
  }
}

TEST_F(Status, TheStatusWordPacksNineBitsInItsReadOrder) {
  setAllStatusBits();
  // The flags register is read six times before the PLL register; the warm-up register is read
  // twice, once by the poll and once for the final value.
  EXPECT_EQ(status.readStatusWord({1, 2}, 3), 0x1FF);
  const Event flags = readPublic(0x8404);
  EXPECT_EQ(traffic(), (Events{flags, flags, flags, flags, flags, flags, readPublic(0x8204),
                               readPublic(0x840C), readPublic(0x840C), readPublic(0x8008)}));

  struct Case {
    uint64_t flags, dataClockPll, warmUp, board;
    uint16_t expected;
  };
  const Case cases[] = {
      {0, 0, 1, 0, 0x80},
      {1u << 8, 0, 1, 0, 0x84},
      {1u << 12, 0, 1, 0, 0x88},
      {1u << 16, 0, 1, 0, 0x90},
      {1u << 20, 0, 1, 0, 0xA0},
      {0, 0x8, 1, 0, 0xC0},
      {0, 0x7, 1, 0x7FFFFFFF, 0x80},   // neighbouring bits do not count
      {0x8, 0, 1, 0x80000000, 0x182},  // channel 1 is on 1 Mohm: its overload is bit 3
  };
  // Each case sets all four registers; with {1, 2} and enable 3, only flag bits 0 and 3 count as
  // overloads.
  for (const Case& c : cases) {
    reg(502, 0x8404) = c.flags;
    reg(502, 0x8204) = c.dataClockPll;
    reg(502, 0x840C) = c.warmUp;
    reg(502, 0x8008) = c.board;
    EXPECT_EQ(status.readStatusWord({1, 2}, 3), c.expected) << &c - cases;
  }
}

TEST_F(Status, TheWarmUpIsAwaitedForUpTo3000Ms) {
  script(502, 0x840C, {0, 0, 1});
  clear();
  EXPECT_EQ(status.readStatusWord({2, 2}, 3) & 0x80, 0x80);
  size_t warmUpReads = 0;
  for (const Event& e : traffic()) warmUpReads += e == readPublic(0x840C);
  EXPECT_EQ(warmUpReads, 4u);  // three polls and the final read

  // A device still warming up costs the whole wait on every read.
  reg(502, 0x840C) = 0;
  // The register is both set and rescripted to 0, so every warm-up read answers 0 and each call
  // spends between 3000 and 3002 ms.
  script(502, 0x840C, {0});
  for (int i = 0; i < 2; ++i) {
    const uint64_t start = clock.nowNs();
    EXPECT_EQ(status.readStatusWord({2, 2}, 3) & 0x80, 0);
    EXPECT_GE(clock.nowNs() - start, 3000 * kMs);
    EXPECT_LE(clock.nowNs() - start, 3002 * kMs);
  }
}

// The reads before the failing PLL read still happen; the rest, including the warm-up wait, are
// skipped. Once the fault is cleared, the full word 0x1FF comes back.
TEST_F(Status, AFailedReadSkipsTheRestAndIsThrownAtTheEnd) {
  failAccess(502, 0x8204, false);
  const uint64_t start = clock.nowNs();
  EXPECT_EQ(qvtest::raised([&] { status.readStatusWord({1, 2}, 3); }).code, kBusFault);
  const Event flags = readPublic(0x8404);
  EXPECT_EQ(traffic(), (Events{flags, flags, flags, flags, flags, flags, readPublic(0x8204)}));
  EXPECT_EQ(clock.nowNs(), start);  // no warm-up wait after the failure

  bus.fault = nullptr;
  setAllStatusBits();
  EXPECT_EQ(status.readStatusWord({1, 2}, 3), 0x1FF);
}

// Each wait starts with select(10). The read count includes the final read after polling.
// Power-good is bit 9 and PLL lock bit 13 of 0x8404. A failed wait has used at least its timeout,
// which is 3000 ms for the PLL.
TEST_F(Status, WaitsReturnTheirFinalReading) {
  constexpr uint64_t kPowerGood = 1u << 9;
  constexpr uint64_t kPllLocked = 1u << 13;
  struct Case {
    const char* what;
    std::vector<uint64_t> readings;
    bool pll;
    uint32_t timeoutMs;
    bool expected;
    size_t reads;
  };
  const Case cases[] = {
      {"no time: one poll and the final read", {0, kPowerGood}, false, 0, true, 2},
      {"no time, never good", {0}, false, 0, false, 2},
      {"good on the third poll", {0, 0, kPowerGood}, false, 100, true, 4},
      {"good at once", {kPowerGood}, false, 100, true, 2},
      {"PLL locked", {kPllLocked}, true, 0, true, 2},
      {"PLL never locked", {kPowerGood}, true, 3000, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script(502, 0x8404, c.readings);
    clear();
    const uint64_t start = clock.nowNs();
    EXPECT_EQ(c.pll ? status.waitForOnboardPllLock() : status.waitForDcPowerGood(c.timeoutMs), c.expected);
    const Events events = traffic();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), select(10));
    if (c.reads != 0) {
      EXPECT_EQ(events.size(), c.reads + 1);
    }
    if (!c.expected) {
      EXPECT_GE(clock.nowNs() - start, c.timeoutMs * kMs);
    }
  }

  // A fault on the first poll throws at once, with no time spent waiting.
  failAccess(502, 0x8404, false);
  clear();
  const uint64_t start = clock.nowNs();
  EXPECT_EQ(qvtest::raised([&] { status.waitForDcPowerGood(1000); }).code, kBusFault);
  EXPECT_EQ(traffic(), (Events{select(10), readPublic(0x8404)}));
  EXPECT_EQ(clock.nowNs(), start);
}

// Acknowledging overloads, DC power and PLL lock writes 1, 2 and 4 respectively, and a repeated
// acknowledgement is written again. The leading select(10) appears only once in this trace.
TEST_F(Status, OneShotsSendOnlyTheirOwnBit) {
  status.acknowledgeOverloads();
  status.acknowledgeDcPower();
  status.acknowledgePllLock();
  status.acknowledgeDcPower();
  EXPECT_EQ(traffic(), (Events{select(10), writePublic(0x8408, 1), writePublic(0x8408, 2),
                               writePublic(0x8408, 4), writePublic(0x8408, 2)}));

  // A failed one-shot stays pending and goes out with the next.
  failAccess(502, 0x8408);
  EXPECT_EQ(qvtest::raised([&] { status.acknowledgeDcPower(); }).code, kBusFault);
  bus.fault = nullptr;
  clear();
  status.acknowledgePllLock();
  // The pending DC-power bit 2 joins PLL bit 4 to make 6.
  EXPECT_EQ(traffic(), (Events{writePublic(0x8408, 6)}));
}

// The banks count as ready only when both low bits are set, as with 3 and 0xFFFF. The board status
// is returned as read, and a fault on it raises.
TEST_F(Status, MemoryBanksAndBoardStatus) {
  for (const auto& [banks, ready] :
       {std::pair<uint64_t, bool>{3, true}, {1, false}, {2, false}, {0xFFFF, true}}) {
    reg(502, 0xA000) = banks;
    clear();
    EXPECT_EQ(status.areMemoryBanksReady(), ready) << banks;
    EXPECT_EQ(traffic(), (Events{select(10), readPublic(0xA000)}));
  }
  reg(502, 0x8008) = 0x12345678;
  EXPECT_EQ(status.readBoardStatus(), 0x12345678u);
  failAccess(502, 0x8008, false);
  EXPECT_EQ(qvtest::raised([&] { status.readBoardStatus(); }).code, kBusFault);
}

}  // namespace
