#include <gtest/gtest.h>

#include "PrimitiveRig.h"
#include "qvmoonriseconfig/EqualizationFilterPrimitive.h"

namespace {

using namespace board_test;
using qvmoonriseconfig::EqualizationFilterPrimitive;
using Words = EqualizationFilterPrimitive::Words;

constexpr uint8_t kLoadOrder[] = {15, 11, 7, 3, 14, 10, 6, 2, 13, 9, 5, 1, 12, 8, 4, 0};

Words numbered(uint64_t first) {
  Words words{};
  for (uint64_t i = 0; i < words.size(); ++i) words[i] = first + i;
  return words;
}

// The traffic of a complete load of `mask` after the channel select `select`.
Events load(uint64_t select, const Words& words) {
  Events events{BoardRig::write(513, 3, select), BoardRig::write(513, 4, 1)};
  for (uint8_t index : kLoadOrder) events.push_back(BoardRig::write(513, 2, words[index] & 0x3FFFF));
  events.push_back(BoardRig::write(513, 4, 0));
  events.push_back(BoardRig::write(513, 3, 3));
  return events;
}

struct Equalization : PrimitiveRig, testing::Test {
  EqualizationFilterPrimitive filter{bus, groupB()};
};

TEST_F(Equalization, LoadsSendEveryWordInTheFiltersOrder) {
  // High bits beyond the 18-bit word never reach the port.
  Words words = numbered(0x100);
  words[3] = 0xFFFFFFFF;
  const uint64_t start = clock.nowNs();
  filter.loadCoefficients(words, 16, 1);
  EXPECT_EQ(traffic(), load(1, words));
  EXPECT_EQ(clock.nowNs() - start, 1'000'000u);  // the pause after a load

  // Channel 1 right after, the same words again, and a count that means nothing.
  clear();
  filter.loadCoefficients(words, 16, 2);
  filter.loadCoefficients(words, 0, 2);
  filter.loadCoefficients(numbered(7), 200, 1);
  Events expected = load(2, words);
  for (const Event& e : load(2, words)) expected.push_back(e);
  for (const Event& e : load(1, numbered(7))) expected.push_back(e);
  EXPECT_EQ(traffic(), expected);
  for (const auto& access : accesses(513)) EXPECT_EQ(access.timeoutMs, 1000u);
}

TEST_F(Equalization, ClearingTheSelectionSendsOnlyAChange) {
  filter.loadCoefficients(numbered(0), 16, 1);
  clear();
  filter.clearChannelSelect();
  filter.clearChannelSelect();
  filter.loadCoefficients(numbered(0), 16, 0);  // mask 0 clears and sends no word
  EXPECT_EQ(traffic(), (Events{BoardRig::write(513, 3, 0)}));

  // A fresh block's selection was never written, so it is sent even though it is already 0.
  PrimitiveRig fresh;
  EqualizationFilterPrimitive freshFilter{fresh.bus, fresh.groupB()};
  const uint64_t start = fresh.clock.nowNs();
  freshFilter.loadCoefficients(numbered(0), 16, 0);
  EXPECT_EQ(fresh.traffic(), (Events{BoardRig::write(513, 3, 0)}));
  EXPECT_EQ(fresh.clock.nowNs(), start);
}

TEST_F(Equalization, AFailedWordEndsTheLoadButNotThePause) {
  failAccess(513, 2);
  const uint64_t start = clock.nowNs();
  EXPECT_EQ(qvtest::raised([&] { filter.loadCoefficients(numbered(0x10), 16, 1); }).code, kBusFault);
  // The load enable stays set on the block.
  EXPECT_EQ(traffic(),
            (Events{BoardRig::write(513, 3, 1), BoardRig::write(513, 4, 1), BoardRig::write(513, 2, 0x1F)}));
  EXPECT_EQ(clock.nowNs() - start, 1'000'000u);

  // The next load sends the whole sequence again.
  bus.fault = nullptr;
  clear();
  filter.loadCoefficients(numbered(0x10), 16, 1);
  EXPECT_EQ(traffic(), load(1, numbered(0x10)));
}

}  // namespace
