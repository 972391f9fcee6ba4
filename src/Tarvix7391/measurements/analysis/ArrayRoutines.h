#pragma once

#include <cstdint>

namespace qvmeas {

// Simpson-like running integral; initial and final stand for the samples before and after the record.
int32_t runningIntegral(const double* x, int32_t n, double dt, double initial, double final, double* y);

// Neville interpolation through n points; errorEstimate receives the last correction.
int32_t polyInterpolate(const double* xs, const double* ys, int32_t n, double x, double* y,
                        double* errorEstimate);
// The same with its two correction tables in work (2 * n doubles), for callers that interpolate many points.
int32_t polyInterpolate(const double* xs, const double* ys, int32_t n, double x, double* y,
                        double* errorEstimate, double* work);

// Full linear convolution: y receives nx + nh - 1 values.
int32_t convolve(const double* x, int32_t nx, const double* h, int32_t nh, double* y);

}  // namespace qvmeas
