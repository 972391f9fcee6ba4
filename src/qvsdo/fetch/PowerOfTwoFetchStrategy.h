// The fetch plan of power-of-two channel groups: channels fetched together are transferred
// together, in groups of 1, 2, 4, ... channels that the conversion kernels serve unrolled.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "qvsdo/fetch/DataConsumerInterface.h"
#include "qvsdo/fetch/FetchStrategyInterface.h"
#include "qvsdo/fetch/SampleModifiers.h"

namespace qvsdo {

uint32_t countChannels(uint32_t mask);
// The binary decomposition of the channel count, largest group first, each group taking the
// lowest channels left: 0b111 gives {0b011, 0b100}.
std::vector<uint32_t> splitIntoPowerOfTwoGroups(uint32_t mask);
// The entries of the group's channels, ascending; every channel needs an entry.
std::vector<ScalingCoefficients> selectGroupScaling(uint32_t groupMask,
                                                    const std::vector<ScalingCoefficients>& scaling);

class PowerOfTwoFetchStrategy final : public FetchStrategyInterface {
 public:
  PowerOfTwoFetchStrategy() = default;
  PowerOfTwoFetchStrategy(const PowerOfTwoFetchStrategy&) = delete;
  PowerOfTwoFetchStrategy& operator=(const PowerOfTwoFetchStrategy&) = delete;
  ~PowerOfTwoFetchStrategy() override;

  // One item per record and group, groups in split order within a record; consumer i serves
  // group i in every record. A data type other than 1, 2, 4 or 8 is refused before any item is
  // built.
  std::vector<FetchItem>& buildFetchPlan(std::vector<FetchItem>& plan, const FetchParameters& parameters,
                                         std::vector<ChannelReadPointer>* readPointers,
                                         std::span<void* const> sampleBuffers,
                                         std::span<WaveformInfo* const> waveformInfos) override;

 private:
  std::vector<std::vector<ScalingCoefficients>> groupScaling_;
  std::vector<RightShiftModifier> rightShifts_;
  std::vector<qvdatamanip::StaticCastModifier> staticCasts_;
  std::vector<LeftShiftModifier> leftShifts_;
  std::vector<std::unique_ptr<DataConsumerInterface>> consumers_;
};

}  // namespace qvsdo
