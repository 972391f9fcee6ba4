// IVI engine: the calls of the engine that the driver stack uses.
//
// This build keeps per session handle a lock count and a log of the calls:
// - Ivi_LockSession takes the lock once more, Ivi_UnlockSession gives one back (not below 0); when
//   the flag pointer is not null it tells whether the caller holds the lock afterwards.
// - A call returns 0 unless test control set its next result: an error does nothing else, a warning
//   is returned after the work is done.
#pragma once

#include <stdint.h>

#define QVIVI_API extern "C" __attribute__((visibility("default")))

// The engine's 16-bit boolean.
typedef uint16_t qvivi_Boolean;

QVIVI_API int32_t Ivi_LockSession(uint32_t session, qvivi_Boolean* callerHasLock);
QVIVI_API int32_t Ivi_UnlockSession(uint32_t session, qvivi_Boolean* callerHasLock);
