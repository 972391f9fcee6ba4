// The clock configuration of the device family, from verification to commit.
#pragma once

#include <cstdint>

#include "qvHsaiUtilities/hsai/ClockSettings.h"

namespace hsaiGroupB {

struct ClockSettings : hsaiCommon::ClockSettings {
  uint32_t phaseDacCode = 0;  // 16 significant bits
  uint32_t modeValue = 0;     // carried only
  uint32_t settlingTime = 0;  // in the settling timers' unit
  uint32_t dividerKind = 0;
  uint32_t reservedValue = 0;  // carried only
};

}  // namespace hsaiGroupB
