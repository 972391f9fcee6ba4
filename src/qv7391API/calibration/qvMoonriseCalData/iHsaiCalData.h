// What the synchronization primitives ask of the calibration data.
#pragma once

#include <cstdint>

namespace hsaiCommon {

class iHsaiCalData {
 public:
  virtual ~iHsaiCalData() = default;
  virtual double getTdcPolynomialValue(uint32_t code, double scale) const = 0;
  // `appliedAdjustment` (may be null) receives the adjustment actually applied relative to the current one.
  virtual uint32_t getPhaseDacCode(double currentAdjustment, double requestedAdjustment, double period,
                                   double* appliedAdjustment) const = 0;
  virtual uint16_t getTimebaseCalibrationValue() const = 0;
};

}  // namespace hsaiCommon
