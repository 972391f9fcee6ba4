/*
 * Tests ClockingPrimitive on a PrimitiveRig. Chip writes go to block 503; the clock-source code
 * and the link and output-enable controls go to block 502, which the CPLD shares.
 * configurationTraffic rebuilds the full expected record of a configuration from the kModeA table
 * plus one mode's differences, so the mode tests compare whole traces. The link tests script what
 * block 502's status registers read back, then check the writes and the rig clock across the
 * primitive's polls, pauses and retries. Several tests configure first, then check that later
 * calls send only what differs from the kept map.
 */
#include <gtest/gtest.h>

#include <map>

#include "PrimitiveRig.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiUtilities/GroupB/ClockSettings.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvmoonriseconfig/ClockingPrimitive.h"

namespace {

using namespace board_test;
using qvmoonriseconfig::ClockingPrimitive;

constexpr uint16_t kChip = 503;
constexpr uint16_t kBoard = 502;  // the CPLD and the board public registers share the block
// Nanoseconds per millisecond, the unit of clock.nowNs().
constexpr uint64_t kMs = 1'000'000;

Event chipWrite(uint64_t number, uint64_t value) { return BoardRig::write(kChip, number, value); }
Event boardWrite(uint64_t address, uint64_t value) { return BoardRig::write(kBoard, address, value); }

// The chip values of a full onboard-timebase configuration after the reset, in write order.
const Writes kModeA = {
    {0x100, 0x02}, {0x101, 0x23}, {0x102, 0x23}, {0x103, 0x00}, {0x104, 0x27}, {0x106, 0x70}, {0x107, 0x15},
    {0x108, 0x0A}, {0x109, 0x55}, {0x10A, 0x55}, {0x10B, 0x00}, {0x10C, 0x24}, {0x10E, 0xF0}, {0x10F, 0x10},
    {0x110, 0x10}, {0x111, 0x89}, {0x112, 0x89}, {0x113, 0x00}, {0x114, 0x20}, {0x116, 0x70}, {0x117, 0x11},
    {0x118, 0x02}, {0x119, 0x55}, {0x11A, 0x55}, {0x11B, 0x00}, {0x11C, 0x24}, {0x11E, 0xF7}, {0x11F, 0x00},
    {0x120, 0x0A}, {0x121, 0x55}, {0x122, 0x55}, {0x123, 0x00}, {0x124, 0x24}, {0x126, 0xF9}, {0x127, 0x00},
    {0x128, 0x0A}, {0x129, 0x55}, {0x12A, 0x55}, {0x12B, 0x00}, {0x12C, 0x24}, {0x12E, 0xF9}, {0x12F, 0x00},
    {0x130, 0x0A}, {0x131, 0x55}, {0x132, 0x55}, {0x133, 0x00}, {0x134, 0x24}, {0x136, 0xFB}, {0x137, 0x00},
    {0x138, 0x00},  // distribution source
    {0x139, 0x02}, {0x13A, 0x02}, {0x13B, 0x00}, {0x13D, 0x08}, {0x13C, 0x00}, {0x13E, 0x03}, {0x13F, 0x01},
    {0x140, 0x00},                                                              // SYSREF
    {0x141, 0x05}, {0x142, 0x00}, {0x143, 0x11}, {0x144, 0x00}, {0x145, 0x7F},  // sync and delays
    {0x146, 0x08}, {0x147, 0x06}, {0x148, 0x03}, {0x149, 0x03}, {0x14B, 0x04}, {0x150, 0x02}, {0x151, 0x00},
    {0x152, 0x01}, {0x153, 0x00}, {0x154, 0x01}, {0x155, 0x00}, {0x156, 0x01},  // inputs
    {0x159, 0x00}, {0x15A, 0x0A}, {0x15B, 0xC4}, {0x15F, 0x0B},                 // PLL1
    {0x160, 0x00}, {0x161, 0x01}, {0x162, 0x44}, {0x163, 0x00}, {0x164, 0x00}, {0x165, 0x0A}, {0x174, 0x00},
    {0x166, 0x00}, {0x167, 0x00}, {0x168, 0x0A}, {0x169, 0x59}, {0x16E, 0x13}, {0x171, 0xAA}, {0x172, 0x02},
    {0x173, 0x00},  // PLL2
};

// Where the other modes differ from the onboard timebase.
const std::map<uint64_t, uint64_t> kModeB = {{0x11F, 0x01}, {0x13F, 0x09}, {0x147, 0x02}, {0x15A, 0x64}};
const std::map<uint64_t, uint64_t> kModeC = {
    {0x11F, 0x01}, {0x13F, 0x09}, {0x146, 0x00}, {0x147, 0x1A}, {0x15A, 0x64}};
// Mode D changes entries across the whole table, from the first register 0x100 to the last PLL2
// entry 0x173.
const std::map<uint64_t, uint64_t> kModeD = {
    {0x100, 0x01}, {0x103, 0x01}, {0x10B, 0x01}, {0x11B, 0x01}, {0x123, 0x01}, {0x12B, 0x01}, {0x133, 0x01},
    {0x110, 0x08}, {0x138, 0x40}, {0x13A, 0x01}, {0x140, 0xA0}, {0x146, 0x00}, {0x147, 0x12}, {0x173, 0x60}};

// The whole traffic of a configuration: select, reset, the table with the select again before
// the sync and delay registers.
Events configurationTraffic(const std::map<uint64_t, uint64_t>& differences = {}) {
  // Every configuration opens with select(1), the reset write 0x80 to register 0, and 0x149 =
  // 0x02. The table later writes 0x149 again with 0x03, so that register is written twice.
  Events out{BoardRig::select(1), chipWrite(0x000, 0x80), chipWrite(0x149, 0x02)};
  for (auto [number, value] : kModeA) {
    // The select is sent again just before register 0x141, in the middle of the table.
    if (number == 0x141) out.push_back(BoardRig::select(1));
    const auto replaced = differences.find(number);
    // A difference replaces only the value and keeps the table position, so the write order is the
    // same in every mode.
    out.push_back(chipWrite(number, replaced != differences.end() ? replaced->second : value));
  }
  return out;
}

hsaiGroupB::ClockSettings clockSettings(int32_t type, int32_t reference, uint32_t dividerKind = 0) {
  hsaiGroupB::ClockSettings s;
  s.sampleClockType = type;
  s.referenceClockSource = reference;
  s.dividerKind = dividerKind;
  return s;
}

struct Clocking : PrimitiveRig, testing::Test {
  qvifw::RegisterTarget publicTarget{&bus, tree.find(kBoard), 1, 1};
  ClockingPrimitive::PublicRegisters publicRegisters{&publicTarget};
  // clocking shares the fixture's bus and cpld, so its traffic and the CPLD's land in one record.
  ClockingPrimitive clocking{bus, lowLevel(), cpld, publicRegisters};

