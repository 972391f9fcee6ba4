/*
 * Tests the plugin's sample cache at three levels: the static conversion between sample widths,
 * the requantizing of real samples to integers, and the cache object's store and read, plus the
 * cached-fetch export of the test device. Integer conversions shift each sample and scale the gain
 * by the matching power of two, so code * gain + offset still gives the same value. Real outputs
 * apply the gain and offset and hand back gain 1 and offset 0. The cache tests fill the cache with
 * store() and read it back with read(). The export tests fill it by fetching first and then call
 * TarvixSub_CachedFetch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "AllocationCounter.h"
#include "PluginSessionFixture.h"
#include "plugin/CachedChannelData.h"
#include "plugin/TarvixSub.h"
#include "plugin/WaveformInfo.h"

namespace {

using tarvixcommon::tCachedChannelData;
using tarvixcommon::tWaveformInfo;

constexpr ViStatus kOutOfMemory = static_cast<ViStatus>(0xBFFF003C);
constexpr ViStatus kNullPointer = static_cast<ViStatus>(0xBFFA000F);
constexpr ViStatus kDataType = static_cast<ViStatus>(0xBFFA4027);

// Sample widths: 1 int8, 2 int16, 3 int32, 4 real.
TEST(ConvertSamples, IntegerWidthsShiftAndScaleTheGain) {
  const int8_t bytes[] = {1, -2};
  const int16_t words[] = {0x1234, -0x1234};
  const int32_t longs[] = {0x12345678, -0x12345678};
  int32_t count = 0;
  double gain = 1.0;
  double offset = 0.75;

  int16_t wide[2] = {};
  // Widening int8 to int16 shifts left 8 bits, so 1 becomes 0x100 and -2 becomes -0x200, and gain
  // goes from 1.0 to 1/256, so 0x100 * 1/256 still reads 1.0.
  ASSERT_EQ(tCachedChannelData::convertSamples(0.0, 1.0, 1, 2, bytes, 2, &count, wide, &gain, &offset), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(wide[0], 0x100);
  EXPECT_EQ(wide[1], -0x200);
  EXPECT_EQ(gain, 1.0 / 256);
  EXPECT_EQ(offset, 0.75);

  int32_t widest[2] = {};
  // Gain is an in-out value, reset to 1.0 before each call so each expectation shows the factor of
  // that conversion alone.
  gain = 1.0;
  ASSERT_EQ(tCachedChannelData::convertSamples(0.0, 1.0, 1, 2, bytes, 3, &count, widest, &gain, &offset), 0);
  EXPECT_EQ(widest[1], -0x2000000);
  EXPECT_EQ(gain, std::ldexp(1.0, -24));
  gain = 1.0;
  ASSERT_EQ(tCachedChannelData::convertSamples(0.0, 1.0, 2, 2, words, 3, &count, widest, &gain, &offset), 0);
  EXPECT_EQ(widest[0], 0x12340000);
  EXPECT_EQ(gain, 1.0 / 65536);

  int8_t narrow[2] = {};
  gain = 1.0;
  // Narrowing int32 to int8 keeps the top byte by an arithmetic shift of 24: 0x12345678 gives
  // 0x12, and -0x12345678 rounds toward minus infinity to -0x13, while gain grows by 2^24 to
  // compensate.
  ASSERT_EQ(tCachedChannelData::convertSamples(0.0, 1.0, 3, 2, longs, 1, &count, narrow, &gain, &offset), 0);
  EXPECT_EQ(narrow[0], 0x12);
  EXPECT_EQ(narrow[1], -0x13);  // the arithmetic high byte
  EXPECT_EQ(gain, std::ldexp(1.0, 24));
  int16_t half[2] = {};
  gain = 1.0;
  // Narrowing int32 to int16 keeps the upper 16 bits, 0x12345678 giving 0x1234, and gain grows by
  // 65536.
  ASSERT_EQ(tCachedChannelData::convertSamples(0.0, 1.0, 3, 2, longs, 2, &count, half, &gain, &offset), 0);
  EXPECT_EQ(half[0], 0x1234);
  EXPECT_EQ(gain, 65536.0);
  EXPECT_EQ(offset, 0.75);
}

TEST(ConvertSamples, RealOutputsAndRefusals) {
  const int32_t longs[] = {4, -4};
  double real[2] = {};
  int32_t count = 0;
  double gain = 9.0;
  double offset = 9.0;
  // To real, each sample is multiplied by the second argument and the first is added: 4 * 0.5 +
  // 1.0 = 3.0 and -4 * 0.5 + 1.0 = -1.0; gain and offset come back as 1.0 and 0.0 because the
  // output already holds scaled values.
  ASSERT_EQ(tCachedChannelData::convertSamples(1.0, 0.5, 3, 2, longs, 4, &count, real, &gain, &offset), 0);
  EXPECT_EQ(real[0], 3.0);
  EXPECT_EQ(real[1], -1.0);
  EXPECT_EQ(gain, 1.0);
  EXPECT_EQ(offset, 0.0);

  // Real to real copies and leaves both outputs.
  const double values[] = {0.5, -0.5};
  gain = offset = 9.0;
  ASSERT_EQ(tCachedChannelData::convertSamples(0.0, 1.0, 4, 2, values, 4, &count, real, &gain, &offset), 0);
  EXPECT_EQ(real[1], -0.5);
  EXPECT_EQ(gain, 9.0);

  // A null input with a nonzero count is refused, and the count output is set to 0.
  EXPECT_EQ(tCachedChannelData::convertSamples(0.0, 1.0, 4, 2, nullptr, 4, &count, real, &gain, &offset),
            kNullPointer);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(tCachedChannelData::convertSamples(0.0, 1.0, 4, 2, values, 4, &count, nullptr, &gain, &offset),
            kNullPointer);
  // With zero samples, null buffers are accepted.
  EXPECT_EQ(tCachedChannelData::convertSamples(0.0, 1.0, 4, 0, nullptr, 4, &count, nullptr, &gain, &offset),
            0);
  // A width code outside 1 to 4 on either side, here 5 for the source or 0 for the destination, is
  // refused with kDataType.
  EXPECT_EQ(tCachedChannelData::convertSamples(0.0, 1.0, 5, 2, values, 4, &count, real, &gain, &offset),
            kDataType);
  EXPECT_EQ(tCachedChannelData::convertSamples(0.0, 1.0, 4, 2, values, 0, &count, real, &gain, &offset),
            kDataType);
}

TEST(RequantizeSamples, SpanStepAndMiddle) {
  const double values[] = {0.5, 1.0};
  int8_t bytes[2] = {};
  double gain = 0.0;
  double offset = 0.0;
  // The result keeps value = code * gain + offset: gain 1/254 and offset 0.5 map 0.5 to code 0 and
  // 1.0 to code 127, since 127 / 254 + 0.5 = 1.0.
  tarvixcommon::requantizeSamples<int8_t>(2, values, bytes, &gain, &offset);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 127);
  EXPECT_DOUBLE_EQ(gain, 1.0 / 254);
  EXPECT_EQ(offset, 0.5);

  const double zeros[] = {0.0, 0.0, 0.0};
  int16_t words[3] = {7, 7, 7};
  // All-zero input has no span, so gain falls back to 1, offset to 0, and every code, including
  // the preset 7s, becomes 0.
  tarvixcommon::requantizeSamples<int16_t>(3, zeros, words, &gain, &offset);
  EXPECT_EQ(gain, 1.0);
  EXPECT_EQ(offset, 0.0);
  EXPECT_EQ(words[2], 0);

  // Values the conversion cannot carry land in range, never undefined.
  const double odd[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -1.0};
  int32_t longs[3] = {};
  tarvixcommon::requantizeSamples<int32_t>(3, odd, longs, &gain, &offset);
  EXPECT_EQ(longs[0], 0);

  const double extremes[] = {-3.0, 5.0};
  // The lowest and highest inputs reach the symmetric limits +-2147483647; -2147483648 is not
  // produced.
  tarvixcommon::requantizeSamples<int32_t>(2, extremes, longs, &gain, &offset);
  EXPECT_EQ(longs[0], -2147483647);
  EXPECT_EQ(longs[1], 2147483647);
}

// Each test starts with caching turned on. record() builds one channel's info with the given
// actual count, gain 2.0 and x increment 0.5, and channel0 is a one-entry channel list holding
// channel 0.
struct CacheTest : ::testing::Test {
  CacheTest() { cache.setEnabled(true); }
  tWaveformInfo record(int32_t actual) {
    tWaveformInfo r{};
    r.actualSamples = actual;
    r.gain = 2.0;
    r.xIncrement = 0.5;
    return r;
  }
  tCachedChannelData cache;
  const uint32_t channel0[1] = {0};
};

TEST_F(CacheTest, FailedStoreStaysUntilClearAndFailedReadsDoNot) {
  double samples[4] = {1, 2, 3, 4};
  void* pointers[] = {samples};
  const tWaveformInfo info[] = {record(4)};
  // Allocation fails only around this store, so the store ends in kOutOfMemory, which status()
  // then reports.
  qvtest::failAllocationAfter(0);
  cache.store(1, channel0, 8, pointers, info);
  qvtest::failAllocationAfter(-1);
  EXPECT_EQ(cache.status(), kOutOfMemory);
  double out[4] = {};
  tWaveformInfo read[1] = {};
  // The failure is sticky: every read returns it until clear() drops it.
  EXPECT_EQ(cache.read(1, channel0, 4, 8, out, read), kOutOfMemory);
  EXPECT_EQ(cache.read(1, channel0, 4, 8, out, read), kOutOfMemory);
  cache.clear();
  cache.store(1, channel0, 8, pointers, info);
  // A failed conversion answers for its own read only.
  EXPECT_EQ(cache.read(1, channel0, 4, 8, nullptr, read), kNullPointer);
  EXPECT_EQ(read[0].actualSamples, 0);
  EXPECT_EQ(cache.read(1, channel0, 4, 8, out, read), 0);
  EXPECT_EQ(read[0].actualSamples, 4);
  EXPECT_EQ(out[3], 4.0);
}

TEST_F(CacheTest, NegativeCountsCopyNothing) {
  double samples[4] = {1, 2, 3, 4};
  void* pointers[] = {samples};
  const tWaveformInfo negative[] = {record(-5)};
  // A negative stored count reads back as 0 samples and leaves the caller's buffer at its 9
  // sentinels.
  cache.store(1, channel0, 8, pointers, negative);
  double out[4] = {9, 9, 9, 9};
  tWaveformInfo read[1] = {};
  EXPECT_EQ(cache.read(1, channel0, 4, 8, out, read), 0);
  EXPECT_EQ(read[0].actualSamples, 0);
  EXPECT_EQ(out[0], 9.0);

  const tWaveformInfo whole[] = {record(4)};
  cache.store(1, channel0, 8, pointers, whole);
  // A negative requested count also copies nothing.
  EXPECT_EQ(cache.read(1, channel0, -3, 8, out, read), 0);
  EXPECT_EQ(read[0].actualSamples, 0);
  EXPECT_EQ(out[0], 9.0);
}

// The cache of the test device, through the exports.
class CachedFetchTest : public qvtest::PluginSessionFixture {
 protected:
  // Privilege 1 turns caching on for the session; the last test shows that with 0, cached reads
  // write nothing.
  CachedFetchTest() { EXPECT_EQ(TarvixSub_RequestPrivilege(vi_, 1), 0); }
  tWaveformInfo info_[2] = {};
};

TEST_F(CachedFetchTest, LongRecordIsCutTo300000Samples) {
  std::vector<double> fetched(500000);
  ASSERT_EQ(TarvixSub_Fetch(vi_, "0", 0.0, 500000, fetched.data(), info_), 0);
  std::vector<double> out(1000000, -1.0);
  // The cached read asks for 1000000 samples but gets only the first 300000, so out[300000] keeps
  // its -1.0 sentinel.
  ASSERT_EQ(TarvixSub_CachedFetch(vi_, "0", 1000000, 8, out.data(), info_), 0);
  EXPECT_EQ(info_[0].actualSamples, 300000);
  EXPECT_EQ(out[299999], 299999.0);
  EXPECT_EQ(out[300000], -1.0);
}

TEST_F(CachedFetchTest, SixteenBitSamplesReadAsEightBitAndReal) {
  device_->fetchValues = {0x1234, -0x1234};
  int16_t fetched[2] = {};
  ASSERT_EQ(TarvixSub_FetchBinary16(vi_, "0", 0.0, 2, fetched, info_), 0);
  int8_t bytes[2] = {};
  // Reading 16-bit samples as 8-bit keeps the high byte, 0x1234 to 0x12 and -0x1234 to -0x13, and
  // scales the stored gain 0.5 by 256; offset, initial x and reserved2 come from the fetch
  // unchanged.
  ASSERT_EQ(TarvixSub_CachedFetch(vi_, "0", 2, 1, bytes, info_), 0);
  EXPECT_EQ(bytes[0], 0x12);
  EXPECT_EQ(bytes[1], -0x13);
  EXPECT_EQ(info_[0].gain, 0.5 * 256);
  EXPECT_EQ(info_[0].offset, 0.25);
  EXPECT_EQ(info_[0].actualSamples, 2);
  EXPECT_EQ(info_[0].absoluteInitialX, 1.0);
  EXPECT_EQ(info_[0].reserved2, 4.0);

  double real[2] = {};
  // The real read applies the stored gain and offset and reports gain 1 and offset 0.
  ASSERT_EQ(TarvixSub_CachedFetch(vi_, "0", 2, 8, real, info_), 0);
  EXPECT_EQ(real[0], 0x1234 * 0.5 + 0.25);
  EXPECT_EQ(real[1], -0x1234 * 0.5 + 0.25);
  EXPECT_EQ(info_[0].gain, 1.0);
  EXPECT_EQ(info_[0].offset, 0.0);
}

TEST_F(CachedFetchTest, RealSamplesRequantized) {
  device_->fetchValues = {0.5, 1.0};
  double fetched[2] = {};
  ASSERT_EQ(TarvixSub_Fetch(vi_, "0", 0.0, 2, fetched, info_), 0);
  int8_t bytes[2] = {};
  // Stored reals are requantized with the numbers traced in RequantizeSamples: 0.5 gives code 0
  // and 1.0 gives code 127.
  ASSERT_EQ(TarvixSub_CachedFetch(vi_, "0", 2, 1, bytes, info_), 0);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 127);
  EXPECT_DOUBLE_EQ(info_[0].gain, 1.0 / 254);
  EXPECT_EQ(info_[0].offset, 0.5);

  device_->fetchValues = {0.0};
  ASSERT_EQ(TarvixSub_Fetch(vi_, "0", 0.0, 2, fetched, info_), 0);
  int16_t words[2] = {5, 5};
  // With only zeros cached, the 16-bit read writes codes 0 over the 5s and the neutral gain 1 and
  // offset 0.
  ASSERT_EQ(TarvixSub_CachedFetch(vi_, "0", 2, 2, words, info_), 0);
  EXPECT_EQ(words[0], 0);
  EXPECT_EQ(words[1], 0);
  EXPECT_EQ(info_[0].gain, 1.0);
  EXPECT_EQ(info_[0].offset, 0.0);
}

TEST_F(CachedFetchTest, OtherWidthIsNotCachedAndMissingChannelsKeepTheirSlots) {
  int8_t bytes[2] = {};
  ASSERT_EQ(TarvixSub_FetchBinary8(vi_, "0", 0.0, 2, bytes, info_), 0);
  double real[2] = {};
  // Channel 0 is cached as 8-bit, but channel 1's real fetch after it is not, so in "1,0" the
  // first slot (out[0..1] and read[0]) stays as the caller set it, while channel 0 fills the
  // second slot, out[2..3].
  ASSERT_EQ(TarvixSub_Fetch(vi_, "1", 0.0, 2, real, info_), 0);

  int8_t out[4] = {0x55, 0x55, 0x55, 0x55};
  tWaveformInfo read[2] = {};
  read[0].gain = -7.0;
  ASSERT_EQ(TarvixSub_CachedFetch(vi_, "1,0", 2, 1, out, read), 0);
  EXPECT_EQ(out[0], 0x55);
  EXPECT_EQ(out[1], 0x55);
  EXPECT_EQ(read[0].gain, -7.0);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[3], 1);
  EXPECT_EQ(read[1].actualSamples, 2);
}

TEST_F(CachedFetchTest, InitiateEmptiesAndDisabledWritesNothing) {
  double fetched[2] = {};
  ASSERT_EQ(TarvixSub_Fetch(vi_, "0", 0.0, 2, fetched, info_), 0);
  // With privilege 0, the cached read returns 0 but copies nothing and reports 0 samples.
  ASSERT_EQ(TarvixSub_RequestPrivilege(vi_, 0), 0);
  double out[2] = {-1.0, -1.0};
  tWaveformInfo read[1] = {};
  EXPECT_EQ(TarvixSub_CachedFetch(vi_, "0", 2, 8, out, read), 0);
  EXPECT_EQ(out[1], -1.0);
  EXPECT_EQ(read[0].actualSamples, 0);

  // InitiateAcquisition empties the cache, so the read after caching is turned back on still finds
  // nothing.
  ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
  ASSERT_EQ(TarvixSub_RequestPrivilege(vi_, 1), 0);
  EXPECT_EQ(TarvixSub_CachedFetch(vi_, "0", 2, 8, out, read), 0);
  EXPECT_EQ(out[1], -1.0);
  EXPECT_EQ(read[0].actualSamples, 0);
}

}  // namespace
