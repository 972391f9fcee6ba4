#pragma once

#include <cstdint>

namespace qvmeas {

// Infinite-impulse-response filters run directly over n samples of x into y (y may be x). Band filters of
// order N have 2N poles. Chebyshev ripple is in dB; even Chebyshev orders peak at gain 1 in the passband.
int32_t butterworthLowPass(const double* x, int32_t n, double fs, double fc, int32_t order, double* y);
int32_t butterworthHighPass(const double* x, int32_t n, double fs, double fc, int32_t order, double* y);
int32_t butterworthBandPass(const double* x, int32_t n, double fs, double fl, double fh, int32_t order,
                            double* y);
int32_t butterworthBandStop(const double* x, int32_t n, double fs, double fl, double fh, int32_t order,
                            double* y);

int32_t chebyshevLowPass(const double* x, int32_t n, double fs, double fc, double ripple, int32_t order,
                         double* y);
int32_t chebyshevHighPass(const double* x, int32_t n, double fs, double fc, double ripple, int32_t order,
                          double* y);
int32_t chebyshevBandPass(const double* x, int32_t n, double fs, double fl, double fh, double ripple,
                          int32_t order, double* y);
int32_t chebyshevBandStop(const double* x, int32_t n, double fs, double fl, double fh, double ripple,
                          int32_t order, double* y);

}  // namespace qvmeas
