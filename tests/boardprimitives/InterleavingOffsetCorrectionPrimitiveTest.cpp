/*
 * Checks the interleaving offset correction primitive. It selects a channel in block 514 register
 * 6, writes correction words to registers 4, 3 and 2, strobes register 5, and marks the settling
 * primitive so that its next channel-0 configuration carries the correction mark. It also covers
 * per-channel enables in register 1, which are remembered only when asked. Channel 2's enable
 * cannot be remembered and raises a software fault.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "PrimitiveRig.h"
#include "errors/ApalStatus.h"
#include "qvmoonriseconfig/InterleavingOffsetCorrectionPrimitive.h"

namespace {

using namespace board_test;
using qvmoonriseconfig::InterleavingOffsetCorrectionPrimitive;

// Places three 18-bit fields at bits 0, 18 and 36, so packed(1, 2, 3) is 1 | 2 << 18 | 3 << 36.
constexpr uint64_t packed(uint64_t a, uint64_t b, uint64_t c = 0) { return a | (b << 18) | (c << 36); }

struct Interleaving : PrimitiveRig, testing::Test {
  InterleavingOffsetCorrectionPrimitive ioc{bus, groupB(), settling};

  // The channel-0 front-end configuration as the settling block writes it next.
  uint64_t nextChannel0Configuration() {
    clear();
    settling.configureChannel(channelSettings(0, k1MOhm, kAc, 3));
    const Writes written = writes(512);
    return written.empty() ? 0 : written.back().second;
  }
};

TEST_F(Interleaving, ACorrectionWritesEveryRegisterThenStrobes) {
  // Words beyond 18 bits keep only their low bits.
  ioc.setCorrection(0, 0x3FFFF, 0x1, 0xFFF2AAAA, 0x12345, 0x20000, 0xA5A5);
  // The repeat is written and strobed in full; only the select is skipped, because channel 0 is
  // still selected.
  ioc.setCorrection(0, 0x3FFFF, 0x1, 0xFFF2AAAA, 0x12345, 0x20000, 0xA5A5);
  ioc.setCorrection(1, 0, 0, 0, 0, 0, 0);
  // 0xFFF2AAAA loses its high bits and lands as 0x2AAAA in the third field.
  const uint64_t unit = packed(0x3FFFF, 0x1, 0x2AAAA);
  const uint64_t small = packed(0x12345, 0x20000);
  EXPECT_EQ(writes(514), (Writes{{6, 0},
                                 {4, unit},
                                 {3, small},
                                 {2, 0xA5A5},
                                 {5, 1},  // fresh block
                                 {4, unit},
                                 {3, small},
                                 {2, 0xA5A5},
                                 {5, 1},  // strobe bit cleared again
                                 {6, 1},
                                 {4, 0},
                                 {3, 0},
                                 {2, 0},
                                 {5, 1}}));
  // Marked for channel 0 whichever channel was loaded, and never written here.
  EXPECT_TRUE(writes(512).empty());
  EXPECT_EQ(nextChannel0Configuration(), 0x323u);

  // Any channel number is passed on to the select.
  clear();
  // Channel 7 is passed to the select as it is, with the usual three words and strobe.
  ioc.setCorrection(7, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(writes(514), (Writes{{6, 7}, {4, 0}, {3, 0}, {2, 0}, {5, 1}}));
}

// The fault on the first word stops the correction, yet the mark is still set, so the next
// channel-0 configuration carries it.
TEST_F(Interleaving, AFailedWriteStillMarksTheSettlingBlock) {
  failAccess(514, 4);
  EXPECT_EQ(qvtest::raised([&] { ioc.setCorrection(1, 1, 2, 3, 4, 5, 6); }).code, kBusFault);
  EXPECT_EQ(writes(514), (Writes{{6, 1}, {4, packed(1, 2, 3)}}));
  bus.fault = nullptr;
  EXPECT_EQ(nextChannel0Configuration(), 0x323u);
}

// Only calls with remember true update the remembered state: channel 0 stays invalid after two
// unremembered enables, while channel 1 records disabled. Repeated enables rewrite register 1 but
// not the select.
TEST_F(Interleaving, EnablesAreWrittenAndRememberedPerChannel) {
  uint8_t enabled = 9;
  uint8_t valid = 9;
  ioc.getRememberedEnabled(0, enabled, valid);
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(valid, 0);

  ioc.setEnabled(0, true, false);
  ioc.setEnabled(0, true, false);
  ioc.setEnabled(1, false, true);
  ioc.setEnabled(2, true, false);  // any channel is selected when nothing is remembered
  EXPECT_EQ(writes(514), (Writes{{6, 0}, {1, 1}, {1, 1}, {6, 1}, {1, 0}, {6, 2}, {1, 1}}));
  ioc.getRememberedEnabled(0, enabled, valid);
  EXPECT_EQ(valid, 0);
  ioc.getRememberedEnabled(1, enabled, valid);
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(valid, 1);

  clear();
  // Channel 2 can be switched but not remembered. Both remembering and reading its state raise a
  // software fault before any bus traffic.
  for (const auto& [line, call] : std::initializer_list<std::pair<int32_t, std::function<void()>>>{
           {90, [&] { ioc.setEnabled(2, true, true); }},
           {111, [&] { ioc.getRememberedEnabled(2, enabled, valid); }}}) {
    const auto e = qvtest::raised(call);
    EXPECT_EQ(e.code, qvapalerr_softwareFault);
    EXPECT_EQ(e.constant, "nQVAPALS100_tStatus_kSoftwareFault");
    EXPECT_EQ(e.file, "qvmoonriseconfig/InterleavingOffsetCorrectionPrimitive");
    EXPECT_EQ(e.line, line);
  }
  EXPECT_TRUE(traffic().empty());
}

// On the first pass nothing is remembered, so each channel goes off and then on under one select.
// After channel 1 remembers off, the second pass restores it to off.
TEST_F(Interleaving, TheRestartSequenceRestoresRememberedEnables) {
  // Switch off, then back to the remembered state, else on without remembering.
  const auto restart = [&] {
    for (uint8_t channel : {0, 1}) {
      ioc.setEnabled(channel, false, false);
      uint8_t enabled = 0;
      uint8_t valid = 0;
      ioc.getRememberedEnabled(channel, enabled, valid);
      ioc.setEnabled(channel, valid != 0 ? enabled != 0 : true, valid != 0);
    }
  };
  restart();
  EXPECT_EQ(writes(514), (Writes{{6, 0}, {1, 0}, {1, 1}, {6, 1}, {1, 0}, {1, 1}}));

  ioc.setEnabled(1, false, true);
  clear();
  restart();
  EXPECT_EQ(writes(514), (Writes{{6, 0}, {1, 0}, {1, 1}, {6, 1}, {1, 0}, {1, 0}}));
}

}  // namespace
