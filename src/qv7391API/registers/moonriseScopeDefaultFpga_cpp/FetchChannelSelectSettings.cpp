/*
 * Computes which slot positions of the acquired data carry the requested channels. Enabled
 * channels fill consecutive positions inside blocks of channelSlotCount slots, and these blocks
 * repeat from 0 up to the device channel count. Each filled position takes the requested bit of
 * its channel, and the result and two bit counts fill the settings.
 */
#include "moonriseScopeDefaultFpga_cpp/FetchChannelSelectSettings.h"

#include <bit>
#include <stdexcept>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "moonriseScopeDefaultFpga_cpp/DatapathControlSubsystem.h"

namespace moonriseScopeDefaultFpga {

namespace {

constexpr uint32_t kPositions = 16;

[[noreturn]] void fail(int32_t line) {
  qverr_raise(qvapalerr_softwareFault, "nQVAPALS100_tStatus_kSoftwareFault",
              "moonriseScopeDefaultFpga_cpp/FetchChannelSelectSettings", line);
}

[[noreturn]] void outOfRange() { throw std::out_of_range("invalid bitset<N> position"); }

}  // namespace

FetchChannelSelectSettings::FetchChannelSelectSettings(uint32_t deviceChannelCount,
                                                       uint32_t enabledChannelMask,
                                                       uint32_t requestedChannelMask) {
  const uint8_t slotCount = channelSlotCount(enabledChannelMask);
  // The slot count is checked first, so it fails before either mask width check.
  if (slotCount > static_cast<uint8_t>(deviceChannelCount)) fail(37);
  if (enabledChannelMask > 0xFFFF) fail(38);
  if (requestedChannelMask > 0xFFFF) fail(39);

  // With no channel enabled there is no block to step by: nothing is selected.
  uint32_t selection = 0;
  // Example: 4 device channels, channels 0 and 2 enabled and channel 2 requested gives slot count
  // 2, blocks at 0 and 2, positions 1 and 3 set, a selection of 0xA, 1 requested channel and 2
  // selected slots.
  if (slotCount != 0) {
    for (uint64_t base = 0; base < deviceChannelCount; base += slotCount) {
      uint32_t position = static_cast<uint32_t>(base);
      for (uint32_t channel = 0; channel < deviceChannelCount; ++channel) {
        // Any device with more than 16 channels throws here, whether or not the extra channels are
        // enabled.
        if (channel >= kPositions) outOfRange();
        if ((enabledChannelMask >> channel & 1) == 0) continue;
        if (position >= kPositions) outOfRange();
        const uint32_t bit = uint32_t{1} << position;
        selection = (requestedChannelMask >> channel & 1) != 0 ? selection | bit : selection & ~bit;
        ++position;
      }
    }
  }
  slotSelection = static_cast<uint16_t>(selection);
  requestedChannelCount = static_cast<uint8_t>(std::popcount(requestedChannelMask));
  selectedSlotCount = static_cast<uint8_t>(std::popcount(slotSelection));
}

}  // namespace moonriseScopeDefaultFpga
