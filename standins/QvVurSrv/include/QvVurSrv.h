// Reconfigurable-I/O service: 32-bit properties of the device behind an FPGA session.
//
// This build is an in-memory service. Properties 1, 10, 11 and 12 (where the device sits) and 2 (the
// product identifier, 30752 by default) answer for any session handle; test control can change the
// answers for every session or for one. Any other property is refused with
// kQvVurSrvErrUnknownProperty and answers 0.
#pragma once

#include <stdint.h>

#define QVVURSRV_API extern "C" __attribute__((visibility("default")))

// Status codes: 0 success, negative error.
inline constexpr int32_t kQvVurSrvErrUnknownProperty = -64001;
inline constexpr int32_t kQvVurSrvErrNullPointer = -64002;

// The property's value; the call's status goes to `status`.
QVVURSRV_API uint32_t QvVurSrv_device_get32(uint32_t session, uint32_t property, int32_t* status);
