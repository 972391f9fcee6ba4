// The outputs the generic fetch and measurement operations share: the parallel per-waveform
// outputs of a waveform's information with their argument checks, and scratch for the values an
// operation computes but does not return.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "plugin/PluginStatus.h"
#include "plugin/TarvixBase.h"
#include "plugin/WaveformInfo.h"
#include "qvmxlScopeElaborations/Elaborations.h"

namespace tarvixcommon {

// Elaborations of the argument checks.
inline constexpr int32_t kMessageNullActualSamples = 3059;  // then the five other outputs in order
inline constexpr int32_t kMessageNullData = 3065;
inline constexpr int32_t kMessageBlankList = 3066;

// The parallel outputs of a waveform's information, in argument order.
struct tWaveformOutputs {
  ViInt32* actualSamples;
  ViReal64* absoluteInitialX;
  ViReal64* relativeInitialX;
  ViReal64* xIncrement;
  ViReal64* gain;
  ViReal64* offset;

  // 0, or the first null output recorded with its message (`position` is the first output's).
  ViStatus check(ViSession vi, ViInt32 position) const {
    const void* pointers[] = {actualSamples, absoluteInitialX, relativeInitialX, xIncrement, gain, offset};
    for (int32_t i = 0; i < 6; ++i) {
      if (pointers[i] == nullptr)
        return argumentError(vi, kErrorNullPointer, position + i, kMessageNullActualSamples + i);
    }
    return 0;
  }
  bool complete() const {
    return actualSamples != nullptr && absoluteInitialX != nullptr && relativeInitialX != nullptr &&
           xIncrement != nullptr && gain != nullptr && offset != nullptr;
  }
  void write(size_t at, const tWaveformInfo& record) const {
    actualSamples[at] = record.actualSamples;
    absoluteInitialX[at] = record.absoluteInitialX;
    relativeInitialX[at] = record.relativeInitialX;
    xIncrement[at] = record.xIncrement;
    gain[at] = record.gain;
    offset[at] = record.offset;
  }

  static ViStatus argumentError(ViSession vi, ViStatus code, ViInt32 position, int32_t message) {
    qvmxlScopeElaborations::setErrorWithElaboration(vi, nullptr, code, Ivi_ParamPositionError(position),
                                                    message);
    return code;
  }
};

// Scratch for the values an operation fetches but does not return: one per waveform.
class tWaveformScratch {
 public:
  ViStatus reserve(ViSession vi, ViStatus countStatus, ViInt32 count) {
    if (countStatus < 0) return 0;  // the fetch reports it again
    try {
      values_.assign(static_cast<size_t>(count > 1 ? count : 1) * 3, 0.0);
      return 0;
    } catch (const std::bad_alloc&) {
      recordStatus(vi, kErrorOutOfMemory);
      return kErrorOutOfMemory;
    }
  }
  ViReal64* operator[](int which) { return values_.data() + which * values_.size() / 3; }

 private:
  std::vector<ViReal64> values_;
};

// One zeroed record per waveform of the list as the session counts them; 0xBFFF003C, recorded, when
// they cannot be held.
inline ViStatus recordsForWaveforms(cTarvixBase& self, ViSession vi, ViConstString channelList,
                                    std::vector<tWaveformInfo>& records) {
  ViInt32 count = 0;
  const ViStatus counted = self.ActualNumWfms(vi, channelList, &count);
  if (counted < 0) return counted;
  try {
    records.resize(static_cast<size_t>(count > 0 ? count : 0));
  } catch (const std::bad_alloc&) {
    recordStatus(vi, kErrorOutOfMemory);
    return kErrorOutOfMemory;
  }
  return counted;
}

}  // namespace tarvixcommon
