// Shifts the sample-clock timebase, finely in seconds or coarsely in steps.
#pragma once

#include <cstdint>

namespace qvsyncidl {

class AdjustmentPrimitiveInterface {
 public:
  virtual ~AdjustmentPrimitiveInterface() = default;
  virtual void adjustFine(double seconds, bool absolute, double* firstResult, double* secondResult,
                          bool* flag) = 0;
  virtual void adjustCoarse(int32_t steps, bool absolute, int32_t* firstResult, int32_t* secondResult,
                            bool* flag) = 0;
};

}  // namespace qvsyncidl
