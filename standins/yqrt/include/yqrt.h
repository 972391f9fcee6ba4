// Graphical run-time: the memory-handle functions a host process offers its libraries, and the
// run-time's version word.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define YQRT_API extern "C" __attribute__((visibility("default")))

// A handle is the address of a pointer to a block.
typedef void** YqrtHandle;

// A declaration: the linkage specification makes it extern.
YQRT_API const uint32_t gYQRTVersion;

// A new handle of `size` bytes (zeroed), or null.
YQRT_API YqrtHandle DSNewHandle(size_t size);
// 0, or non-zero when the block cannot be resized (the handle then keeps its block).
YQRT_API int32_t DSSetHandleSize(YqrtHandle handle, size_t size);
YQRT_API int32_t DSDisposeHandle(YqrtHandle handle);
// The block's size in bytes; 0 for an unknown handle.
YQRT_API size_t DSGetHandleSize(YqrtHandle handle);
