// Vertical-range conversions of the device family.
#pragma once

#include <cstdint>

namespace hsaiGroupB {

// Range enumeration 1..9 to volts.
double verticalRangeToVolts(int32_t verticalRange);
// 0 for ranges 1-3, 1 for 4-6, 2 for 7-9.
int32_t verticalRangeToAttenuationPath(int32_t verticalRange);

}  // namespace hsaiGroupB
