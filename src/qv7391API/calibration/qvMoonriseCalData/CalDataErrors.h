// Status codes of the calibration data.
#pragma once

#include <cstdint>

namespace hsaiCalDataErrors {

// MoonriseCalData raises the TDC, phase, timebase and IOC codes when the matching valid flag is
// false. It raises kErrorChannelConfigurationNotFound when checkChannelSettings refuses the
// settings.
inline constexpr int32_t kErrorTdcCalibrationInvalid = static_cast<int32_t>(0xBFFA830F);
inline constexpr int32_t kErrorPhaseCalibrationInvalid = static_cast<int32_t>(0xBFFA8310);
inline constexpr int32_t kErrorTimebaseCalibrationInvalid = static_cast<int32_t>(0xBFFA8311);
inline constexpr int32_t kErrorChannelConfigurationNotFound = static_cast<int32_t>(0xBFFA8313);
inline constexpr int32_t kErrorIocDataInvalid = static_cast<int32_t>(0xBFFA8314);

}  // namespace hsaiCalDataErrors
