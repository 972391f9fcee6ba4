/*
 * Checks the filters wrapper, where three per-channel selections (registers 0 to 2) share one
 * channel-select register (3) and an update strobe (4). A set writes the channel select only when
 * it changes and then always writes the selection. A get selects the channel and reads the
 * selection back. A failed channel-select write stops before the selection and leaves register 3
 * dirty.
 */
#include <gtest/gtest.h>

#include "PersonalityRig.h"
#include "moonriseScopeDefaultFpga_cpp/FiltersSubsystem.h"

namespace {

using namespace personality_test;
using moonriseScopeDefaultFpga::FiltersSubsystem;

struct Filters : PersonalityRig, testing::Test {
  FiltersSubsystem filters{&bus, context(2005)};
};

// Binds one selection's register index to its setter and getter, so one loop covers all three
// selections.
struct Selection {
  const char* name;
  uint64_t index;
  void (FiltersSubsystem::*set)(uint8_t, uint8_t);
  uint8_t (FiltersSubsystem::*get)(uint8_t);
};

const Selection kSelections[] = {
    {"bandwidth", 0, &FiltersSubsystem::setBandwidthFilter, &FiltersSubsystem::getBandwidthFilter},
    {"high-pass", 1, &FiltersSubsystem::setHighPassFilter, &FiltersSubsystem::getHighPassFilter},
    {"trigger path", 2, &FiltersSubsystem::setTriggerFilter, &FiltersSubsystem::getTriggerFilter},
};

TEST_F(Filters, SelectsTheChannelOnlyWhenItChangesAndAlwaysWritesTheSelection) {
  for (const Selection& s : kSelections) {
    SCOPED_TRACE(s.name);
    // A rig per pass gives each selection freshly constructed shadows and its own trace.
    PersonalityRig rig;
    FiltersSubsystem f(&rig.bus, rig.context(2005));
    (f.*s.set)(1, 2);
    (f.*s.set)(1, 2);
    (f.*s.set)(0, 2);
    // The repeated set(1, 2) skips the channel write but still rewrites the selection; set(0, 2)
    // changes the channel first.
    EXPECT_EQ(rig.writes(2005), (Writes{{3, 1}, {s.index, 2}, {s.index, 2}, {3, 0}, {s.index, 2}}));

    // A get reads what the block holds for the selected channel.
    rig.reg(2005, s.index) = 0x1205;
    rig.bus.trace.clear();
    // The channel goes from 0 back to 1, which is the one write. The getter returns the low byte
    // 0x05 while the shadow keeps 0x1205.
    EXPECT_EQ((f.*s.get)(1), 0x05);
    EXPECT_EQ(rig.writes(2005), (Writes{{3, 1}}));
    EXPECT_EQ(f.map().registerAt(static_cast<uint32_t>(s.index)).value(), 0x1205u);
  }
}

TEST_F(Filters, StrobeAfterASetWritesOnlyTheUpdateRegister) {
  filters.strobeFilterUpdate(0);  // the reset channel, but still dirty from construction
  filters.setBandwidthFilter(1, 1);
  bus.trace.clear();
  filters.strobeFilterUpdate(1);
  filters.strobeFilterUpdate(1);
  // Channel 1 is already selected, so each strobe writes only register 4, and the strobe shadow
  // falls back to 0.
  EXPECT_EQ(writes(2005), (Writes{{4, 1}, {4, 1}}));
  EXPECT_EQ(filters.map().registerAt(4).value(), 0u);
}

TEST_F(Filters, FailedSelectLeavesTheSelectionsUntouched) {
  failAccess(2005, 3);
  expectThrows(kBusFault, [&] { filters.setHighPassFilter(2, 1); });
  // Only the channel write was attempted, so high-pass register 1 keeps its 0.
  EXPECT_EQ(writes(2005), (Writes{{3, 2}}));
  EXPECT_EQ(filters.map().registerAt(1).value(), 0u);
  EXPECT_TRUE(filters.map().registerAt(3).isDirty());

  bus.fault = nullptr;
  bus.trace.clear();
  filters.setHighPassFilter(2, 1);
  EXPECT_EQ(writes(2005), (Writes{{3, 2}, {1, 1}}));
}

TEST_F(Filters, FailedStrobeIsSentAgain) {
  failAccess(2005, 4);
  expectThrows(kBusFault, [&] { filters.strobeFilterUpdate(0); });
  // The failed pulse keeps 1 in the shadow, and the next call sends it once.
  EXPECT_EQ(filters.map().registerAt(4).value(), 1u);
  bus.fault = nullptr;
  bus.trace.clear();
  filters.strobeFilterUpdate(0);
  EXPECT_EQ(writes(2005), (Writes{{4, 1}}));
}

TEST_F(Filters, MapStrobeFieldTakesAnyNonZeroValueAndCannotBeRefreshed) {
  auto& map = filters.map();
  // Any non-zero value is stored as 1.
  map.setField(0x00000004, 5, status);
  EXPECT_EQ(map.registerAt(4).value(), 1u);
  map.refreshRegister(0x80000004, status);
  EXPECT_EQ(status.code, -52005);
  EXPECT_STREQ(status.file, "moonriseScopeDefaultFpga_cpp_regmap/FiltersSubsystem");
  EXPECT_TRUE(bus.trace.empty());
}

}  // namespace