  // A board whose link comes up at the first attempt.
  void healthyLink() {
    // Each script sets the value the named block 502 register reads back, so every status poll of
    // a link attempt passes on its first read.
    script(kBoard, 0x8000, {0x80000000});
    script(kBoard, 0x8204, {1});
    script(kBoard, 0x8008, {0x7});
  }
  Events boardWrites() const {
    Events out;
    for (const Event& e : writes()) {
      // Keeps only board writes at offset 0x8000 and above, which drops low board registers such
      // as 6 as well as every chip write.
      if (e.block == kBoard && e.offset >= 0x8000) out.push_back(e);
    }
    return out;
  }
  // Writes of 0x8000 with all of `bits` set.
  size_t linkControlWrites(uint64_t bits) const {
    size_t n = 0;
    // A write counts only when every requested bit is set. With bits 0x20, the write 0x20 counts
    // but 0x1C does not; with bits 0x01, the write 0x11 counts.
    for (const Event& e : boardWrites()) n += e.offset == 0x8000 && (e.value & bits) == bits;
    return n;
  }
};

TEST_F(Clocking, ClockSourceRouting) {
  struct Case {
    int32_t type, reference, external;
    uint64_t code, input;
  };
  const Case cases[] = {
      {0, 0, 0, 1, 0x00}, {0, 1, 0, 4, 0x00}, {0, 2, 0, 2, 0x01},
      {0, 3, 1, 3, 0x00}, {1, 3, 1, 6, 0x10},  // the reference is ignored with an external clock
      {1, 0, 0, 8, 0x00}, {2, 0, 0, 8, 0x00},  // any type but internal is external
  };
  // Each case builds its own rig and primitive, so the first call writes. The identical second
  // call records only select(10), so neither value is sent again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    PrimitiveRig rig;
    qvifw::RegisterTarget target{&rig.bus, rig.tree.find(kBoard), 1, 1};
    ClockingPrimitive::PublicRegisters regs{&target};
    ClockingPrimitive clock{rig.bus, rig.lowLevel(), rig.cpld, regs};
    clock.routeClockSource(c.type, c.reference, c.external);
    // The code lands in board register 6, the register CPLDPrimitive::writeClockSource writes in
    // its tests. Type 0 maps references 0, 1, 2, 3 to codes 1, 4, 2, 3, and only reference 2 sets
    // input 0x01. Type 1 with external source 1 gives 6 and input 0x10. Types 1 and 2 with
    // external source 0 give 8.
    EXPECT_EQ(rig.traffic(),
              (Events{BoardRig::select(10), boardWrite(6, c.code), boardWrite(0x8400, c.input)}));
    rig.clear();
    clock.routeClockSource(c.type, c.reference, c.external);
    EXPECT_EQ(rig.traffic(), (Events{BoardRig::select(10)}));
  }
}

