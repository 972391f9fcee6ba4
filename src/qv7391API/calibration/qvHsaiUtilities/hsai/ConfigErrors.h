// Status codes of the hardware configuration.
#pragma once

#include <cstdint>

namespace hsaiConfigErrors {

// Every code is negative once cast to int32_t. Each warning has its error's bit pattern with the
// top bit cleared, as 0x3FFA830B against 0xBFFA830B, so an error and a warning for the same
// condition share their low bits.
inline constexpr int32_t kErrorConfiguration = static_cast<int32_t>(0xBFFA8300);
inline constexpr int32_t kErrorOnboardPllUnlocked = static_cast<int32_t>(0xBFFA8302);
inline constexpr int32_t kErrorFpgaPllUnlocked = static_cast<int32_t>(0xBFFA8303);
inline constexpr int32_t kErrorAdcConfig = static_cast<int32_t>(0xBFFA8305);
inline constexpr int32_t kErrorClockFault = static_cast<int32_t>(0xBFFA830B);
inline constexpr int32_t kErrorDram = static_cast<int32_t>(0xBFFA8308);
inline constexpr int32_t kErrorDcPower = static_cast<int32_t>(0xBFFA830C);
inline constexpr int32_t kErrorHardwareFault = static_cast<int32_t>(0xBFFA830D);
inline constexpr int32_t kWarningClockFault = static_cast<int32_t>(0x3FFA830B);
inline constexpr int32_t kWarningDcPower = static_cast<int32_t>(0x3FFA830C);
inline constexpr int32_t kErrorDeviceInitialization = static_cast<int32_t>(0xBFFA830E);
// MoonriseUtilities raises this for a vertical range outside 1..9.
inline constexpr int32_t kErrorInvalidValue = static_cast<int32_t>(0xBFFA8306);
inline constexpr int32_t kErrorInvalidClockConfigForPhaseDac = static_cast<int32_t>(0xBFFA835B);

}  // namespace hsaiConfigErrors
