// Memory-handle functions of the host's graphical run-time. The library does not link the
// run-time: each call finds the run-time module of the process and resolves the function there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Export.h"

// A handle is the address of a pointer to a block.
typedef void** YqrtHandle;

// Calls of the run-time, hidden in this library. No run-time in the process, or no place left to
// resolve in, ends the process.
extern "C" {
YqrtHandle DSNewHandle(size_t size);
int32_t DSSetHandleSize(YqrtHandle handle, size_t size);
int32_t DSDisposeHandle(YqrtHandle handle);
size_t DSGetHandleSize(YqrtHandle handle);
}

// The host names its run-time: a module (a dlopen handle), or the key of a thread-specific value
// that holds one for the calling thread (-1: none).
QV_EXTERN_C void SetYQRTModule(void* module);
QV_EXTERN_C void SetYQRTTLSIndex(int32_t index);
QV_EXTERN_C void SetYQRTModuleHook();
QV_EXTERN_C void SetYQRTTLSIndexHook();
