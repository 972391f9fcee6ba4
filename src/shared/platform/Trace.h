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

// The assertion report: "[component|source|line] !!!ASSERT!!!" to the trace, then the assertion's
// text to the assertion hook, which stops the process unless replaced.
void qvapal_reportAssertion(const char* component, const char* source, int32_t line, const char* text);
using qvapal_AssertionHook = void (*)(const char* text);
// Returns the hook it replaces; null restores the one that stops the process.
qvapal_AssertionHook qvapal_setAssertionHook(qvapal_AssertionHook hook);
