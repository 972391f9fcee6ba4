// The converter's map against a fake paged accessor: register order, page runs, strobes and the
// accessor's failures.
#include <gtest/gtest.h>

#include <vector>

#include "FakePagedAccessor.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "moonriseRegMaps/ADS54J40.h"

namespace {

using qvtest::FakePagedAccessor;
using Access = FakePagedAccessor::Access;
using Map = moonriseRegMaps::tADS54J40WithOffset<0>;

// Fresh map per test whose reads and writes go to the fake accessor, which records every access
// and page selection.
struct Converter : testing::Test {
  FakePagedAccessor accessor;
  Map map{&accessor};
  nQVAPALS100::tStatus status;
};

// Register addresses in index order: twelve single registers, then four blocks of channel-0
// registers each followed by its channel-1 twins (page kind + 5).
std::vector<uint32_t> addressesInIndexOrder() {
  // Address bits above 12 are the page kind and the low 12 bits the offset, split that way in the
  // expected accesses below.
  std::vector<uint32_t> out = {0x0000, 0x205F, 0x1020, 0x1021, 0x1023, 0x1024,
                               0x1026, 0x104F, 0x1053, 0x1054, 0x1055, 0x1059};
  const std::vector<std::vector<uint32_t>> blocks = {
      {0x4018, 0x4068, 0x4069, 0x4074, 0x4075, 0x4076, 0x4077, 0x4078, 0x4079, 0x407A, 0x407B, 0x5000, 0x5001,
       0x5004, 0x5005, 0x5008, 0x5009, 0x500C, 0x500D},
      {0x7012, 0x7013, 0x7014, 0x7015, 0x7016, 0x701A, 0x701B},
      {0x6000, 0x6001, 0x6002, 0x6003, 0x6005, 0x6006, 0x6007, 0x6016},
      {0x3000, 0x3041, 0x3042, 0x3043, 0x3044, 0x304B, 0x304D, 0x304E, 0x3052, 0x306A, 0x30AB, 0x30AD,
       0x30F7}};
  // Blocks hold 19, 7, 8 and 13 registers. Doubled for the twins that is 94, and adding the 12
  // singles gives the 106 checked below.
  for (const auto& block : blocks) {
    for (uint32_t twin : {0u, 0x5000u}) {
      for (uint32_t a : block) out.push_back(a + twin);
    }
  }
  return out;
}

// Shadow values a fresh map starts from, which a forced commit sends. Any address not listed is 0.
uint8_t resetValue(uint32_t address) {
  switch (address) {
    case 0x205F:
      return 0xE3;
    case 0x6001:
    case 0xB001:
      return 0x01;
    case 0x6006:
    case 0x6007:
    case 0xB006:
    case 0xB007:
      return 0x08;
    case 0x6016:
    case 0xB016:
      return 0x80;
    default:
      return 0x00;
  }
}

TEST_F(Converter, ForcedCommitAllWritesEveryRegisterInIndexOrderWithFewestPageSwitches) {
  map.commitAll(1, status);
  ASSERT_EQ(status.code, 0);
  std::vector<Access> expected;
  for (uint32_t a : addressesInIndexOrder()) expected.push_back({true, a >> 12, a & 0xFFF, resetValue(a)});
  ASSERT_EQ(expected.size(), 106u);
  EXPECT_EQ(accessor.accesses, expected);
  // There is one selection per run of same-page registers: 0, 2, 1, then 4 and 5 for the first
  // block and 9 and 10 for its twins. No page is selected twice in a row.
  EXPECT_EQ(accessor.pageSelections, (std::vector<uint32_t>{0, 2, 1, 4, 5, 9, 10, 7, 12, 6, 11, 3, 8}));

  accessor.accesses.clear();
  // After the forced pass every register is clean, so an unforced commitAll sends nothing.
  map.commitAll(0, status);
  EXPECT_TRUE(accessor.accesses.empty());
}

TEST_F(Converter, ResetStrobesSelfClearInTheShadow) {
  // The strobe sends 0x80 to register 0, and the whole write 0x81 goes out as is. Afterwards the
  // shadow is back to 0 and clean.
  map.setFieldAndCommit(0x38000000, 1, 0, status);
  map.setField(0x80000000, 0x81, status);
  map.commitRegister(0x00000000, 0, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(accessor.accesses, (std::vector<Access>{{true, 0, 0x000, 0x80}, {true, 0, 0x000, 0x81}}));
  const auto* reg = map.findRegister(0x0000);
  EXPECT_EQ(reg->value(), 0x00u);
  EXPECT_FALSE(reg->isDirty());
}

TEST_F(Converter, OneBitFieldsTakeTheTruthWiderFieldsTheLowBits) {
  struct Case {
    uint32_t id;
    uint64_t value;
    uint32_t address;
    uint64_t shadow;
  };
  // A one-bit field takes 1 from either 2 or 0x100. The four-bit field at 0x1020 keeps 0x0F of
  // 0x1F but 0 of 0x100. A whole write of 0x1234 keeps 0x34, and 0x2000C01A puts its bit at 0x02.
  const Case cases[] = {
      {0x0000104F, 2, 0x104F, 0x01},     {0x0000104F, 0x100, 0x104F, 0x01},  {0x00001020, 0x1F, 0x1020, 0x0F},
      {0x00001020, 0x100, 0x1020, 0x00}, {0x8000205F, 0x1234, 0x205F, 0x34}, {0x0000A009, 0xFF, 0xA009, 0x07},
      {0x2000C01A, 1, 0xC01A, 0x02},     {0x28001059, 7, 0x1059, 0x20},
  };
  for (const Case& c : cases) {
    // A fresh map per case keeps earlier shadows out. setField alone only changes the shadow,
    // hence no accesses.
    Map fresh(&accessor);
    fresh.setField(c.id, c.value, status);
    EXPECT_EQ(fresh.findRegister(c.address)->value(), c.shadow) << std::hex << c.id;
  }
  EXPECT_EQ(status.code, 0);
  EXPECT_TRUE(accessor.accesses.empty());
}

TEST_F(Converter, CommitRegisterIgnoresSelectorAndWholeBitButNotBit30) {
  // All three identifiers name register 0x1020, and being forced each sends it although it is
  // clean.
  for (uint32_t id : {0x08001020u, 0x80001020u, 0x00001020u}) map.commitRegister(id, 1, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(accessor.accesses, (std::vector<Access>(3, {true, 1, 0x020, 0})));
  // With bit 30 set the identifier is refused and nothing is sent.
  map.commitRegister(0x48001020, 1, status);
  EXPECT_EQ(status.code, -52005);
  EXPECT_EQ(accessor.accesses.size(), 3u);
}

TEST_F(Converter, RefusedIdentifiersRecordInvalidParameterAndSendNothing) {
  struct Case {
    const char* what;
    void (*call)(Map&, uint64_t&, nQVAPALS100::tStatus&);
  };
  // An undefined field selector, an address outside the map, reads of a write-only register, its
  // twin or a strobe, and a read-only bit.
  const Case cases[] = {
      {"field not in the table",
       [](Map& m, uint64_t& v, nQVAPALS100::tStatus& s) { m.getField(0x10001020, &v, s); }},
      {"address not in the map",
       [](Map& m, uint64_t& v, nQVAPALS100::tStatus& s) { m.setField(0x00001022, 1, s); }},
      {"write-only refresh",
       [](Map& m, uint64_t& v, nQVAPALS100::tStatus& s) { m.refreshField(0x800030F7, &v, s); }},
      {"write-only strobe refresh",
       [](Map& m, uint64_t& v, nQVAPALS100::tStatus& s) { m.refreshField(0x38000000, &v, s); }},
      {"write-only register refresh",
       [](Map& m, uint64_t& v, nQVAPALS100::tStatus& s) { m.refreshRegister(0x000080F7, s); }},
      {"read-only bit", [](Map& m, uint64_t& v, nQVAPALS100::tStatus& s) { m.getField(0x4000205F, &v, s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nQVAPALS100::tStatus s;
    uint64_t value = 99;
    c.call(map, value, s);
    EXPECT_EQ(s.code, -52005);
    EXPECT_STREQ(s.file, "moonriseRegMaps/ADS54J40");
    EXPECT_TRUE(value == 99 || value == 0);  // only the reading operations touch it, with 0
  }
  EXPECT_TRUE(accessor.accesses.empty());
}

TEST_F(Converter, RefreshReadsThroughTheAccessorAndKeepsTheValue) {
  // The pending setField of 0 is discarded: the refresh takes the device's 0x21 and leaves the
  // register clean.
  accessor.readValues[0x3052] = 0x21;
  map.setField(0x00003052, 0, status);
  map.refreshRegister(0x20003052, status);
  uint64_t value = 0;
  // 0x806A is the twin of 0x306A, so the read goes to page 8.
  map.refreshField(0x0000806A, &value, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(accessor.accesses, (std::vector<Access>{{false, 3, 0x052, 0}, {false, 8, 0x06A, 0}}));
  EXPECT_EQ(map.findRegister(0x3052)->value(), 0x21u);
  EXPECT_FALSE(map.findRegister(0x3052)->isDirty());
}

TEST_F(Converter, AccessorFailuresPassThrough) {
  // A bus failure on the third write: the first two registers are clean, the rest stay dirty.
  accessor.failAt = 3;
  accessor.failCode = -52007;
  map.commitAll(1, status);
  EXPECT_EQ(status.code, -52007);
  EXPECT_EQ(accessor.accesses.size(), 3u);
  // Index order starts 0x0000, 0x205F, 0x1020, so the failed third write leaves 0x1020 and later
  // registers such as 0x8000 dirty.
  EXPECT_FALSE(map.findRegister(0x205F)->isDirty());
  EXPECT_TRUE(map.findRegister(0x1020)->isDirty());
  EXPECT_TRUE(map.findRegister(0x8000)->isDirty());

  // Page kinds 5 and 10 are written but never read: the accessor's refusal propagates.
  FakePagedAccessor other;
  Map fresh(&other);
  nQVAPALS100::tStatus s;
  fresh.setField(0x00005000, 0x5A, s);
  // This refusal arrives as a qverr::Exception from the accessor, not through the status.
  try {
    fresh.refreshRegister(0x00005000, s);
    ADD_FAILURE() << "refresh of page kind 5 was not refused";
  } catch (const qverr::Exception& e) {
    EXPECT_EQ(e.code(), static_cast<int32_t>(0xBFFA9178));
  }
  // The failed read leaves the shadow and dirty flag as setField left them, so the unforced commit
  // still sends 0x5A to page 5.
  EXPECT_EQ(fresh.findRegister(0x5000)->value(), 0x5Au);
  EXPECT_TRUE(fresh.findRegister(0x5000)->isDirty());
  fresh.commitRegister(0x00005000, 0, s);
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(other.accesses, (std::vector<Access>{{true, 5, 0x000, 0x5A}}));
}

}  // namespace
