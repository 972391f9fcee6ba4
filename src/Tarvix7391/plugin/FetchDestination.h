// Where the samples and waveform information of one fetch land. The session fetch prepares the
// destination, the device-support fetch writes through what prepare returned, and the code that
// created the destination finishes it with the fetch status.
#pragma once

#include <cstdint>
#include <vector>

#include "ivibinding/IviEngine.h"
#include "plugin/WaveformInfo.h"

namespace tarvixcommon {

// A single-waveform destination was given more than one waveform.
inline constexpr ViStatus kErrorMultipleWaveforms = static_cast<ViStatus>(0xBFFA402B);
// The destination cannot take samples of this data type.
inline constexpr ViStatus kErrorDataTypeNotAllowed = static_cast<ViStatus>(0xBFFA4027);

// One sample address per waveform.
using tSamplePointers = std::vector<void*>;

class iFetchDestination {
 public:
  iFetchDestination(ViSession vi, int32_t dataType) : vi_(vi), dataType_(dataType) {}
  iFetchDestination(const iFetchDestination&) = delete;
  iFetchDestination& operator=(const iFetchDestination&) = delete;
  virtual ~iFetchDestination() = default;

  // Sizes the destination for `waveforms` waveforms of samples x multiplier samples each; fills
  // `pointers` and points `info` at one record per waveform.
  virtual ViStatus prepare(int32_t channels, uint64_t samples, int32_t waveforms, int32_t multiplier,
                           tSamplePointers& pointers, tWaveformInfo** info) = 0;
  // Final sizes, information and timing after the fetch.
  virtual void finish(int32_t status) = 0;

  int32_t dataType() const { return dataType_; }

 protected:
  // Stores the sizes; the bytes of one waveform's samples into `stride`. 0xBFFA0010 (recorded)
  // for a negative count or multiplier, 0xBFFF003C (recorded when `recordFailure`) on overflow.
  ViStatus storeSizes(int32_t channels, uint64_t samples, int32_t waveforms, int32_t multiplier,
                      size_t& stride, bool recordFailure);
  // Resizes the owned records (zero-filled); 0xBFFF003C, recorded, when they cannot grow.
  ViStatus resizeRecords(size_t count);
  // Resizes `pointers`; 0xBFFF003C (recorded when `recordFailure`) when it cannot grow.
  ViStatus resizePointers(tSamplePointers& pointers, size_t count, bool recordFailure);

  ViSession vi_;
  int32_t dataType_;
  uint64_t samples_ = 0;
  int32_t channels_ = 0;
  int32_t multiplier_ = 1;
  std::vector<tWaveformInfo> records_;
};

// Plain caller memory: samples back to back, the caller's own records.
class tFlatBuffer : public iFetchDestination {
 public:
  tFlatBuffer(ViSession vi, int32_t dataType, void* samples, tWaveformInfo* info)
      : iFetchDestination(vi, dataType), buffer_(samples), info_(info) {}

  ViStatus prepare(int32_t channels, uint64_t samples, int32_t waveforms, int32_t multiplier,
                   tSamplePointers& pointers, tWaveformInfo** info) override;
  void finish(int32_t) override {}

 private:
  void* buffer_;
  tWaveformInfo* info_;
};

}  // namespace tarvixcommon
