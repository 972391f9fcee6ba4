/*
 * Converts chunks of interleaved source samples into one channel group's typed destination
 * buffers. setDestination fixes the buffers and resets the counters for a transfer. Each consume
 * call then converts whole frames through convertChunk, first completing a frame left partial by
 * the previous chunk, and keeps the chunk's incomplete tail for the next call. The sample index
 * advances across calls, so consecutive chunks land one after another in the buffers.
 */
#include "qvsdo/fetch/DataConsumer.h"

#include <algorithm>
#include <cstring>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "qvsdo/fetch/SampleConversion.h"

namespace qvsdo {
namespace {

const char* const kFile = "qvsdo/fetch/DataConsumer";
[[noreturn]] void raiseConversionFailure(int32_t status) {
  qverr_raise(status, "error", kFile, 50, [](qverr_JsonCursor&) {});
}

}  // namespace

template <class T, class M>
DataConsumer<T, M>::DataConsumer(int32_t sourceSampleWidth, std::span<const M> modifiers)
    : sourceSampleWidth_(sourceSampleWidth), modifiers_(modifiers) {}

template <class T, class M>
void DataConsumer<T, M>::setDestination(void* const* buffers, uint64_t bufferCount, uint64_t samplesWanted) {
  hasBuffers_ = buffers != nullptr;
  bufferCount_ = bufferCount;
  if (buffers != nullptr) {
    T** typed = inlineBuffers_.data();
    // Up to 32 pointers go into the inline array and more into the vector; buffers() picks the
    // same storage by the same test on bufferCount_.
    if (bufferCount > kDataConsumerInlineChannels) {
      moreBuffers_.resize(bufferCount);
      typed = moreBuffers_.data();
    }
    for (uint64_t k = 0; k < bufferCount; ++k) typed[k] = static_cast<T*>(buffers[k]);
  }
  samplesWanted_ = samplesWanted;
  samplesWritten_ = 0;
  channelsWritten_ = 0;
  // A new destination discards any bytes kept from the previous transfer.
  partialBytes_ = 0;
}

template <class T, class M>
void DataConsumer<T, M>::getConsumedCounts(uint64_t& channels, uint64_t& samples) const {
  channels = channelsWritten_;
  samples = samplesWritten_;
}

template <class T, class M>
int32_t DataConsumer<T, M>::convertChunk(const uint8_t* data, uint64_t length, uint64_t offset,
                                         uint64_t firstIndex, uint64_t& channels, uint64_t& samples) const {
  qvdatamanip::ConversionBlock<T, M> block;
  block.step = bufferCount_;
  block.destinations = hasBuffers_ ? buffers() : nullptr;
  block.destinationCount = bufferCount_;
  block.firstDestination = 0;
  block.destinationLength = samplesWanted_;
  // The sample position in each destination where this conversion starts writing.
  block.firstIndex = firstIndex;
  block.modifiers = modifiers_.empty() ? nullptr : modifiers_.data();
  block.modifierCount = modifiers_.size();
  const int32_t status =
      qvdatamanip::convertInterleavedBySourceWidth(sourceSampleWidth_, data, length, offset, block);
  channels = block.channels;
  samples = block.samples;
  return status;
}

template <class T, class M>
uint64_t DataConsumer<T, M>::consume(const uint8_t* data, uint64_t length, uint64_t offset) {
  if (offset > length) {
    qverr_raiseWithRootText(qvapalerr_invalidParameter, "qvapalerr_invalidParameter", kFile, 91,
                            "qvsdo_debug", "strategy array offset is greater than array size");
  }
  uint64_t channels = 0;
  uint64_t written = 0;
  uint64_t position = offset;
  // Restored when a conversion fails; bytes copied into the frame past this count are then
  // ignored.
  const uint64_t keptBefore = partialBytes_;
  // Only set after a successful conversion, so the width and the group are valid here.
  if (partialBytes_ > 0 && data != nullptr) {
    const uint64_t frameBytes = partialFrameSize_;
    // Example: 4 channels of 2 bytes make an 8-byte frame; with 3 bytes kept, 5 are taken, or
    // fewer if the chunk is shorter, and the frame then stays partial.
    const uint64_t take = std::min(frameBytes - partialBytes_, length - position);
    std::memcpy(partialFrame() + partialBytes_, data + position, take);
    partialBytes_ += take;
    position += take;
    if (partialBytes_ == frameBytes) {
      // The completed frame is written at samplesWritten_, so the rest of the chunk starts at
      // samplesWritten_ + written.
      const int32_t status = convertChunk(partialFrame(), frameBytes, 0, samplesWritten_, channels, written);
      if (status != 0) {
        partialBytes_ = keptBefore;
        raiseConversionFailure(status);
      }
      partialBytes_ = 0;
    }
  }
  uint64_t samples = 0;
  const int32_t status = convertChunk(data, length, position, samplesWritten_ + written, channels, samples);
  if (status != 0) {
    partialBytes_ = keptBefore;
    raiseConversionFailure(status);
  }
  written += samples;
  // A tail is kept only when no frame is pending; if one still is, the chunk was used up filling
  // it.
  if (partialBytes_ == 0) {
    const uint64_t frameBytes = bufferCount_ * static_cast<uint64_t>(sourceSampleWidth_);
    // With an 8-byte frame and 100 bytes left after position, 100 % 8 = 4 bytes are kept.
    const uint64_t tail = (length - position) % frameBytes;
    if (tail > 0) {
      if (frameBytes > inlineFrame_.size()) largeFrame_.resize(frameBytes);
      // Set before partialFrame(), which chooses inline or vector storage by this size; frames
      // over 256 bytes use the vector.
      partialFrameSize_ = frameBytes;
      std::memcpy(partialFrame(), data + length - tail, tail);
      partialBytes_ = tail;
    }
  }
  channelsWritten_ = channels;
  samplesWritten_ += written;
  return written;
}

// The four pairings that the power-of-two strategy emplaces.
template class DataConsumer<double, ScalingCoefficients>;
template class DataConsumer<signed char, RightShiftModifier>;
template class DataConsumer<short, qvdatamanip::StaticCastModifier>;
template class DataConsumer<int, LeftShiftModifier>;

}  // namespace qvsdo
