/*
 * Reads a channel's seven coerced vertical settings and passes them, always in the same order, to
 * the board. commit sends them as the channel's setup, and computeScaling sends them to the
 * board's scaling computation. Both methods read the same readers, so the two calls work from the
 * same inputs.
 */
#include "qvsdo/builders/ChannelVerticalReaders.h"

#include "hardware/HardwareInterface.h"
#include "qvsdo/CommitSettingsNodeGroup.h"

namespace qvsdo {

// Each reader takes the owner and one setting from the group, so the seven readers match the
// group's vertical fields one to one.
ChannelVerticalReaders::ChannelVerticalReaders(midt::DependencyEnabledInterface& owner,
                                               ChannelCommitNodeGroup& settings)
    : impedance_(owner, settings.impedanceSetting),
      range_(owner, settings.verticalRangeSetting),
      offset_(owner, settings.verticalOffsetSetting),
      bandwidth_(owner, settings.bandwidthSetting),
      coupling_(owner, settings.couplingSetting),
      digitalCorrectionEnabled_(owner, settings.digitalCorrectionEnabled),
      digitalRangeAdjust_(owner, settings.digitalRangeAdjust) {}

void ChannelVerticalReaders::commit(HardwareInterface& hardware, uint32_t channel) const {
  hardware.commitChannelVertical(channel, impedance_.getCoerced(), range_.getCoerced(), offset_.getCoerced(),
                                 bandwidth_.getCoerced(), coupling_.getCoerced(),
                                 digitalCorrectionEnabled_.getCoerced(), digitalRangeAdjust_.getCoerced());
}

// The board computes halfSpan and centre from the same eight inputs that commit sends, and writes
// them back through the two reference arguments.
void ChannelVerticalReaders::computeScaling(HardwareInterface& hardware, uint32_t channel, double& halfSpan,
                                            double& centre) const {
  hardware.computeChannelScaling(channel, impedance_.getCoerced(), range_.getCoerced(), offset_.getCoerced(),
                                 bandwidth_.getCoerced(), coupling_.getCoerced(),
                                 digitalCorrectionEnabled_.getCoerced(), digitalRangeAdjust_.getCoerced(),
                                 halfSpan, centre);
}

}  // namespace qvsdo
