#pragma once

#include "measurements/baseMeas.h"

namespace qvmeas {

// 4001: voltage histogram of the current record from its minimum to its maximum; the value is the
// sample count. Bin i counts [lowEdge + i width, lowEdge + (i + 1) width).
class measHistogram : public baseArrayMeas {
 public:
  uint32_t outputLength(uint32_t inputCount) override;
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
  virtual double firstBinCenter();

 protected:
  double lowEdge = 0.0;
};

// 4004: bins over the settings' voltage range, accumulated over records until the statistics are
// cleared; the value is the number of samples the last record added.
class measRunVoltageHistogram : public measHistogram {
 public:
  uint32_t outputLength(uint32_t inputCount) override;
  void clearStats() override;
  // Zero bins and zero hits can be a record's: what counts is whether a record was taken.
  bool holdsNoRecord() override;
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
  virtual uint32_t restart();
  virtual int32_t binCountSetting();
  virtual uint32_t configureBins();
  // Also takes the bins' low edge and whether they start again at the next record.
  uint32_t copyRunning(const measRunVoltageHistogram& from);

 protected:
  // Adds the samples whose bin position lies in the range; position(i, v) is NaN for a skipped sample.
  // 44 for an empty range, else bins of [low, high) in `size` parts; the engine status.
  uint32_t setBins(bool emptyRange, double low, double high, int32_t size);
  template <typename Position>
  double accumulate(const double* data, uint32_t count, Position position);
  // Zero bins of the count held, and no new hits.
  void emptyBins();
  // The bin count a fetch reports: the size setting's while the bins are still to be built from it.
  uint32_t reportedBins(int32_t sizeSetting) const;

  bool restartPending = true;
  // The records the bins hold.
  measTakenRecords taken_;
};

// 4005: samples strictly between the settings' two voltages, binned by their time in the record.
class measRunTimeHistogram : public measRunVoltageHistogram {
 public:
  uint32_t outputLength(uint32_t inputCount) override;
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
  int32_t binCountSetting() override;
  uint32_t configureBins() override;
};

// 2000 / 3000: the mean of an accumulating histogram; pushes its standard deviation, hits, extremes and
// mode to the partners.
class measHistogramMean : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

// 2007 / 3007: percentage of hits within one standard deviation of the mean; pushes the median and the
// percentages within two and three.
class measHistogramMeanPlusStdev : public baseMeas {
 public:
  double compute(const double* data, uint32_t count, double xIncrement, double initialX) override;
};

}  // namespace qvmeas
