// Decimation block: the decimation factor.
#pragma once

#include <cstdint>

#include "moonriseScopeDefaultFpga_cpp_regmap/DecimationSubsystem.h"
#include "qvifw/RegisterTarget.h"

namespace moonriseScopeDefaultFpga {

// Owns the register target its map points into, so it cannot be copied and must outlive every use
// of map().
class DecimationSubsystem {
 public:
  using Map = DecimationSubsystem_regmap::tDecimationSubsystemWithOffset<0>;

  DecimationSubsystem(qvifw::InstructionTarget* bus, qvifw::ContextInterface* context);
  virtual ~DecimationSubsystem();
  DecimationSubsystem(const DecimationSubsystem&) = delete;
  DecimationSubsystem& operator=(const DecimationSubsystem&) = delete;

  // Only the low 16 bits reach the block.
  void setDecimationFactor(uint32_t factor);

  Map& map() { return map_; }

 private:
  // Declared before map_ so it is built first; the map's constructor receives its address.
  qvifw::RegisterTarget target_;
  Map map_;
};

}  // namespace moonriseScopeDefaultFpga
