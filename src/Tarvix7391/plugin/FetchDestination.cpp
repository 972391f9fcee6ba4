/*
 * Checks and stores the sizes of a fetch, lays the waveforms of a flat caller buffer out back to
 * back, and turns seconds into the fixed-point timestamp that waveform records carry.
 */
#include "plugin/FetchDestination.h"

#include <cmath>
#include <limits>
#include <new>

#include "plugin/HostData.h"
#include "plugin/PluginStatus.h"

namespace tarvixcommon {

ViStatus iFetchDestination::storeSizes(int32_t channels, uint64_t samples, int32_t waveforms,
                                       int32_t multiplier, size_t& stride, bool recordFailure) {
  // Negative counts are refused and recorded before anything is stored, so the sizes keep their
  // earlier values.
  if (waveforms < 0 || multiplier < 0) {
    recordStatus(vi_, kErrorInvalidValue);
    return kErrorInvalidValue;
  }
  samples_ = samples;
  channels_ = channels;
  multiplier_ = multiplier;
  size_t total = 0;
  // The sizes are already stored when this test fails. stride is samples x multiplier x sample
  // size, and total is stride x waveforms, so 100 samples x 2 x 2-byte samples give a stride of
  // 400.
  if (samples > std::numeric_limits<size_t>::max() ||
      __builtin_mul_overflow(static_cast<size_t>(samples), static_cast<size_t>(multiplier), &stride) ||
      __builtin_mul_overflow(stride, sampleSizeOfDataType(dataType_), &stride) ||
      __builtin_mul_overflow(stride, static_cast<size_t>(waveforms), &total)) {
    if (recordFailure) recordStatus(vi_, kErrorOutOfMemory);
    return kErrorOutOfMemory;
  }
  return 0;
}

ViStatus iFetchDestination::resizeRecords(size_t count) {
  try {
    records_.resize(count);
    return 0;
  } catch (const std::bad_alloc&) {
    recordStatus(vi_, kErrorOutOfMemory);
    return kErrorOutOfMemory;
  }
}

ViStatus iFetchDestination::resizePointers(tSamplePointers& pointers, size_t count, bool recordFailure) {
  try {
    pointers.resize(count);
    return 0;
  } catch (const std::bad_alloc&) {
    if (recordFailure) recordStatus(vi_, kErrorOutOfMemory);
    return kErrorOutOfMemory;
  }
}

ViStatus tFlatBuffer::prepare(int32_t channels, uint64_t samples, int32_t waveforms, int32_t multiplier,
                              tSamplePointers& pointers, tWaveformInfo** info) {
  size_t stride = 0;
  // With false, an overflow is returned to the caller without being recorded on the session.
  ViStatus status = storeSizes(channels, samples, waveforms, multiplier, stride, false);
  if (status < 0) return status;
  status = resizePointers(pointers, static_cast<size_t>(waveforms), false);
  if (status < 0) return status;
  auto* start = static_cast<unsigned char*>(buffer_);
  // Waveform i starts i x stride bytes in, so with a stride of 400 waveform 2 begins at byte 800;
  // a null buffer gives a null pointer for every waveform.
  for (size_t i = 0; i < pointers.size(); ++i) pointers[i] = start != nullptr ? start + i * stride : nullptr;
  if (info != nullptr) *info = info_;
  return 0;
}

tTimestamp timestampFromSeconds(double seconds) {
  constexpr tTimestamp kSmallest = static_cast<tTimestamp>(1) << 127;
  constexpr tTimestamp kLargest = kSmallest - 1;
  const bool negative = std::signbit(seconds);
  const double magnitude = std::fabs(seconds);
  // 2^63 whole seconds no longer fit the signed seconds word.
  if (!std::isfinite(seconds) || magnitude >= 9223372036854775808.0) return negative ? kSmallest : kLargest;
  const double whole = std::trunc(magnitude);
  // The whole seconds fill the high 64 bits and the fraction times 2^64 the low ones: 1.5 gives 1
  // and 2^63, and -1.5 gives the negation of that stamp.
  const auto fraction = static_cast<uint64_t>(std::ldexp(magnitude - whole, 64));
  const tTimestamp stamp = (static_cast<tTimestamp>(static_cast<uint64_t>(whole)) << 64) | fraction;
  return negative ? -stamp : stamp;
}

}  // namespace tarvixcommon
