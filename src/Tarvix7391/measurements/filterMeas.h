#pragma once

#include "measurements/baseMeas.h"

namespace qvmeas {

// 4017: the record through a Butterworth filter of the settings' type, order and frequencies, without
// its start-up transient (the first filterTransientPercent of the samples).
class measButterworthFilter : public baseMeas {
 public:
  uint32_t outputLength(uint32_t inputCount) override;
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;

 protected:
  // Filters n samples of x into y with this class's design; a numeric code.
  virtual int32_t filter(const double* x, uint32_t n, double fs, double f1, double f2, double* y);
};

// 4018: the same through a Chebyshev filter with the settings' ripple.
class measChebyshevFilter : public measButterworthFilter {
 protected:
  int32_t filter(const double* x, uint32_t n, double fs, double f1, double f2, double* y) override;
};

// 4022: the same through the library's Bessel cascade, made and freed per filtering.
class measBesselFilter : public measButterworthFilter {
 protected:
  int32_t filter(const double* x, uint32_t n, double fs, double f1, double f2, double* y) override;
};

// 4021: the record convolved with windowed ideal coefficients of filterTaps taps; the output starts
// where the coefficients first overlap the record completely, or at the first element once an impulse
// step has run.
class measFIRFilter : public baseMeas {
 public:
  uint32_t outputLength(uint32_t inputCount) override;
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

}  // namespace qvmeas
