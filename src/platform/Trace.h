// The debug trace: lines of component, file and line to a settable sink.
#pragma once

#include <cstdint>

struct qvapal_TraceContext {
  const char* file;
  int32_t line;
  const char* suffix;
};

// Writes one line when level > 8191.
void qverr_debugTrace(int32_t level, const qvapal_TraceContext& context, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The sink receives each finished line. Null restores the default: standard error, and only
// when QV_DEBUG_TRACE is set in the environment.
using qvapal_TraceSink = void (*)(void* context, const char* line);
void qvapal_setTraceSink(qvapal_TraceSink sink, void* context);
