// Which channel slots of the acquired data carry the channels a fetch reads.
#pragma once

#include <cstdint>

namespace moonriseScopeDefaultFpga {

struct FetchChannelSelectSettings {
  // Throws kSoftwareFault for masks wider than 16 channels or more slots than the device has
  // channels, and std::out_of_range for a device with more than 16 channels.
  FetchChannelSelectSettings(uint32_t deviceChannelCount, uint32_t enabledChannelMask,
                             uint32_t requestedChannelMask);

  uint8_t requestedChannelCount = 0;
  uint8_t selectedSlotCount = 0;
  uint16_t slotSelection = 0;  // bit i: slot position i carries a requested channel
};

}  // namespace moonriseScopeDefaultFpga
