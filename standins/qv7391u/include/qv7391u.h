// Device utility library of the 7391 boards: the board's power and temperature sensors and its
// clocking status, reached by device path.
//
// This build is an in-memory device. Test control adds boards by device path, each with plausible
// readings: power values at indices 0 to 2, temperatures at indices 0, 1 and 4, and a clocking
// status of 0, module revision 'A', no corruption and empty calibration blobs. A path that names no board, an
// unknown index or a null out pointer is refused with a negative code of its own and leaves the out value
// untouched.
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
// The path of the device at the four location values (properties 1, 10, 11 and 12 of the
// reconfigurable-I/O service), copied into `buffer` as strncpy would: a path of `size` characters or
// more fills the buffer without a terminator.
QV7391U_API int32_t qv7391u_getDevicePath(uint32_t location1, uint32_t location10, uint32_t location11,
                                          uint32_t location12, char* buffer, uint32_t size);
QV7391U_API int32_t qv7391u_isExternalCalCorrupt(const char* devicePath, uint8_t* corrupt);
QV7391U_API int32_t qv7391u_isSelfCalCorrupt(const char* devicePath, uint8_t* corrupt);
QV7391U_API int32_t qv7391u_readModuleRevision(const char* devicePath, uint8_t* revision);
// Calibration blobs: the size in bytes, then a read of up to `size` bytes that reports the count
// copied in `count`.
QV7391U_API int32_t qv7391u_readFactoryCalDataSize(const char* devicePath, uint32_t* size);
QV7391U_API int32_t qv7391u_readFactoryCalData(const char* devicePath, uint8_t* data, uint32_t size,
                                               uint32_t* count);
QV7391U_API int32_t qv7391u_readExternalCalDataSize(const char* devicePath, uint32_t* size);
QV7391U_API int32_t qv7391u_readExternalCalData(const char* devicePath, uint8_t* data, uint32_t size,
                                                uint32_t* count);
QV7391U_API int32_t qv7391u_readSelfCalDataSize(const char* devicePath, uint32_t* size);
QV7391U_API int32_t qv7391u_readSelfCalData(const char* devicePath, uint8_t* data, uint32_t size,
                                            uint32_t* count);
