// The per-waveform record every fetch fills, and the sample formats a fetch can ask for.
#pragma once

#include <Tarvix7391.h>

#include <cstddef>
#include <cstdint>

namespace tarvixcommon {

// The public header's record, laid out as the device-support library writes it.
using tWaveformInfo = ::TarvixSub_WaveformInfo;
static_assert(sizeof(tWaveformInfo) == 64);
static_assert(offsetof(tWaveformInfo, actualSamples) == 24);
static_assert(offsetof(tWaveformInfo, offset) == 32);
static_assert(offsetof(tWaveformInfo, reserved2) == 56);

// Fetch data-type codes.
inline constexpr int32_t kFetchBinary8 = 1;
inline constexpr int32_t kFetchBinary16 = 2;
inline constexpr int32_t kFetchBinary32 = 4;
inline constexpr int32_t kFetchScaled = 8;
inline constexpr int32_t kFetchComplexBinary8 = 1000;
inline constexpr int32_t kFetchComplexBinary16 = 1001;
inline constexpr int32_t kFetchComplexBinary32 = 1002;
inline constexpr int32_t kFetchComplexScaled = 1003;

// Bytes of one sample of the code; 0 for a code that has none.
constexpr size_t sampleSizeOfDataType(int32_t code) {
  switch (code) {
    case kFetchBinary8:
      return 1;
    case kFetchBinary16:
    case kFetchComplexBinary8:
      return 2;
    case kFetchBinary32:
    case kFetchComplexBinary16:
      return 4;
    case kFetchScaled:
    case kFetchComplexBinary32:
      return 8;
    case kFetchComplexScaled:
      return 16;
    default:
      return 0;
  }
}

}  // namespace tarvixcommon
