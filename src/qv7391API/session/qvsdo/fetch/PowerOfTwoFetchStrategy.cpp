/*
 * Plans a fetch by splitting the channel mask into power-of-two groups and building one item per
 * record and group. buildFetchPlan checks the data type and the caller's array sizes, copies the
 * fetched channels' scaling coefficients into the strategy in ascending channel order, and
 * emplaces one typed consumer per group in the strategy's variant slots. The items point at those
 * consumers and coefficient slices, so a later build replaces what an earlier plan's items refer
 * to.
 */
#include "qvsdo/fetch/PowerOfTwoFetchStrategy.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

#include "dsi/builders/InvalidValue.h"
#include "errors/ApalStatus.h"
#include "qvsdo/fetch/DataConsumer.h"

namespace qvsdo {
namespace {

const char* const kFile = "qvsdo/fetch/PowerOfTwoFetchStrategy";
// The device delivers 16-bit codes.
constexpr int32_t kSourceSampleWidth = 2;

template <class M>
constexpr std::array<M, kMaxFetchChannels> repeated(M modifier) {
  std::array<M, kMaxFetchChannels> modifiers{};
  modifiers.fill(modifier);
  return modifiers;
}

// The integer consumers' modifiers: the same for every channel.
constexpr std::array<RightShiftModifier, kMaxFetchChannels> kRightShifts = repeated(RightShiftModifier{8});
constexpr std::array<qvdatamanip::StaticCastModifier, kMaxFetchChannels> kStaticCasts{};
constexpr std::array<LeftShiftModifier, kMaxFetchChannels> kLeftShifts = repeated(LeftShiftModifier{16});

// One modifier per fetched channel; a group never holds more than the table.
template <class M>
std::span<const M> perChannel(const std::array<M, kMaxFetchChannels>& table, uint32_t channels) {
  // Capped at the table's 32 entries, so a larger channel count still yields a valid span.
  return {table.data(), std::min<size_t>(channels, table.size())};
}

}  // namespace

uint32_t countChannels(uint32_t mask) {
  // Counts set bits four at a time: each entry is the bit count of its index, so 0xB gives 3.
  static constexpr std::array<uint32_t, 16> kBits{0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
  uint32_t count = 0;
  for (; mask != 0; mask >>= 4) count += kBits[mask & 0xF];
  return count;
}

ChannelGroups splitIntoChannelGroups(uint32_t mask) {
  ChannelGroups groups;
  // Tests each bit of the channel count from the highest. Mask 0b10110110 has 5 channels, 5 = 4 +
  // 1, so it yields 0b00110110 then 0b10000000. Taking channels lowers the count only by sizes
  // already passed, so the lower bits still read as in the original count.
  for (uint32_t size = 0x80000000u; mask != 0 && size != 0; size >>= 1) {
    if ((countChannels(mask) & size) == 0) continue;
    uint32_t group = 0;
    for (uint32_t i = 0; i < size; ++i) {
      group |= mask & (~mask + 1);  // the lowest channel left
      // Clears that lowest bit, so the next pass takes the following channel.
      mask &= mask - 1;
    }
    groups.masks[groups.count++] = group;
  }
  return groups;
}

std::vector<uint32_t> splitIntoPowerOfTwoGroups(uint32_t mask) {
  const ChannelGroups groups = splitIntoChannelGroups(mask);
  return {groups.masks.begin(), groups.masks.begin() + static_cast<std::ptrdiff_t>(groups.count)};
}

std::vector<ScalingCoefficients> selectGroupScaling(uint32_t groupMask,
                                                    const std::vector<ScalingCoefficients>& scaling) {
  std::vector<ScalingCoefficients> selected;
  for (uint32_t channel = 0; channel < 32; ++channel) {
    if ((groupMask & (1u << channel)) == 0) continue;
    // A channel beyond the vector throws the same out_of_range text as buildFetchPlan.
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
  const uint32_t mask = parameters.channelSet.mask;
  const ChannelGroups groups = splitIntoChannelGroups(mask);
  const uint64_t channels = countChannels(mask);
  // Each item takes its slices from the caller's arrays: they must hold every record's channels.
  uint64_t entries = 0;
  // A record count whose product with the channel count overflows uint64_t is refused before the
  // size comparisons rely on it.
  if (__builtin_mul_overflow(parameters.numberOfRecords, channels, &entries) ||
      sampleBuffers.size() < entries || waveformInfos.size() < entries ||
      (entries > 0 && (sampleBuffers.data() == nullptr || waveformInfos.data() == nullptr))) {
    qverr_raiseWithRootText(qvapalerr_invalidParameter, "qvapalerr_invalidParameter", kFile, 131,
                            "qvsdo_debug",
                            "fetch buffer arrays are shorter than the records and channels to fetch");
  }

  size_t selected = 0;
  for (uint32_t rest = mask; rest != 0; rest &= rest - 1) {
    // countr_zero gives the lowest channel left and the loop header clears it, so channels come in
    // ascending order, the order the groups take them in.
    const auto channel = static_cast<size_t>(std::countr_zero(rest));
    if (channel >= parameters.channelScaling.size()) throw std::out_of_range("invalid vector<T> subscript");
    scaling_[selected++] = parameters.channelScaling[channel];
  }

  std::array<DataConsumerInterface*, kMaxChannelGroups> consumers{};
  std::array<std::span<const ScalingCoefficients>, kMaxChannelGroups> groupScaling{};
  std::array<size_t, kMaxChannelGroups> groupSizes{};
  size_t first = 0;
  for (size_t g = 0; g < groups.count; ++g) {
    groupSizes[g] = countChannels(groups.masks[g]);
    // Groups take consecutive runs of ascending channels, so group g's coefficients are the next
    // groupSizes[g] entries of scaling_.
    groupScaling[g] = std::span<const ScalingCoefficients>(scaling_.data() + first, groupSizes[g]);
    first += groupSizes[g];
    // emplace destroys whatever consumer the slot held, including one an earlier plan's items
    // still point to.
    Consumer& consumer = consumers_[g];
    switch (dataType) {
      case kFetchDataTypeInt8:
        consumers[g] = &consumer.emplace<DataConsumer<signed char, RightShiftModifier>>(
            kSourceSampleWidth, perChannel(kRightShifts, parameters.numberOfChannels));
        break;
      case kFetchDataTypeInt16:
        consumers[g] = &consumer.emplace<DataConsumer<short, qvdatamanip::StaticCastModifier>>(
            kSourceSampleWidth, perChannel(kStaticCasts, parameters.numberOfChannels));
        break;
      case kFetchDataTypeInt32:
        consumers[g] = &consumer.emplace<DataConsumer<int, LeftShiftModifier>>(
            kSourceSampleWidth, perChannel(kLeftShifts, parameters.numberOfChannels));
        break;
      default:
        consumers[g] =
            &consumer.emplace<DataConsumer<double, ScalingCoefficients>>(kSourceSampleWidth, groupScaling[g]);
        break;
    }
  }
  // Unused slots drop their consumers, so a larger earlier plan leaves none behind.
  for (size_t g = groups.count; g < consumers_.size(); ++g) consumers_[g].emplace<std::monostate>();

  plan.clear();
  plan.reserve(parameters.numberOfRecords * groups.count);
  size_t cursor = 0;
  // Example: mask 0b111 and 2 records give groups {0b011, 0b100} and items taking entries 0-1, 2,
  // 3-4 and 5, so cursor walks the record-major arrays in step.
  for (uint64_t i = 0; i < parameters.numberOfRecords; ++i) {
    for (size_t g = 0; g < groups.count; ++g) {
      const size_t size = groupSizes[g];
      plan.emplace_back(parameters.firstRecord + i, parameters, readPointers, groups.masks[g],
                        sampleBuffers.subspan(cursor, size), waveformInfos.subspan(cursor, size),
                        groupScaling[g], consumers[g]);
      cursor += size;
    }
  }
  return plan;
}

}  // namespace qvsdo
