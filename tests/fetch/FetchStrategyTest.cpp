// Channel counting, the power-of-two split and the fetch plan with its consumers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RaisedError.h"
#include "qvsdo/fetch/DataConsumerInterface.h"
#include "qvsdo/fetch/PowerOfTwoFetchStrategy.h"

namespace {

using qvsdo::FetchItem;
using qvsdo::FetchParameters;
using qvsdo::PowerOfTwoFetchStrategy;
using qvsdo::WaveformInfo;
using Masks = std::vector<uint32_t>;

template <class T>
std::vector<T> copy(std::span<T const> items) {
  return {items.begin(), items.end()};
}

TEST(FetchStrategy, ChannelsAreCountedAndSplitLargestGroupFirst) {
  EXPECT_EQ(qvsdo::countChannels(0), 0u);
  EXPECT_EQ(qvsdo::countChannels(0xFFFFFFFFu), 32u);
  // 0x80010F01 has one bit in 0x80000000, one in 0x00010000, four in 0x0F00 and one in 0x01, for 7
  // in total.
  EXPECT_EQ(qvsdo::countChannels(0x80010F01u), 7u);

  struct Case {
    uint32_t mask;
    Masks groups;
  };
  // The channel count is split into powers of two, largest first, and the lowest channels fill the
  // largest group. 31 channels give groups of 16, 8, 4, 2 and 1 in bit order; three give a pair of
  // the two lowest plus a single.
  const Case cases[] = {
      {0b11, {0b11}},
      {0b111, {0b011, 0b100}},
      {0b1011, {0b0011, 0b1000}},
      {0, {}},
      {0b01, {0b01}},
      {0b10, {0b10}},
      {0xFFFFFFFFu, {0xFFFFFFFFu}},
      {0x7FFFFFFFu, {0x0000FFFFu, 0x00FF0000u, 0x0F000000u, 0x30000000u, 0x40000000u}},
  };
  for (const Case& c : cases) EXPECT_EQ(qvsdo::splitIntoPowerOfTwoGroups(c.mask), c.groups) << c.mask;
}

// A fetch of `records` records of the channels in `mask` over a four-channel session.
class FetchPlanTest : public ::testing::Test {
 protected:
  FetchPlanTest() {
    parameters.numberOfSamples = 4;
    parameters.firstRecord = 5;
    parameters.decimatedSampleRate = 1e9;
    parameters.channelScaling = {{0.5, 0.25}, {2.0, -1.0}, {3.0, 1.5}, {4.0, 2.0}};
  }

  // The caller arrays are record-major: for each record, one buffer and one info per channel in
  // ascending channel order. Infos start with a startTime of 7 so the plan's reset to 0 can be
  // seen. Returns the plan the strategy filled.
  std::vector<FetchItem>& build(uint32_t mask, uint64_t records, qvsdo::FetchDataType type) {
    parameters.channelSet.mask = mask;
    parameters.numberOfChannels = qvsdo::countChannels(mask);
    parameters.numberOfRecords = records;
    parameters.dataType = type;
    const size_t entries = records * parameters.numberOfChannels;
    storage.assign(entries, std::vector<double>(4, 0.0));
    buffers.clear();
    for (auto& s : storage) buffers.push_back(s.data());
    infos.assign(entries, WaveformInfo{});
    for (WaveformInfo& info : infos) info.startTime = 7.0;
    infoPointers.clear();
    for (WaveformInfo& info : infos) infoPointers.push_back(&info);
    return strategy.buildFetchPlan(plan, parameters, &readPointers, buffers, infoPointers);
  }

  // Runs a group's consumer over two frames of 16-bit codes 256 and -512 in every channel.
  template <class T>
  std::vector<T> convertWith(const FetchItem& item) {
    // The group width is taken from the size of its buffer span.
    const size_t channels = item.sampleBuffers().size();
    std::vector<int16_t> codes;
    for (int frame = 0; frame < 2; ++frame) {
      for (size_t k = 0; k < channels; ++k) codes.push_back(frame == 0 ? 256 : -512);
    }
    std::vector<std::vector<T>> out(channels, std::vector<T>(2));
    std::vector<void*> pointers;
    for (auto& o : out) pointers.push_back(o.data());
    // The item's consumer is reused with fresh destinations, and two frames fill two samples per
    // channel.
    item.consumer()->setDestination(pointers.data(), channels, 2);
    item.consumer()->consume(reinterpret_cast<const uint8_t*>(codes.data()), codes.size() * 2, 0);
    std::vector<T> flat;
    for (auto& o : out) flat.insert(flat.end(), o.begin(), o.end());
    return flat;
  }

