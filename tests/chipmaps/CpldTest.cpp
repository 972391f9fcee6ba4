// The board CPLD's map: commit order, the two ways a one-bit field takes its value, and the
// identifiers each operation serves.
#include <gtest/gtest.h>

#include <vector>

#include "FakeRegisterSpace.h"
#include "errors/ApalStatus.h"
#include "moonriseRegMaps/MoonriseDcCpld.h"
#include "qvifw/Context.h"
#include "qvifw/RegisterTarget.h"

namespace {

using qvtest::FakeRegisterSpace;
using Access = FakeRegisterSpace::Access;
using Map = moonriseRegMaps::tMoonriseDcCpldWithOffset<0>;

constexpr uint8_t kTarget = 1;
// Every bus address is kBase plus the register address, so the checks below subtract or add kBase
// to compare register addresses.
constexpr uint64_t kBase = 0x500;

// The map reaches the recording FakeRegisterSpace through the target, which carries a context
// naming kTarget and kBase; status is shared by all the calls of one test.
struct Cpld : testing::Test {
  FakeRegisterSpace bus;
  qvifw::Context context{kTarget, kBase, 502, 0, 1, 0};
  qvifw::RegisterTarget target{&bus, &context, 1, 1};
  Map map{&target};
  nQVAPALS100::tStatus status;

  // Returns 0 whenever getField leaves value as it started, so here a refused read and a field
  // holding 0 look alike.
  uint64_t get(uint32_t id) {
    uint64_t value = 0;
    map.getField(id, &value, status);
    return value;
  }
};

// A fresh map holds zeros, so every write carries 0. The expected list skips 0x04, 0x05 and 0x0C
// through 0x0F, which commitAll does not write.
TEST_F(Cpld, FreshCommitAllWritesTheWritableRegistersInTableOrder) {
  map.commitAll(0, status);
  ASSERT_EQ(status.code, 0);
  std::vector<uint64_t> sent;
  for (const Access& a : bus.writes()) {
    EXPECT_EQ(a.value, 0u);
    sent.push_back(a.address - kBase);
  }
  EXPECT_EQ(sent, (std::vector<uint64_t>{0x00, 0x01, 0x02, 0x03, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x10}));
}

TEST_F(Cpld, LowBitAndTruthSetModes) {
  struct Case {
    uint32_t id;
    uint64_t value;
    uint32_t reg;
    uint64_t shadow;
  };
  // A fresh map per case keeps earlier sets out of the shadow. Traced from the cases: 0x18000000
  // takes only the low bit, so 2 leaves 0x40 clear and 3 sets it. 0x08000000 takes any non-zero
  // value as true, so 2 sets 0x10, and 0x28000001 with 0x100 sets 0x20. The three-bit field at
  // 0x00000000 keeps 0x7 of 0xF.
  const Case cases[] = {
      {0x18000000, 2, 0x00, 0x00},  // low bit: 2 clears
      {0x18000000, 3, 0x00, 0x40},     {0x30000001, 2, 0x01, 0x00},
      {0x30000001, 1, 0x01, 0x08},     {0x08000000, 2, 0x00, 0x10},  // truth: 2 sets
      {0x28000001, 0x100, 0x01, 0x20}, {0x00000002, 4, 0x02, 0x01},
      {0x00000000, 0xF, 0x00, 0x07},  // three-bit path code
  };
  for (const Case& c : cases) {
    Map fresh(&target);
    fresh.setField(c.id, c.value, status);
    EXPECT_EQ(fresh.findRegister(c.reg)->value(), c.shadow) << std::hex << c.id << " " << c.value;
  }
  EXPECT_EQ(status.code, 0);
}

TEST_F(Cpld, IdentifierRules) {
  // The field in register 0x10 answers to its identifier with bit 31 clear and with it set, and
  // each form reads back what the other wrote.
  map.setField(0x00000010, 0xA5, status);
  EXPECT_EQ(get(0x80000010), 0xA5u);
  map.setField(0x80000010, 0x3C, status);
  EXPECT_EQ(get(0x00000010), 0x3Cu);

  // Device select: write-only, so it answers from the shadow; every forced select is sent.
  map.setFieldAndCommit(0x0000000B, 8, 1, status);
  // The repeated commit is sent again rather than skipped: the write list below has two equal
  // device-select entries, each with the wait flag 1 passed here.
  map.setFieldAndCommit(0x0000000B, 8, 1, status);
  EXPECT_EQ(get(0x0000000B), 8u);

  // Register 0x07 has no field at bit 0, yet its register operations take that identifier.
  map.commitRegister(0x00000007, 1, status);
  // After the commit, 0x102 is placed on the bus; refreshRegister copies it into the shadow, where
  // field 0x20000007 reads 1.
  bus.at(kTarget, kBase + 0x07) = 0x102;
  map.refreshRegister(0x00000007, status);
  EXPECT_EQ(get(0x20000007), 1u);

  // Revision date: read-only, 8 bits wide, reached with bit 30.
  bus.at(kTarget, kBase + 0x0D) = 0x312;
  // Of 0x312 only 0x12 fits the field, and both bit-31 forms with bit 30 return it.
  map.refreshRegister(0x4000000D, status);
  EXPECT_EQ(get(0xC000000D), 0x12u);
  EXPECT_EQ(get(0x4000000D), 0x12u);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(bus.writes(), (std::vector<Access>{{true, kTarget, kBase + 0x0B, 8, 1, 1000},
                                               {true, kTarget, kBase + 0x0B, 8, 1, 1000},
                                               {true, kTarget, kBase + 0x07, 0, 1, 1000}}));

  // No refused call below may reach the bus, which is checked by comparing the trace length at the
  // end.
  const size_t traffic = bus.trace.size();
  struct Refused {
    const char* what;
    void (*call)(Map&, nQVAPALS100::tStatus&);
  };
  const Refused refused[] = {
      {"get 0x07 bit 0",
       [](Map& m, nQVAPALS100::tStatus& s) {
         uint64_t v;
         m.getField(0x00000007, &v, s);
       }},
      {"refresh device select",
       [](Map& m, nQVAPALS100::tStatus& s) {
         uint64_t v;
         m.refreshField(0x0000000B, &v, s);
       }},
      {"refresh register 0x0B", [](Map& m, nQVAPALS100::tStatus& s) { m.refreshRegister(0x8000000B, s); }},
      {"set revision", [](Map& m, nQVAPALS100::tStatus& s) { m.setField(0x4000000C, 1, s); }},
      {"commit revision", [](Map& m, nQVAPALS100::tStatus& s) { m.commitRegister(0xC000000F, 1, s); }},
      {"revision without bit 30", [](Map& m, nQVAPALS100::tStatus& s) { m.refreshRegister(0x8000000E, s); }},
      {"gap at 0x04", [](Map& m, nQVAPALS100::tStatus& s) { m.commitRegister(0x80000004, 1, s); }},
  };
  // Each call gets its own status, so each one must itself report -52005 and name the CPLD map's
  // file.
  for (const Refused& r : refused) {
    nQVAPALS100::tStatus s;
    r.call(map, s);
    EXPECT_EQ(s.code, -52005) << r.what;
    EXPECT_STREQ(s.file, "moonriseRegMaps/MoonriseDcCpld") << r.what;
  }
  EXPECT_EQ(bus.trace.size(), traffic);
}

}  // namespace
