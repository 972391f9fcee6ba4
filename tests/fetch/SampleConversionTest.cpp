// The conversion kernels and their dispatchers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "qvsdo/fetch/SampleConversion.h"

namespace {

using qvdatamanip::ConversionBlock;
using qvdatamanip::StaticCastModifier;
using qvsdo::LeftShiftModifier;
using qvsdo::RightShiftModifier;
using qvsdo::ScalingCoefficients;

// Chooses, for each destination type, the modifier the kernels take and a per-channel value for
// it, so that channels get different modifiers.
template <class T>
struct Family;
template <>
struct Family<double> {
  using M = ScalingCoefficients;
  // Channel k gets gain 0.5 + k and offset -0.25 k.
  static M modifier(int k) { return {0.5 + k, -0.25 * k}; }
};
template <>
struct Family<signed char> {
  using M = RightShiftModifier;
  // Even channels shift by 8 and odd channels by 3, so both shift counts are tested in one call.
  static M modifier(int k) { return {k % 2 == 0 ? 8 : 3}; }
};
template <>
struct Family<short> {
  using M = StaticCastModifier;
  static M modifier(int) { return {}; }
};
template <>
struct Family<int> {
  using M = LeftShiftModifier;
  // Even channels shift by 16 and odd channels by 5.
  static M modifier(int k) { return {k % 2 == 0 ? 16 : 5}; }
};

// Writes `frames` random frames of `channels` codes through the chosen loop and through the
// channel-by-channel one; both must give the same bytes.
template <class S, class T>
void expectUnrolledMatchesGeneral(int channels, std::mt19937_64& random) {
  using M = typename Family<T>::M;
  // 37 is odd and prime, so no even channel count divides the frames into equal groups.
  const uint64_t frames = 37;
  // The extra byte leaves room to start the source one byte in.
  std::vector<uint8_t> bytes(frames * channels * sizeof(S) + 1);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  // One byte in: sources need no alignment.
  const S* source = reinterpret_cast<const S*>(bytes.data() + 1);
  std::vector<M> modifiers;
  for (int k = 0; k < channels; ++k) modifiers.push_back(Family<T>::modifier(k));

  // Each channel gets 3 more slots than frames. With a first index of 2, writes land at 2 through
  // 38, and the zeros left at 0, 1 and 39 are part of the byte comparison, so a stray write shows
  // up.
  std::vector<std::vector<T>> chosen(channels, std::vector<T>(frames + 3));
  std::vector<std::vector<T>> general(channels, std::vector<T>(frames + 3));
  std::vector<T*> chosenPointers;
  std::vector<T*> generalPointers;
  for (int k = 0; k < channels; ++k) {
    chosenPointers.push_back(chosen[k].data());
    generalPointers.push_back(general[k].data());
  }
  // c and n receive the channel count and the frame count converted. The second pair comes from
  // the general loop.
  uint64_t c1 = 0, n1 = 0, c2 = 0, n2 = 0;
  const uint64_t count = frames * channels;
  // Arguments in order: source, code count, first code, step between frames, destinations, their
  // count, first destination, destination length, first index written, modifiers, their count, and
  // the two results.
  ASSERT_EQ(qvdatamanip::convertInterleaved(source, count, 0, channels, chosenPointers.data(), channels, 0,
                                            frames + 3, 2, modifiers.data(), modifiers.size(), c1, n1),
            0);
  ASSERT_EQ(qvdatamanip::detail::convertInterleavedGeneral(source, count, 0, channels, generalPointers.data(),
                                                           channels, 0, frames + 3, 2, modifiers.data(),
                                                           modifiers.size(), c2, n2),
            0);
  // Every channel is converted and every frame is written: for 8 channels, c is 8 and n is 37.
  EXPECT_EQ(c1, static_cast<uint64_t>(channels));
  EXPECT_EQ(n1, frames);
  EXPECT_EQ(c2, c1);
  EXPECT_EQ(n2, n1);
  for (int k = 0; k < channels; ++k) {
    EXPECT_EQ(std::memcmp(chosen[k].data(), general[k].data(), chosen[k].size() * sizeof(T)), 0)
        << "channel " << k << " of " << channels << ", source width " << sizeof(S);
  }
}

// A fixed seed keeps the random bytes the same on every run. The channel counts cover powers of
// two and the odd count 3.
TEST(ConvertInterleaved, UnrolledGroupsWriteWhatTheGeneralLoopWrites) {
  std::mt19937_64 random(7391);
  for (const int channels : {1, 2, 4, 8, 3}) {
    SCOPED_TRACE(channels);
    expectUnrolledMatchesGeneral<int8_t, double>(channels, random);
    expectUnrolledMatchesGeneral<int16_t, double>(channels, random);
    expectUnrolledMatchesGeneral<int32_t, double>(channels, random);
    expectUnrolledMatchesGeneral<int64_t, double>(channels, random);
    expectUnrolledMatchesGeneral<int8_t, signed char>(channels, random);
    expectUnrolledMatchesGeneral<int16_t, signed char>(channels, random);
    expectUnrolledMatchesGeneral<int32_t, signed char>(channels, random);
    expectUnrolledMatchesGeneral<int64_t, signed char>(channels, random);
    expectUnrolledMatchesGeneral<int8_t, short>(channels, random);
    expectUnrolledMatchesGeneral<int16_t, short>(channels, random);
    expectUnrolledMatchesGeneral<int32_t, short>(channels, random);
    expectUnrolledMatchesGeneral<int64_t, short>(channels, random);
    expectUnrolledMatchesGeneral<int8_t, int>(channels, random);
    expectUnrolledMatchesGeneral<int16_t, int>(channels, random);
    expectUnrolledMatchesGeneral<int32_t, int>(channels, random);
    expectUnrolledMatchesGeneral<int64_t, int>(channels, random);
  }
}

// Each block converts the same codes, read from the four source widths, into one destination type
// with one modifier, and checks chosen outputs.
TEST(ConvertInterleaved, ConversionOfEachDestinationType) {
  const int64_t codes[] = {300, -256, -32768, 32767};
  int8_t in8[4];
  int16_t in16[4];
  int32_t in32[4];
  int64_t in64[4];
  for (int i = 0; i < 4; ++i) {
    in8[i] = static_cast<int8_t>(i < 2 ? codes[i] / 4 : codes[i] / 256);  // 75, -64, -128, 127
    in16[i] = static_cast<int16_t>(codes[i]);
    in32[i] = static_cast<int32_t>(codes[i]);
    in64[i] = codes[i];
  }
  uint64_t c = 0, n = 0;
  {
    int out[4];
    int* d[] = {out};
    const LeftShiftModifier m[] = {{16}};
    // A shift of 16 multiplies by 65536: 300 becomes 19660800, and -32768 keeps its sign.
    ASSERT_EQ(qvdatamanip::convertInterleaved(in16, 4, 0, 1, d, 1, 0, 4, 0, m, 1, c, n), 0);
    EXPECT_EQ(out[0], 300 * 65536);
    EXPECT_EQ(out[2], -32768 * 65536);
    // Counts past the word clear it, negative counts do not shift.
    const LeftShiftModifier wide[] = {{40}};
    ASSERT_EQ(qvdatamanip::convertInterleaved(in64, 4, 0, 1, d, 1, 0, 4, 0, wide, 1, c, n), 0);
    EXPECT_EQ(out[1], 0);
    const LeftShiftModifier negative[] = {{-3}};
    // A shift of -3 leaves -256 unchanged.
    ASSERT_EQ(qvdatamanip::convertInterleaved(in32, 4, 0, 1, d, 1, 0, 4, 0, negative, 1, c, n), 0);
    EXPECT_EQ(out[1], -256);
  }
  {
    signed char out[4];
    signed char* d[] = {out};
    const RightShiftModifier m[] = {{8}};
    // The right shift keeps the sign: 300 gives 1, -256 gives -1, -32768 gives -128 and 32767
    // gives 127.
    ASSERT_EQ(qvdatamanip::convertInterleaved(in16, 4, 0, 1, d, 1, 0, 4, 0, m, 1, c, n), 0);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], -1);
    EXPECT_EQ(out[2], -128);
    EXPECT_EQ(out[3], 127);
    // From 8-bit sources, 75 >> 8 is 0 and -64 >> 8 is -1.
    ASSERT_EQ(qvdatamanip::convertInterleaved(in8, 4, 0, 1, d, 1, 0, 4, 0, m, 1, c, n), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], -1);
    const RightShiftModifier wide[] = {{99}};
    // A shift of 99 leaves only the sign: 0 for 300 and -1 for -256.
    ASSERT_EQ(qvdatamanip::convertInterleaved(in64, 4, 0, 1, d, 1, 0, 4, 0, wide, 1, c, n), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], -1);
  }
  {
    short out[4];
    short* d[] = {out};
    const StaticCastModifier m[] = {{}};
    const int64_t big[] = {0x12345678, -70000, 5, -5};
    // The cast keeps the low 16 bits: 0x12345678 gives 0x5678, and -70000 gives -70000 + 65536 =
    // -4464.
    ASSERT_EQ(qvdatamanip::convertInterleaved(big, 4, 0, 1, d, 1, 0, 4, 0, m, 1, c, n), 0);
    EXPECT_EQ(out[0], 0x5678);
    EXPECT_EQ(out[1], static_cast<short>(-70000 + 65536));
    ASSERT_EQ(qvdatamanip::convertInterleaved(in8, 4, 0, 1, d, 1, 0, 4, 0, m, 1, c, n), 0);
    EXPECT_EQ(out[1], -64);  // sign-extended
  }
  {
    double out[4];
    double* d[] = {out};
    // The first coefficient multiplies and the second is added: 300 * 0.5 + 1 = 151 and -32768 *
    // 0.5 + 1 = -16383.
    const ScalingCoefficients m[] = {{0.5, 1.0}};
    ASSERT_EQ(qvdatamanip::convertInterleaved(in32, 4, 0, 1, d, 1, 0, 4, 0, m, 1, c, n), 0);
    EXPECT_EQ(out[0], 151.0);
    EXPECT_EQ(out[2], -16383.0);
  }
}

