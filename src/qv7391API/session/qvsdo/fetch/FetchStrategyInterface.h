// Turns a fetch's resolved parameters and the caller's arrays into the plan the session carries
// out item by item.
#pragma once

#include <span>
#include <vector>

#include "qvsdo/FetchParameters.h"
#include "qvsdo/fetch/ChannelReadPointer.h"
#include "qvsdo/fetch/FetchItem.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace qvsdo {

class FetchStrategyInterface {
 public:
  virtual ~FetchStrategyInterface() = default;

  // `sampleBuffers` and `waveformInfos` hold one entry per record and fetched channel,
  // record-major. The items point into the strategy: the plan must go before it.
  virtual std::vector<FetchItem>& buildFetchPlan(std::vector<FetchItem>& plan,
                                                 const FetchParameters& parameters,
                                                 std::vector<ChannelReadPointer>* readPointers,
                                                 std::span<void* const> sampleBuffers,
                                                 std::span<WaveformInfo* const> waveformInfos) = 0;
};

}  // namespace qvsdo
