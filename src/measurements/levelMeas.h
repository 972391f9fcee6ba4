#pragma once

#include "measurements/baseMeas.h"

namespace qvmeas {

// 6: the maximum; pushes the minimum found by the same scan into its partner.
class measVoltageMax : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
  virtual void minMax(const double* data, uint32_t count, double* min, double* max);
};

// 7: the minimum; pushes the maximum into its partner.
class measVoltageMin : public measVoltageMax {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 5, 15, 1017, 2002, 3002: one input minus another.
class measDifference : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 10: the mean of the samples.
class measVoltageAverage : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 4: the root mean square of the samples.
class measVoltageRMS : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

}  // namespace qvmeas