TEST(ConvertInterleaved, ChecksInTheirOrder) {
  int16_t source[8] = {};
  short a[4];
  short b[4];
  short* two[] = {a, b};
  const StaticCastModifier m[2] = {};
  uint64_t c = 9, n = 9;
  // Resets both results to 9 before each call, then requires them to be 0 after any failure. On
  // success they may be anything.
  const auto call = [&](const int16_t* s, uint64_t count, uint64_t start, uint64_t step, short* const* d,
                        uint64_t dCount, uint64_t firstD, uint64_t dLength, uint64_t firstIndex,
                        const StaticCastModifier* mod, uint64_t modCount) {
    c = n = 9;
    const int32_t status = qvdatamanip::convertInterleaved(s, count, start, step, d, dCount, firstD, dLength,
                                                           firstIndex, mod, modCount, c, n);
    EXPECT_EQ(c, status == 0 ? c : 0u);
    EXPECT_EQ(n, status == 0 ? n : 0u);
    return status;
  };
  using qvdatamanip::kStatusNullPointer;
  using qvdatamanip::kStatusStartOutOfRange;
  using qvdatamanip::kStatusTooFewModifiers;
  using qvdatamanip::kStatusZeroStep;
  EXPECT_EQ(call(nullptr, 8, 0, 2, two, 2, 0, 4, 0, m, 2), kStatusNullPointer);
  EXPECT_EQ(call(source, 8, 0, 2, nullptr, 2, 0, 4, 0, m, 2), kStatusNullPointer);
  EXPECT_EQ(call(source, 8, 0, 2, two, 2, 0, 4, 0, nullptr, 2), kStatusNullPointer);
  // Null pointers before ranges, ranges before modifiers, modifiers before the step.
  EXPECT_EQ(call(nullptr, 8, 9, 0, two, 2, 0, 4, 0, m, 0), kStatusNullPointer);
  // A first code of 9 lies past the 8 codes.
  EXPECT_EQ(call(source, 8, 9, 2, two, 2, 0, 4, 0, m, 2), kStatusStartOutOfRange);
  // A first destination of 3 lies past the 2 destinations.
  EXPECT_EQ(call(source, 8, 0, 2, two, 2, 3, 4, 0, m, 2), kStatusStartOutOfRange);
  // A first index of 5 lies past a length of 4, and it is reported even though no modifiers are
  // given.
  EXPECT_EQ(call(source, 8, 0, 2, two, 2, 0, 4, 5, m, 0), kStatusStartOutOfRange);
  // Two destinations with a step of 2 need two modifiers, and only one is given.
  EXPECT_EQ(call(source, 8, 0, 2, two, 2, 0, 4, 0, m, 1), kStatusTooFewModifiers);
  // With a step of 0, zero modifiers are not counted as too few, so the step check is what fails.
  EXPECT_EQ(call(source, 8, 0, 0, two, 2, 0, 4, 0, m, 0), kStatusZeroStep);
  // A null entry inside an otherwise valid destination list is also refused.
  short* missing[] = {a, nullptr};
  EXPECT_EQ(call(source, 8, 0, 2, missing, 2, 0, 4, 0, m, 2), kStatusNullPointer);
  // Ranges at their ends are fine and convert nothing.
  EXPECT_EQ(call(source, 8, 8, 2, two, 2, 0, 4, 4, m, 2), 0);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(c, 2u);
}

