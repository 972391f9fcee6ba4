/*
 * Checks the offset, calibration and phase DAC primitives against the traffic they leave on the
 * fake register space. Each one selects its device through the CPLD, writes a word to its DAC
 * block, ends with select(10) and then writes a settle count to block 512. Offset and calibration
 * codes that repeat the last settled one send only the two selects, while the phase DAC settles on
 * every call. A bus fault stops right after the failing word. The phase DAC also remembers its
 * code and an adjustment in block 511.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "PrimitiveRig.h"
#include "qvmoonriseconfig/AD5541Primitive.h"
#include "qvmoonriseconfig/PhaseDACPrimitive.h"

namespace {

using namespace board_test;
using qvmoonriseconfig::CalDACPrimitive;
using qvmoonriseconfig::OffsetDACPrimitive;
using qvmoonriseconfig::PhaseDACPrimitive;

// Both offset channels write the same block; channel 1 shows as select(6) and the extra 1 on its
// write instead of select(5).
struct Dacs : PrimitiveRig, testing::Test {
  OffsetDACPrimitive offset0{bus, lowLevel(), 0, cpld, settling};
  OffsetDACPrimitive offset1{bus, lowLevel(), 1, cpld, settling};
  CalDACPrimitive cal{bus, lowLevel(), cpld, settling};
  PhaseDACPrimitive phase{bus, lowLevel(), cpld, settling, groupBMap};
};

// The first 0x8000 is written and settled although it equals the initial code, because nothing has
// been settled yet. The repeat costs only a select pair, and channel 1's new code costs a full
// cycle with the default count 200000.
TEST_F(Dacs, OffsetDacSendsNewWordsAndSettlesNewCodes) {
  offset0.writeCode(0x8000);  // the initial code, but never settled yet
  offset0.writeCode(0x8000);
  offset1.writeCode(0x1234);
  EXPECT_EQ(traffic(), (Events{select(5), write(505, 0, 0x8000), select(10), settle(200000), select(5),
                               select(10), select(6), write(505, 0, 0x1234, 1), select(10), settle(200000)}));
}

// Channel 2 gets no device select before its word, yet the closing select and the settle still
// follow it.
TEST(OffsetDac, AChannelWithoutADeviceSelectsNoneBeforeItsWord) {
  qvtest::Block tree = qvtest::boardBlocks();
  // Adds a third instance of the DAC block, so channel 2 has a target for its write.
  qvtest::findBlock(tree, 500).children.push_back({505, 2});
  PrimitiveRig rig(tree);
  OffsetDACPrimitive dac(rig.bus, rig.lowLevel(), 2, rig.cpld, rig.settling);
  dac.writeCode(0x10);
  EXPECT_EQ(rig.traffic(), (Events{BoardRig::write(505, 0, 0x10, 2), BoardRig::select(10), settle(200000)}));
}

// Changing the duration does not resend the code. The next new code settles with 77 instead of the
// default 500000, and the repeated 0x1235 sends only the select pair.
TEST_F(Dacs, CalDacSettlesWithItsDuration) {
  cal.writeCode(0x1234);
  cal.setSettlingDuration(77);
  cal.writeCode(0x1235);
  cal.writeCode(0x1235);
  EXPECT_EQ(traffic(), (Events{select(7), write(506, 0, 0x1234), select(10), settle(500000), select(7),
                               write(506, 0, 0x1235), select(10), settle(77), select(7), select(10)}));
}

TEST_F(Dacs, AFailedWordStopsAtOnceAndKeepsTheSettlingState) {
  // The word write raises a bus fault, and the primitive throws at once, so neither the closing
  // select nor the settle appears.
  failAccess(505, 0);
  EXPECT_EQ(qvtest::raised([&] { offset0.writeCode(0x4000); }).code, kBusFault);
  EXPECT_EQ(traffic(), (Events{select(5), write(505, 0, 0x4000)}));  // still selected, nothing settled

  // Because the failed code never settled, the same 0x4000 is written and settled in full on
  // retry.
  clear();
  bus.fault = nullptr;
  offset0.writeCode(0x4000);
  EXPECT_EQ(traffic(), (Events{select(5), write(505, 0, 0x4000), select(10), settle(200000)}));
}

TEST_F(Dacs, PhaseDacInitializationWords) {
  phase.initialize();
  EXPECT_EQ(traffic(), (Events{select(2), write(508, 0, 5 << 19), write(508, 0, 4 << 19 | 3),
                               write(508, 0, 7 << 19 | 1), select(10)}));
}

// A code word is 3 << 19 plus the code at bit 4. Here 0x180000 + 0x8000 = 0x188000, and with
// remember true the code is stored in 511 register 3 with bit 16 set as 0x10800. The repeat skips
// the word and the store, but it still settles.
TEST_F(Dacs, PhaseDacCodeIsSettledEveryTimeAndRemembered) {
  phase.writeCode(0x800, 750000, true);
  EXPECT_EQ(traffic(), (Events{select(2), write(508, 0, 3 << 19 | 0x800 << 4), select(10), settle(750000),
                               write(511, 3, 0x10800)}));
  clear();
  phase.writeCode(0x800, 750000, true);
  EXPECT_EQ(traffic(), (Events{select(2), select(10), settle(750000)}));

  // The DAC takes twelve bits; the remembered code keeps sixteen. Unremembered codes leave it.
  clear();
  // 0x1ABC keeps only 0xABC in the DAC word, but all sixteen bits are stored as 0x11ABC. 0x123 is
  // written and settled but not stored.
  phase.writeCode(0x1ABC, 10000, true);
  phase.writeCode(0x123, 10000, false);
  EXPECT_EQ(writes(), (Events{select(2), write(508, 0, 3 << 19 | 0xABC << 4), select(10), settle(10000),
                              write(511, 3, 0x11ABC), select(2), write(508, 0, 3 << 19 | 0x123 << 4),
                              select(10), settle(10000)}));
}

TEST_F(Dacs, PhaseDacWordFailureIsThrownBeforeSettling) {
  failAccess(508, 0);
  EXPECT_EQ(qvtest::raised([&] { phase.writeCode(0x800, 750000, true); }).code, kBusFault);
  EXPECT_EQ(traffic(), (Events{select(2), write(508, 0, 3 << 19 | 0x800 << 4)}));
}

// With register 3 at zero, the stored code reads as 0 and invalid after two reads; bit 16 set
// makes it valid, and 0x10800 yields 0x800.
TEST_F(Dacs, StoredCodeAndAdjustmentOutliveTheSession) {
  uint16_t code = 7;
  bool valid = true;
  phase.readStoredCode(code, valid);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(valid);
  EXPECT_EQ(traffic(), (Events{read(511, 3), read(511, 3)}));

  reg(511, 3) = 0x10800;
  phase.readStoredCode(code, valid);
  EXPECT_EQ(code, 0x800);
  EXPECT_TRUE(valid);

  clear();
  // The repeated 1.5e-9 is not written again, and the NaN goes out as a new value. The adjustment
  // reads back as the double whose bits the register holds.
  phase.writeStoredAdjustment(1.5e-9);
  phase.writeStoredAdjustment(1.5e-9);
  const double otherNan = std::bit_cast<double>(std::bit_cast<uint64_t>(std::nan("")) | 1);
  phase.writeStoredAdjustment(otherNan);
  EXPECT_EQ(writes(511),
            (Writes{{4, std::bit_cast<uint64_t>(1.5e-9)}, {4, std::bit_cast<uint64_t>(otherNan)}}));

  reg(511, 4) = std::bit_cast<uint64_t>(-2.25);
  EXPECT_EQ(phase.readStoredAdjustment(), -2.25);

  failAccess(511, 3, false);
  EXPECT_EQ(qvtest::raised([&] { phase.readStoredCode(code, valid); }).code, kBusFault);
}

}  // namespace