TEST_F(Clocking, InvalidClockSourcesAreRefusedBeforeAnyWrite) {
  struct Case {
    int32_t type, reference, external;
    int32_t code;
    const char* constant;
    int32_t line;
  };
  const Case cases[] = {
      {1, 0, 2, hsaiDevCapsErrors::kErrorInvalidExternalSampleClockSource,
       "hsaiDevCapsErrors::kErrorInvalidExternalSampleClockSource", 295},
      {1, 0, -1, hsaiDevCapsErrors::kErrorInvalidExternalSampleClockSource,
       "hsaiDevCapsErrors::kErrorInvalidExternalSampleClockSource", 295},
      {0, 4, 0, hsaiDevCapsErrors::kErrorInvalidReferenceClockSource,
       "hsaiDevCapsErrors::kErrorInvalidReferenceClockSource", 283},
      {0, -1, 0, hsaiDevCapsErrors::kErrorInvalidReferenceClockSource,
       "hsaiDevCapsErrors::kErrorInvalidReferenceClockSource", 283},
  };
  // External sources 2 and -1 and references 4 and -1 each raise their own code with empty data.
  // The check runs before the select, so the record stays empty.
  for (const Case& c : cases) {
    const auto e = qvtest::raised([&] { clocking.routeClockSource(c.type, c.reference, c.external); });
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.constant, c.constant);
    EXPECT_EQ(e.file, "qvmoonriseconfig/ClockingPrimitive");
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.orderedData, "");
  }
  EXPECT_TRUE(traffic().empty());
}

TEST_F(Clocking, AClockTypeOfTwoIsRoutedAsExternalThenRefusedByTheConfiguration) {
  // Routing accepts type 2 and writes code 8, but configureClocks then refuses that type without
  // adding any traffic.
  clocking.routeClockSource(2, 0, 0);
  const auto e = qvtest::raised([&] { clocking.configureClocks(clockSettings(2, 0)); });
  EXPECT_EQ(e.code, hsaiConfigErrors::kErrorConfiguration);
  EXPECT_EQ(traffic(), (Events{BoardRig::select(10), boardWrite(6, 8), boardWrite(0x8400, 0)}));
}

TEST_F(Clocking, OnboardTimebaseConfigurationWritesTheWholeTable) {
  clocking.configureClocks(clockSettings(0, 0));
  EXPECT_EQ(traffic(), configurationTraffic());
  // Every chip access is expected to use wait 1 and a 1000 ms timeout.
  for (const auto& a : accesses(kChip)) {
    EXPECT_EQ(a.wait, 1);
    EXPECT_EQ(a.timeoutMs, 1000u);
  }

  // Every configuration starts from a chip reset and the reset values.
  clear();
  // A second identical configuration repeats the reset and every table write; nothing is skipped
  // as unchanged between configurations.
  clocking.configureClocks(clockSettings(0, 0));
  EXPECT_EQ(traffic(), configurationTraffic());
}

