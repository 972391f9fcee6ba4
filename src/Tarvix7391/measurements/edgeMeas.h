#pragma once

#include "measurements/baseMeas.h"
#include "measurements/levelMeas.h"

namespace qvmeas {

// 0, 1: time from the start level's crossing to the end level's (low to high for rise, high to low for
// fall); the latest start crossing before the end crossing wins, without hysteresis.
class measRiseFallTime : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 1010, 1011: level difference over the rise or fall time.
class measSlewRate : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 18: how far the record goes beyond the level it settles to after its first complete edge, as a
// percentage of the amplitude.
class measOvershoot : public measVoltageMax {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 19: how far the record goes the wrong way before an edge, as a percentage of the amplitude.
class measPreshoot : public measVoltageMax {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

}  // namespace qvmeas
