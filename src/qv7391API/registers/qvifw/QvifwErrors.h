// Device codes of the register layer's address spaces.
#pragma once

#include <cstdint>

namespace qvifw_errors {

// SubsystemMap sets this code when word 0 of the descriptor table differs from kSignature.
inline constexpr int32_t kErrorBadTableSignature = static_cast<int32_t>(0xBFFA8183);
inline constexpr int32_t kErrorTableNotReady = static_cast<int32_t>(0xBFFA8184);
inline constexpr int32_t kErrorSubsystemNotFound = static_cast<int32_t>(0xBFFA8185);
inline constexpr int32_t kErrorAddressSpaceTooOld = static_cast<int32_t>(0xBFFA8186);
inline constexpr int32_t kErrorAddressSpaceTooNew = static_cast<int32_t>(0xBFFA8187);
// SubsystemMap sets these codes when the table's version is below, or its oldest compatible format
// above, kSupportedFormat.
inline constexpr int32_t kErrorTableFormatTooOld = static_cast<int32_t>(0xBFFA818B);
inline constexpr int32_t kErrorTableFormatTooNew = static_cast<int32_t>(0xBFFA818C);

}  // namespace qvifw_errors
