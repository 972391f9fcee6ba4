/*
 * Checks the level translator primitive, which turns impedance and vertical range into one byte.
 * It refuses invalid pairs before any bus traffic and writes the byte to block 509 between its
 * device select and select(10). The byte is skipped when it equals the last one this primitive
 * sent, while both selects go out on every call. A fault on the byte leaves the device selected.
 */
#include <gtest/gtest.h>

#include "PrimitiveRig.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvmoonriseconfig/LevelTranslatorPrimitive.h"

namespace {

using namespace board_test;
using qvmoonriseconfig::LevelTranslatorPrimitive;

// The primitive's own channel picks the device: select(3) for channel 0 and select(4) for channel
// 1.
struct Translator : PrimitiveRig, testing::Test {
  LevelTranslatorPrimitive channel0{bus, lowLevel(), 0, cpld};
  LevelTranslatorPrimitive channel1{bus, lowLevel(), 1, cpld};
};

// At 50 ohm each range from 2 to 5 sets one more bit above 0x02 (0x20, 0x10, 0x08, 0x04). At 1
// Mohm, ranges 1, 4 and 7 give 0x01, 5 gives 0x21 and 9 gives 0x31. Each case uses a fresh rig, so
// no write is skipped as a repeat.
TEST_F(Translator, ByteFollowsImpedanceAndRange) {
  const struct {
    int32_t impedance;
    int32_t range;
    uint64_t byte;
  } cases[] = {
      {k50Ohm, 1, 0x02}, {k50Ohm, 2, 0x22}, {k50Ohm, 3, 0x32}, {k50Ohm, 4, 0x3A}, {k50Ohm, 5, 0x3E},
      {k1MOhm, 1, 0x01}, {k1MOhm, 4, 0x01}, {k1MOhm, 7, 0x01}, {k1MOhm, 5, 0x21}, {k1MOhm, 9, 0x31},
  };
  for (const auto& c : cases) {
    PrimitiveRig rig;
    LevelTranslatorPrimitive translator(rig.bus, rig.lowLevel(), 0, rig.cpld);
    translator.configure(channelSettings(0, c.impedance, kDc, c.range));
    EXPECT_EQ(rig.traffic(), (Events{select(3), write(509, 0, c.byte), select(10)}))
        << c.impedance << c.range;
  }
}

// 50 ohm refuses ranges 0 and 6, 1 Mohm refuses 10, and impedance 3 is refused outright, each with
// no extra data. The static computeTranslatorByte raises the same kinds of error on its own, and
// nothing reaches the bus.
TEST_F(Translator, InvalidCombinationsAreRefusedBeforeAnySelect) {
  const struct {
    int32_t impedance;
    int32_t range;
    int32_t code;
    int32_t line;
  } cases[] = {
      {k50Ohm, 6, hsaiDevCapsErrors::kErrorInvalidVerticalRange, 82},
      {k50Ohm, 0, hsaiDevCapsErrors::kErrorInvalidVerticalRange, 82},
      {k1MOhm, 10, hsaiDevCapsErrors::kErrorInvalidVerticalRange, 108},
      {3, 1, hsaiDevCapsErrors::kErrorInvalidImpedance, 113},
  };
  for (const auto& c : cases) {
    const auto e = qvtest::raised([&] { channel0.configure(channelSettings(0, c.impedance, kDc, c.range)); });
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.file, "qvmoonriseconfig/LevelTranslatorPrimitive");
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.orderedData, "");
  }
  EXPECT_EQ(qvtest::raised([] { LevelTranslatorPrimitive::computeTranslatorByte(k50Ohm, 5); }).line, 142);
  EXPECT_EQ(qvtest::raised([] { LevelTranslatorPrimitive::computeTranslatorByte(k1MOhm, 1); }).line, 162);
  const auto impedance = qvtest::raised([] { LevelTranslatorPrimitive::computeTranslatorByte(0, 2); });
  EXPECT_EQ(impedance.code, hsaiDevCapsErrors::kErrorInvalidImpedance);
  EXPECT_EQ(impedance.constant, "hsaiDevCapsErrors::kErrorInvalidImpedance");
  EXPECT_EQ(impedance.line, 168);
  EXPECT_TRUE(traffic().empty());
}

TEST_F(Translator, TheByteIsSentWhenChangedAndTheSelectsAlways) {
  channel1.configure(channelSettings(0, k50Ohm, kDc, 5));  // the primitive's channel decides the device
  channel1.configure(channelSettings(0, k50Ohm, kDc, 5));
  // The default byte matches the 0x3E already sent by channel 1, so only its selects go out, while
  // channel 0, which has sent nothing, writes it.
  channel1.writeDefault();
  channel0.writeDefault();
  EXPECT_EQ(traffic(), (Events{select(4), write(509, 0, 0x3E), select(10), select(4), select(10), select(4),
                               select(10), select(3), write(509, 0, 0x3E), select(10)}));

  clear();
  failAccess(509, 0);
  EXPECT_EQ(qvtest::raised([&] { channel0.configure(channelSettings(0, k50Ohm, kDc, 1)); }).code, kBusFault);
  EXPECT_EQ(traffic(), (Events{select(3), write(509, 0, 0x02)}));  // left selected
}

}  // namespace
