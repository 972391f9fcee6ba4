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
// pointers and the caller's buffers; all of them outlive the item.
class FetchItem {
 public:
  // Each waveform info starts at time 0 and carries the group's coefficients, or gain 1 and
  // offset 0 when the fetch scales to doubles itself.
  FetchItem(uint64_t record, const FetchParameters& parameters, std::vector<ChannelReadPointer>* readPointers,
            uint32_t channelMask, std::span<void* const> sampleBuffers,
            std::span<WaveformInfo* const> waveformInfos, const std::vector<ScalingCoefficients>* scaling,
            DataConsumerInterface* consumer);

  uint64_t record() const { return record_; }
  uint64_t sampleCount() const { return sampleCount_; }
  // Caps the samples per channel at min(n, the fetch's number of samples).
  uint64_t limitSampleCount(uint64_t n);

  const std::vector<void*>& sampleBuffers() const { return sampleBuffers_; }
  const std::vector<WaveformInfo*>& waveformInfos() const { return waveformInfos_; }
  const std::vector<ScalingCoefficients>* scaling() const { return scaling_; }
  DataConsumerInterface* consumer() const { return consumer_; }
  uint32_t channelMask() const { return channelMask_; }
  const FetchParameters& parameters() const { return *parameters_; }

  double mtickTimestamp() const { return mtickTimestamp_; }
  bool hasMtickTimestamp() const { return hasMtickTimestamp_; }
  void setMtickTimestamp(double seconds);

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
  std::vector<void*> sampleBuffers_;
  std::vector<WaveformInfo*> waveformInfos_;
  const std::vector<ScalingCoefficients>* scaling_;
  DataConsumerInterface* consumer_;
  uint32_t channelMask_;
  const FetchParameters* parameters_;
  std::vector<ChannelReadPointer>* readPointers_;
  double mtickTimestamp_ = 0.0;
  bool hasMtickTimestamp_ = false;
};

}  // namespace qvsdo
