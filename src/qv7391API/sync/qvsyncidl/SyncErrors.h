// Error codes of the synchronization blocks and the way they are raised.
#pragma once

#include <cstdint>

namespace qvsyncidl_errors {

inline constexpr int32_t kErrorSynchronizationMeasurementTimedOut = static_cast<int32_t>(0xBFFA81C0);
inline constexpr int32_t kErrorSynchronizationMeasurementInvalid = static_cast<int32_t>(0xBFFA81C1);
inline constexpr int32_t kErrorCoarseMtickAdjustmentTimedOut = static_cast<int32_t>(0xBFFA81C2);
inline constexpr int32_t kErrorSynchronizationError = static_cast<int32_t>(0xBFFA81C3);

}  // namespace qvsyncidl_errors

namespace qvsyncidl {

// Raises `code` from `file`/`line` with `message` under "qvsyncidl_debug".
[[noreturn]] void raiseSyncError(int32_t code, const char* constant, const char* file, int32_t line,
                                 const char* message);

}  // namespace qvsyncidl

// The constant's text is its qualified name.
#define QVSYNCIDL_RAISE(code, file, line, message) \
  ::qvsyncidl::raiseSyncError(qvsyncidl_errors::code, "qvsyncidl_errors::" #code, file, line, message)