  FetchParameters parameters;
  std::vector<qvsdo::ChannelReadPointer> readPointers = std::vector<qvsdo::ChannelReadPointer>(4);
  std::vector<std::vector<double>> storage;
  std::vector<void*> buffers;
  std::vector<WaveformInfo> infos;
  std::vector<WaveformInfo*> infoPointers;
  PowerOfTwoFetchStrategy strategy;
  std::vector<FetchItem> plan;
};

TEST_F(FetchPlanTest, RecordsTakeConsecutiveSlicesOfTheCallerArrays) {
  // A stale item placed in the plan beforehand must be replaced by build, not kept.
  plan.emplace_back(0, parameters, nullptr, 0, std::span<void* const>(), std::span<WaveformInfo* const>(),
                    nullptr, nullptr);
  build(0b11, 3, qvsdo::kFetchDataTypeInt16);
  ASSERT_EQ(plan.size(), 3u);
  for (size_t r = 0; r < 3; ++r) {
    // Records start at firstRecord 5, and each item takes the next two buffers and infos.
    EXPECT_EQ(plan[r].record(), 5 + r);
    EXPECT_EQ(plan[r].channelMask(), 0b11u);
    EXPECT_EQ(copy(plan[r].sampleBuffers()), (std::vector<void*>{buffers[2 * r], buffers[2 * r + 1]}));
    EXPECT_EQ(copy(plan[r].waveformInfos()),
              (std::vector<WaveformInfo*>{infoPointers[2 * r], infoPointers[2 * r + 1]}));
    // The records of one group share a single consumer.
    EXPECT_EQ(plan[r].consumer(), plan[0].consumer());
    EXPECT_EQ(plan[r].sampleCount(), 4u);
  }

  // Three channels: a pair and a single per record, the cursors running on over the records.
  build(0b1101, 2, qvsdo::kFetchDataTypeInt16);
  ASSERT_EQ(plan.size(), 4u);
  const Masks masks{plan[0].channelMask(), plan[1].channelMask(), plan[2].channelMask(),
                    plan[3].channelMask()};
  // Items are record-major; within each record the pair of channels 0 and 2 comes before the
  // single channel 3.
  EXPECT_EQ(masks, (Masks{0b0101, 0b1000, 0b0101, 0b1000}));
  // The buffer cursors run on across records: record 5 takes buffers 0, 1 and 2, and record 6
  // takes 3, 4 and 5.
  EXPECT_EQ(copy(plan[1].sampleBuffers()), std::vector<void*>{buffers[2]});
  EXPECT_EQ(copy(plan[2].sampleBuffers()), (std::vector<void*>{buffers[3], buffers[4]}));
  EXPECT_EQ(copy(plan[3].waveformInfos()), std::vector<WaveformInfo*>{infoPointers[5]});
  EXPECT_EQ(plan[2].consumer(), plan[0].consumer());
  EXPECT_EQ(plan[3].consumer(), plan[1].consumer());
  EXPECT_NE(plan[0].consumer(), plan[1].consumer());

  // An empty mask yields an empty plan.
  EXPECT_TRUE(build(0, 3, qvsdo::kFetchDataTypeInt16).empty());
}

TEST_F(FetchPlanTest, ConsumersAndWaveformScalingFollowTheDataType) {
  build(0b11, 1, qvsdo::kFetchDataTypeInt8);
  // Int8 keeps the top byte, so 256>>8 = 1 and -512>>8 = -2; int32 shifts left by 16.
  EXPECT_EQ(convertWith<signed char>(plan[0]), (std::vector<signed char>{1, -2, 1, -2}));
  build(0b11, 1, qvsdo::kFetchDataTypeInt16);
  EXPECT_EQ(convertWith<short>(plan[0]), (std::vector<short>{256, -512, 256, -512}));
  build(0b11, 1, qvsdo::kFetchDataTypeInt32);
  EXPECT_EQ(convertWith<int>(plan[0]), (std::vector<int>{256 << 16, -512 * 65536, 256 << 16, -512 * 65536}));
  // Integer types leave the scaling in the infos, and startTime is reset from the 7 written by
  // build.
  for (const WaveformInfo& info : infos) EXPECT_EQ(info.startTime, 0.0);
  EXPECT_EQ(infos[0].gain, 0.5);
  EXPECT_EQ(infos[0].offset, 0.25);
  EXPECT_EQ(infos[1].gain, 2.0);
  EXPECT_EQ(infos[1].offset, -1.0);

  build(0b11, 2, qvsdo::kFetchDataTypeDouble);
  // plan[1] is record 6's pair, and doubles are gain*code+offset. Channel 0 gives 256*0.5+0.25 =
  // 128.25 and -255.75, and channel 1 gives 2*256-1 = 511 and -1025.
  EXPECT_EQ(convertWith<double>(plan[1]), (std::vector<double>{128.25, -255.75, 511.0, -1025.0}));
  for (const WaveformInfo& info : infos) {
    EXPECT_EQ(info.gain, 1.0);
    EXPECT_EQ(info.offset, 0.0);
    EXPECT_EQ(info.startTime, 0.0);
  }
}

TEST_F(FetchPlanTest, AGroupCarriesItsOwnChannelsScaling) {
  const std::vector<qvsdo::ScalingCoefficients> selected =
      qvsdo::selectGroupScaling(0b1010, parameters.channelScaling);
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0].gain, 2.0);
  EXPECT_EQ(selected[1].gain, 4.0);
  EXPECT_THROW(qvsdo::selectGroupScaling(0b10000, parameters.channelScaling), std::out_of_range);

  // A lone channel 1 carries channel 1's coefficients, not channel 0's.
  build(0b10, 1, qvsdo::kFetchDataTypeInt16);
  ASSERT_EQ(plan.size(), 1u);
  ASSERT_EQ(plan[0].scaling().size(), 1u);
  EXPECT_EQ(plan[0].scaling()[0].gain, 2.0);
  EXPECT_EQ(infos[0].gain, 2.0);
  EXPECT_EQ(infos[0].offset, -1.0);
  build(0b10, 1, qvsdo::kFetchDataTypeDouble);
  EXPECT_EQ(convertWith<double>(plan[0]), (std::vector<double>{511.0, -1025.0}));
}

