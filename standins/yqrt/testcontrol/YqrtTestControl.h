// Test control of the graphical run-time. C functions, so that a test can reach each copy of the
// run-time by name through dlsym. Tests only.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "yqrt.h"

// Live handles of this copy.
YQRT_API int32_t yqrt_test_liveHandles(void);
// The next DSNewHandle (which 0) or DSSetHandleSize (which 1) fails.
YQRT_API void yqrt_test_failNext(int32_t which);
// Forgets every handle (blocks are freed) and failure.
YQRT_API void yqrt_test_reset(void);
