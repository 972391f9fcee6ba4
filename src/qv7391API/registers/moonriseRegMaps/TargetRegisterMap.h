// Base of the generated maps whose traffic goes through a register target.
#pragma once

#include "moonriseRegMaps/RegisterMapEngine.h"

namespace qvifw {
struct RegisterTarget;
}

namespace moonriseRegMaps {

class TargetRegisterMap : public RegisterMapEngine {
 public:
  qvifw::RegisterTarget* target() const { return target_; }

 protected:
  TargetRegisterMap(const MapDescription& description, tRegister* registers, qvifw::RegisterTarget* target)
      : RegisterMapEngine(description, registers), target_(target) {}

  void sendRegister(const tRegister& reg, uint64_t value, tStatus& status) override;
  uint64_t receiveRegister(const tRegister& reg, tStatus& status) override;

 private:
  qvifw::RegisterTarget* target_;
};

}  // namespace moonriseRegMaps