TEST_F(Clocking, OtherModesDifferOnlyByTheirTable) {
  struct Case {
    int32_t type, reference;
    const std::map<uint64_t, uint64_t>& differences;
  };
  // 0/2 and 0/3 select mode B, 0/1 selects C, and 1/0 and 1/3 select D. The pair 0/0 gives the
  // plain kModeA trace.
  const Case cases[] = {{0, 2, kModeB}, {0, 3, kModeB}, {0, 1, kModeC}, {1, 0, kModeD}, {1, 3, kModeD}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.reference);
    clear();
    clocking.configureClocks(clockSettings(c.type, c.reference));
    EXPECT_EQ(traffic(), configurationTraffic(c.differences));
  }
}

TEST_F(Clocking, DividerKindsPickTheirCode) {
  const uint64_t codes[] = {0, 5, 10, 20, 23, 27, 30};
  // Kinds 0 to 6 put 0, 5, 10, 20, 23, 27 and 30 into chip register 0x174; for example, kind 3
  // writes 20.
  for (uint32_t kind = 0; kind < 7; ++kind) {
    clear();
    clocking.configureClocks(clockSettings(0, 0, kind));
    for (const auto& [number, value] : writes(kChip)) {
      if (number == 0x174) {
        EXPECT_EQ(value, codes[kind]) << kind;
      }
    }
  }
}

TEST_F(Clocking, AnInvalidModeWritesNothingAndKeepsTheMap) {
  clocking.configureClocks(clockSettings(0, 0));
  // References 4 and -1 and types 2 and -1 are refused before the select and the reset, so the map
  // from the first configuration stays in place.
  for (auto [type, reference] : {std::pair{0, 4}, {0, -1}, {2, 0}, {-1, 0}}) {
    clear();
    const auto e = qvtest::raised([&] { clocking.configureClocks(clockSettings(type, reference)); });
    EXPECT_EQ(e.code, hsaiConfigErrors::kErrorConfiguration);
    EXPECT_EQ(e.constant, "hsaiConfigErrors::kErrorConfiguration");
    EXPECT_EQ(e.line, 449);
    EXPECT_EQ(e.orderedData, R"([{"type":"comment","comment":"Invalid clocking configuration"}])");
    EXPECT_TRUE(traffic().empty());
  }
  // Pair 1 is still powered up in the configured map, so asking for that again sends no value.
  clocking.setOutputPairPower(true, false, false);
  EXPECT_EQ(traffic(), (Events{BoardRig::select(1)}));
}

TEST_F(Clocking, AnInvalidDividerStopsBetweenPll1AndPll2) {
  const auto e = qvtest::raised([&] { clocking.configureClocks(clockSettings(0, 0, 7)); });
  EXPECT_EQ(e.code, hsaiConfigErrors::kErrorConfiguration);
  EXPECT_EQ(e.line, 527);
  EXPECT_EQ(e.orderedData, R"([{"type":"comment","comment":"Invalid divider"}])");
  Events expected = configurationTraffic();
  while (expected.back().offset != 0x15F) expected.pop_back();
  EXPECT_EQ(traffic(), expected);
}

TEST_F(Clocking, AFailedChipResetKeepsTheOldMap) {
  clocking.configureClocks(clockSettings(0, 0));
  clear();
  failAccess(kChip, 0x000);
  EXPECT_EQ(qvtest::raised([&] { clocking.configureClocks(clockSettings(1, 0)); }).code, kBusFault);
  // Only the select and the failed reset are recorded; nothing of mode D's table is sent.
  EXPECT_EQ(traffic(), (Events{BoardRig::select(1), chipWrite(0x000, 0x80)}));

  // Clearing the injected fault lets the following accesses succeed.
  bus.fault = nullptr;
  clear();
  clocking.setOutputPairPower(true, false, false);  // unchanged in the kept map
  clocking.setOutputPairPower(true, false, true);
  // The kept mode-A map still holds 0xF0 for 0x10E, so the first call sends nothing. A third
  // argument of true then writes 0xF8 (0xF0 | 0x08).
  EXPECT_EQ(traffic(), (Events{BoardRig::select(1), BoardRig::select(1), chipWrite(0x10E, 0xF8)}));
}

