// The refusal of an invalid value, raised alike by the choice builders and the scope model's rules.
#pragma once

#include <cstdint>
#include <utility>

#include "errors/Exception.h"

namespace dsi {

inline constexpr int32_t kErrorInvalidValue = static_cast<int32_t>(0xBFFA0010);
inline constexpr const char* kErrorInvalidValueConstant = "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)";

// Raised from `file`; `detail(cursor)` writes the usage records.
template <class Detail>
[[noreturn]] void raiseInvalidValue(const char* file, int32_t line, Detail&& detail) {
  qverr_raise(kErrorInvalidValue, kErrorInvalidValueConstant, file, line, std::forward<Detail>(detail));
}
// Without usage records.
[[noreturn]] inline void raiseInvalidValue(const char* file, int32_t line) {
  qverr_raise(kErrorInvalidValue, kErrorInvalidValueConstant, file, line);
}

}  // namespace dsi
