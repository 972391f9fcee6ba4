// Conversions of the hardware configuration shared by its primitives.
#pragma once

#include <cstdint>

namespace qvmoonriseconfig {

// The front end's attenuation field: the 50 ohm path (2) for 50 ohm or the alternate path, else
// the attenuation path of the vertical range.
uint8_t frontEndAttenuationCode(int32_t impedance, int32_t verticalRange, bool alternatePath);

}  // namespace qvmoonriseconfig