TEST_F(Clocking, AFailedWriteEndsTheStepAndTheConfiguration) {
  failAccess(kChip, 0x104);
  EXPECT_EQ(qvtest::raised([&] { clocking.configureClocks(clockSettings(0, 0)); }).code, kBusFault);
  const Events all = traffic();
  // The failed 0x104 write is the last event; 0x106 and everything after it are never attempted.
  EXPECT_EQ(all.back(), chipWrite(0x104, 0x27));
  EXPECT_EQ(all.size(), 3u + 5u);  // select, reset, 0x149 and pair 0 up to the failed write
}

TEST_F(Clocking, SwitchingTheOutputsOffAndOn) {
  clocking.setOutputsEnabled(false);
  // Disabling writes 0x10E twice, first 0xF8 and then 0xF0 again. There is a select before each
  // chip group and none before the board writes to 0x8200 and 0x8208.
  EXPECT_EQ(traffic(), (Events{BoardRig::select(1), chipWrite(0x10E, 0xF8), BoardRig::select(1),
                               chipWrite(0x116, 0x78), boardWrite(0x8200, 0x0), BoardRig::select(1),
                               chipWrite(0x10E, 0xF0), boardWrite(0x8208, 0x857A4001)}));
  clear();
  clocking.setOutputsEnabled(true);
  // Enabling writes only 0x116 among the chip registers, because disabling already left 0x10E at
  // 0xF0. The 0x8208 value differs from the disabled one only in bit 0.
  EXPECT_EQ(traffic(), (Events{BoardRig::select(1), chipWrite(0x116, 0x70), boardWrite(0x8200, 0xF),
                               boardWrite(0x8208, 0x857A4000)}));
}

TEST_F(Clocking, OutputPairPowerAfterAConfiguration) {
  clocking.configureClocks(clockSettings(0, 0));
  clear();
  // Starting from mode A's 0xF0, (true, false, true) writes 0xF8 and (true, true, false) writes
  // 0xF0 back; each call sends one chip write.
  clocking.setOutputPairPower(true, false, true);
  EXPECT_EQ(traffic(), (Events{BoardRig::select(1), chipWrite(0x10E, 0xF8)}));
  clear();
  clocking.setOutputPairPower(true, true, false);
  EXPECT_EQ(traffic(), (Events{BoardRig::select(1), chipWrite(0x10E, 0xF0)}));
}

TEST_F(Clocking, FinalizingTheOutputs) {
  for (int32_t type : {0, 1}) {
    clocking.configureClocks(clockSettings(type, 0));
    clear();
    // Mode A (type 0) and mode D (type 1) finalize with identical writes, so finalizing does not
    // depend on the configured mode.
    clocking.finalizeOutputs();
    EXPECT_EQ(traffic(), (Events{BoardRig::select(1), chipWrite(0x106, 0x73), chipWrite(0x10E, 0x73),
                                 chipWrite(0x116, 0x73), chipWrite(0x140, 0x0F)}))
        << type;
  }
}

TEST_F(Clocking, DigitalDelaySteps) {
  // Zero steps send nothing, not even the select.
  clocking.stepDigitalDelay(0);
  EXPECT_TRUE(traffic().empty());
  clocking.stepDigitalDelay(3);
  const Event step = chipWrite(0x142, 0x01);
  // A single select covers the run, followed by the same 0x142 = 0x01 write once per step.
  EXPECT_EQ(traffic(), (Events{BoardRig::select(1), step, step, step}));

  clear();
  failAccess(kChip, 0x142);
  // The first step fails, so the remaining two are never attempted.
  EXPECT_EQ(qvtest::raised([&] { clocking.stepDigitalDelay(3); }).code, kBusFault);
  EXPECT_EQ(traffic(), (Events{BoardRig::select(1), step}));
}