TEST(ConvertInterleavedBySourceWidth, ChecksAndSampleCount) {
  short a[8];
  short b[8];
  short* two[] = {a, b};
  const StaticCastModifier m[2] = {};
  // The block carries everything except the source, so one set-up serves every width. Its samples
  // and channels fields receive the results.
  ConversionBlock<short, StaticCastModifier> block;
  block.step = 2;
  block.destinations = two;
  block.destinationCount = 2;
  block.destinationLength = 8;
  block.modifiers = m;
  block.modifierCount = 2;
  const uint8_t data[11] = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6};
  using qvdatamanip::convertInterleavedBySourceWidth;
  // Width 3 is refused before the null check, since the call with null data gets the same status.
  EXPECT_EQ(convertInterleavedBySourceWidth(3, data, 10, 0, block), qvdatamanip::kStatusUnsupportedWidth);
  EXPECT_EQ(convertInterleavedBySourceWidth(3, nullptr, 10, 0, block), qvdatamanip::kStatusUnsupportedWidth);
  EXPECT_EQ(convertInterleavedBySourceWidth(2, nullptr, 10, 0, block), qvdatamanip::kStatusNullPointer);
  // An offset of 11 lies past the 10 bytes.
  EXPECT_EQ(convertInterleavedBySourceWidth(2, data, 10, 11, block), qvdatamanip::kStatusStartOutOfRange);
  // Whole samples from the offset on: 9 bytes from offset 1 are 4 samples, 2 frames.
  EXPECT_EQ(convertInterleavedBySourceWidth(2, data, 10, 1, block), 0);
  // samples holds frames, not codes. Read little-endian from offset 1, the codes are 0x200, 0x300,
  // 0x400 and 0x500: frame 0 fills a[0] and b[0], and frame 1 fills a[1] and b[1].
  EXPECT_EQ(block.samples, 2u);
  EXPECT_EQ(a[0], 0x200);
  EXPECT_EQ(b[1], 0x500);
  // At width 1, 11 bytes make 11 codes, 5 whole frames, with the last byte left over. b[4] gets
  // byte 9, which is 0.
  EXPECT_EQ(convertInterleavedBySourceWidth(1, data, 11, 0, block), 0);
  EXPECT_EQ(block.samples, 5u);
  EXPECT_EQ(b[4], 0);
  // At width 8, 11 bytes hold a single code, less than a frame, so nothing is converted, but the
  // channel count is still set.
  EXPECT_EQ(convertInterleavedBySourceWidth(8, data, 11, 0, block), 0);
  EXPECT_EQ(block.samples, 0u);
  EXPECT_EQ(block.channels, 2u);
}

}  // namespace
