/*
 * Checks the datapath control and decimation wrappers against a fake register space. Setters build
 * a register value from their argument and write it only when it differs from the map's shadow
 * copy; the strobe is the exception and goes out on every call. A failed write or range check
 * leaves the shadow as it was, and a read replaces the shadow with what the hardware holds.
 */
#include <gtest/gtest.h>

#include "PersonalityRig.h"
#include "moonriseScopeDefaultFpga_cpp/DatapathControlSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/DecimationSubsystem.h"

namespace {

using namespace personality_test;
using moonriseScopeDefaultFpga::DatapathControlSubsystem;
using moonriseScopeDefaultFpga::DecimationSubsystem;

struct Datapath : PersonalityRig, testing::Test {
  DatapathControlSubsystem datapath{&bus, context(2004)};
};

TEST_F(Datapath, EnabledChannelsCarryTheirSlotCount) {
  // The mask sits from bit 8 up, and the low byte holds the count of set bits rounded up to a
  // power of two: 0x0007 (three channels) gives 4, 0x01FF (nine) gives 0x10, and no channels give
  // 0.
  const std::pair<uint32_t, uint64_t> cases[] = {
      {0x0001, 0x00000101}, {0x0002, 0x00000201}, {0x0003, 0x00000302}, {0x0007, 0x00000704},
      {0x001F, 0x00001F08}, {0x01FF, 0x0001FF10}, {0xFFFF, 0x00FFFF10}, {0x0000, 0x00000000},
  };
  for (const auto& [mask, expected] : cases) {
    SCOPED_TRACE(mask);
    bus.trace.clear();
    datapath.setEnabledChannels(mask);
    EXPECT_EQ(writes(2004), (Writes{{0, expected}}));
  }
  // Unchanged: no traffic.
  bus.trace.clear();
  // The last case already wrote 0, so the shadow matches and nothing is sent.
  datapath.setEnabledChannels(0);
  EXPECT_TRUE(bus.trace.empty());
}

TEST_F(Datapath, MaskWiderThanSixteenChannelsChangesNothing) {
  // Seeds bits 31..24 of register 0's shadow through the map without a bus write, so the checks
  // below can see whether the refused call disturbs them.
  datapath.map().setField(0x80000000, 0xAB000000, status);
  // 0x10000 sets bit 16, one past sixteen channels, so the call throws before touching the shadow
  // or the bus.
  const std::string json = expectThrows(-52003, [&] { datapath.setEnabledChannels(0x10000); });
  EXPECT_NE(json.find("moonriseScopeDefaultFpga_cpp/DatapathControlSubsystem"), std::string::npos);
  EXPECT_TRUE(bus.trace.empty());
  EXPECT_EQ(datapath.map().registerAt(0).value(), 0xAB000000u);
  // Bits 31..24 belong to no field and go out as they are.
  datapath.setEnabledChannels(1);
  // 0xAB000000 comes from the seeded shadow, and 0x101 is channel 0 with one slot.
  EXPECT_EQ(writes(2004), (Writes{{0, 0xAB000101}}));
}

TEST_F(Datapath, StrobePulsesEveryTimeAndAFailedPulseIsRepeated) {
  // Both identical pulses reach the bus, and the strobe's shadow drops back to 0 after each write.
  datapath.pulseStrobe();
  datapath.pulseStrobe();
  EXPECT_EQ(writes(2004), (Writes{{1, 1}, {1, 1}}));
  EXPECT_EQ(datapath.map().registerAt(1).value(), 0u);

  // With the write failing, the shadow keeps the 1 and stays dirty, yet the retry still sends only
  // one write.
  failAccess(2004, 1);
  expectThrows(kBusFault, [&] { datapath.pulseStrobe(); });
  EXPECT_EQ(datapath.map().registerAt(1).value(), 1u);
  EXPECT_TRUE(datapath.map().registerAt(1).isDirty());
  bus.fault = nullptr;
  bus.trace.clear();
  datapath.pulseStrobe();
  EXPECT_EQ(writes(2004), (Writes{{1, 1}}));
}

TEST_F(Datapath, ReadsReturnWhatTheHardwareHolds) {
  datapath.setEnabledChannels(1);
  reg(2004, 0) = 0xCC000302;
  // The channel field is bits 23..8, so 0xCC000302 reads back as 0x0003.
  EXPECT_EQ(datapath.readEnabledChannels(), 0x0003);
  // The shadow now follows the hardware: setting what it holds sends nothing.
  bus.trace.clear();
  // Mask 3 with two slots under the kept 0xCC top byte rebuilds 0xCC000302 exactly.
  datapath.setEnabledChannels(3);
  EXPECT_TRUE(bus.trace.empty());

  reg(2004, 3) = 0x123456789ABCDEF0;
  EXPECT_EQ(datapath.readCounter64(), 0x123456789ABCDEF0u);

  // The failed read leaves the last value read in the shadow, not the 7 now in hardware.
  failAccess(2004, 3, false);
  reg(2004, 3) = 7;
  expectThrows(kBusFault, [&] { datapath.readCounter64(); });
  EXPECT_EQ(datapath.map().registerAt(3).value(), 0x123456789ABCDEF0u);
}

TEST_F(Datapath, MapRefusesOperationsTheRegistersDoNotAllow) {
  struct Refusal {
    const char* what;
    std::function<void(nQVAPALS100::tStatus&)> call;
  };
  auto& map = datapath.map();
  const Refusal refusals[] = {
      {"refreshField strobe",
       [&](auto& s) {
         uint64_t v;
         map.refreshField(0x00000001, &v, s);
       }},
      {"refreshRegister 0x80000001", [&](auto& s) { map.refreshRegister(0x80000001, s); }},
      {"refreshRegister 0x00000001", [&](auto& s) { map.refreshRegister(0x00000001, s); }},
      {"commitRegister counter", [&](auto& s) { map.commitRegister(0xC0000003, 1, s); }},
      {"setField counter", [&](auto& s) { map.setField(0x40000003, 1, s); }},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    // A fresh status for each call keeps one refusal's code from passing for the next.
    nQVAPALS100::tStatus s;
    r.call(s);
    EXPECT_EQ(s.code, -52005);
    EXPECT_STREQ(s.file, "moonriseScopeDefaultFpga_cpp_regmap/DatapathControlSubsystem");
  }
  EXPECT_TRUE(bus.trace.empty());
  // commitAll writes registers 0 to 2 and leaves the counter alone.
  map.commitAll(0, status);
  EXPECT_EQ(writes(2004), (Writes{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(Decimation, KeepsTheLowSixteenBitsOfTheFactor) {
  PersonalityRig rig;
  DecimationSubsystem decimation(&rig.bus, rig.context(2001));
  decimation.map().setField(0x80000000, 0xABCD0000, rig.status);
  // Only the low bits 0x2345 are kept, and they are written under the seeded 0xABCD.
  decimation.setDecimationFactor(0x12345);
  decimation.setDecimationFactor(0x2345);  // same low bits: nothing to write
  EXPECT_EQ(rig.writes(2001), (Writes{{0, 0xABCD2345}}));
}

}  // namespace
