#pragma once

#include <cstdint>

namespace qvmeas {

// In-place real FFT of n = 2^m samples, packed: data[0..n/2] real parts of X0..X(n/2),
// data[n - k] the imaginary part of Xk for 0 < k < n/2. Unscaled.
void realFft(double* data, int32_t n, int32_t m);

// Single-sided spectrum of n (a power of two) samples: n/2 amplitudes (RMS for sinusoids when divisor is
// the unpadded sample count) and unwrapped phases, one of each when n is 1; df receives the bin spacing.
int32_t ampPhaseSpectrum(const double* x, int32_t n, int32_t divisor, int32_t unused, double dt,
                         double* amplitude, double* phase, double* df);

int32_t unwrapPhase(double* phase, int32_t n);

}  // namespace qvmeas
