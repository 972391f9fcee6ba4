#include <gtest/gtest.h>

#include <stdexcept>

#include "PersonalityRig.h"
#include "moonriseScopeDefaultFpga_cpp/FetchChannelSelectSettings.h"
#include "moonriseScopeDefaultFpga_cpp/FetchChannelSelectSubsystem.h"

namespace {

using namespace personality_test;
using moonriseScopeDefaultFpga::FetchChannelSelectSettings;
using moonriseScopeDefaultFpga::FetchChannelSelectSubsystem;

struct SelectCase {
  uint32_t channels, enabled, requested;
  uint16_t selection;
  uint8_t requestedCount, selectedCount;
};

TEST(FetchChannelSelectSettings, SlotsRepeatTheEnabledChannelsBlockByBlock) {
  const SelectCase cases[] = {
      {2, 0b01, 0b01, 0b11, 1, 2},
      {2, 0b10, 0b10, 0b11, 1, 2},
      {2, 0b11, 0b11, 0b11, 2, 2},
      {2, 0b11, 0b01, 0b01, 1, 1},
      {2, 0b11, 0b10, 0b10, 1, 1},
      {2, 0b01, 0b10, 0b00, 1, 0},  // requested but not enabled: counted, selects nothing
      {4, 0b1010, 0b1000, 0b1010, 1, 2},
      {4, 0b0111, 0b0101, 0b0101, 2, 2},  // three channels in four slots: the last slot stays empty
      {16, 0xFFFF, 0x8001, 0x8001, 2, 2},
      {2, 0, 0b11, 0, 2, 0},  // nothing enabled: nothing selected, and the computation ends
      {0, 0, 0b01, 0, 1, 0},
  };
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " " << c.enabled << " " << c.requested);
    const FetchChannelSelectSettings s(c.channels, c.enabled, c.requested);
    EXPECT_EQ(s.slotSelection, c.selection);
    EXPECT_EQ(s.requestedChannelCount, c.requestedCount);
    EXPECT_EQ(s.selectedSlotCount, c.selectedCount);
  }
}

TEST(FetchChannelSelectSettings, RefusesMasksTheDeviceCannotCarry) {
  const std::tuple<uint32_t, uint32_t, uint32_t> faults[] = {
      {1, 0b11, 0b01},    // two slots on a one-channel device
      {0, 0b01, 0b01},    // one slot is already more than none
      {256, 0b01, 0b01},  // the channel count counts by its low byte
      {2, 0x10000, 0},    // one channel, but beyond the sixteen
      {2, 0b01, 0x10000},
  };
  for (const auto& [channels, enabled, requested] : faults) {
    SCOPED_TRACE(testing::Message() << channels << " " << enabled << " " << requested);
    const std::string json =
        expectThrows(-52003, [&] { FetchChannelSelectSettings(channels, enabled, requested); });
    EXPECT_NE(json.find("moonriseScopeDefaultFpga_cpp/FetchChannelSelectSettings"), std::string::npos);
  }
  EXPECT_THROW(FetchChannelSelectSettings(17, 0b01, 0b01), std::out_of_range);
}

TEST(FetchChannelSelect, WritesTheSettingsOnceAndNothingOnFailure) {
  PersonalityRig rig;
  FetchChannelSelectSubsystem select(&rig.bus, rig.context(2003));
  select.selectChannels(2, 0b11, 0b01);
  select.selectChannels(2, 0b11, 0b01);
  select.selectChannels(2, 0b01, 0b01);
  EXPECT_THROW(select.selectChannels(1, 0b11, 0b01), qverr::Exception);
  EXPECT_THROW(select.selectChannels(17, 0b01, 0b01), std::out_of_range);
  EXPECT_EQ(rig.writes(2003), (Writes{{0, 0x00010101}, {0, 0x00030201}}));
}

}  // namespace