TEST_F(Clocking, OutputDividerSyncAndDisabling) {
  clocking.configureClocks(clockSettings(0, 0));
  clear();
  clocking.synchronizeOutputDividers();
  // Register 0x143 steps through 0x91, 0x92, 0x11, 0x31 and 0x11, with the writes of 0x144 and
  // 0x139 between the first two.
  EXPECT_EQ(traffic(), (Events{BoardRig::select(1), chipWrite(0x143, 0x91), chipWrite(0x144, 0xFF),
                               chipWrite(0x139, 0x03), chipWrite(0x143, 0x92), chipWrite(0x143, 0x11),
                               chipWrite(0x143, 0x31), chipWrite(0x143, 0x11)}));
  clear();
  clocking.disableOutputs();
  // The board writes to 0x8208 and 0x8200 come before the single select and the chip writes.
  EXPECT_EQ(traffic(), (Events{boardWrite(0x8208, 0x1), boardWrite(0x8200, 0x0), BoardRig::select(1),
                               chipWrite(0x106, 0x78), chipWrite(0x116, 0x78)}));
}

TEST_F(Clocking, JesdLinkUpAtTheFirstAttempt) {
  healthyLink();
  const uint64_t start = clock.nowNs();
  // A link that comes up gives false. The list shows one full attempt in order, ending with 0x8000
  // = 0x00.
  EXPECT_FALSE(clocking.synchronizeJesdLink());
  EXPECT_EQ(boardWrites(),
            (Events{boardWrite(0x8000, 0x20), boardWrite(0x8000, 0x1C), boardWrite(0x8200, 0x0),
                    boardWrite(0x8000, 0x18), boardWrite(0x8408, 0x08), boardWrite(0x8200, 0xF),
                    boardWrite(0x8004, 0x0), boardWrite(0x8408, 0x10), boardWrite(0x8000, 0x11),
                    boardWrite(0x8000, 0x10), boardWrite(0x8000, 0x00)}));
  // There are only two sleeps, because every status read passes on its first poll.
  EXPECT_EQ(clock.sleeps(), 2u);
  EXPECT_EQ(clock.nowNs() - start, 21 * kMs);  // the 1 ms and the 20 ms pauses, no waiting
}

TEST_F(Clocking, ADataClockPllThatNeverLocksIsNotRetried) {
  healthyLink();
  // Register 0x8204 reads 0, so the data-clock lock fails. The error is thrown after a single
  // attempt, with only one 0x20 write.
  script(kBoard, 0x8204, {0});
  const auto e = qvtest::raised([&] { clocking.synchronizeJesdLink(); });
  EXPECT_EQ(e.code, hsaiConfigErrors::kErrorFpgaPllUnlocked);
  EXPECT_EQ(e.constant, "hsaiConfigErrors::kErrorFpgaPllUnlocked");
  EXPECT_EQ(e.line, 571);
  EXPECT_EQ(e.orderedData, R"([{"type":"comment","comment":"DataClkPllStatus.DataClkPllLocked"}])");
  EXPECT_EQ(linkControlWrites(0x20), 1u);
  EXPECT_EQ(boardWrites().back(), boardWrite(0x8000, 0x18));  // the clock enables stay cleared
}

TEST_F(Clocking, ATransceiverPllThatNeverLocksIsNotRetried) {
  healthyLink();
  // Register 0x8008 reads 0x6 instead of the healthy 0x7, which fails the transceiver lock check
  // after one attempt.
  script(kBoard, 0x8008, {0x6});
  const auto e = qvtest::raised([&] { clocking.synchronizeJesdLink(); });
  EXPECT_EQ(e.code, hsaiConfigErrors::kErrorFpgaPllUnlocked);
  EXPECT_EQ(e.line, 1163);
  EXPECT_EQ(e.orderedData, R"([{"type":"comment","comment":"GtxStatus.QpllLock"}])");
  EXPECT_EQ(linkControlWrites(0x20), 1u);
}

