// The synchronization blocks' generated maps: refusal lines of their own, strobes, the split
// configuration word and the read-only measurement.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "StonecutterTDCRegMap/StonecutterTDCRegMap.h"
#include "SyncRig.h"
#include "basicmtickgenregmap/BasicMtickGenRegMap.h"
#include "basicsyncpulsegenregmap/BasicSyncPulseGenRegMap.h"
#include "basictriggersyncregmap/BasicTriggerSyncRegMap.h"
#include "errors/ApalStatus.h"
#include "moonriseRegMaps/AD5623.h"
#include "moonriseRegMaps/MoonriseDcCpld.h"
#include "qvifw/RegisterTarget.h"

namespace {

using namespace sync_test;
using moonriseRegMaps::RegisterMapEngine;
using nQVAPALS100::tStatus;

// SyncRig supplies the bus and the blocks. Each map sits on a target for its own block, so
// writes(block) separates their traffic.
struct Maps : SyncRig, testing::Test {
  qvifw::RegisterTarget tdcTarget{&bus, &block(703), 1, 1};
  qvifw::RegisterTarget pulseTarget{&bus, &block(702), 1, 1};
  qvifw::RegisterTarget mtickTarget{&bus, &block(701), 1, 1};
  qvifw::RegisterTarget triggerTarget{&bus, &block(704), 1, 1};
  StonecutterTDCRegMap::tStonecutterTDCRegMapWithOffset<0> tdc{&tdcTarget};
  basicsyncpulsegenregmap::tBasicSyncPulseGenRegMapWithOffset<0> pulse{&pulseTarget};
  basicmtickgenregmap::tBasicMtickGenRegMapWithOffset<0> mtick{&mtickTarget};
  basictriggersyncregmap::tBasicTriggerSyncRegMapWithOffset<0> trigger{&triggerTarget};
};

// Each operation refuses an identifier of no register at the map's own line; the maps that name
// no lines keep the engine's.
TEST_F(Maps, EachMapRefusesAtItsOwnLines) {
  // Both moonrise maps share one target on block 701; they refuse without any bus access, so the
  // block choice does not matter here.
  qvifw::RegisterTarget other{&bus, &block(701), 1, 1};
  moonriseRegMaps::tMoonriseDcCpldWithOffset<0> cpld{&other};
  moonriseRegMaps::tAD5623WithOffset<0> dac{&other};
  struct Case {
    RegisterMapEngine* map;
    const char* file;
    int32_t lines[6];  // get, set, refresh and get, set and commit, commit one, refresh one
  };
  const Case cases[] = {
      {&tdc, "StonecutterTDCRegMap/StonecutterTDCRegMap", {1749, 1808, 1861, 1921, 1957, 1986}},
      {&pulse, "basicsyncpulsegenregmap/BasicSyncPulseGenRegMap", {323, 340, 352, 370, 385, 397}},
      {&mtick, "basicmtickgenregmap/BasicMtickGenRegMap", {1155, 1199, 1237, 1282, 1309, 1332}},
      {&trigger, "basictriggersyncregmap/BasicTriggerSyncRegMap", {436, 459, 482, 506, 521, 535}},
      {&cpld, "moonriseRegMaps/MoonriseDcCpld", {141, 167, 190, 219, 246, 262}},
      {&dac, "moonriseRegMaps/AD5623", {141, 167, 190, 219, 246, 262}},
  };
  // An identifier that no map defines, used by all six operations.
  constexpr uint32_t kNoSuchRegister = 0x00ABCDEF;
  const std::function<void(RegisterMapEngine&, tStatus&)> operations[] = {
      [](RegisterMapEngine& m, tStatus& s) {
        // Starting from 7 shows that a refused read stores 0 into the output.
        uint64_t v = 7;
        m.getField(kNoSuchRegister, &v, s);
        EXPECT_EQ(v, 0u);
      },
      [](RegisterMapEngine& m, tStatus& s) { m.setField(kNoSuchRegister, 1, s); },
      [](RegisterMapEngine& m, tStatus& s) {
        uint64_t v = 7;
        m.refreshField(kNoSuchRegister, &v, s);
        EXPECT_EQ(v, 0u);
      },
      [](RegisterMapEngine& m, tStatus& s) { m.setFieldAndCommit(kNoSuchRegister, 1, 1, s); },
      [](RegisterMapEngine& m, tStatus& s) { m.commitRegister(kNoSuchRegister, 1, s); },
      [](RegisterMapEngine& m, tStatus& s) { m.refreshRegister(kNoSuchRegister, s); },
  };
  // A fresh status per map and operation, so the file and line come from that single refusal.
  for (const Case& c : cases) {
    for (int op = 0; op < 6; ++op) {
      SCOPED_TRACE(std::string(c.file) + " operation " + std::to_string(op));
      tStatus status;
      operations[op](*c.map, status);
      EXPECT_EQ(status.code, qvapalerr_invalidParameter);
      EXPECT_STREQ(status.file, c.file);
      EXPECT_EQ(status.line, c.lines[op]);
    }
  }
  // Every refusal happens before any bus access.
  EXPECT_TRUE(bus.trace.empty());
}

TEST_F(Maps, ThePulseMapRefusesEveryRefreshAndKeepsItsShadow) {
  tStatus status;
  // A shadow bit set first lets the end of the test show that failed refreshes leave the shadow
  // alone.
  pulse.setField(0, 1, status);
  ASSERT_TRUE(status.isNotError());
  uint64_t value = 9;
  pulse.refreshField(0, &value, status);
  EXPECT_EQ(status.line, 352);
  EXPECT_EQ(value, 0u);
  // A second status is needed because the first already holds an error, and an erroring status
  // makes the next call do nothing.
  tStatus second;
  pulse.refreshRegister(0x80000000, second);
  EXPECT_EQ(second.code, qvapalerr_invalidParameter);
  EXPECT_EQ(second.line, 397);
  EXPECT_EQ(pulse.registerAt(0).value(), 1u);
  EXPECT_TRUE(bus.trace.empty());
}

TEST_F(Maps, CommittingTheReadOnlyMeasurementIsRefused) {
  tStatus status;
  // This identifier names the read-only measurement; the commit is refused before any write.
  tdc.commitRegister(0x40000000, 1, status);
  EXPECT_EQ(status.code, qvapalerr_invalidParameter);
  EXPECT_EQ(status.line, 1957);
  EXPECT_TRUE(bus.trace.empty());
}

TEST_F(Maps, TheHighConfigurationWordTakesTheValuesLow32Bits) {
  tStatus status;
  // The low half is set first. The high-word identifier then replaces only the upper 32 bits with
  // the low 32 bits of its value, so (1 << 32) | 5 contributes just 5, and 0xAAAA5555 survives.
  mtick.setField(2, 0xAAAA5555, status);
  mtick.setField(0x01000002, (uint64_t{1} << 32) | 5, status);
  ASSERT_TRUE(status.isNotError());
  EXPECT_EQ(mtick.registerAt(2).value(), (uint64_t{5} << 32) | 0xAAAA5555);
  uint64_t high = 0;
  // Reading through the same high-word identifier returns only the upper half.
  mtick.getField(0x01000002, &high, status);
  EXPECT_EQ(high, 5u);
}

TEST_F(Maps, APolarityIdentifierCommitsTheControlRegister) {
  tStatus status;
  // Setting the polarity field to 1 and committing by that identifier writes the whole control
  // register 0 as 4, and leaves it clean.
  trigger.setField(0x10000000, 1, status);
  trigger.commitRegister(0x10000000, 0, status);
  ASSERT_TRUE(status.isNotError());
  EXPECT_EQ(writes(704), (Writes{{0, 4}}));
  EXPECT_FALSE(trigger.registerAt(0).isDirty());
}

TEST_F(Maps, CommitAllWritesTheWritableRegistersInOrderAndClearsTheStrobes) {
  tStatus status;
  // On a fresh map, commitAll writes every writable register once, with offsets 0 and 6 skipped.
  // The second pass writes only the three strobes set since, each as 1, and their shadow bits read
  // 0 afterwards.
  tdc.commitAll(0, status);
  ASSERT_TRUE(status.isNotError());
  EXPECT_EQ(writes(703), (Writes{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 0}, {8, 0}, {9, 0}}));
  clear();
  for (uint32_t strobe : {4u, 5u, 8u}) tdc.setField(strobe, 1, status);
  tdc.commitAll(0, status);
  EXPECT_EQ(writes(703), (Writes{{4, 1}, {5, 1}, {8, 1}}));
  for (uint32_t strobe : {4u, 5u, 8u}) EXPECT_EQ(tdc.registerAt(strobe).value() & 1, 0u) << strobe;
}

