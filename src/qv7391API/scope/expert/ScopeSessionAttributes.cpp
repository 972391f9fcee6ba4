/*
 * Builds the session's attribute set. Each group gets the shared registry and accessors, and some
 * also get the defaults, the hardware or the channel count. Members are built in their declaration
 * order, so the groups register in that order, and the per-channel groups are added only after all
 * of them exist.
 */
#include "expert/ScopeSessionAttributes.h"

namespace qvsdo {

ScopeSessionAttributes::ScopeSessionAttributes(atat::AttributeRegistry& registry, AccessorSet& accessors,
                                               MappedPolicyPair& mapped, uint32_t channelCount,
                                               const AttributeDefaults& defaults, HardwareInterface& hardware)
    : channelCount(channelCount),
      fetch(registry, accessors),
      horizontal(registry, accessors, defaults),
      trigger(registry, accessors),
      videoTrigger(registry, accessors),
      sampleClockOffset(registry, accessors, hardware),
      internalTiming(registry, accessors, defaults),
      internalClocking(registry, accessors),
      internalSync(registry, accessors),
      acquisition(registry, accessors, defaults),
      device(registry, accessors, channelCount),
      clocking(registry, accessors, defaults),
      onboardMemory(registry, accessors),
      ris(registry, accessors, defaults),
      startTriggerSource(registry, mapped),
      exportedTerminals(registry, accessors) {
  // Channels are added last, numbered by index as int32_t. For example, a count of 4 gives
  // channels 0 to 3. A count of 0 leaves channels empty.
  for (uint32_t index = 0; index < channelCount; ++index) {
    channels.push_back(
        std::make_unique<ChannelAttributeGroup>(registry, accessors, static_cast<int32_t>(index), defaults));
  }
}

}  // namespace qvsdo
