// Status codes of the device library's own family, shared by every component that raises them.
#pragma once

#include <cstdint>

namespace qvmxl {

inline constexpr int32_t kErrorDllFailedToLoad = static_cast<int32_t>(0xBFFA9170);
// A builder refused an attribute's value.
inline constexpr int32_t kErrorInvalidAttributeValue = static_cast<int32_t>(0xBFFA9126);
// The reference clock source cannot be used with the chosen sample clock source.
inline constexpr int32_t kErrorInvalidRefClkSrcGivenSampClkSrc = static_cast<int32_t>(0xBFFA90B1);
inline constexpr int32_t kErrorSoftwareFault = static_cast<int32_t>(0xBFFA9178);
// The acquisition block's trait registers contradict each other.
inline constexpr int32_t kErrorHardwareTraitsInconsistent = static_cast<int32_t>(0xBFFA9189);
// The acquisition memory cannot hold even the least record area.
inline constexpr int32_t kErrorAcquisitionMemoryTooSmall = static_cast<int32_t>(0xBFFA918A);

// The device reports a product this library does not support.
inline constexpr int32_t kErrorSupportForDeviceNotInstalled = static_cast<int32_t>(0xBFFA9184);
inline constexpr int32_t kErrorExtCalConstsInvalid = static_cast<int32_t>(0xBFFA9095);
inline constexpr int32_t kErrorSelfCalConstsInvalid = static_cast<int32_t>(0xBFFA9063);

// The device's status flags, as errors or, where the operation goes on, as warnings.
inline constexpr int32_t kErrorSampClkPllUnlocked = static_cast<int32_t>(0xBFFA90E1);
inline constexpr int32_t kErrorStatusFault = static_cast<int32_t>(0xBFFA90E7);
inline constexpr int32_t kWarningChannelOverload = static_cast<int32_t>(0x3FFA9000);
inline constexpr int32_t kWarningSampClkPllUnlocked = static_cast<int32_t>(0x3FFA9002);
// An acquisition cannot start without a locked sample clock.
inline constexpr int32_t kErrorSampClkDCMLock = static_cast<int32_t>(0xBFFA90E8);

}  // namespace qvmxl
