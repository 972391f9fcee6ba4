#pragma once

#include <cstdint>

#include "measurements/analysis/AnalysisStatus.h"

namespace qvmeas {

// Bilinear-transform frequencies after prewarping: c for low- and high-pass, W and P for the bands.
struct Prewarp {
  double c = 0.0;
  double bandwidth = 0.0;
  double product = 0.0;
};

Prewarp prewarpEdge(double fs, double fc);
Prewarp prewarpBand(double fs, double fl, double fh);

// One recurrence y[i] = sum b[j] x[i - j] + sum feedback[j - 1] y[i - j] of `order` delays.
struct FilterSection {
  int32_t order = 0;
  double b[5] = {};
  double feedback[4] = {};
};

// Section of the real pole -s0 (s0 = |sigma r|) and of the pole pair (sigma, rho) for a filter type.
FilterSection realPoleSection(int32_t type, double s0, const Prewarp& w);
FilterSection polePairSection(int32_t type, double sigma, double rho, const Prewarp& w);

// Runs one section over the whole array in place, from zero state.
void runSection(double* y, int32_t n, const FilterSection& section);

}  // namespace qvmeas
