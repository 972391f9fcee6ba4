#pragma once

#include <cstdint>

namespace qvmeas {

// Running statistics of one measurement over successive records.
class measStats {
 public:
  measStats() { reset(); }
  virtual ~measStats() = default;

  virtual void add(double v);
  virtual void get(double* mean, double* stdev, double* min, double* max, uint32_t* count) const;
  virtual void reset();
  virtual uint32_t count() const { return count_; }

 private:
  uint32_t count_ = 0;
  double sum_ = 0.0;
  double sumOfSquares_ = 0.0;
  double min_ = 0.0;
  double max_ = 0.0;
};

}  // namespace qvmeas