TEST_F(Maps, VersionTexts) {
  EXPECT_STREQ(tdc.getVersion(), "1.0.0f0");
  EXPECT_STREQ(tdc.getOldestCompatibleVersion(), "1.0.0d0");
  // These three maps report the same text for both versions.
  for (RegisterMapEngine* map : std::initializer_list<RegisterMapEngine*>{&pulse, &mtick, &trigger}) {
    EXPECT_STREQ(map->getVersion(), "--oldestCompatibleVersion");
    EXPECT_STREQ(map->getOldestCompatibleVersion(), "--oldestCompatibleVersion");
  }
}

TEST_F(Maps, AStatusAlreadyInErrorMakesEveryOperationDoNothing) {
  tStatus status;
  // Any negative code marks the status as in error. The checks below show it passes through seven
  // operations with its code, line and output untouched and with no bus traffic.
  status.setCode(-1, "c", "f", 1);
  uint64_t value = 3;
  mtick.getField(2, &value, status);
  mtick.setField(0, 1, status);
  mtick.refreshField(0x40000005, &value, status);
  mtick.setFieldAndCommit(0, 1, 1, status);
  mtick.commitRegister(0x80000000, 1, status);
  mtick.refreshRegister(0xC0000005, status);
  mtick.commitAll(1, status);
  EXPECT_EQ(status.code, -1);
  EXPECT_EQ(status.line, 1);
  EXPECT_EQ(value, 3u);
  EXPECT_EQ(mtick.registerAt(0).value(), 0u);
  EXPECT_TRUE(bus.trace.empty());
}

TEST_F(Maps, TheStepCountIsReadAsA32BitRegister) {
  // The fake register holds more than 32 bits, and refresh keeps only the low 32, so 0x1234567890
  // reads as 0x34567890.
  reg(701, 3) = 0x1234567890ull;
  tStatus status;
  uint64_t steps = 0;
  mtick.refreshField(3, &steps, status);
  ASSERT_TRUE(status.isNotError());
  EXPECT_EQ(steps, 0x34567890u);
}

}  // namespace
