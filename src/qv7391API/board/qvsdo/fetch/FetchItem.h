// One planned fetch: one record of one channel group, with the group's buffers and consumer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "qvsdo/FetchParameters.h"
#include "qvsdo/fetch/ChannelReadPointer.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace qvsdo {

class DataConsumerInterface;

// Points into the fetch's parameters, the strategy's scaling and consumer, the session's read
// pointers and the caller's arrays of buffers and waveform records; all of them outlive the item,
// which owns no storage of its own.
class FetchItem {
 public:
  // Each waveform info starts at time 0 and carries the group's coefficients, or gain 1 and
  // offset 0 when the fetch scales to doubles itself.
  FetchItem(uint64_t record, const FetchParameters& parameters, std::vector<ChannelReadPointer>* readPointers,
            uint32_t channelMask, std::span<void* const> sampleBuffers,
            std::span<WaveformInfo* const> waveformInfos, std::span<const ScalingCoefficients> scaling,
            DataConsumerInterface* consumer);
  // The same over a list of coefficients (none when null).
  FetchItem(uint64_t record, const FetchParameters& parameters, std::vector<ChannelReadPointer>* readPointers,
            uint32_t channelMask, std::span<void* const> sampleBuffers,
            std::span<WaveformInfo* const> waveformInfos, const std::vector<ScalingCoefficients>* scaling,
            DataConsumerInterface* consumer)
      : FetchItem(record, parameters, readPointers, channelMask, sampleBuffers, waveformInfos,
                  scaling != nullptr ? std::span<const ScalingCoefficients>(*scaling)
                                     : std::span<const ScalingCoefficients>(),
                  consumer) {}

  uint64_t record() const { return record_; }
  uint64_t sampleCount() const { return sampleCount_; }
  // Caps the samples per channel at min(n, the fetch's number of samples).
  uint64_t limitSampleCount(uint64_t n);

  // The group's slices of the caller's arrays, ascending channel order.
  std::span<void* const> sampleBuffers() const { return sampleBuffers_; }
  std::span<WaveformInfo* const> waveformInfos() const { return waveformInfos_; }
  std::span<const ScalingCoefficients> scaling() const { return scaling_; }
  DataConsumerInterface* consumer() const { return consumer_; }
  uint32_t channelMask() const { return channelMask_; }
  const FetchParameters& parameters() const { return *parameters_; }

  double mtickTimestamp() const { return mtickTimestamp_; }
  bool hasMtickTimestamp() const { return hasMtickTimestamp_; }
  void setMtickTimestamp(double seconds) {
    mtickTimestamp_ = seconds;
    hasMtickTimestamp_ = true;
  }

  // The first sample of the record to read: the fetch offset, from the group's read pointer when
  // the fetch is relative to it. A read pointer on another record restarts at 0.
  int64_t firstSampleIndex();
  // Every waveform gets `count` samples written; a nonzero count moves the group's read
  // pointers behind the fetched samples.
  void recordSamplesFetched(uint64_t first, uint64_t count);
  void setWaveformTiming(double startTime, double startTimeFromTrigger);

 private:
  ChannelReadPointer& readPointer(uint32_t channel);

  uint64_t record_;
  uint64_t sampleCount_;
  std::span<void* const> sampleBuffers_;
  std::span<WaveformInfo* const> waveformInfos_;
  std::span<const ScalingCoefficients> scaling_;
  DataConsumerInterface* consumer_;
  const FetchParameters* parameters_;
  std::vector<ChannelReadPointer>* readPointers_;
  double mtickTimestamp_ = 0.0;
  uint32_t channelMask_;  // beside the flag, so that a plan of many records stays small
  bool hasMtickTimestamp_ = false;
};

// Inline: a plan of many records makes one per record and group.
inline FetchItem::FetchItem(uint64_t record, const FetchParameters& parameters,
                            std::vector<ChannelReadPointer>* readPointers, uint32_t channelMask,
                            std::span<void* const> sampleBuffers,
                            std::span<WaveformInfo* const> waveformInfos,
                            std::span<const ScalingCoefficients> scaling, DataConsumerInterface* consumer)
    : record_(record),
      sampleCount_(parameters.numberOfSamples),
      sampleBuffers_(sampleBuffers),
      waveformInfos_(waveformInfos),
      scaling_(scaling),
      consumer_(consumer),
      parameters_(&parameters),
      readPointers_(readPointers),
      channelMask_(channelMask) {
  const bool scaledByFetch = parameters.dataType == kFetchDataTypeDouble;
  for (size_t k = 0; k < waveformInfos_.size(); ++k) {
    WaveformInfo* info = waveformInfos_[k];
    if (info == nullptr) continue;
    info->startTime = 0.0;
    if (scaledByFetch) {
      info->gain = 1.0;
      info->offset = 0.0;
    } else if (k < scaling_.size()) {
      info->gain = scaling_[k].gain;
      info->offset = scaling_[k].offset;
    }
  }
}

}  // namespace qvsdo
