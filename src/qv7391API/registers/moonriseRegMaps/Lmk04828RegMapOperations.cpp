#include "moonriseRegMaps/Lmk04828RegMapOperations.h"

namespace moonriseRegMaps {

void Lmk04828RegMapOperations::configureOutputGroupRegister(tRegister& reg, tStatus& status) {
  // One step per bit group, in the chip's documented order; each marks dirty only on change.
  struct Step {
    uint64_t mask, bits;
  };
  static constexpr Step kSteps[] = {{0x01, 0x01}, {0x06, 0x02}, {0x08, 0x00}, {0x10, 0x10},
                                    {0x20, 0x20}, {0x40, 0x40}, {0x80, 0x00}};
  for (const Step& step : kSteps) {
    if (status.isError()) return;
    reg.setBits(step.mask, step.bits);
  }
  reg.commit(0, status);
}

}  // namespace moonriseRegMaps
