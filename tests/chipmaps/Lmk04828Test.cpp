// The clock chip's map: byte-addressed identifiers, register numbers on the bus, strobes and the
// output-group preparation.
#include <gtest/gtest.h>

#include <vector>

#include "FakeRegisterSpace.h"
#include "errors/ApalStatus.h"
#include "moonriseRegMaps/Lmk04828RegMap.h"
#include "qvifw/Context.h"
#include "qvifw/RegisterTarget.h"

namespace {

using qvtest::FakeRegisterSpace;
using Access = FakeRegisterSpace::Access;
using Map = moonriseRegMaps::tLmk04828RegMapWithOffset<0>;

constexpr uint8_t kTarget = 3;
// The bus address is kBase plus the register number, not the byte address the identifiers use.
constexpr uint64_t kBase = 0x2000;

struct ClockChip : testing::Test {
  FakeRegisterSpace bus;
  qvifw::Context context{kTarget, kBase, 503, 0, 1, 0};
  qvifw::RegisterTarget target{&bus, &context, 0, 0};  // flags unread: the map always waits
  Map map{&target};
  nQVAPALS100::tStatus status;

  // Builds the expected write to a register number, with wait flag 1 and a 1000 ms time-out, which
  // every map write in these tests carries.
  Access written(uint32_t registerNumber, uint64_t value) {
    return {true, kTarget, kBase + registerNumber, value, 1, 1000};
  }
  // findRegister takes the byte address, four times the register number: register 0x142 is found
  // at 0x508.
  uint64_t shadow(uint32_t registerNumber) { return map.findRegister(registerNumber * 4)->value(); }
};

TEST_F(ClockChip, FreshCommitAllWritesTheReadWriteRegistersByNumberInAscendingOrder) {
  map.commitAll(0, status);
  ASSERT_EQ(status.code, 0);
  // Registers 0x000 and 0x002, the whole run 0x100 to 0x16E (111 registers), then ten scattered
  // ones: 2 + 111 + 10 = 123 writes, in ascending order.
  std::vector<uint64_t> expected = {0x000, 0x002};
  for (uint64_t n = 0x100; n <= 0x16E; ++n) expected.push_back(n);
  for (uint64_t n : {0x171, 0x172, 0x173, 0x174, 0x17C, 0x17D, 0x182, 0x183, 0x185, 0x188})
    expected.push_back(n);
  ASSERT_EQ(expected.size(), 123u);
  std::vector<uint64_t> sent;
  for (const Access& a : bus.writes()) {
    // Each write waits, even though the target was built with both flags 0.
    EXPECT_EQ(a.wait, 1);
    EXPECT_EQ(a.timeoutMs, 1000u);
    sent.push_back(a.address - kBase);
  }
  EXPECT_EQ(sent, expected);
  // Reset values reach the chip, output groups with their own defaults.
  const std::vector<Access> writes = bus.writes();
  auto valueOf = [&](uint64_t n) {
    for (const Access& a : writes) {
      if (a.address == kBase + n) return a.value;
    }
    // Returns all ones when no write reached the register, so a missing write fails the value
    // checks below.
    return ~uint64_t{0};
  };
  EXPECT_EQ(valueOf(0x100), 0x02u);
  EXPECT_EQ(valueOf(0x108), 0x04u);
  EXPECT_EQ(valueOf(0x106), 0x79u);
  EXPECT_EQ(valueOf(0x116), 0x71u);
  EXPECT_EQ(valueOf(0x143), 0x91u);
  EXPECT_EQ(valueOf(0x17D), 0x33u);

  // The first commitAll left every register clean, so a second one sends nothing.
  bus.trace.clear();
  map.commitAll(0, status);
  EXPECT_TRUE(bus.trace.empty());
}

TEST_F(ClockChip, StrobeBitsClearInTheShadowAfterTheWrite) {
  // Register 0 is sent as 0x80, and its shadow drops back to 0 afterwards. Identifier 0x508 is
  // register 0x142: its shadow keeps 0x1230 of the 0x1234 sent, losing the strobe bits.
  map.setFieldAndCommit(0x38000000, 1, 0, status);
  map.setField(0x00000508, 5, status);
  map.commitRegister(0x00000508, 0, status);
  map.setFieldAndCommit(0x80000508, 0x1234, 0, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(bus.writes(),
            (std::vector<Access>{written(0x000, 0x80), written(0x142, 5), written(0x142, 0x1234)}));
  EXPECT_EQ(shadow(0x000), 0x00u);
  EXPECT_EQ(shadow(0x142), 0x1230u);
  // Both registers stay clean after the strobe bits are cleared in the shadow.
  EXPECT_FALSE(map.findRegister(0x000)->isDirty());
  EXPECT_FALSE(map.findRegister(0x508)->isDirty());
}

TEST_F(ClockChip, FieldValuesAreMaskedOrTakenAsTruth) {
  struct Case {
    uint32_t id;
    uint64_t value;
    uint32_t registerNumber;
    uint64_t shadow;
  };
  // The byte address in each identifier, divided by four, is the register number: 0x400 is 0x100,
  // 0x460 is 0x118, 0x5F0 is 0x17C. The plain 0x400 keeps five bits of 0x123456789, which is 0x09.
  // With bit 31 the whole 32-bit register takes 0x23456789. At 0x5F0, 0xFFFFFFFFFF is cut to
  // 0xFFFFFFFF.
  const Case cases[] = {
      {0x00000400, 0x123456789, 0x100, 0x09},  // five bits of group 0
      {0x80000400, 0x123456789, 0x100, 0x23456789},
      {0x28000400, 2, 0x100, 0x22},     // one bit, any non-zero value
      {0x00000460, 0x1F, 0x118, 0x1F},  // group 3
      {0x380004D8, 1, 0x136, 0xF9},     // group 6
      {0x000005F0, 0xFFFFFFFFFF, 0x17C, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    Map fresh(&target);
    fresh.setField(c.id, c.value, status);
    EXPECT_EQ(fresh.findRegister(c.registerNumber * 4)->value(), c.shadow) << std::hex << c.id;
  }
  EXPECT_EQ(status.code, 0);
}

TEST_F(ClockChip, IdentifierChecks) {
  struct Case {
    const char* what;
    uint32_t id;
  };
  // Not fields of the map: a bit inside a wider field, an eighth output group, a read-only field
  // without bit 30, a gap between registers.
  const Case fieldCases[] = {{"inside a field", 0x10000400},
                             {"no eighth group", 0x18000400 + 0x20 * 7},
                             {"ro without bit 30", 0x0000000C},
                             {"no register 0x16F", 0x000005BC}};
  // Each operation has its own status. The preset 7 must end as 0, so a refused read leaves 0 in
  // its output.
  for (const Case& c : fieldCases) {
    SCOPED_TRACE(c.what);
    nQVAPALS100::tStatus s1, s2, s3, s4;
    uint64_t value = 7;
    map.getField(c.id, &value, s1);
    map.setField(c.id, 1, s2);
    map.refreshField(c.id, &value, s3);
    map.setFieldAndCommit(c.id, 1, 1, s4);
    for (const auto* s : {&s1, &s2, &s3, &s4}) {
      EXPECT_EQ(s->code, -52005);
      EXPECT_STREQ(s->file, "moonriseRegMaps/Lmk04828RegMap");
    }
    EXPECT_EQ(value, 0u);
  }
  // None of the refusals reached the bus.
  EXPECT_TRUE(bus.trace.empty());

  // Register operations ignore the selector, so the in-field identifier reaches register 0x100.
  map.commitRegister(0x10000400, 1, status);
  map.refreshRegister(0x10000400, status);
  // Both 0x38000000 and 0x80000000 commit register 0, sending its shadow value 0.
  map.commitRegister(0x38000000, 1, status);
  map.commitRegister(0x80000000, 1, status);
  bus.at(kTarget, kBase + 0x184) = 0x1C0;
  // 0x610 is register 0x184, reached with bit 30 set; the read copies the 0x1C0 on the bus into
  // the shadow.
  map.refreshRegister(0x40000610, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(shadow(0x184), 0x1C0u);
  // Reads are recorded with wait 0 and the value found; writes are recorded with wait 1.
  EXPECT_EQ(bus.trace, (std::vector<Access>{written(0x100, 0x02),
                                            {false, kTarget, kBase + 0x100, 0x02, 0, 1000},
                                            written(0x000, 0),
                                            written(0x000, 0),
                                            {false, kTarget, kBase + 0x184, 0x1C0, 0, 1000}}));

  // The read-only register at 0x610 cannot be committed, with or without bit 31. The next loop
  // shows refreshes refused when bit 30 is missing, as 0x8000000C is for register 0x003.
  for (uint32_t id : {0x40000610u, 0xC0000610u}) {
    nQVAPALS100::tStatus s;
    map.commitRegister(id, 1, s);
    EXPECT_EQ(s.code, -52005) << std::hex << id;
  }
  for (uint32_t id : {0x00000610u, 0x8000000Cu, 0x80000610u}) {
    nQVAPALS100::tStatus s;
    map.refreshRegister(id, s);
    EXPECT_EQ(s.code, -52005) << std::hex << id;
  }
  // Still only the five accesses above: the refusals added none.
  EXPECT_EQ(bus.trace.size(), 5u);
}

TEST_F(ClockChip, ConfigureOutputGroupRegisterWritesOnlyOnChange) {
  map.commitAll(0, status);
  bus.trace.clear();
  // Output-group registers 0x106 and 0x116, after commitAll has written their defaults 0x79 and
  // 0x71 and left them clean.
  auto& group0 = *map.findRegister(0x106 * 4);
  auto& group2 = *map.findRegister(0x116 * 4);
  map.configureOutputGroupRegister(group0, status);  // 0x79 -> 0x73
  map.configureOutputGroupRegister(group0, status);  // already 0x73 and clean
  // Group 2 first gets 0xABFF written; configuring it then replaces only the low byte, which gives
  // 0xAB73.
  group2.setValue(0xAB00 | 0xFF);
  group2.commit(0, status);
  map.configureOutputGroupRegister(group2, status);  // bits 31..8 stay
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(bus.writes(),
            (std::vector<Access>{written(0x106, 0x73), written(0x116, 0xABFF), written(0x116, 0xAB73)}));
  EXPECT_FALSE(group2.isDirty());

  // A failing write leaves the register dirty for the next attempt.
  bus.fault = [](const Access&) { return -52007; };
  auto& group1 = *map.findRegister(0x10E * 4);
  // The status takes the bus's -52007 unchanged, and the shadow already holds 0x73 although the
  // write failed.
  map.configureOutputGroupRegister(group1, status);
  EXPECT_EQ(status.code, -52007);
  EXPECT_EQ(group1.value(), 0x73u);
  EXPECT_TRUE(group1.isDirty());
}

}  // namespace
