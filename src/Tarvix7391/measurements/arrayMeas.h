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

// 4008: 1 / x, and 0 where x is 0.
class measInverse : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 4027: a unit impulse on a unit axis; from then on the engine's FIR output keeps its start-up samples.
class measImpulse : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 4007: central differences, n - 2 values starting one sample later.
class measDerivative : public baseMeas {
 public:
  uint32_t outputLength(uint32_t inputCount) override;
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 4006: running integral of the inner samples, n - 2 values starting one sample later.
class measArrayIntegral : public baseMeas {
 public:
  uint32_t outputLength(uint32_t inputCount) override;
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 4009, 4010, 4020, 4024: the record under one of the library's windows.
class measHanningWindow : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};
class measFlatTopWindow : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};
class measHammingWindow : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};
class measBlackmanWindow : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 4023: a triangle over the output length, weighing the pairs j + 1 and m - 1 - j by (j + 1) / (m div 2).
class measTriangleWindow : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 4011: resampled by a polynomial of polyInterpolationOrder through a sliding window of samples.
class measPolyInterpolate : public baseMeas {
 public:
  uint32_t outputLength(uint32_t inputCount) override;
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 4012-4015: this record combined sample by sample with the other channel's processed record (0 past
// its end).
class measChannelOperation : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;

 protected:
  virtual double combine(double x, double y) const = 0;
};
class measMultChannels : public measChannelOperation {
  double combine(double x, double y) const override { return y * x; }
};
class measAddChannels : public measChannelOperation {
  double combine(double x, double y) const override { return y + x; }
};
class measSubChannels : public measChannelOperation {
  double combine(double x, double y) const override { return x - y; }
};
class measDivChannels : public measChannelOperation {
  double combine(double x, double y) const override;
};

// 4016: running mean of successive records; the value is the number of records averaged.
class measArrayAverage : public baseArrayMeas {
 public:
  uint32_t outputLength(uint32_t inputCount) override;
  void clearStats() override;
  bool holdsNoRecord() override;
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;

 private:
  // Zeros of `count` samples on the given axis, no record averaged; 4 when memory runs out.
  uint32_t start(uint32_t count, double xIncrement, double initialX);

  // The records the average holds.
  measTakenRecords taken_;
};

}  // namespace qvmeas
