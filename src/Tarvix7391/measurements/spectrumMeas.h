#pragma once

#include "measurements/baseMeas.h"

namespace qvmeas {

// 4003: single-sided amplitude spectrum of the record zero-padded to a power of two; fills the phase
// spectrum's array in the same evaluation. The value is the transform length.
class measAmpSpectrum : public baseArrayMeas {
 public:
  uint32_t outputLength(uint32_t inputCount) override;
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 4002: the phases of the amplitude spectrum's evaluation.
class measPhaseSpectrum : public measAmpSpectrum {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 1008: frequency of the largest amplitude above bin 0; pushes that amplitude to 1009.
class measFFTFrequency : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 4019: the amplitude spectrum in dB relative to its largest amplitude above bin 0.
class measDbConversion : public baseMeas {
 public:
  uint32_t outputLength(uint32_t inputCount) override;
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// Bins of the spectrum of n samples: the largest power of two strictly below n (0 for n <= 1).
uint32_t spectrumBins(uint32_t n);

}  // namespace qvmeas
