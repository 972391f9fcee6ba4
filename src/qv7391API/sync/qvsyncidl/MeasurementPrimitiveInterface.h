// A synchronization measurement: the time of the last synchronization event, in seconds.
#pragma once

#include <cstdint>

namespace qvsyncidl {

class MeasurementPrimitiveInterface {
 public:
  virtual ~MeasurementPrimitiveInterface() = default;
  virtual void reset() = 0;
  virtual void start() = 0;
  // -1 waits without limit.
  virtual double fetchMeasurement(int32_t timeoutMs) = 0;
  virtual void stop() = 0;
};

}  // namespace qvsyncidl
