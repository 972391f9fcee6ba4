// Enumerations of the device family to the codes the hardware takes.
#pragma once

#include <cstdint>

namespace hsaiGroupB {

// The front end's two-bit attenuation field.
uint8_t attenuationPathToCode(int32_t attenuationPath);

}  // namespace hsaiGroupB
