/*
 * Tests the two generated register maps, AD5623 and EqualizationFilterRegMap, against a fake
 * register space, through a RegisterTarget bound to a context at target 5, base 0x100. Each
 * register has a shadow value: setField marks it dirty, commitRegister or commitAll writes it to
 * base plus register index, and refresh reads it back. The tests cover write-only, read-only and
 * immediate data-port registers, forced commits, and refusals with code -52005. They also check
 * that an entry status that is already negative leaves the map and the bus untouched.
 */
#include <gtest/gtest.h>

#include "FakeRegisterSpace.h"
#include "errors/ApalStatus.h"
#include "moonriseRegMaps/AD5623.h"
#include "moonriseRegMaps/EqualizationFilterRegMap.h"
#include "qvifw/Context.h"
#include "qvifw/RegisterTarget.h"

namespace {

using qvtest::FakeRegisterSpace;
using Access = FakeRegisterSpace::Access;

// Members are built in declaration order, so bus and context exist before target takes their
// addresses; every access lands at target 5, address 0x100 plus the register index.
struct Rig {
  FakeRegisterSpace bus;
  qvifw::Context context{5, 0x100, 513, 0, 1, 0};
  qvifw::RegisterTarget target{&bus, &context, 1, 1};
  nQVAPALS100::tStatus status;
};

// Rig comes first among the bases, so its members are built before map, which keeps the address of
// target.
struct Ad5623 : Rig, testing::Test {
  moonriseRegMaps::tAD5623WithOffset<0> map{&target};
};

struct Equalization : Rig, testing::Test {
  moonriseRegMaps::tEqualizationFilterRegMapWithOffset<0> map{&target};
};

// The field 0x32000000 packs at bit 19 and the one-bit field turns 5 into 1, so the single write
// carries (7 << 19) | 1. After 0xAB123456 is written whole, the shadow keeps only 0x00123456.
TEST_F(Ad5623, FieldsPackTheShiftWordAndStrobeBitsClearAfterWrite) {
  map.setField(0x32000000, 7, status);
  map.setField(0x00000000, 5, status);  // one-bit field takes the truth of the value
  map.commitRegister(0x32000000, 0, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(bus.writes(), (std::vector<Access>{{true, 5, 0x100, (7u << 19) | 1u, 1, 1000}}));

  map.setField(0x80000000, 0xAB123456, status);
  map.commitRegister(0x80000000, 0, status);
  EXPECT_EQ(bus.writes().back().value, 0xAB123456u);
  uint64_t value = 0;
  map.getField(0x80000000, &value, status);
  EXPECT_EQ(value, 0x00123456u);
  EXPECT_FALSE(map.registerAt(0).isDirty());
  EXPECT_EQ(status.code, 0);
}

// Both selectors of the write-only register are refused before any bus access, and refreshField
// zeroes the caller's value (77 becomes 0).
TEST_F(Ad5623, WriteOnlyRegisterRefusesRefresh) {
  uint64_t value = 77;
  map.refreshField(0x08000000, &value, status);
  EXPECT_EQ(status.code, -52005);
  EXPECT_STREQ(status.file, "moonriseRegMaps/AD5623");
  EXPECT_STREQ(status.component, "qv7391API");
  EXPECT_EQ(value, 0u);
  nQVAPALS100::tStatus second;
  map.refreshRegister(0x80000000, second);
  EXPECT_EQ(second.code, -52005);
  EXPECT_TRUE(bus.trace.empty());
}

// The forced flag 1 makes each of the four selectors write even though nothing changed; 0x40000000
// is refused because bit 30 selects a register this map lacks.
TEST_F(Ad5623, CommitRegisterAcceptsAnySelectorOfRegisterZero) {
  for (uint32_t id : {0x00000000u, 0x80000000u, 0x3F000000u, 0x08000000u}) {
    map.commitRegister(id, 1, status);
  }
  EXPECT_EQ(bus.writes().size(), 4u);
  map.commitRegister(0x40000000, 1, status);
  EXPECT_EQ(status.code, -52005);
}

// The register starts dirty, so the first commitAll writes 0 and the second finds nothing to send.
// Setting the value it already holds does not mark it dirty, so only the forced commit adds a
// write.
TEST_F(Ad5623, CommitAllWritesOnceThenNothing) {
  map.commitAll(0, status);
  map.commitAll(0, status);
  EXPECT_EQ(bus.writes(), (std::vector<Access>{{true, 5, 0x100, 0, 1, 1000}}));
  map.setField(0x02000000, 0, status);  // the value it already holds
  map.commitRegister(0x02000000, 0, status);
  EXPECT_EQ(bus.writes().size(), 1u);
  map.commitRegister(0x02000000, 1, status);  // forced
  EXPECT_EQ(bus.writes().size(), 2u);
  EXPECT_EQ(status.code, 0);
}

// Each of these ids is refused: getField zeroes the output, nothing reaches the bus, and register
// 0 keeps its value.
TEST_F(Ad5623, UnknownIdentifiersAreRefusedWithoutThrowing) {
  const uint32_t ids[] = {0x00000001u, 0x04000000u, 0x10000000u, 0xC0000000u, 0x80000001u};
  for (uint32_t id : ids) {
    SCOPED_TRACE(id);
    nQVAPALS100::tStatus s;
    uint64_t value = 5;
    map.getField(id, &value, s);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(s.code, -52005);
    nQVAPALS100::tStatus s2;
    map.setFieldAndCommit(id, 1, 1, s2);
    EXPECT_EQ(s2.code, -52005);
  }
  EXPECT_TRUE(bus.trace.empty());
  EXPECT_EQ(map.registerAt(0).value(), 0u);
}

// With the status already at -1, none of these calls changes the value, the register, the bus or
// the status.
TEST_F(Ad5623, NegativeStatusOnEntryDoesNothing) {
  status.setCode(-1, "x", "y", 1);
  uint64_t value = 42;
  map.getField(0x80000000, &value, status);
  map.setField(0x80000000, 3, status);
  map.commitAll(1, status);
  EXPECT_EQ(value, 42u);
  EXPECT_EQ(map.registerAt(0).value(), 0u);
  EXPECT_TRUE(bus.trace.empty());
  EXPECT_EQ(status.code, -1);
}

TEST_F(Ad5623, FailedCommitKeepsRegisterDirty) {
  // Every access fails, so the commit leaves the register dirty; the failed attempt still shows up
  // in writes(), which is why the retry makes two.
  bus.fault = [](const Access&) { return -52007; };
  map.setFieldAndCommit(0x32000000, 3, 0, status);
  EXPECT_EQ(status.code, -52007);
  EXPECT_TRUE(map.registerAt(0).isDirty());
  bus.fault = nullptr;
  nQVAPALS100::tStatus retry;
  map.commitAll(0, retry);
  EXPECT_EQ(bus.writes().size(), 2u);
  EXPECT_FALSE(map.registerAt(0).isDirty());
}

// Register 0 (0x100) is read-only and register 2 (0x102) is the immediate data port, so commitAll
// writes only registers 1, 3 and 4.
TEST_F(Equalization, CommitAllSkipsReadOnlyAndImmediateRegisters) {
  map.commitAll(0, status);
  ASSERT_EQ(status.code, 0);
  std::vector<uint64_t> addresses;
  for (const Access& a : bus.writes()) addresses.push_back(a.address);
  EXPECT_EQ(addresses, (std::vector<uint64_t>{0x101, 0x103, 0x104}));
}

TEST_F(Equalization, CommitAllStopsAtFirstFailureAndKeepsLaterRegistersDirty) {
  // Only the write to register 3 fails, so writes() holds 0x101 and the failed 0x103; commitAll
  // stops there and register 4 stays dirty.
  bus.fault = [](const Access& a) { return a.write && a.address == 0x103 ? -50 : 0; };
  map.commitAll(0, status);
  EXPECT_EQ(status.code, -50);
  EXPECT_EQ(bus.writes().size(), 2u);  // register 4 is not attempted
  EXPECT_FALSE(map.registerAt(1).isDirty());
  EXPECT_TRUE(map.registerAt(3).isDirty());
  EXPECT_TRUE(map.registerAt(4).isDirty());
}

// A data-port field goes straight to the bus: 0x7FFFF through selector 0 comes out as 0x3FFFF,
// while selector 0x80000002 sends all 0x7FFFF. A forced commit has no shadow to send, and reads of
// either selector are refused.
TEST_F(Equalization, DataPortIsWrittenAtOnce) {
  map.setFieldAndCommit(0x00000002, 0x7FFFF, 0, status);
  map.setFieldAndCommit(0x80000002, 0x7FFFF, 0, status);
  map.commitRegister(0x00000002, 1, status);  // accepted, sends nothing
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(bus.writes(),
            (std::vector<Access>{{true, 5, 0x102, 0x3FFFF, 1, 1000}, {true, 5, 0x102, 0x7FFFF, 1, 1000}}));
  for (uint32_t id : {0x00000002u, 0x80000002u}) {
    nQVAPALS100::tStatus s;
    uint64_t value = 1;
    map.getField(id, &value, s);
    EXPECT_EQ(s.code, -52005);
    nQVAPALS100::tStatus s2;
    map.refreshRegister(id, s2);
    EXPECT_EQ(s2.code, -52005);
  }
}

// Register 0 is reached only through selectors with bit 30 set, and then only for reading:
// getField through 0xC0000000 returns the full 64-bit value. Selectors without bit 30, and any
// commit or set, are refused.
TEST_F(Equalization, ReadOnlyRegisterZeroNeedsBitThirty) {
  bus.at(5, 0x100) = 0x1122334455667788;
  map.refreshRegister(0x40000000, status);
  uint64_t value = 0;
  map.getField(0xC0000000, &value, status);
  EXPECT_EQ(value, 0x1122334455667788u);
  ASSERT_EQ(status.code, 0);
  for (uint32_t id : {0x00000000u, 0x80000000u, 0x3F000000u}) {
    nQVAPALS100::tStatus s;
    map.refreshRegister(id, s);
    EXPECT_EQ(s.code, -52005) << id;
  }
  nQVAPALS100::tStatus s;
  map.commitRegister(0x40000000, 1, s);
  EXPECT_EQ(s.code, -52005);
  nQVAPALS100::tStatus s2;
  map.setField(0x40000000, 1, s2);
  EXPECT_EQ(s2.code, -52005);
}

// A successful refresh replaces the pending 1 with the device's 2 and clears the dirty flag. A
// failed refresh returns the shadow value 3 and leaves it dirty.
TEST_F(Equalization, RefreshDiscardsPendingChangeAndFailedRefreshKeepsShadow) {
  bus.at(5, 0x103) = 2;
  map.setField(0x00000003, 1, status);
  uint64_t value = 0;
  map.refreshField(0x00000003, &value, status);
  EXPECT_EQ(value, 2u);
  EXPECT_FALSE(map.registerAt(3).isDirty());

  map.setField(0x00000003, 3, status);
  bus.fault = [](const Access&) { return -52007; };
  map.refreshField(0x00000003, &value, status);
  EXPECT_EQ(status.code, -52007);
  EXPECT_EQ(value, 3u);  // the shadow it had
  EXPECT_TRUE(map.registerAt(3).isDirty());
}

TEST_F(Equalization, ReadsUseFixedTimeoutAndVersionTexts) {
  map.refreshRegister(0x80000004, status);
  ASSERT_EQ(bus.trace.size(), 1u);
  // Reads carry wait flag 0 and a 1,000 ms timeout, even though the target was built with wait
  // flag 1.
  EXPECT_EQ(bus.trace[0], (Access{false, 5, 0x104, 0, 0, 1000}));
  EXPECT_STREQ(map.getVersion(), "EqualizationFilterRegMap_version");
  EXPECT_STREQ(map.getOldestCompatibleVersion(), "EqualizationFilterRegMap_oldestCompatibleVersion");
}

}  // namespace
