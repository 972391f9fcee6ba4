#pragma once

#include "measurements/baseMeas.h"

namespace qvmeas {

struct measCrossing {
  double time;  // seconds from the first sample
  bool rising;
};

// 3: time from the first to the third mid-level crossing. Its crossing search is shared by every
// crossing-based measurement.
class measPeriod : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
  // A crossing counts only after the signal has left the hysteresis band on the side it leaves, so
  // successive crossings alternate in direction.
  virtual void findCrossings(const double* data, uint32_t count, double xIncrement, double level,
                             measCrossing* crossings, uint32_t maxCrossings, uint32_t* found,
                             double hysteresis);

 protected:
  // Up to maxCrossings crossings of the mid reference level with the channel's hysteresis; false with
  // the status set when the level cannot be had.
  bool midCrossings(const double* data, uint32_t count, double xIncrement, measCrossing* crossings,
                    uint32_t maxCrossings, uint32_t* found);
  // The width of one polarity from up to three crossings; the other polarity's is pushed to partnerKey.
  double width(const measCrossing* t, uint32_t found, bool highSide, uint32_t partnerKey);
};

// 1015: the period averaged over up to 256 crossings.
class measAvgPeriod : public measPeriod {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 12: the time above the mid level; a width of the other polarity found on the way is pushed to 11.
class measWidthPositive : public measPeriod {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 11: the time below the mid level; mirrors 12.
class measWidthNegative : public measPeriod {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 1014: from this channel's first mid-level crossing to the other channel's matching one.
class measTimeDelay : public measPeriod {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 2, 1016: one over a period.
class measFrequency : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 14: positive width as a percentage of the period.
class measDutyCyclePositive : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 13: 100 minus the positive duty cycle.
class measDutyCycleNegative : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 1018: time delay as degrees of this channel's period.
class measPhaseDelay : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

}  // namespace qvmeas
