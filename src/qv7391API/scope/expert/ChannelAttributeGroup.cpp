/*
 * Builds one channel's attributes. Each attribute registers through a context that holds the
 * registry, the accessor set and the channel index as a decimal name, so channel 3 is registered
 * under "3". Defaults are literals or values taken from AttributeDefaults.
 */
#include "expert/ChannelAttributeGroup.h"

namespace qvsdo {

// Members start in header declaration order, not in the order written here, so channelName exists
// before context takes its c_str(). Each defaults.*.value() call needs that default to be present.
ChannelAttributeGroup::ChannelAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors,
                                             int32_t channelIndex, const AttributeDefaults& defaults)
    : channelIndex(channelIndex),
      channelName(std::to_string(channelIndex)),
      context{&registry, &accessors, channelName.c_str()},
      channelEnabled(context, 1250005, false),
      verticalRange(context, 1250001, defaults.verticalRange.value()),
      verticalOffset(context, 1250002, 0.0),
      probeAttenuation(context, 1250004, 1.0),
      inputImpedance(context, 1250103, defaults.inputImpedance.value()),
      maxInputFrequency(context, 1250006, 0.0),
      verticalCoupling(context, 1250003, kVerticalCouplingDc),
      fetchChannel(context, 1150501, false),
      highResolution(context, 1150299, false),
      digitalRangeAdjust(context, 1150506, 1.0),
      rangeGain(context, 1150507, 1.0),
      rangeCentreOffset(context, 1150508, 0.0),
      binaryGain(context, 1150509, 1.0),
      binaryOffset(context, 1150510, 0.0),
      tisEnabled(context, 1150128, false),
      terminalConfiguration(context, 1150107, kChannelTerminalConfigurationSingleEnded),
      ditherEnabled(context, 1150319, false),
      bandpassFilterEnabled(context, 1150318, false),
      accessoryGain(context, 1150279, 1.0),
      accessoryOffset(context, 1150280, 0.0),
      ddcEnabled(context, 1150300, false),
      interleavingOffsetCorrectionEnabled(context, 1150376, defaults.offsetCorrection.value()),
      highPassFilterFrequency(context, 1150377, 0.0) {}

}  // namespace qvsdo
