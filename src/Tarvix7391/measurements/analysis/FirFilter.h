#pragma once

#include <cstdint>

namespace qvmeas {

// Ideal (unwindowed) finite-impulse-response coefficients, symmetric over taps values; low- and
// high-pass use f1 only. High-pass and band-stop need an odd tap count.
int32_t firCoefficients(int32_t type, double fs, double f1, double f2, int32_t taps, double* h);
int32_t firLowPass(double fs, double fc, int32_t taps, double* h);
int32_t firHighPass(double fs, double fc, int32_t taps, double* h);
int32_t firBandPass(double fs, double fl, double fh, int32_t taps, double* h);
int32_t firBandStop(double fs, double fl, double fh, int32_t taps, double* h);

}  // namespace qvmeas
