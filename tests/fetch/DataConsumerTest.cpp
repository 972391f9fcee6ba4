// The data consumers: conversion of chunks into a group's buffers, counts, carried partial frames
// and the failures they raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "RaisedError.h"
#include "qvsdo/fetch/DataConsumer.h"

namespace {

using qvdatamanip::StaticCastModifier;
using qvsdo::DataConsumer;
using qvsdo::LeftShiftModifier;
using qvsdo::RightShiftModifier;
using qvsdo::ScalingCoefficients;

// Source-file tag expected on every error the consumer raises.
const char* const kFile = "qvsdo/fetch/DataConsumer";

// Little-endian 16-bit codes, frame after frame.
std::vector<uint8_t> interleave(const std::vector<int16_t>& codes) {
  std::vector<uint8_t> bytes(codes.size() * 2);
  std::memcpy(bytes.data(), codes.data(), bytes.size());
  return bytes;
}

// Per-channel buffers of one type and the pointer array handed to setDestination.
template <class T>
struct Buffers {
  // Every slot starts as 99 so that samples the consumer did not write stay visible in the checks.
  Buffers(size_t channels, size_t samples) : data(channels, std::vector<T>(samples, T(99))) {
    // pointers holds each channel vector's data address; the vectors are never resized afterwards,
    // so the addresses stay valid.
    for (auto& d : data) pointers.push_back(d.data());
  }
  std::vector<std::vector<T>> data;
  std::vector<void*> pointers;
};

template <class T, class M>
std::vector<std::vector<T>> convertPair(const std::vector<M>& modifiers) {
  // Two frames of two channels: channel 0 receives 300 and channel 1 receives -256 in each frame.
  const std::vector<uint8_t> bytes = interleave({300, -256, 300, -256});
  DataConsumer<T, M> consumer(2, &modifiers);
  Buffers<T> out(2, 2);
  consumer.setDestination(out.pointers.data(), 2, 2);
  // consume returns the number of whole frames written, here 2.
  EXPECT_EQ(consumer.consume(bytes.data(), bytes.size(), 0), 2u);
  return out.data;
}

TEST(DataConsumer, EachInstanceConvertsTheDeviceCodes) {
  using Pair = std::vector<std::vector<short>>;
  // Worked values: a right shift by 8 turns 300 into 1 and -256 into -1, and a left shift by 16
  // multiplies by 65536. Scaling applies gain then offset per channel, so 300*0.5+1 = 151 and
  // -256*2-3 = -515.
  EXPECT_EQ((convertPair<short>(std::vector<StaticCastModifier>(2))), (Pair{{300, 300}, {-256, -256}}));
  EXPECT_EQ((convertPair<signed char>(std::vector<RightShiftModifier>(2, {8}))),
            (std::vector<std::vector<signed char>>{{1, 1}, {-1, -1}}));
  EXPECT_EQ((convertPair<int>(std::vector<LeftShiftModifier>(2, {16}))),
            (std::vector<std::vector<int>>{{300 * 65536, 300 * 65536}, {-256 * 65536, -256 * 65536}}));
  EXPECT_EQ((convertPair<double>(std::vector<ScalingCoefficients>{{0.5, 1.0}, {2.0, -3.0}})),
            (std::vector<std::vector<double>>{{151.0, 151.0}, {-515.0, -515.0}}));
}

class ShortConsumerTest : public ::testing::Test {
 protected:
  std::vector<StaticCastModifier> modifiers = std::vector<StaticCastModifier>(2);
  DataConsumer<short, StaticCastModifier> consumer{2, &modifiers};
  Buffers<short> out{2, 3};
  // Six frames of two channels at four bytes each, with channel 0 counting up and channel 1
  // counting down.
  std::vector<uint8_t> bytes = interleave({1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6});

