/*
 * Checks the trigger wrapper on block 2002. Its registers hold secondary selects (0 to 2),
 * comparators A and B (3, 4), a control word (5), auto-trigger waits (6), a timing pair (7, 8), a
 * word written with a zero flag and read as a timestamp (9), a flag (10), software trigger strobes
 * (11) and sync flags (12). configureAnalogTrigger writes the comparators the kind needs, then the
 * control word, and in some cases the waits. It goes in register order, stops at the first
 * failure, and leaves untouched registers dirty.
 */
#include <gtest/gtest.h>

#include "PersonalityRig.h"
#include "moonriseScopeDefaultFpga_cpp/TriggerSubsystem.h"

namespace {

using namespace personality_test;
using moonriseScopeDefaultFpga::TriggerSubsystem;

struct Trigger : PersonalityRig, testing::Test {
  TriggerSubsystem trigger{&bus, context(2002)};
  Writes written() const { return writes(2002); }
};

constexpr uint64_t kLevel5 = 0x0001400000000000;  // threshold code 5
constexpr uint64_t kLevel3 = 0x0000C00000000000;  // threshold code 3

TEST_F(Trigger, EdgeKindProgramsComparatorAAndTheControl) {
  // Kind 1 writes only comparator A: code 3 in the low field, code 5 from bit 18, and bit 36 set
  // by the fifth argument, 1.
  trigger.configureAnalogTrigger(1, 1, kLevel5, kLevel3, 1, 1, 0, 100, 100);
  const uint64_t comparator = 3 | uint64_t{5} << 18 | uint64_t{1} << 36;
  EXPECT_EQ(written(), (Writes{{3, comparator}, {5, 0x01000101}}));
  EXPECT_TRUE(trigger.map().registerAt(4).isDirty());
  EXPECT_TRUE(trigger.map().registerAt(6).isDirty());

  bus.trace.clear();
  // Every register the call builds already matches its shadow, so nothing goes out.
  trigger.configureAnalogTrigger(1, 1, kLevel5, kLevel3, 1, 1, 0, 100, 100);
  EXPECT_TRUE(bus.trace.empty());
}

TEST_F(Trigger, WindowKindProgramsBothComparatorsWithOppositeSenses) {
  const uint64_t high = 5 | uint64_t{5} << 18;
  const uint64_t low = 3 | uint64_t{3} << 18;
  // For the window kind, A gets code 5 in both fields and B gets code 3 in both. Bit 36 sits on
  // exactly one of them, here on B because the fifth argument is 0.
  trigger.configureAnalogTrigger(0, 2, kLevel5, kLevel3, 0, 0, 0, 0, 0);
  EXPECT_EQ(written(), (Writes{{3, high}, {4, low | uint64_t{1} << 36}, {5, 0x200}}));
  bus.trace.clear();
  trigger.configureAnalogTrigger(0, 2, kLevel5, kLevel3, 1, 0, 0, 0, 0);
  // Setting the fifth argument to 1 moves bit 36 to A, and the unchanged control word is not
  // rewritten.
  EXPECT_EQ(written(), (Writes{{3, high | uint64_t{1} << 36}, {4, low}}));
}

TEST_F(Trigger, OtherKindsTouchOnlyTheControlAndTheAutoTriggerWaits) {
  struct KindCase {
    uint32_t kind;
    int32_t edge;
    uint32_t longWait, shortWait;
    Writes expected;
  };
  // The control word's bit 0 is the first argument and bits 15..8 are the kind. Register 6 holds
  // each wait minus 2, floored at 0, with the long wait in the low 32 bits and the short wait in
  // the upper 32 bits. So 12 and 3 give 0xA and 1.
  const KindCase cases[] = {
      {0, 1, 2, 10, {{5, 0x02000001}, {6, 0x0000000800000000}}},
      {3, 0, 12, 3, {{5, 0x02000301}, {6, 0x000000010000000A}}},
      {4, 1, 1, 0, {{5, 0x02010401}, {6, 0}}},  // waits below 2 saturate at 0
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    PersonalityRig rig;
    TriggerSubsystem t(&rig.bus, rig.context(2002));
    // The seventh argument is 1 here; the earlier tests pass 0, and there register 6 is not
    // written.
    t.configureAnalogTrigger(1, c.kind, kLevel5, kLevel3, c.edge, 0, 1, c.longWait, c.shortWait);
    EXPECT_EQ(rig.writes(2002), c.expected);
    // Kinds 0, 3 and 4 leave both comparators unwritten and dirty.
    EXPECT_TRUE(t.map().registerAt(3).isDirty());
    EXPECT_TRUE(t.map().registerAt(4).isDirty());
  }
}

TEST_F(Trigger, FailedComparatorWriteStopsTheConfiguration) {
  failAccess(2002, 3);
  expectThrows(kBusFault, [&] { trigger.configureAnalogTrigger(2, 2, kLevel5, kLevel3, 0, 0, 1, 9, 9); });
  // Only comparator A was attempted, so the control and wait shadows stay 0.
  EXPECT_EQ(written(), (Writes{{3, 5 | uint64_t{5} << 18}}));
  EXPECT_EQ(trigger.map().registerAt(5).value(), 0u);
  EXPECT_EQ(trigger.map().registerAt(6).value(), 0u);
}

TEST_F(Trigger, SecondaryTriggersKeepTheirInversionForNonDigitalSources) {
  using Configure = void (TriggerSubsystem::*)(uint8_t, bool);
  const std::pair<Configure, uint64_t> triggers[] = {
      {&TriggerSubsystem::configureSecondaryTriggerA, 0},
      {&TriggerSubsystem::configureSecondaryTriggerB, 1},
      {&TriggerSubsystem::configureSecondaryTriggerC, 2},
  };
  for (const auto& [configure, index] : triggers) {
    SCOPED_TRACE(index);
    PersonalityRig rig;
    TriggerSubsystem t(&rig.bus, rig.context(2002));
    (t.*configure)(2, true);
    (t.*configure)(1, false);
    (t.*configure)(1, true);  // unchanged: nothing written
    (t.*configure)(2, false);
    // Source 2 goes in the low bits with the inversion at bit 4, giving 0x12. With source 1 the
    // boolean is ignored and the earlier inversion bit stays, giving 0x11 and then no write.
    // Source 2 with false clears the bit, giving 0x02.
    EXPECT_EQ(rig.writes(2002), (Writes{{index, 0x12}, {index, 0x11}, {index, 0x02}}));
  }
}

TEST_F(Trigger, TimingPairStopsAfterAFailedFirstWrite) {
  trigger.writeTimingPair(10, 20);
  trigger.writeTimingPair(10, 21);
  EXPECT_EQ(written(), (Writes{{7, 10}, {8, 20}, {8, 21}}));

  failAccess(2002, 7);
  expectThrows(kBusFault, [&] { trigger.writeTimingPair(11, 22); });
  // After the failed register 7 write, register 8 is neither written nor marked dirty.
  EXPECT_EQ(trigger.map().registerAt(8).value(), 21u);
  EXPECT_FALSE(trigger.map().registerAt(8).isDirty());
  EXPECT_EQ(written().back(), (std::pair<uint64_t, uint64_t>{7, 11}));
}

TEST_F(Trigger, DelayCarriesItsNonZeroFlag) {
  // Bits 55..0 carry the argument, and bit 56 is set when the whole argument is non-zero, even
  // when its low 56 bits are zero.
  const std::pair<uint64_t, uint64_t> cases[] = {
      {0, 0},
      {5, 5 | uint64_t{1} << 56},
      {0x0100000000000000, uint64_t{1} << 56},  // the flag sees the whole argument
      {0xFF00000000000001, 1 | uint64_t{1} << 56},
  };
  for (const auto& [delay, expected] : cases) {
    SCOPED_TRACE(delay);
    bus.trace.clear();
    trigger.writeCountWithZeroFlag(delay);
    EXPECT_EQ(written(), (Writes{{9, expected}}));
  }
}

TEST_F(Trigger, ReadsTakeTheHardwaresValue) {
  reg(2002, 9) = ~uint64_t{0};
  // The timestamp keeps bits 55..0 of register 9.
  EXPECT_EQ(trigger.readTimestamp56(), 0x00FFFFFFFFFFFFFFu);
  reg(2002, 10) = 3;
  // The flag is bit 0, so 3 reads true and 2 reads false.
  EXPECT_TRUE(trigger.readTriggeredFlag());
  reg(2002, 10) = 2;
  EXPECT_FALSE(trigger.readTriggeredFlag());
  failAccess(2002, 10, false);
  reg(2002, 10) = 1;
  expectThrows(kBusFault, [&] { trigger.readTriggeredFlag(); });
  // The failed read leaves the earlier 2 in the shadow.
  EXPECT_EQ(trigger.map().registerAt(10).value(), 2u);
}

TEST_F(Trigger, SoftwareTriggersPulseTheirOwnStrobe) {
  using Pulse = void (TriggerSubsystem::*)();
  // Trigger 1 uses 0x4 and trigger 3 uses 0x2; the bits do not follow the numbering.
  const std::pair<Pulse, uint64_t> pulses[] = {
      {&TriggerSubsystem::pulseSoftwareTrigger0, 0x1},
      {&TriggerSubsystem::pulseSoftwareTrigger1, 0x4},
      {&TriggerSubsystem::pulseSoftwareTrigger2, 0x8},
      {&TriggerSubsystem::pulseSoftwareTrigger3, 0x2},
  };
  for (const auto& [pulse, bit] : pulses) {
    SCOPED_TRACE(bit);
    bus.trace.clear();
    (trigger.*pulse)();
    EXPECT_EQ(written(), (Writes{{11, bit}}));
    EXPECT_EQ(trigger.map().registerAt(11).value(), 0u);
  }
  // A failed pulse goes out again with the next one.
  failAccess(2002, 11);
  expectThrows(kBusFault, [&] { trigger.pulseSoftwareTrigger0(); });
  bus.fault = nullptr;
  bus.trace.clear();
  trigger.pulseSoftwareTrigger3();
  // The failed trigger 0 left 0x1 in the shadow, so trigger 3 goes out as 0x1 | 0x2.
  EXPECT_EQ(written(), (Writes{{11, 0x3}}));
}

TEST_F(Trigger, MasterFlagsShareOneRegister) {
  trigger.setSyncTriggerBit(true);
  trigger.setSyncTriggerValue(true);
  trigger.setSyncTriggerValue(true);
  trigger.setSyncTriggerBit(false);
  // The sync bit is bit 0 and the value is bit 1. The repeated value changes nothing and is
  // skipped.
  EXPECT_EQ(written(), (Writes{{12, 1}, {12, 3}, {12, 2}}));
}

TEST_F(Trigger, MapRefusesTheStatusAndStrobeRegistersWhereTheyDoNotApply) {
  auto& map = trigger.map();
  map.refreshRegister(0x8000000B, status);
  EXPECT_EQ(status.code, -52005);
  EXPECT_STREQ(status.file, "moonriseScopeDefaultFpga_cpp_regmap/TriggerSubsystem");
  nQVAPALS100::tStatus second;
  map.setField(0x4000000A, 1, second);
  EXPECT_EQ(second.code, -52005);

  nQVAPALS100::tStatus third;
  // commitAll writes every register from 0 to 12 except 10, each with its zero shadow, and reports
  // success.
  map.commitAll(1, third);
  Writes expected;
  for (uint64_t i = 0; i <= 12; ++i) {
    if (i != 10) expected.emplace_back(i, 0);
  }
  EXPECT_EQ(written(), expected);
  EXPECT_EQ(third.code, 0);
}

}  // namespace
