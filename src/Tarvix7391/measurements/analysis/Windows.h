#pragma once

#include <cstdint>

namespace qvmeas {

// Data windows applied in place; periodic (the weight of element k depends on k / n).
int32_t hanningWindow(double* x, int32_t n);
int32_t flatTopWindow(double* x, int32_t n);
int32_t hammingWindow(double* x, int32_t n);
int32_t blackmanWindow(double* x, int32_t n);
int32_t triangleWindow(double* x, int32_t n);

}  // namespace qvmeas
