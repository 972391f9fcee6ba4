/*
 * Checks ConfigPrimitives by the register traffic it leaves in a CommitRig. Construction only
 * resolves subsystem blocks, in a fixed order, and touches no register. Each primitive is then
 * judged by the writes and reads the rig records. The Primitives fixture builds one object per
 * test over the rig's bus and board context. Tests preset registers with reg(), drop earlier
 * traffic with clear() and inspect writes(), valuesWritten() and readsOf(). Failures are caught by
 * qvtest::raised and compared by code, constant name, file, raising site and ordered data.
 */
#include <gtest/gtest.h>

#include "CommitRig.h"
#include "RecordingContext.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvifw/QvifwErrors.h"
#include "qvmoonriseconfig/ConfigPrimitives.h"

namespace {

using namespace commit_test;
using qvmoonriseconfig::ConfigPrimitives;
using Lookup = qvtest::RecordingContext::Lookup;

// Base classes are built before members, so bus and board() already exist when primitives is
// constructed from them, and its block lookups are done before any test body runs.
struct Primitives : CommitRig, testing::Test {
  ConfigPrimitives primitives{bus, board()};
};

// The RecordingContext logs each child lookup the constructor makes as parent, child id and
// instance. The expected list pins the order as well as the content, repeats included: 500/502 and
// 500/509 each appear twice.
TEST(ConfigPrimitivesBuild, FindsEveryBlockInDependencyOrderAndWritesNothing) {
  CommitRig rig;
  qvtest::RecordingContext board(rig.board());
  ConfigPrimitives primitives(rig.bus, board);
  const std::vector<Lookup> expected = {
      {2000, 500, 0}, {500, 502, 0}, {500, 504, 0}, {500, 510, 0},  {500, 507, 0},
      {500, 507, 1},  {500, 505, 0}, {500, 505, 1}, {500, 506, 0},  {500, 502, 0},
      {500, 503, 0},  {500, 509, 0}, {500, 509, 0}, {2000, 511, 0}, {511, 512, 0},
      {500, 508, 0},  {511, 513, 0}, {511, 550, 0}, {511, 514, 0},
  };
  EXPECT_EQ(board.lookups(), expected);
  EXPECT_TRUE(rig.bus.trace.empty());
}

TEST(ConfigPrimitivesBuild, AMissingBlockFailsWithTheLookupError) {
  // Each case renumbers one block's instance to 9 in a fresh tree, so the constructor's lookup of
  // that id and instance finds nothing and the bus stays untouched.
  for (auto [id, instance] : {std::pair<uint16_t, uint8_t>{500, 0}, {503, 0}, {505, 1}, {511, 0}, {514, 0}}) {
    SCOPED_TRACE(id);
    qvtest::Block tree = qvtest::boardBlocks();
    qvtest::findBlock(tree, id, instance).instance = 9;
    qvtest::BoardRig rig(tree);
    const auto e = qvtest::raised([&] { ConfigPrimitives(rig.bus, rig.board()); });
    EXPECT_EQ(e.code, qvifw_errors::kErrorSubsystemNotFound);
    EXPECT_TRUE(rig.bus.trace.empty());
  }
}

// Channel 2 is refused by all five entry points, each at its own raising site with empty ordered
// data. The empty traffic() afterwards shows the check comes before any register access.
TEST_F(Primitives, ChannelArgumentsOutsideZeroAndOneAreRefusedBeforeAnyWrite) {
  hsaiGroupB::ChannelSettings s = channelSettings(2);
  const std::pair<int32_t, std::function<void()>> cases[] = {
      {152, [&] { primitives.setOffsetDacCode(2, 1); }},
      {168, [&] { primitives.setFrontEndAcDacCode(7, 1); }},
      {189, [&] { primitives.configureFrontEnd(s, false); }},
      {206, [&] { primitives.configureLevelTranslator(s); }},
      {227, [&] { primitives.configureChannelPrimitives(true, s); }},
  };
  for (const auto& [line, call] : cases) {
    const auto e = qvtest::raised(call);
    EXPECT_EQ(e.code, hsaiDevCapsErrors::kErrorInvalidChannel);
    EXPECT_EQ(e.constant, "hsaiDevCapsErrors::kErrorInvalidChannel");
    EXPECT_EQ(e.file, "qvmoonriseconfig/ConfigPrimitives");
    EXPECT_EQ(e.line, line);
    EXPECT_EQ(e.orderedData, "");
  }
  EXPECT_TRUE(traffic().empty());
}

TEST_F(Primitives, BothMarkerCopiesMakeAnInitialisedBoard) {
  EXPECT_FALSE(primitives.isInitialized());
  // The group-B marker alone is not enough; isInitialized reports true only once the public
  // board-state copy is set as well.
  reg(kGroupB, 6) = 1;
  EXPECT_FALSE(primitives.isInitialized());  // the public copy is still clear
  clear();
  primitives.setInitialized();
  EXPECT_EQ(writes(), (Events{BoardRig::write(kPublic, kBoardState, 1)}));  // the board-group copy was set
  EXPECT_TRUE(primitives.isInitialized());
}

TEST_F(Primitives, TheStoredClockConfigurationIsReadFreshAndChecked) {
  // The stored word keeps the type from bit 8 up and the reference in the low bits, so type 1 and
  // reference 3 give (1 << 8) | 3 = 0x103. Storing the same pair again adds no write.
  primitives.storeClockConfiguration(3, 1);
  EXPECT_EQ(writes(), (Events{BoardRig::write(kGroupB, 7, 0x103)}));
  primitives.storeClockConfiguration(3, 1);
  EXPECT_EQ(writes().size(), 1u);  // unchanged

  int32_t reference = -1;
  int32_t type = -1;
  primitives.readStoredClockConfiguration(reference, type);
  EXPECT_EQ(reference, 3);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(readsOf(kGroupB, 7), 2u);

  // Under that packing, 0x004 is reference 4 with type 0 and is refused for its reference. 0x200
  // is reference 0 with type 2 and is refused for its type.
  reg(kGroupB, 7) = 0x004;
  auto e = qvtest::raised([&] { primitives.readStoredClockConfiguration(reference, type); });
  EXPECT_EQ(e.code, hsaiConfigErrors::kErrorInvalidValue);
  EXPECT_TRUE(mentions(e, "Invalid Reference Clock Source"));
  reg(kGroupB, 7) = 0x200;
  e = qvtest::raised([&] { primitives.readStoredClockConfiguration(reference, type); });
  EXPECT_TRUE(mentions(e, "Invalid Clock Type"));
}

TEST_F(Primitives, ClockConfiguredMarkers) {
  // Marking writes the group-B flag and then bit 0x10 of the public board state. isClockConfigured
  // follows the public copy, so clearing that copy alone makes it report false.
  primitives.markClockConfigured(true);
  EXPECT_EQ(writes(), (Events{BoardRig::write(kGroupB, 1, 1), BoardRig::write(kPublic, kBoardState, 0x10)}));
  EXPECT_TRUE(primitives.isClockConfigured());
  reg(kPublic, kBoardState) = 0;
  EXPECT_FALSE(primitives.isClockConfigured());
}

TEST_F(Primitives, ExternalClockSkipsThePllWaitAndSetsItsFlag) {
  reg(kPublic, kPowerAndClock) = kDcPowerGood;  // the onboard PLL would never lock
  // Type 1 sets bit 0x100 of the public board state and never reads the power-and-clock register,
  // so the unlocked PLL cannot fail it. A later type-0 apply with the lock bit present clears that
  // bit.
  primitives.applyClock(clockSettings(1, 0));
  EXPECT_EQ(reg(kPublic, kBoardState) & 0x100, 0x100u);
  EXPECT_EQ(readsOf(kPublic, kPowerAndClock), 0u);

  reg(kPublic, kPowerAndClock) |= kOnboardPllLocked;
  primitives.applyClock(clockSettings(0, 0));
  EXPECT_EQ(reg(kPublic, kBoardState) & 0x100, 0u);
}

TEST_F(Primitives, OnlyAPxiDerivedClockKeepsTheExport) {
  struct Case {
    int32_t type, reference;
    bool exportTouched;
  };
  for (const Case& c : {Case{0, 2, false}, Case{0, 0, true}, Case{0, 3, true}, Case{1, 2, true}}) {
    // A fresh rig per case keeps earlier writes to public register 7 from counting; of these four
    // combinations, only type 0 with reference 2 leaves it unwritten.
    CommitRig rig;
    ConfigPrimitives p(rig.bus, rig.board());
    p.applyClock(clockSettings(c.type, c.reference));
    EXPECT_EQ(!rig.valuesWritten(kPublic, 7).empty(), c.exportTouched) << c.type << "/" << c.reference;
  }
}

TEST_F(Primitives, AnOnboardPllThatNeverLocksLeavesTheOutputsOff) {
  reg(kPublic, kPowerAndClock) = kDcPowerGood;
  const auto e = qvtest::raised([&] { primitives.applyClock(clockSettings(0, 0)); });
  EXPECT_EQ(e.code, hsaiConfigErrors::kErrorOnboardPllUnlocked);
  EXPECT_EQ(e.constant, "hsaiConfigErrors::kErrorOnboardPllUnlocked");
  EXPECT_EQ(e.line, 244);
  EXPECT_EQ(e.orderedData, "");
  EXPECT_EQ(valuesWritten(kPublic, 0x8208).back() & 1, 1u);  // the data clock is still held
  EXPECT_EQ(valuesWritten(kPublic, 0x8200).back(), 0u);
}

TEST_F(Primitives, OverloadRecoveryPulsesWhereTheInputIsProtected) {
  reg(550, 5) = 3;        // both channels enabled
  reg(512, 0x20) = 0x80;  // channel 0 at 50 ohm, channel 1 at 1 Mohm
  primitives.recoverOverloads();
  EXPECT_TRUE(valuesWritten(kPublic, 2).empty());
  EXPECT_TRUE(writes(507, 0).empty());
  EXPECT_TRUE(writes(507, 1).empty());
  EXPECT_EQ(valuesWritten(kPublic, 0x8408), (std::vector<uint64_t>{1}));  // acknowledged all the same

  clear();
  reg(kPublic, kPowerAndClock) |= 0x1 | 0x8;  // channel 0 on its 50 ohm bit, channel 1 on its 1 Mohm bit
  // Each overload bit acts only when it matches its channel's impedance. Channel 0 at 50 ohm
  // pulses public register 2 with 1 then 0, while channel 1 at 1 Mohm is handled through block 507
  // instance 1.
  primitives.recoverOverloads();
  EXPECT_EQ(valuesWritten(kPublic, 2), (std::vector<uint64_t>{1, 0}));
  EXPECT_TRUE(valuesWritten(kPublic, 3).empty());
  EXPECT_TRUE(writes(507, 0).empty());
  EXPECT_FALSE(writes(507, 1).empty());
  EXPECT_EQ(valuesWritten(kPublic, 0x8408), (std::vector<uint64_t>{1}));
}

}  // namespace
