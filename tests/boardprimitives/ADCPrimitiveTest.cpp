/*
 * Checks the register traffic ADCPrimitive produces, as recorded by the rig: bring-up, a
 * completion write, behaviour after a failed reset, per-core offsets and a timed register
 * sequence. Expected traffic is built from the rig's select, write, pagedWrite and pagedRead
 * helpers and compared with traffic(), while clear() empties the record between phases.
 */
#include <gtest/gtest.h>

#include "ConverterPages.h"
#include "qvmoonriseconfig/ADCPrimitive.h"

namespace {

using namespace board_test;
using qvmoonriseconfig::ADCPrimitive;

struct Converter : PrimitiveRig, testing::Test {
  // Bases are built before members, so the rig's bus and CPLD exist when adc receives them.
  ADCPrimitive adc{bus, lowLevel(), cpld};
};

// The bring-up as the converter sees it, from a page other than the first one it needs.
Events initialization() {
  Events e{BoardRig::write(502, 8, 1), BoardRig::write(502, 8, 0), BoardRig::select(0)};
  e += pagedWrite(0, 0x00, 0x81);
  e += pagedWrite(1, 0x4F, 0x01);
  e += pagedWrite(1, 0x53, 0x00, false);
  e += pagedWrite(3, 0xF7, 0x01);
  e += pagedWrite(8, 0xF7, 0x01);
  for (uint32_t kind : {3u, 8u}) {
    e += pagedWrite(kind, 0x52, 0x20);
    e += pagedWrite(kind, 0x6A, 0x0A, false);
  }
  for (uint32_t kind : {3u, 8u}) {
    e += pagedWrite(kind, 0x00, 0x01);
    e += pagedWrite(kind, 0x00, 0x00, false);
  }
  for (uint32_t kind : {3u, 8u}) {
    e += pagedRead(kind, 0x52);
    e += pagedRead(kind, 0x6A, false);
  }
  e += pagedWrite(1, 0x59, 0x20);
  const std::pair<uint64_t, uint64_t> perChannel[] = {{0x01, 0x01}, {0x00, 0x80}, {0x05, 0x80}, {0x06, 0x0F}};
  for (const auto& [reg, value] : perChannel) {
    e += pagedWrite(6, reg, value);
    e += pagedWrite(11, reg, value);
  }
  for (const auto& [reg, value] : {std::pair<uint64_t, uint64_t>{0x12, 0x02}, {0x16, 0x00}}) {
    e += pagedWrite(7, reg, value);
    e += pagedWrite(12, reg, value);
  }
  return e;
}

TEST_F(Converter, InitializationRunsTheWholeSequenceOnAFreshMapEveryTime) {
  // 26 converter writes, 4 converter reads and 3 CPLD writes, with the page selections.
  adc.initialize();
  EXPECT_EQ(traffic(), initialization());
  clear();
  // The second run repeats every access, so nothing written before is treated as already set.
  adc.initialize();
  EXPECT_EQ(traffic(), initialization());
}

TEST_F(Converter, CompletionIsCommittedOnce) {
  adc.initialize();
  clear();
  adc.completeInitialization();
  // Only the first call writes the completion register; the second sends just the selection.
  adc.completeInitialization();
  Events expected{select(0)};
  expected += pagedWrite(1, 0x54, 0x80);
  expected.push_back(select(0));
  EXPECT_EQ(traffic(), expected);
}

TEST_F(Converter, AFailedResetKeepsThePreviousMap) {
  adc.initialize();
  adc.completeInitialization();
  clear();
  // Makes a converter access fail, so the recorded traffic stops after the CPLD writes, the
  // selection and one paged write.
  failAccess(504, 0x00);
  EXPECT_EQ(qvtest::raised([&] { adc.initialize(); }).code, kBusFault);
  Events expected{write(502, 8, 1), write(502, 8, 0), select(0)};
  expected += pagedWrite(0, 0x00, 0x81);
  EXPECT_EQ(traffic(), expected);

  // The completed register is still known as written: a fresh map would send it again.
  bus.fault = nullptr;
  clear();
  adc.completeInitialization();
  EXPECT_EQ(traffic(), (Events{select(0)}));
}

TEST_F(Converter, CoreOffsetsAreWrittenByteByByteWhenChanged) {
  adc.initialize();
  clear();
  hsaiGroupB::AdcCoreOffsets offsets;
  offsets.coreOffsets = {0x0102, -1, 0, 0x7FFF};
  // The enable page, then each core's offset low byte first.
  auto expectedWrites = [](uint32_t enableKind, uint32_t offsetKind) {
    Events e{BoardRig::select(0)};
    e += pagedWrite(enableKind, 0x69, 1);
    // Core i uses registers 4i and 4i+1, low byte first: 0x0102 gives 0x02 then 0x01, -1 gives
    // 0xFF twice, and 0x7FFF gives 0xFF then 0x7F.
    const std::pair<uint64_t, uint64_t> bytes[] = {{0x00, 0x02}, {0x01, 0x01}, {0x04, 0xFF}, {0x05, 0xFF},
                                                   {0x08, 0x00}, {0x09, 0x00}, {0x0C, 0xFF}, {0x0D, 0x7F}};
    for (const auto& [reg, value] : bytes) e += pagedWrite(offsetKind, reg, value, reg == 0);
    return e;
  };
  adc.writeCoreOffsets(offsets, 0);
  EXPECT_EQ(traffic(), expectedWrites(4, 5));

  clear();
  adc.writeCoreOffsets(offsets, 0);
  offsets.coreOffsets[3] = 0x7F01;
  // Unchanged offsets send only the selection, and changing core 3 to 0x7F01 rewrites just its low
  // byte, 0x01.
  adc.writeCoreOffsets(offsets, 0);
  Events expected{select(0), select(0)};
  expected += pagedWrite(5, 0x0C, 0x01, false);
  EXPECT_EQ(traffic(), expected);

  clear();
  offsets.coreOffsets[3] = 0x7FFF;
  adc.writeCoreOffsets(offsets, 1);
  EXPECT_EQ(traffic(), expectedWrites(9, 10));

  clear();
  adc.writeCoreOffsets(offsets, 2);
  // Index 1 writes through kinds 9 and 10 instead of 4 and 5, while index 2 produces no offset
  // writes at all.
  EXPECT_EQ(traffic(), (Events{select(0)}));
}

TEST_F(Converter, Register68SequenceWaitsBetweenItsSteps) {
  const uint64_t start = clock.nowNs();
  adc.sequenceRegister68();
  // The sequence waits 5 ms of fake time in total, writing 0x02 through kinds 4 and 9 and then
  // 0x82.
  EXPECT_EQ(clock.nowNs() - start, 5'000'000u);
  Events expected{select(0)};
  expected += pagedWrite(4, 0x68, 0x02);
  expected += pagedWrite(9, 0x68, 0x02);
  expected += pagedWrite(4, 0x68, 0x82);
  expected += pagedWrite(9, 0x68, 0x82);
  EXPECT_EQ(traffic(), expected);
}

}  // namespace
