/*
 * Checks that the digital correction primitive writes a channel select to block 550 register 1
 * only when the channel differs from the last one sent. The gain (register 2) and offset (register
 * 3), or the enable (register 4), are written on every call. A failed select is not remembered, so
 * it goes out again on the next call. The enabled-channel count is read from register 5 on each
 * call.
 */
#include <gtest/gtest.h>

#include "PrimitiveRig.h"
#include "qvmoonriseconfig/DigitalCorrectionPrimitive.h"

namespace {

using namespace board_test;
using qvmoonriseconfig::DigitalCorrectionPrimitive;

struct Correction : PrimitiveRig, testing::Test {
  DigitalCorrectionPrimitive correction{bus, groupB()};
};

// Channel 0 is selected first because nothing has been sent yet. The second call repeats only the
// values, and each switch 0→1→0, 0→1 and 1→5 adds one select write. Enables follow the same rule.
TEST_F(Correction, TheChannelIsSelectedOnlyWhenItChanges) {
  correction.setGainOffset(0, 0x4000, 0x3FFFF);
  correction.setGainOffset(0, 0x4000, 0x3FFFF);  // values are written on every call
  correction.setGainOffset(1, 0x2000, 0x1);
  correction.setGainOffset(0, 0x2000, 0x1);
  correction.setChannelEnabled(0, true);
  correction.setChannelEnabled(0, true);
  correction.setChannelEnabled(1, false);
  correction.setGainOffset(5, 0xFFFF, 0xFFFFFFFF);  // any channel number is passed on
  EXPECT_EQ(writes(550), (Writes{{1, 0},
                                 {2, 0x4000},
                                 {3, 0x3FFFF},
                                 {2, 0x4000},
                                 {3, 0x3FFFF},
                                 {1, 1},
                                 {2, 0x2000},
                                 {3, 0x1},
                                 {1, 0},
                                 {2, 0x2000},
                                 {3, 0x1},
                                 {4, 1},
                                 {4, 1},
                                 {1, 1},
                                 {4, 0},
                                 {1, 5},
                                 {2, 0xFFFF},
                                 {3, 0xFFFFFFFF}}));
  // Every access goes out with wait 1 and a 1000 ms timeout.
  for (const auto& access : accesses(550)) {
    EXPECT_EQ(access.wait, 1);
    EXPECT_EQ(access.timeoutMs, 1000u);
  }
}

// After the failed select the channel is unknown, so the enable call selects channel 1 again and
// fails too. Once the fault is cleared, the select goes out a third time before the values.
TEST_F(Correction, AFailedSelectSkipsTheValuesAndIsSentAgain) {
  failAccess(550, 1);
  EXPECT_EQ(qvtest::raised([&] { correction.setGainOffset(1, 0x4000, 0x10); }).code, kBusFault);
  EXPECT_EQ(qvtest::raised([&] { correction.setChannelEnabled(1, true); }).code, kBusFault);
  EXPECT_EQ(writes(550), (Writes{{1, 1}, {1, 1}}));

  bus.fault = nullptr;
  clear();
  correction.setGainOffset(1, 0x4000, 0x10);
  EXPECT_EQ(writes(550), (Writes{{1, 1}, {2, 0x4000}, {3, 0x10}}));
}

// Nothing is cached: each call reads register 5 again and returns its value unchanged.
TEST_F(Correction, EnabledChannelsAreReadFromTheBlock) {
  reg(550, 5) = 2;
  EXPECT_EQ(correction.readEnabledChannels(), 2);
  reg(550, 5) = 3;
  EXPECT_EQ(correction.readEnabledChannels(), 3);
  EXPECT_EQ(traffic(), (Events{BoardRig::read(550, 5), BoardRig::read(550, 5)}));

  failAccess(550, 5, false);
  EXPECT_EQ(qvtest::raised([&] { correction.readEnabledChannels(); }).code, kBusFault);
}

}  // namespace
