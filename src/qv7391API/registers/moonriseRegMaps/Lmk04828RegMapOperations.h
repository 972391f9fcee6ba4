// What the clock chip's map offers beyond the common model: preparing an output group's
// control register.
#pragma once

#include "moonriseRegMaps/TargetRegisterMap.h"

namespace moonriseRegMaps {

class Lmk04828RegMapOperations : public TargetRegisterMap {
 public:
  // Brings bits 7..0 of the control register of one output group (0x106 + 8g) to 0x73 and
  // writes it only when that changed the shadow or it was never written.
  void configureOutputGroupRegister(tRegister& reg, tStatus& status);

 protected:
  using TargetRegisterMap::TargetRegisterMap;
};

}  // namespace moonriseRegMaps
