#pragma once

#include "measurements/baseMeas.h"

namespace qvmeas {

// 1000: the low reference level in volts, from volts or a percentage of the span the percentage method
// chooses (BaseTop, LowHigh or MinMax).
class measLowRefVolts : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
  virtual double refLevelVolts(double level);
};

// 1001: the mid reference level.
class measMidRefVolts : public measLowRefVolts {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 1002: the high reference level.
class measHighRefVolts : public measLowRefVolts {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

}  // namespace qvmeas
