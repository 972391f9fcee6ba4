// Probe-compensation block: the pulse wave's counts, its enable and its reset.
#pragma once

#include "moonriseScopeDefaultFpga_cpp_regmap/ProbeCompensationSubsystem.h"
#include "qvifw/RegisterTarget.h"

namespace moonriseScopeDefaultFpga {

// Owns a RegisterTarget and a map built from its address; the setters touch only the bits of the
// field they name. Copying is deleted.
class ProbeCompensationSubsystem {
 public:
  using Map = ProbeCompensationSubsystem_regmap::tProbeCompensationSubsystemWithOffset<0>;

  ProbeCompensationSubsystem(qvifw::InstructionTarget* bus, qvifw::ContextInterface* context);
  virtual ~ProbeCompensationSubsystem();
  ProbeCompensationSubsystem(const ProbeCompensationSubsystem&) = delete;
  ProbeCompensationSubsystem& operator=(const ProbeCompensationSubsystem&) = delete;

  void setDefaultLowCount();
  void setDefaultHighCount();
  void setEnable(bool on);
  void setReset(bool on);

  Map& map() { return map_; }

 private:
  // Sets the masked bits of one register and commits them; a bus error is thrown unless an
  // exception is already unwinding.
  void update(uint32_t index, uint64_t mask, uint64_t bits);

  qvifw::RegisterTarget target_;
  Map map_;
};

}  // namespace moonriseScopeDefaultFpga
