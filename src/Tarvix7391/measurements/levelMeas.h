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

// 8: the centre of the fullest bin in the top 60 % of the last-acquisition histogram (later bins win
// ties); pushed into top when it holds more than 5 % of the samples.
class measVoltageHi : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 9: the centre of the fullest bin in the bottom 40 % (earlier bins win); pushed into base above 5 %.
class measVoltageLo : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 1006: the low level when it was pushed, else the minimum.
class measVoltageBase : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 1007: the high level when it was pushed, else the maximum.
class measVoltageTop : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 17: the average of the first period's worth of samples, from sample 0.
class measVoltageCycleAverage : public measVoltageAverage {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 16: the RMS of the first period's worth of samples.
class measVoltageCycleRMS : public measVoltageRMS {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 1003: average times record duration.
class measArea : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 1004: cycle average times cycle duration.
class measCycleArea : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 1005: Simpson's rule over sample pairs, a trapezoid for the last interval of an even count.
class measIntegral : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 1013: DC level weighted by a sin² window (sample 0 and, for even counts, the middle sample left out).
class measDCEstimate : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 1012: RMS about the DC estimate under the same window, scaled for the window's power.
class measACEstimate : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

}  // namespace qvmeas
