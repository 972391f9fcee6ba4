// The sample sink of one channel group: deinterleaves each chunk the acquisition engine hands
// over and converts it into the group's destination buffers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "qvsdo/FetchParameters.h"
#include "qvsdo/fetch/DataConsumerInterface.h"
#include "qvsdo/fetch/SampleModifiers.h"

namespace qvsdo {

// Group sizes up to this many channels need no storage beyond the consumer itself.
inline constexpr uint64_t kDataConsumerInlineChannels = 32;

// Instances: <double, ScalingCoefficients>, <signed char, RightShiftModifier>,
// <short, qvdatamanip::StaticCastModifier>, <int, LeftShiftModifier>.

template <class T, class M>
class DataConsumer final : public DataConsumerInterface {
 public:
  // One modifier per channel position of the group; the modifiers are not owned and must outlive
  // the consumer.
  DataConsumer(int32_t sourceSampleWidth, std::span<const M> modifiers);
  DataConsumer(int32_t sourceSampleWidth, const std::vector<M>* modifiers)
      : DataConsumer(sourceSampleWidth,
                     modifiers != nullptr ? std::span<const M>(*modifiers) : std::span<const M>()) {}
  DataConsumer(const DataConsumer&) = delete;
  DataConsumer& operator=(const DataConsumer&) = delete;
  ~DataConsumer() override = default;

  // Converts the chunk's whole frames from `offset` on. A frame cut by the chunk's end is kept and
  // completed by the next chunk: the engine's chunks follow the FIFO depth, not the frames.
  uint64_t consume(const uint8_t* data, uint64_t length, uint64_t offset) override;
  // Also drops a partial frame kept from an earlier transfer.
  void setDestination(void* const* buffers, uint64_t bufferCount, uint64_t samplesWanted) override;
  void getConsumedCounts(uint64_t& channels, uint64_t& samples) const override;

 private:
  int32_t convertChunk(const uint8_t* data, uint64_t length, uint64_t offset, uint64_t firstIndex,
                       uint64_t& channels, uint64_t& samples) const;
  T* const* buffers() const {
    return bufferCount_ <= kDataConsumerInlineChannels ? inlineBuffers_.data() : moreBuffers_.data();
  }
  uint8_t* partialFrame() {
    return partialFrameSize_ <= inlineFrame_.size() ? inlineFrame_.data() : largeFrame_.data();
  }

  int32_t sourceSampleWidth_;
  // Typed copies of the caller's buffer pointers, in place for the groups a fetch plan makes.
  std::array<T*, kDataConsumerInlineChannels> inlineBuffers_;
  std::vector<T*> moreBuffers_;
  bool hasBuffers_ = false;
  uint64_t bufferCount_ = 0;
  uint64_t samplesWanted_ = 0;
  uint64_t samplesWritten_ = 0;
  uint64_t channelsWritten_ = 0;
  std::span<const M> modifiers_;
  // The bytes of a frame begun by an earlier chunk, fewer than one frame; in place up to the
  // largest group of 64-bit samples.
  std::array<uint8_t, kDataConsumerInlineChannels * 8> inlineFrame_;
  std::vector<uint8_t> largeFrame_;
  uint64_t partialFrameSize_ = 0;
  uint64_t partialBytes_ = 0;
};

}  // namespace qvsdo
