/*
 * Checks the settling timers primitive on block 512: channel configurations in registers 0x20 and
 * 0x21, the settling parameters, the settling time in register 6, the wait in register 3, and the
 * readers that decode both channels. Each write is skipped when it matches the last value sent. A
 * pending correction mark forces the next configuration write and adds 0x200 to it. Invalid
 * vertical ranges are refused before any traffic.
 */
#include <gtest/gtest.h>

#include "PrimitiveRig.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"

namespace {

using namespace board_test;
using qvmoonriseconfig::SettlingParameters;

struct Settling : PrimitiveRig, testing::Test {};

// Only the first call writes: the repeat matches the last value, and channel 2 produces no write
// at all.
TEST_F(Settling, ChannelConfigurationIsWrittenWhenItChanges) {
  settling.configureChannel(channelSettings(0, k1MOhm, kAc, 3));
  settling.configureChannel(channelSettings(0, k1MOhm, kAc, 3));
  settling.configureChannel(channelSettings(2, k1MOhm, kAc, 3));
  EXPECT_EQ(writes(512), (Writes{{0x20, 0x123}}));

  // A correction load's mark travels with the next write, even of unchanged settings.
  settling.markCorrectionLoaded();
  // The marked write of unchanged settings gives 0x323, that is 0x123 plus 0x200.
  settling.configureChannel(channelSettings(0, k1MOhm, kAc, 3));
  // Unknown coupling and impedance leave their bits; 50 ohm DC moves both pairs.
  settling.configureChannel(channelSettings(1, 0, 0, 9));
  settling.configureChannel(channelSettings(1, k50Ohm, kDc, 9));
  EXPECT_EQ(writes(512), (Writes{{0x20, 0x123}, {0x20, 0x323}, {0x21, 0x9}, {0x21, 0x99}}));
}

// Ranges 0, 10 and -1 raise the vertical-range error with its constant text before any register is
// written.
TEST_F(Settling, AnInvalidRangeIsRefusedBeforeAnyWrite) {
  for (int32_t range : {0, 10, -1}) {
    const auto e = qvtest::raised([&] { settling.configureChannel(channelSettings(0, k50Ohm, kDc, range)); });
    EXPECT_EQ(e.code, hsaiDevCapsErrors::kErrorInvalidVerticalRange);
    EXPECT_EQ(e.constant, "hsaiDevCapsErrors::kErrorInvalidVerticalRange");
    EXPECT_EQ(e.file, "qvmoonriseconfig/SettlingTimersPrimitive");
    EXPECT_EQ(e.line, 187);
  }
  EXPECT_TRUE(traffic().empty());
}

// Fields 1, 2, 3, 6 and 4 go to registers 0x13, 0x11, 0x12, 0x14 and 0x10 in that order, each only
// when changed, and field 5 goes nowhere. A fresh rig writes even zeros because nothing was sent
// yet. A fault stops the sequence at the failing register.
TEST_F(Settling, ParametersAreWrittenInTheirOrderWhenChanged) {
  settling.setSettlingParameters({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(writes(512), (Writes{{0x13, 1}, {0x11, 2}, {0x12, 3}, {0x14, 6}, {0x10, 4}}));
  clear();
  settling.setSettlingParameters({1, 2, 3, 4, 99, 6});  // p4 goes nowhere
  settling.setSettlingParameters({1, 7, 3, 4, 5, 6});
  EXPECT_EQ(writes(512), (Writes{{0x11, 7}}));

  PrimitiveRig zeros;
  zeros.settling.setSettlingParameters({});
  EXPECT_EQ(zeros.writes(512), (Writes{{0x13, 0}, {0x11, 0}, {0x12, 0}, {0x14, 0}, {0x10, 0}}));

  PrimitiveRig failing;
  failing.failAccess(512, 0x11);
  EXPECT_EQ(qvtest::raised([&] {
              failing.settling.setSettlingParameters({1, 2, 3, 4, 5, 6});
            }).code,
            kBusFault);
  EXPECT_EQ(failing.writes(512), (Writes{{0x13, 1}, {0x11, 2}}));
}

TEST_F(Settling, SettlingTimeAndWaitUseTheirTimeouts) {
  using Access = qvtest::FakeRegisterSpace::Access;
  // The settling time is written with a 5000 ms timeout on every call, even when unchanged.
  // waitForSettling writes 1 to register 3 with the caller's timeout.
  settling.setSettlingTime(16);
  settling.setSettlingTime(16);
  settling.waitForSettling(1000);
  settling.setSettlingTime(40000);
  EXPECT_EQ(accesses(512), (std::vector<Access>{{true, 1, 6, 16, 1, 5000},
                                                {true, 1, 6, 16, 1, 5000},
                                                {true, 1, 3, 1, 1, 1000},
                                                {true, 1, 6, 40000, 1, 5000}}));

  clear();
  failAccess(512, 3);
  EXPECT_EQ(qvtest::raised([&] { settling.waitForSettling(250); }).code, kBusFault);
  bus.fault = nullptr;
  settling.setSettlingTime(1);
  EXPECT_EQ(accesses(512), (std::vector<Access>{{true, 1, 3, 1, 1, 250}, {true, 1, 6, 1, 1, 5000}}));
}

// Each reader reads both registers again. The rig's initial values decode as 1 Mohm and AC on both
// channels.
TEST_F(Settling, ReadersDecodeBothChannelsReadFresh) {
  EXPECT_EQ(settling.getImpedanceKinds(), (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(settling.getCouplings(), (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(traffic(), (Events{read(512, 0x20), read(512, 0x21), read(512, 0x20), read(512, 0x21)}));

  reg(512, 0x20) = 0x093;  // range 3, DC, 50 ohm
  reg(512, 0x21) = 0x1B9;  // range 9, both coupling bits, both impedance bits
  EXPECT_EQ(settling.getImpedanceKinds(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(settling.getCouplings(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(settling.getVerticalRanges(), (std::vector<int32_t>{3, 9}));

  // 0x10A holds range 10, which is outside the accepted ranges, so getVerticalRanges raises.
  reg(512, 0x21) = 0x10A;
  const auto e = qvtest::raised([&] { settling.getVerticalRanges(); });
  EXPECT_EQ(e.code, hsaiDevCapsErrors::kErrorInvalidVerticalRange);
  EXPECT_EQ(e.line, 216);

  failAccess(512, 0x21, false);
  EXPECT_EQ(qvtest::raised([&] { settling.getImpedanceKinds(); }).code, kBusFault);
}

}  // namespace
