// The baseline of the fetch-road benchmarks: deinterleaving and scaling 16-bit codes in a plain
// loop, the least work that gives the fetch's doubles.
#pragma once

#include <cstdint>

namespace qvbench {

inline void scaledConversionLoop(const int16_t* source, uint64_t frames, uint64_t channels,
                                 double* const* out, const double* gain, const double* offset) {
  for (uint64_t k = 0; k < channels; ++k) {
    double* dst = out[k];
    for (uint64_t j = 0; j < frames; ++j) dst[j] = source[j * channels + k] * gain[k] + offset[k];
  }
}

}  // namespace qvbench
