// The fetch plan of power-of-two channel groups: channels fetched together are transferred
// together, in groups of 1, 2, 4, ... channels that the conversion kernels serve unrolled.
#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "qvsdo/fetch/DataConsumer.h"
#include "qvsdo/fetch/FetchStrategyInterface.h"
#include "qvsdo/fetch/SampleModifiers.h"

namespace qvsdo {

// A 32-bit mask names at most 32 channels, whose count has at most 6 binary digits.
inline constexpr size_t kMaxFetchChannels = 32;
inline constexpr size_t kMaxChannelGroups = 6;

// The group masks of a split, in place.
struct ChannelGroups {
  std::array<uint32_t, kMaxChannelGroups> masks{};
  size_t count = 0;
};

uint32_t countChannels(uint32_t mask);
// The binary decomposition of the channel count, largest group first, each group taking the
// lowest channels left: 0b111 gives {0b011, 0b100}.
ChannelGroups splitIntoChannelGroups(uint32_t mask);
std::vector<uint32_t> splitIntoPowerOfTwoGroups(uint32_t mask);
// The entries of the group's channels, ascending; every channel needs an entry.
std::vector<ScalingCoefficients> selectGroupScaling(uint32_t groupMask,
                                                    const std::vector<ScalingCoefficients>& scaling);

// Plans without allocating: the consumers and the groups' coefficients live in the strategy, the
// items point into it and into the caller's arrays.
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
  using Consumer =
      std::variant<std::monostate, DataConsumer<signed char, RightShiftModifier>,
                   DataConsumer<short, qvdatamanip::StaticCastModifier>, DataConsumer<int, LeftShiftModifier>,
                   DataConsumer<double, ScalingCoefficients>>;

  // The fetched channels' coefficients, ascending: each group's are a slice, as the groups take
  // the channels in ascending order.
  std::array<ScalingCoefficients, kMaxFetchChannels> scaling_{};
  std::array<Consumer, kMaxChannelGroups> consumers_;
};

}  // namespace qvsdo
