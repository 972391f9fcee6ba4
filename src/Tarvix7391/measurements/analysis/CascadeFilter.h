#pragma once

#include <cstdint>

namespace qvmeas {

// A cascade of direct-form II sections; one C-heap block holding the record and its arrays a, b and
// state (in that order), released by the creator with free(). q = 2 (low/high) or 4 (band) per section.
struct CascadeFilter {
  int32_t type;
  int32_t order;
  int32_t reset;  // non-zero: the next run clears the state first
  int32_t aCount;
  double* a;  // feedback coefficients, q per section, coefficient of w[i-1] first
  int32_t bCount;
  double* b;  // feed-forward coefficients, q + 1 per section
  int32_t stateCount;
  double* state;  // q per section
};

// Null when the order is not positive, the type is not 0 to 3 or memory runs out.
CascadeFilter* cascadeFilterCreate(int32_t type, int32_t order);

// Designs the library's Bessel filter into the record; low- and high-pass use f1 only.
int32_t cascadeDesign(double fs, double f1, double f2, CascadeFilter* filter);
void cascadeLowPass(double fs, double fc, CascadeFilter* filter);
void cascadeHighPass(double fs, double fc, CascadeFilter* filter);
void cascadeBandPass(double fs, double fl, double fh, CascadeFilter* filter);
void cascadeBandStop(double fs, double fl, double fh, CascadeFilter* filter);

// Runs n samples through the filter, keeping its state for the next call.
int32_t cascadeFilter(const double* x, int32_t n, CascadeFilter* filter, double* y);
int32_t cascadeFilterRun(const double* x, int32_t n, CascadeFilter* filter, double* y);

}  // namespace qvmeas
