/*
 * Plans a multi-record fetch by splitting the channel mask into power-of-two groups and building
 * one FetchItem per record and group. buildFetchPlan checks the data type and the caller's buffer
 * arrays. It then rebuilds the per-group scaling and one DataConsumer per group, and hands each
 * item its slice of the buffers. The consumers keep pointers into the strategy's modifier and
 * scaling vectors, and the items point at the scaling entries. Those vectors therefore stay
 * unchanged until the next call rebuilds them.
 */
#include "qvsdo/fetch/PowerOfTwoFetchStrategy.h"

#include <array>
#include <stdexcept>

#include "dsi/builders/InvalidValue.h"
#include "errors/ApalStatus.h"
#include "qvsdo/fetch/DataConsumer.h"

namespace qvsdo {
namespace {

const char* const kFile = "qvsdo/fetch/PowerOfTwoFetchStrategy";
// The device delivers 16-bit codes.
constexpr int32_t kSourceSampleWidth = 2;

// Makes one consumer per group, and every one of them shares the same modifier vector.
template <class T, class M>
void addConsumers(std::vector<std::unique_ptr<DataConsumerInterface>>& consumers, size_t count,
                  const std::vector<M>& modifiers) {
  for (size_t i = 0; i < count; ++i) {
    consumers.push_back(std::make_unique<DataConsumer<T, M>>(kSourceSampleWidth, &modifiers));
  }
}

}  // namespace

uint32_t countChannels(uint32_t mask) {
  // Adds the table's count for each 4-bit slice of the mask, lowest slice first, until no bits
  // remain.
  static constexpr std::array<uint32_t, 16> kBits{0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
  uint32_t count = 0;
  for (; mask != 0; mask >>= 4) count += kBits[mask & 0xF];
  return count;
}

std::vector<uint32_t> splitIntoPowerOfTwoGroups(uint32_t mask) {
  std::vector<uint32_t> groups;
  // Walks the bits of the channel count from the highest down, and each set bit takes that many of
  // the lowest channels left. For 0b111 the count is 3: size 2 takes 0b011, then size 1 takes
  // 0b100, and the emptied mask ends the loop.
  for (uint32_t size = 0x80000000u; mask != 0 && size != 0; size >>= 1) {
    if ((countChannels(mask) & size) == 0) continue;
    uint32_t group = 0;
    for (uint32_t i = 0; i < size; ++i) {
      group |= mask & (~mask + 1);  // the lowest channel left
      // Clears the channel just taken, so the next pass finds the next lowest one.
      mask &= mask - 1;
    }
    groups.push_back(group);
  }
  return groups;
}

std::vector<ScalingCoefficients> selectGroupScaling(uint32_t groupMask,
                                                    const std::vector<ScalingCoefficients>& scaling) {
  std::vector<ScalingCoefficients> selected;
  for (uint32_t channel = 0; channel < 32; ++channel) {
    if ((groupMask & (1u << channel)) == 0) continue;
    // A group channel past the end of the scaling list throws instead of being read.
    if (channel >= scaling.size()) throw std::out_of_range("invalid vector<T> subscript");
    selected.push_back(scaling[channel]);
  }
  return selected;
}

PowerOfTwoFetchStrategy::~PowerOfTwoFetchStrategy() = default;

std::vector<FetchItem>& PowerOfTwoFetchStrategy::buildFetchPlan(
    std::vector<FetchItem>& plan, const FetchParameters& parameters,
    std::vector<ChannelReadPointer>* readPointers, std::span<void* const> sampleBuffers,
    std::span<WaveformInfo* const> waveformInfos) {
  const int32_t dataType = parameters.dataType;
  // Other types (the plug-in's complex codes among them) have no consumer to serve their items.
  if (dataType != kFetchDataTypeInt8 && dataType != kFetchDataTypeInt16 && dataType != kFetchDataTypeInt32 &&
      dataType != kFetchDataTypeDouble) {
    dsi::raiseInvalidValue(kFile, 118, [&](qverr_JsonCursor& cursor) {
      cursor.addInt32Usage("kUsageTypeInvalidValue", dataType);
    });
  }
  const std::vector<uint32_t> groups = splitIntoPowerOfTwoGroups(parameters.channelSet.mask);
  const uint64_t channels = countChannels(parameters.channelSet.mask);
  // Each item takes its slices from the caller's arrays: they must hold every record's channels.
  uint64_t entries = 0;
  // The product of records and channels is the number of entries both arrays must hold. An
  // overflowing product, a short array or a null array with entries to fill is refused before any
  // member changes.
  if (__builtin_mul_overflow(parameters.numberOfRecords, channels, &entries) ||
      sampleBuffers.size() < entries || waveformInfos.size() < entries ||
      (entries > 0 && (sampleBuffers.data() == nullptr || waveformInfos.data() == nullptr))) {
    qverr_raiseWithRootText(qvapalerr_invalidParameter, "qvapalerr_invalidParameter", kFile, 131,
                            "qvsdo_debug",
                            "fetch buffer arrays are shorter than the records and channels to fetch");
  }

  // This is filled completely before any pointer into it is taken, so no later push_back moves
  // entries that consumers or items point at.
  groupScaling_.clear();
  for (const uint32_t group : groups)
    groupScaling_.push_back(selectGroupScaling(group, parameters.channelScaling));

  consumers_.clear();
  switch (dataType) {
    case kFetchDataTypeInt8:
      // There is one modifier per channel of the fetch, not per group, and every integer consumer
      // of this call shares the vector.
      rightShifts_.assign(parameters.numberOfChannels, RightShiftModifier{8});
      addConsumers<signed char>(consumers_, groups.size(), rightShifts_);
      break;
    case kFetchDataTypeInt16:
      staticCasts_.assign(parameters.numberOfChannels, qvdatamanip::StaticCastModifier{});
      addConsumers<short>(consumers_, groups.size(), staticCasts_);
      break;
    case kFetchDataTypeInt32:
      leftShifts_.assign(parameters.numberOfChannels, LeftShiftModifier{16});
      addConsumers<int>(consumers_, groups.size(), leftShifts_);
      break;
    default:
      // Double consumers scale with their own group's coefficients rather than a shared modifier
      // list.
      for (const std::vector<ScalingCoefficients>& scaling : groupScaling_) {
        consumers_.push_back(
            std::make_unique<DataConsumer<double, ScalingCoefficients>>(kSourceSampleWidth, &scaling));
      }
      break;
  }

  plan.clear();
  plan.reserve(parameters.numberOfRecords * groups.size());
  // Moves through the caller's arrays by each group's channel count. With two records and mask
  // 0b111, the items take entries 0-1, 2, 3-4 and 5, six in all, which matches the check above.
  size_t cursor = 0;
  for (uint64_t i = 0; i < parameters.numberOfRecords; ++i) {
    for (size_t g = 0; g < groups.size(); ++g) {
      const size_t size = countChannels(groups[g]);
      plan.emplace_back(parameters.firstRecord + i, parameters, readPointers, groups[g],
                        sampleBuffers.subspan(cursor, size), waveformInfos.subspan(cursor, size),
                        &groupScaling_[g], consumers_[g].get());
      cursor += size;
    }
  }
  return plan;
}

}  // namespace qvsdo