TEST_F(FetchPlanTest, OtherDataTypesAreRefusedBeforeAnyItem) {
  // None of these codes is among the four accepted types. The plan is cleared first to show that
  // no item is added before the refusal.
  for (const int32_t type : {0, 3, 16, 1000, 1001, 1002, 1003, -1}) {
    plan.clear();
    const qvtest::RaisedError e =
        qvtest::raised([&] { build(0b11, 2, static_cast<qvsdo::FetchDataType>(type)); });
    EXPECT_EQ(e.code, static_cast<int32_t>(0xBFFA0010)) << type;
    EXPECT_EQ(e.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)");
    EXPECT_EQ(e.file, "qvsdo/fetch/PowerOfTwoFetchStrategy");
    EXPECT_EQ(e.orderedData, R"([{"type":"usage","usage":"kUsageTypeInvalidValue","value":)" +
                                 std::to_string(type) + R"(,"value_type":"int32_t"}])");
    EXPECT_TRUE(plan.empty());
  }
}

TEST_F(FetchPlanTest, ShortCallerArraysAreRefused) {
  build(0b11, 2, qvsdo::kFetchDataTypeInt16);
  // Two records of two channels need four buffers, so a span of three is refused with the
  // invalid-parameter code.
  const std::span<void* const> shortBuffers(buffers.data(), 3);
  const qvtest::RaisedError e = qvtest::raised(
      [&] { strategy.buildFetchPlan(plan, parameters, &readPointers, shortBuffers, infoPointers); });
  EXPECT_EQ(e.code, -52005);
  EXPECT_EQ(e.line, 131);
}

}  // namespace