  // Each call starts a new transfer into the same buffers and resets the counts the consumer
  // reports.
  void destination(uint64_t samples = 3) { consumer.setDestination(out.pointers.data(), 2, samples); }
  std::pair<uint64_t, uint64_t> counts() const {
    // Seeded with 7 so that a getter which left them untouched would show up.
    uint64_t channels = 7;
    uint64_t samples = 7;
    consumer.getConsumedCounts(channels, samples);
    return {channels, samples};
  }
};

TEST_F(ShortConsumerTest, ChunksFillTheRoomLeftAndNoMore) {
  destination();
  EXPECT_EQ(counts(), std::make_pair(uint64_t{0}, uint64_t{0}));
  EXPECT_EQ(consumer.consume(bytes.data(), 10, 0), 2u);  // the last 2 bytes begin a frame
  // The counts are channels, then whole frames written so far.
  EXPECT_EQ(counts(), std::make_pair(uint64_t{2}, uint64_t{2}));
  // The 2 carried bytes plus the first 2 of this chunk complete frame 3. That fills the 3-sample
  // destination, so the rest of the chunk is ignored.
  EXPECT_EQ(consumer.consume(bytes.data() + 10, 10, 0), 1u);  // room for one more
  // A full destination takes nothing more.
  EXPECT_EQ(consumer.consume(bytes.data() + 20, 4, 0), 0u);
  EXPECT_EQ(counts(), std::make_pair(uint64_t{2}, uint64_t{3}));
  EXPECT_EQ(out.data[0], (std::vector<short>{1, 2, 3}));
  EXPECT_EQ(out.data[1], (std::vector<short>{-1, -2, -3}));

  destination();
  EXPECT_EQ(counts(), std::make_pair(uint64_t{0}, uint64_t{0}));
  // An offset equal to the chunk size leaves no bytes, so nothing is written. An offset of 8 skips
  // two frames, so writing starts at code 3.
  EXPECT_EQ(consumer.consume(bytes.data(), bytes.size(), bytes.size()), 0u);
  EXPECT_EQ(consumer.consume(bytes.data(), bytes.size(), 8), 3u);
  EXPECT_EQ(out.data[0], (std::vector<short>{3, 4, 5}));
  EXPECT_EQ(out.data[1], (std::vector<short>{-3, -4, -5}));
}

TEST_F(ShortConsumerTest, OffsetBeyondTheChunkIsRefused) {
  destination();
  // An offset of 5 into a 4-byte chunk is refused before anything is converted, so the sample
  // count stays 0.
  const auto e = qvtest::raised([&] { consumer.consume(bytes.data(), 4, 5); });
  EXPECT_EQ(e.code, -52005);
  EXPECT_EQ(e.constant, "qvapalerr_invalidParameter");
  EXPECT_EQ(e.file, kFile);
  EXPECT_EQ(e.line, 91);
  EXPECT_EQ(e.component, "qv7391API");
  EXPECT_EQ(qverr_jsonGetString(qverr_jsonFindMember(e.json.c_str(), "qvsdo_debug")),
            "strategy array offset is greater than array size");
  EXPECT_EQ(counts().second, 0u);
}

TEST_F(ShortConsumerTest, KernelFailuresKeepWhatWasConverted) {
  // Shared checks for an error reported by the conversion itself rather than by the argument
  // check.
  const auto expectKernelError = [](const qvtest::RaisedError& e, uint32_t code) {
    EXPECT_EQ(e.code, static_cast<int32_t>(code));
    EXPECT_EQ(e.constant, "error");
    EXPECT_EQ(e.file, kFile);
    EXPECT_EQ(e.line, 50);
    EXPECT_EQ(e.component, "qv7391API");
    EXPECT_EQ(qverr_jsonGetString(qverr_jsonFindMember(e.json.c_str(), "translator")), "mxlator_qv7391API");
  };
  destination();
  EXPECT_EQ(consumer.consume(bytes.data(), 6, 0), 1u);  // one frame and half of the next
  // A null chunk raises without disturbing the one frame already counted.
  expectKernelError(qvtest::raised([&] { consumer.consume(nullptr, 6, 0); }), 0xBFFA8604);
  EXPECT_EQ(counts().second, 1u);
  // The half frame kept before the failure is still completed by the next chunk.
  EXPECT_EQ(consumer.consume(bytes.data() + 6, 2, 0), 1u);
  EXPECT_EQ(out.data[0], (std::vector<short>{1, 2, 99}));
  EXPECT_EQ(out.data[1], (std::vector<short>{-1, -2, 99}));

  // A null second destination fails the whole chunk. setDestination reset the count to 0, and
  // channel 0's first slot keeps the 1 from before, so nothing was written even to the valid
  // channel.
  std::vector<void*> missing{out.pointers[0], nullptr};
  consumer.setDestination(missing.data(), 2, 3);
  expectKernelError(qvtest::raised([&] { consumer.consume(bytes.data(), 8, 0); }), 0xBFFA8604);
  EXPECT_EQ(counts().second, 0u);
  EXPECT_EQ(out.data[0][0], 1);

  // Each remaining case raises its own code: one modifier for two channels, a destination of zero
  // channels, and a consumer built with 3 rather than 2 as its first argument.
  const std::vector<StaticCastModifier> one(1);
  DataConsumer<short, StaticCastModifier> shortOfModifiers(2, &one);
  shortOfModifiers.setDestination(out.pointers.data(), 2, 3);
  expectKernelError(qvtest::raised([&] { shortOfModifiers.consume(bytes.data(), 8, 0); }), 0xBFFA8602);

  consumer.setDestination(out.pointers.data(), 0, 3);
  expectKernelError(qvtest::raised([&] { consumer.consume(bytes.data(), 8, 0); }), 0xBFFA8611);

  DataConsumer<short, StaticCastModifier> oddWidth(3, &modifiers);
  oddWidth.setDestination(out.pointers.data(), 2, 3);
  expectKernelError(qvtest::raised([&] { oddWidth.consume(bytes.data(), 8, 0); }), 0xBFFA8607);
}

// A record delivered in chunks of any size fills the buffers exactly as one chunk does.
template <class T, class M>
void expectChunkedEqualsWhole(uint64_t channels, const std::vector<M>& modifiers) {
  // Nine frames of distinct codes spread over the 16-bit range, so a misplaced sample always shows
  // as a different value.
  const uint64_t frames = 9;
  std::vector<int16_t> codes;
  for (uint64_t i = 0; i < frames * channels; ++i) codes.push_back(static_cast<int16_t>(i * 997 - 20000));
  const std::vector<uint8_t> bytes = interleave(codes);

  DataConsumer<T, M> consumer(2, &modifiers);
  Buffers<T> whole(channels, frames);
  consumer.setDestination(whole.pointers.data(), channels, frames);
  // The one-chunk result is the reference that every chunked run must reproduce.
  ASSERT_EQ(consumer.consume(bytes.data(), bytes.size(), 0), frames);

  for (const std::vector<uint64_t>& sizes :
       {std::vector<uint64_t>{10, 6}, {1}, {3}, {5, 7}, {13}, {2 * channels + 1}, {255}}) {
    SCOPED_TRACE(testing::Message() << channels << " channels, first chunk " << sizes[0]);
    // A partial frame of an earlier transfer is dropped by setDestination.
    consumer.consume(bytes.data(), 3, 0);
    Buffers<T> chunked(channels, frames);
    consumer.setDestination(chunked.pointers.data(), channels, frames);
    uint64_t position = 0;
    uint64_t total = 0;
    for (size_t i = 0; position < bytes.size(); ++i) {
      // The last chunk is cut short at the end of the data.
      const uint64_t size = std::min<uint64_t>(sizes[i % sizes.size()], bytes.size() - position);
      // Each chunk is a fresh copy, as the FIFO hands out memory that is gone afterwards.
      std::vector<uint8_t> chunk(bytes.begin() + position, bytes.begin() + position + size);
      total += consumer.consume(chunk.data(), chunk.size(), 0);
      // Overwriting the chunk after consume shows that any partial frame was copied into the
      // consumer rather than read later through the chunk pointer.
      std::fill(chunk.begin(), chunk.end(), 0xA5);
      position += size;
    }
    // The frame counts returned over all chunks must add up to the nine frames.
    EXPECT_EQ(total, frames);
    EXPECT_EQ(chunked.data, whole.data);
  }
}

TEST(DataConsumer, PartialFramesAreCompletedByTheNextChunk) {
  // 33 and 200 channels: more buffers, and with 200 a longer frame, than the consumer keeps in place.
  for (const uint64_t channels : {1, 2, 4, 8, 32, 33, 200}) {
    expectChunkedEqualsWhole<short>(channels, std::vector<StaticCastModifier>(channels));
    std::vector<ScalingCoefficients> scaling;
    // A distinct gain and offset per channel make a sample written to the wrong buffer change the
    // result.
    for (uint64_t k = 0; k < channels; ++k) scaling.push_back({0.25 * (k + 1), -1.0 * k});
    expectChunkedEqualsWhole<double>(channels, scaling);
  }
}

TEST(DataConsumer, FourFramesInChunksOfTenAndSix) {
  const std::vector<StaticCastModifier> modifiers(2);
  DataConsumer<short, StaticCastModifier> consumer(2, &modifiers);
  const std::vector<uint8_t> bytes = interleave({1, -1, 2, -2, 3, -3, 4, -4});
  Buffers<short> out(2, 4);
  consumer.setDestination(out.pointers.data(), 2, 4);
  // 10 bytes are two frames plus half a frame; the next 6 bytes finish that frame and add the
  // fourth.
  EXPECT_EQ(consumer.consume(bytes.data(), 10, 0), 2u);
  EXPECT_EQ(consumer.consume(bytes.data() + 10, 6, 0), 2u);
  EXPECT_EQ(out.data[0], (std::vector<short>{1, 2, 3, 4}));
  EXPECT_EQ(out.data[1], (std::vector<short>{-1, -2, -3, -4}));
}

}  // namespace
