// Device utility library of the 7391 boards: the board's power and temperature sensors and its
// clocking status, reached by device path.
//
// This build is an in-memory device. Test control adds boards by device path, each with plausible
// readings: power values at indices 0 to 2, temperatures at indices 0, 1 and 4, and a clocking
// status of 0. A path that names no board, an unknown index or a null out pointer is refused with
// a negative code of its own and leaves the out value untouched.
#pragma once

#include <stdint.h>

#define QV7391U_API extern "C" __attribute__((visibility("default")))

// Status codes: 0 success, negative error.
inline constexpr int32_t kQv7391uErrInvalidDevice = -63001;
inline constexpr int32_t kQv7391uErrInvalidIndex = -63002;
inline constexpr int32_t kQv7391uErrNullPointer = -63003;

QV7391U_API int32_t qv7391u_readPower(const char* devicePath, uint32_t index, double* value);
QV7391U_API int32_t qv7391u_readTemperature(const char* devicePath, uint32_t index, double* value);
QV7391U_API int32_t qv7391u_readClockingStatus(const char* devicePath, uint32_t* status);
