// The per-waveform record that crosses the fetch export by pointer: one per record and channel.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvsdo {

struct WaveformInfo {
  double startTime = 0.0;             // seconds, absolute
  double startTimeFromTrigger = 0.0;  // seconds
  double sampleInterval = 0.0;        // seconds
  int32_t samplesWritten = 0;
  int32_t padding = 0;
  double offset = 0.0;  // scaling of the waveform's raw codes
  double gain = 0.0;
  uint8_t reserved[16] = {};
};

// Callers lay the record out by these offsets.
static_assert(sizeof(WaveformInfo) == 64);
static_assert(offsetof(WaveformInfo, samplesWritten) == 24);
static_assert(offsetof(WaveformInfo, offset) == 32);
static_assert(offsetof(WaveformInfo, gain) == 40);

}  // namespace qvsdo
