/*
 * Readies fetch parameters for a channel count: an emptied channel set and zeroed per-channel
 * scaling.
 */
#include "qvsdo/FetchParameters.h"

namespace qvsdo {

void initFetchParameters(FetchParameters& parameters, uint32_t channelCount) {
  parameters.channelSet = ChannelSet{};
  parameters.channelScaling.assign(channelCount, ScalingCoefficients{});
}

}  // namespace qvsdo
