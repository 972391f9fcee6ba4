/*
 * Tests channel-mask expansion and FetchItem, the per-record fetch of one channel group. Building
 * an item resets its waveform infos and fills in the scaling. firstSampleIndex picks the start
 * from the offset and, for read-pointer fetches, from each channel's read pointer.
 * recordSamplesFetched advances those pointers and the samples-written counts. The read pointers
 * live in a vector indexed by channel number that the fixture keeps across items, so consecutive
 * items in one test see each other's progress.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "qvsdo/fetch/FetchItem.h"
#include "qvsdo/session/ChannelList.h"

namespace {

using qvsdo::ChannelReadPointer;
using qvsdo::FetchItem;
using qvsdo::FetchParameters;
using qvsdo::WaveformInfo;

TEST(ChannelMaskToList, GivesTheSetBitsAscending) {
  struct Case {
    uint32_t mask;
    std::vector<uint32_t> channels;
  };
  std::vector<uint32_t> all;
  for (uint32_t n = 0; n < 32; ++n) all.push_back(n);
  // Bits map to channel numbers, lowest first, including an empty mask and all 32 bits set.
  const Case cases[] = {{5, {0, 2}}, {0x80000000u, {31}}, {0, {}}, {0xFFFFFFFFu, all}};
  for (const Case& c : cases) EXPECT_EQ(qvsdo::channelMaskToList(c.mask), c.channels) << c.mask;
}

// A two-channel group over a session with four channels' read pointers.
class FetchItemTest : public ::testing::Test {
 protected:
  FetchItemTest() {
    parameters.numberOfSamples = 1000;
    parameters.offset = 7;
    parameters.relativeTo = qvsdo::kFetchRelativeToReadPointer;
    parameters.dataType = qvsdo::kFetchDataTypeInt16;
    parameters.decimatedSampleRate = 4e6;
  }

  FetchItem item(uint64_t record, uint32_t mask = 0b11) {
    // The last argument is the consumer, null here because no data is converted.
    return FetchItem(record, parameters, &readPointers, mask, buffers, infoPointers, &scaling, nullptr);
  }

  FetchParameters parameters;
  std::vector<ChannelReadPointer> readPointers = std::vector<ChannelReadPointer>(4);
  std::vector<qvsdo::ScalingCoefficients> scaling{{0.5, 0.25}, {2.0, -1.0}};
  int16_t samples[2][4] = {};
  std::vector<void*> buffers{samples[0], samples[1]};
  WaveformInfo infos[2];
  std::vector<WaveformInfo*> infoPointers{&infos[0], &infos[1]};
};

TEST_F(FetchItemTest, WaveformInfosCarryTheGroupScalingUnlessTheFetchScalesToDoubles) {
  infos[0].startTime = infos[1].startTime = 9.0;
  // Building an item alone clears startTime and writes each group channel's gain and offset to its
  // info.
  item(0);
  EXPECT_EQ(infos[0].startTime, 0.0);
  EXPECT_EQ(infos[0].gain, 0.5);
  EXPECT_EQ(infos[0].offset, 0.25);
  EXPECT_EQ(infos[1].gain, 2.0);
  EXPECT_EQ(infos[1].offset, -1.0);

  // For double output the infos report gain 1 and offset 0, since the samples themselves carry the
  // scaling.
  parameters.dataType = qvsdo::kFetchDataTypeDouble;
  item(0);
  for (const WaveformInfo& info : infos) {
    EXPECT_EQ(info.gain, 1.0);
    EXPECT_EQ(info.offset, 0.0);
  }
}

TEST_F(FetchItemTest, ReadPointerFetchesContinueWithinARecordAndRestartOnAnother) {
  FetchItem first = item(2);
  // Record 2 is new to the pointer, so the start is just the offset, 7.
  EXPECT_EQ(first.firstSampleIndex(), 7);
  // The pointer ends at the first sample plus the count: 0 + 1000.
  first.recordSamplesFetched(0, 1000);
  EXPECT_EQ(readPointers[0].record, 2u);
  EXPECT_EQ(readPointers[1].position, 1000u);

  FetchItem again = item(2);
  // The next start is position plus offset, 1000 + 7. Fetching 500 from 1007 leaves the position
  // at 1507, so the following start is 1514.
  EXPECT_EQ(again.firstSampleIndex(), 1007);
  again.recordSamplesFetched(1007, 500);
  EXPECT_EQ(item(2).firstSampleIndex(), 1514);

  // A different record restarts from the offset, and pointer 0 moves to record 3 at position 0.
  EXPECT_EQ(item(3).firstSampleIndex(), 7);
  EXPECT_EQ(readPointers[0].record, 3u);
  EXPECT_EQ(readPointers[0].position, 0u);

  for (ChannelReadPointer& pointer : readPointers) pointer.reset();
  EXPECT_EQ(item(3).firstSampleIndex(), 7);
}

TEST_F(FetchItemTest, OtherKindsStartAtTheOffset) {
  parameters.offset = -20;
  for (auto kind : {qvsdo::kFetchRelativeToPretrigger, qvsdo::kFetchRelativeToNow,
                    qvsdo::kFetchRelativeToStart, qvsdo::kFetchRelativeToTrigger}) {
    parameters.relativeTo = kind;
    EXPECT_EQ(item(1).firstSampleIndex(), -20) << kind;
  }
  // These kinds leave the read pointers unset.
  EXPECT_FALSE(readPointers[0].record.has_value());
}

TEST_F(FetchItemTest, ZeroCountWritesZeroSamplesAndMovesNoReadPointer) {
  readPointers[0] = {4, 300};
  infos[0].samplesWritten = infos[1].samplesWritten = 99;
  // With a zero count the samples written become 0, but pointer 0 stays on record 4 at 300 and
  // pointer 1 stays unset, even though the item is for record 5.
  item(5).recordSamplesFetched(0, 0);
  EXPECT_EQ(infos[0].samplesWritten, 0);
  EXPECT_EQ(infos[1].samplesWritten, 0);
  EXPECT_EQ(readPointers[0].record, 4u);
  EXPECT_EQ(readPointers[0].position, 300u);
  EXPECT_FALSE(readPointers[1].record.has_value());
}

TEST_F(FetchItemTest, FetchedSamplesMoveEveryChannelOfTheGroup) {
  // Mask 0b101 selects channels 0 and 2, so the group's second info belongs to channel 2 and
  // pointer 1 is skipped. Both moved pointers end at 10 + 20.
  item(1, 0b101).recordSamplesFetched(10, 20);
  EXPECT_EQ(infos[1].samplesWritten, 20);
  EXPECT_EQ(readPointers[0].position, 30u);
  EXPECT_FALSE(readPointers[1].record.has_value());
  EXPECT_EQ(readPointers[2].record, 1u);
  EXPECT_EQ(readPointers[2].position, 30u);
}

TEST_F(FetchItemTest, ChannelsBeyondTheReadPointersFailWithARangeError) {
  // Bit 4 with only four read pointers throws out_of_range. An empty mask throws too when asked
  // for its start, as there is no channel to read from.
  EXPECT_THROW(item(0, 0b10000).firstSampleIndex(), std::out_of_range);
  EXPECT_THROW(item(0, 0b10000).recordSamplesFetched(0, 1), std::out_of_range);
  EXPECT_THROW(item(0, 0).firstSampleIndex(), std::out_of_range);
}

TEST_F(FetchItemTest, SampleCountIsCappedAndTimingReachesEveryWaveform) {
  FetchItem fetch = item(0);
  EXPECT_EQ(fetch.sampleCount(), 1000u);
  // The cap returns the smaller of the request and the item's count. The 5000 call still gives
  // 1000, so the earlier 250 did not lower the stored count.
  EXPECT_EQ(fetch.limitSampleCount(250), 250u);
  EXPECT_EQ(fetch.limitSampleCount(5000), 1000u);

  fetch.setWaveformTiming(1.5, -0.25);
  for (const WaveformInfo& info : infos) {
    EXPECT_EQ(info.startTime, 1.5);
    EXPECT_EQ(info.startTimeFromTrigger, -0.25);
    // The interval is the inverse of the decimated rate: 1 / 4e6 = 250 ns.
    EXPECT_EQ(info.sampleInterval, 1.0 / 4e6);
  }
  EXPECT_FALSE(fetch.hasMtickTimestamp());
  fetch.setMtickTimestamp(2e-6);
  EXPECT_TRUE(fetch.hasMtickTimestamp());
  EXPECT_EQ(fetch.mtickTimestamp(), 2e-6);
}

}  // namespace
