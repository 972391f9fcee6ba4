// IVI status codes that the plug-in's parsers report for bad user input and that configuration files
// fail with, and the plug-in's own codes for text that does not convert and for a missing FPGA
// bitfile.
#pragma once

#include <cstdint>

namespace ivierrors {

inline constexpr int32_t ERR_READING_FILE = static_cast<int32_t>(0xBFFA0003);
inline constexpr int32_t ERR_WRITING_FILE = static_cast<int32_t>(0xBFFA0004);
inline constexpr int32_t ERR_UNKNOWN_CHANNEL_NAME = static_cast<int32_t>(0xBFFA0020);
inline constexpr int32_t ERR_DUPLICATE_CHANNEL_STRING = static_cast<int32_t>(0xBFFA003E);
inline constexpr int32_t ERR_BAD_OPTION_VALUE = static_cast<int32_t>(0xBFFA004C);
inline constexpr int32_t ERR_BAD_CHANNEL_NAME = static_cast<int32_t>(0xBFFA0054);
inline constexpr int32_t ERR_OUT_OF_MEMORY = static_cast<int32_t>(0xBFFA0056);

}  // namespace ivierrors

namespace qvmxl {

// The plug-in's own: a text the code page cannot hold.
inline constexpr int32_t kErrorKestrixCantUseStringDueToUnknownChar = static_cast<int32_t>(0xBFFA914D);
// A null pointer where a value is needed.
inline constexpr int32_t kErrorNULLPtr = static_cast<int32_t>(0xBFFA9053);
// A position past the end of a list.
inline constexpr int32_t kErrorOutOfRange = static_cast<int32_t>(0xBFFA916E);
// No file at the bitfile path a real device is opened with.
inline constexpr int32_t kErrorBitfileNotFound = static_cast<int32_t>(0xBFFA9186);

}  // namespace qvmxl
