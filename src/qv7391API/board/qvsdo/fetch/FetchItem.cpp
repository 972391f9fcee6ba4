/*
 * Works on one record of one channel group. It caps the sample count and picks the first sample,
 * taken from the group's lowest read pointer when the fetch follows read pointers. After the
 * transfer it stores the written counts and timing in each waveform info and moves every read
 * pointer of the group, so the group stays in step.
 */
#include "qvsdo/fetch/FetchItem.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace qvsdo {

uint64_t FetchItem::limitSampleCount(uint64_t n) {
  sampleCount_ = std::min(n, parameters_->numberOfSamples);
  return sampleCount_;
}

ChannelReadPointer& FetchItem::readPointer(uint32_t channel) {
  if (readPointers_ == nullptr || channel >= readPointers_->size()) {
    throw std::out_of_range("invalid vector<T> subscript");
  }
  return (*readPointers_)[channel];
}

int64_t FetchItem::firstSampleIndex() {
  if (parameters_->relativeTo != kFetchRelativeToReadPointer) return parameters_->offset;
  // An empty group has no read pointer to follow.
  const uint32_t lowest = channelMask_ == 0 ? 32u : static_cast<uint32_t>(std::countr_zero(channelMask_));
  ChannelReadPointer& pointer = readPointer(lowest);
  // An absent record also differs from record_, so a channel's first read-pointer fetch starts at
  // 0.
  if (pointer.record != record_) {
    pointer.record = record_;
    pointer.position = 0;
  }
  // The position is cast to int64_t next, so a larger value would turn negative.
  if (pointer.position > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    throw std::range_error("read pointer position beyond the signed 64-bit range");
  }
  int64_t first = 0;
  if (__builtin_add_overflow(static_cast<int64_t>(pointer.position), parameters_->offset, &first)) {
    throw std::range_error("read pointer position plus offset beyond the signed 64-bit range");
  }
  return first;
}

void FetchItem::recordSamplesFetched(uint64_t first, uint64_t count) {
  for (WaveformInfo* info : waveformInfos_) {
    if (info != nullptr) info->samplesWritten = static_cast<int32_t>(count);
  }
  // For example, first 100 and count 50 leave each pointer at 150; count 0 moves nothing.
  if (count == 0) return;
  for (uint32_t rest = channelMask_; rest != 0; rest &= rest - 1) {
    ChannelReadPointer& pointer = readPointer(static_cast<uint32_t>(std::countr_zero(rest)));
    pointer.record = record_;
    pointer.position = first + count;
  }
}

void FetchItem::setWaveformTiming(double startTime, double startTimeFromTrigger) {
  const double interval = 1.0 / parameters_->decimatedSampleRate;
  for (WaveformInfo* info : waveformInfos_) {
    if (info == nullptr) continue;
    info->startTime = startTime;
    info->startTimeFromTrigger = startTimeFromTrigger;
    info->sampleInterval = interval;
  }
}

}  // namespace qvsdo
