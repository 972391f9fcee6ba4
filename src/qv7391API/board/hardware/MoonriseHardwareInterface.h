// The device hardware interface with the two operations only this board has.
#pragma once

#include <cstdint>

#include "hardware/HardwareInterface.h"

namespace qv7391API {

// The generic interface is a virtual base: the simulated board also reaches it through the
// generic simulated device.
class MoonriseHardwareInterface : public virtual qvsdo::HardwareInterface {
 public:
  ~MoonriseHardwareInterface() override = default;

  virtual void setInterleavingCorrectionEnabled(uint32_t channel, bool enable) = 0;
  // 450 Hz, 90 Hz or off.
  virtual void setHighPassFilter(uint32_t channel, double frequency) = 0;
};

}  // namespace qv7391API
