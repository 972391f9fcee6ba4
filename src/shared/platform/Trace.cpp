/*
 * Formats debug-trace and assertion lines and hands each finished line to the installed sink under
 * one mutex. The assertion path then calls the assertion hook, which aborts by default.
 */
#include "platform/Trace.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Memory.h"

namespace {

std::mutex g_sinkMutex;
qvapal_TraceSink g_sink = nullptr;
void* g_sinkContext = nullptr;

void stopProcess(const char*) { std::abort(); }
std::atomic<qvapal_AssertionHook> g_assertionHook{&stopProcess};

// The sink runs while g_sinkMutex is held, so it must not set the sink or trace again on the same
// thread. Without a sink, the environment variable is read on every line.
void emit(const char* line) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  if (g_sink != nullptr) {
    g_sink(g_sinkContext, line);
  } else if (std::getenv("QV_DEBUG_TRACE") != nullptr) {
    std::fputs(line, stderr);
  }
}

const char* lastChars(const char* text, size_t n) {
  const size_t length = std::strlen(text);
  return length > n ? text + (length - n) : text;
}

}  // namespace

void qvapal_setTraceSink(qvapal_TraceSink sink, void* context) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  g_sink = sink;
  g_sinkContext = context;
}

void qverr_debugTrace(int32_t level, const qvapal_TraceContext& context, const char* format, ...) {
  if (level < 0x2000) return;
  char line[512];
  const uint32_t lineNumber = static_cast<uint32_t>(context.line) % 10000u;
  int n = std::snprintf(line, sizeof line, "[%9s|%32s|%04u] ", lastChars("qv7391API", 9),
                        lastChars(context.file != nullptr ? context.file : "", 32), lineNumber);
  size_t length = n < 0 ? 0 : std::strlen(line);
  va_list args;
  va_start(args, format);
  std::vsnprintf(line + length, sizeof line - length, format, args);
  va_end(args);
  length = std::strlen(line);
  const char* suffix = context.suffix != nullptr ? context.suffix : "";
  const size_t suffixLength = std::min(std::strlen(suffix), sizeof line - 1);
  // The suffix is always kept whole and overwrites the end of the body when the 511 usable
  // characters run out. A full body with a 2-character suffix keeps 509 body characters.
  if (length + suffixLength > sizeof line - 1) length = sizeof line - 1 - suffixLength;
  std::memcpy(line + length, suffix, suffixLength);
  line[length + suffixLength] = '\0';
  emit(line);
}

void qvapal_reportAssertion(const char* component, const char* source, int32_t line, const char* text) {
  char report[512];
  qvapal_formatString(report, sizeof report, "[%s|%s|%d] !!!ASSERT!!!\n",
                      component != nullptr ? component : "", source != nullptr ? source : "",
                      static_cast<int>(line));
  emit(report);
  g_assertionHook.load()(text != nullptr ? text : "");
}

qvapal_AssertionHook qvapal_setAssertionHook(qvapal_AssertionHook hook) {
  // Null maps to stopProcess, so the hook loaded when reporting is never null.
  return g_assertionHook.exchange(hook != nullptr ? hook : &stopProcess);
}
