/*
 * Builds FetchChannelSelectSettings from a request and writes them as one register value. The
 * requested count goes in bits 7..0, the selected slot count in bits 15..8 and the slot selection
 * in bits 31..16. A bad request throws before the register changes, and a failed commit throws
 * afterward.
 */
#include "moonriseScopeDefaultFpga_cpp/FetchChannelSelectSubsystem.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "moonriseScopeDefaultFpga_cpp/FetchChannelSelectSettings.h"

namespace moonriseScopeDefaultFpga {

FetchChannelSelectSubsystem::FetchChannelSelectSubsystem(qvifw::InstructionTarget* bus,
                                                         qvifw::ContextInterface* context)
    : target_{bus, context, 1, 1}, map_(&target_) {}

FetchChannelSelectSubsystem::~FetchChannelSelectSubsystem() = default;

void FetchChannelSelectSubsystem::selectChannels(uint32_t deviceChannelCount, uint32_t enabledChannelMask,
                                                 uint32_t requestedChannelMask) {
  const FetchChannelSelectSettings settings(deviceChannelCount, enabledChannelMask, requestedChannelMask);
  nQVAPALS100::tStatus status;
  // setValue replaces the whole value. The example of 4 channels, channels 0 and 2 enabled and 2
  // requested gives 0x000A0201.
  Map::tRegister& reg = map_.registerAt(0);
  // Consecutive fetches of the same channels write the register once.
  reg.setValue(uint64_t{settings.requestedChannelCount} | uint64_t{settings.selectedSlotCount} << 8 |
               uint64_t{settings.slotSelection} << 16);
  reg.commit(0, status);
  qverr_throwIfApalError(status);
}

}  // namespace moonriseScopeDefaultFpga
