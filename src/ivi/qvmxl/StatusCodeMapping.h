// Moves the device library's codes that must not reach the IVI session as they are (its
// acquisition time-out and its platform layer's small negative codes) into this driver's IVI
// ranges, and back.
#pragma once

#include <cstdint>

namespace qvmxl {

int32_t mapStatusCode(int32_t code);

// Undoes the range part; fixed pairs stay as they are.
int32_t unmapStatusCode(int32_t code);

}  // namespace qvmxl

// The scripted translator's code-unmapping hook in the plug-in.
int32_t qvmxl_unmapErrorCode(int32_t code);
