// The settling-timer block: every write waits with the target's own time-out, immediate command
// and count registers, and the per-channel front-end state.
#include <gtest/gtest.h>

#include <vector>

#include "FakeRegisterSpace.h"
#include "errors/ApalStatus.h"
#include "moonriseRegMaps/GroupBSettlingRegMap.h"
#include "qvifw/Context.h"
#include "qvifw/RegisterTarget.h"

namespace {

using qvtest::FakeRegisterSpace;
using Access = FakeRegisterSpace::Access;
using Map = moonriseRegMaps::tGroupBSettlingRegMapWithOffset<0>;

constexpr uint8_t kTarget = 7;
constexpr uint64_t kBase = 0x900;

// The target's fifth argument is its write time-out, and each recorded write carries it. The map
// asks for a wait even though the wait flag is 0.
struct Settling : testing::Test {
  FakeRegisterSpace bus;
  qvifw::Context context{kTarget, kBase, 512, 0, 1, 0};
  qvifw::RegisterTarget target{&bus, &context, 1, 0, 5000};  // wait flag 0: the map waits anyway
  Map map{&target};
  nQVAPALS100::tStatus status;

  // Builds an expected waiting write at a register address, with the target's 5000 ms unless a
  // test gives another time-out.
  Access written(uint64_t address, uint64_t value, uint32_t timeout = 5000) const {
    return {true, kTarget, kBase + address, value, 1, timeout};
  }
};

TEST_F(Settling, WritesWaitWithTheTargetsTimeout) {
  map.commitAll(0, status);
  // Committing immediate register 0x06 adds no write to the list below; only setFieldAndCommit
  // sends it.
  map.commitRegister(0x00000006, 1, status);
  // The plain identifier sends the low 32 bits, 0x23456789; the bit-31 identifier on the next line
  // sends all of 0x123456789.
  map.setFieldAndCommit(0x00000006, 0x123456789, 0, status);
  map.setFieldAndCommit(0x80000006, 0x123456789, 0, status);
  target.writeTimeoutMs = 1000;  // the timebase adjustment swaps in its own time-out
  // The value 2 reaches register 3 as 1, with the 1000 ms time-out in force at that moment.
  map.setFieldAndCommit(0x00000003, 2, 0, status);
  target.writeTimeoutMs = 5000;
  map.setFieldAndCommit(0x0000000A, 40000, 1, status);
  ASSERT_EQ(status.code, 0);
  // commitAll writes 2, 16 to 20, 32 and 33: eight registers, matching the last count for this map
  // in CountsTest.
  EXPECT_EQ(bus.writes(), (std::vector<Access>{written(2, 0), written(16, 0), written(17, 0), written(18, 0),
                                               written(19, 0), written(20, 0), written(32, 0), written(33, 0),
                                               written(6, 0x23456789), written(6, 0x123456789),
                                               written(3, 1, 1000), written(10, 40000)}));
}

TEST_F(Settling, ChannelStateAndSetUpConstants) {
  map.commitAll(0, status);
  bus.trace.clear();
  map.setField(0x00000021, 7, status);     // channel 1: range index
  map.setField(0x08000021, 0b10, status);  // coupling value 2
  map.setField(0x38000021, 0b01, status);  // impedance value 1
  map.setField(0x38000020, 3, status);     // both impedance bits, which the owner never does
  map.setField(0x24000020, 1, status);     // marked after an interleaving load, sent with the next write
  uint64_t value = 0;
  map.getField(0x24000020, &value, status);
  EXPECT_EQ(value, 1u);
  // setField alone never reaches the bus.
  EXPECT_TRUE(bus.trace.empty());

  map.setField(0x80000013, 0xFFFFFFFF00000000, status);
  map.setField(0x00000013, 100000, status);  // keeps bits 63..32
  // Only registers 19, 32 and 33 changed since the first commitAll, so only they are sent.
  map.commitAll(0, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(bus.writes(), (std::vector<Access>{written(19, 0xFFFFFFFF00000000 | 100000), written(32, 0x380),
                                               written(33, 0x87 | 0x20)}));

  bus.at(kTarget, kBase + 32) = 0x0000000100000095;
  // The refresh reads register 32 from the bus with a 1000 ms time-out. The marked field is clear
  // in 0x0000000100000095, so 0 comes back; the bit-31 form then returns the whole 64-bit value
  // now in the shadow.
  map.refreshField(0x24000020, &value, status);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(bus.trace.back(), (Access{false, kTarget, kBase + 32, 0x0000000100000095, 0, 1000}));
  map.getField(0x80000020, &value, status);
  EXPECT_EQ(value, 0x0000000100000095u);
  EXPECT_EQ(status.code, 0);
}

TEST_F(Settling, RefusedIdentifiers) {
  struct Case {
    const char* what;
    void (*call)(Map&, nQVAPALS100::tStatus&);
  };
  const Case cases[] = {
      {"get immediate",
       [](Map& m, nQVAPALS100::tStatus& s) {
         uint64_t v;
         m.getField(0x00000006, &v, s);
       }},
      {"set immediate", [](Map& m, nQVAPALS100::tStatus& s) { m.setField(0x80000003, 1, s); }},
      {"refresh write-only", [](Map& m, nQVAPALS100::tStatus& s) { m.refreshRegister(0x80000002, s); }},
      {"refresh write-only field",
       [](Map& m, nQVAPALS100::tStatus& s) {
         uint64_t v;
         m.refreshField(0x00000002, &v, s);
       }},
      {"refresh immediate", [](Map& m, nQVAPALS100::tStatus& s) { m.refreshRegister(0x00000007, s); }},
      {"set read-only", [](Map& m, nQVAPALS100::tStatus& s) { m.setFieldAndCommit(0x40000009, 1, 1, s); }},
      {"gap", [](Map& m, nQVAPALS100::tStatus& s) { m.commitRegister(0x8000000B, 1, s); }},
      {"read-only without bit 30", [](Map& m, nQVAPALS100::tStatus& s) { m.refreshRegister(0x80000001, s); }},
  };
  // Each call has its own status and must itself be refused with the map's file name, without any
  // bus traffic.
  for (const Case& c : cases) {
    nQVAPALS100::tStatus s;
    c.call(map, s);
    EXPECT_EQ(s.code, -52005) << c.what;
    EXPECT_STREQ(s.file, "moonriseRegMaps/GroupBSettlingRegMap") << c.what;
  }
  EXPECT_TRUE(bus.trace.empty());
  // With bit 30 set, read-only registers 0x01 and 0x09 refresh, one bus read each.
  map.refreshRegister(0xC0000001, status);
  map.refreshRegister(0x40000009, status);
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(bus.trace.size(), 2u);
}

}  // namespace
