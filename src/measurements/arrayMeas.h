#pragma once

#include "measurements/baseMeas.h"

namespace qvmeas {

// 4000: the processed record itself.
class measPreprocessed : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 4025: every sample plus arrayOffset.
class measArrayOffset : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 4026: every sample times arrayGain.
class measArrayGain : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

}  // namespace qvmeas
