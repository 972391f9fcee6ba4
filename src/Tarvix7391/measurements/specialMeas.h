#pragma once

#include "measurements/baseMeas.h"

namespace qvmeas {

// The engine's answer to unknown IDs and unwired inputs: every use sets status 6.
class invalidMeas : public baseMeas {
 public:
  uint32_t setInput(uint32_t key, baseMeas* object) override;
  double evaluate() override;
  double fetch(uint32_t size, double* buffer, uint32_t* count, double* initialX, double* xIncrement) override;
  uint32_t resultLength() override;
  double resultAt(uint32_t i) override;
  double resultX(uint32_t i) override;
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// A by-product of another computation (key 61), which pushes the value into this object.
class measExploiter : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// ID 500: runs the processing chain once per invalidation.
class doPreprocess : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

}  // namespace qvmeas