TEST_F(Clocking, FailedAttemptsEndInAJesdSyncErrorAfterTwenty) {
  struct Case {
    const char* what;
    uint64_t gtxStatus;
    bool linkRequested;  // the attempts get as far as the link request
  };
  const Case cases[] = {
      {"transceiver reset stuck", 0x37, false},
      {"link never up", 0x1, true},
      {"never synchronized", 0x3, true},
      {"synchronization error after the pause", 0x80000007, true},
  };
  // Each status stops the link from completing, so twenty attempts run before the JESD sync error.
  // Status 0x37 fails before the link request; the other three fail after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear();
    healthyLink();
    script(kBoard, 0x8008, {c.gtxStatus});
    const uint64_t start = clock.nowNs();
    const auto e = qvtest::raised([&] { clocking.synchronizeJesdLink(); });
    EXPECT_EQ(e.code, hsaiConfigErrors::kErrorAdcConfig);
    EXPECT_EQ(e.constant, "hsaiConfigErrors::kErrorAdcConfig");
    EXPECT_EQ(e.line, 118);
    EXPECT_EQ(e.orderedData, R"([{"type":"comment","comment":"JESD sync error"}])");
    EXPECT_EQ(linkControlWrites(0x20), 20u);
    // The 0x01 link-request bit and the 0x8408 = 0x10 strobe appear once per attempt, but only
    // when an attempt gets as far as the link request.
    EXPECT_EQ(linkControlWrites(0x01), c.linkRequested ? 20u : 0u);
    size_t qpllStrobes = 0;
    for (const Event& e2 : boardWrites()) qpllStrobes += e2 == boardWrite(0x8408, 0x10);
    EXPECT_EQ(qpllStrobes, c.linkRequested ? 20u : 0u);
    if (!c.linkRequested) {
      // Each attempt gives the transceivers about 10 ms.
      EXPECT_GE(clock.nowNs() - start, 20 * 10 * kMs);
      // The upper bound is 1 ms plus at most 12 ms for each of the 20 attempts (241 ms); the lower
      // bound is 200 ms.
      EXPECT_LE(clock.nowNs() - start, 1 * kMs + 20 * 12 * kMs);
    }
  }
}

TEST_F(Clocking, ALinkResetThatNeverCompletesIsRetried) {
  healthyLink();
  script(kBoard, 0x8000, {0});
  // Register 0x8000 reads 0 until 600 ms have passed on the rig clock, and 0x80000000 from then
  // on.
  clock.at(clock.nowNs() + 600 * kMs, [this] { script(kBoard, 0x8000, {0x80000000}); });
  EXPECT_FALSE(clocking.synchronizeJesdLink());
  // The first attempt writes 0x20 but never reaches 0x1C; the second attempt completes. That gives
  // two 0x20 writes and one 0x1C write, and the call still returns false.
  EXPECT_EQ(linkControlWrites(0x20), 2u);
  EXPECT_EQ(linkControlWrites(0x1C), 1u);
}

TEST_F(Clocking, ResynchronizingNeverRequestsTheLink) {
  healthyLink();
  EXPECT_FALSE(clocking.resynchronizeJesdLink());
  // Resynchronizing leaves out the 0x20 write, the 0x8200 and 0x8004 writes, the 0x8408 = 0x08
  // write and the 0x11 link request.
  EXPECT_EQ(boardWrites(),
            (Events{boardWrite(0x8000, 0x1C), boardWrite(0x8000, 0x18), boardWrite(0x8408, 0x10),
                    boardWrite(0x8000, 0x10), boardWrite(0x8000, 0x00)}));

  clear();
  script(kBoard, 0x8008, {0x1});  // the link never comes up
  // With the link status stuck at 0x1, resynchronizing ends in the same JESD sync error code.
  const auto e = qvtest::raised([&] { clocking.resynchronizeJesdLink(); });
  EXPECT_EQ(e.code, hsaiConfigErrors::kErrorAdcConfig);
  EXPECT_EQ(e.line, 126);
  EXPECT_EQ(e.orderedData, R"([{"type":"comment","comment":"JESD sync error"}])");
  EXPECT_EQ(linkControlWrites(0x01), 0u);
}

TEST_F(Clocking, AFailedStatusReadIsThrownAfterTheWait) {
  healthyLink();
  failAccess(kBoard, 0x8204, false);
  const uint64_t start = clock.nowNs();
  // A failed read of 0x8204 does not cut the wait short: at least the 1 ms pause plus 500 ms pass
  // before kBusFault is thrown.
  EXPECT_EQ(qvtest::raised([&] { clocking.synchronizeJesdLink(); }).code, kBusFault);
  EXPECT_GE(clock.nowNs() - start, 1 * kMs + 500 * kMs);
  size_t reads = 0;
  for (const Event& e : traffic()) reads += !e.write && e.offset == 0x8204;
  EXPECT_EQ(reads, 1u);  // later reads of the wait are skipped
}

}  // namespace
