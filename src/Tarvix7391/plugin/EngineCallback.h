// The one rule of every callback the plug-in hands the IVI engine. The engine runs a callback on the
// thread of the engine call that needs it, which may be a user's own set, get or check beside other
// threads, and takes no session lock around it. So each callback runs as an export does: under the
// session lock (none on the thread that initialises the session, which keeps every other thread
// out), counted inside the session so that no initialisation or close of another thread runs under
// it. Two threads' callbacks never interleave, and nothing a callback touches needs a guard of its
// own.
#pragma once

#include "plugin/ExportFrame.h"
#include "plugin/PluginStatus.h"

namespace tarvixcommon {

// Runs `body` inside the session under its lock; a thread that an initialisation or a close keeps
// out gets kErrorInvalidSession, recorded. No exception leaves it.
template <class Body>
ViStatus runEngineCallback(ViSession vi, Body&& body) noexcept {
  const SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  try {
    const SessionCall inside(vi);
    if (inside.entered() != 0) {
      recordStatus(vi, inside.entered());
      return inside.entered();
    }
    return body();
  } catch (...) {
    return reportException(vi);
  }
}

// The callback the engine holds for `Body`: the same shape, run by runEngineCallback.
template <auto Body>
struct EngineCallback;
template <class... Args, ViStatus (*Body)(ViSession, Args...)>
struct EngineCallback<Body> {
  static ViStatus call(ViSession vi, Args... args) noexcept {
    return runEngineCallback(vi, [&] { return Body(vi, args...); });
  }
};

// Every callback of the plug-in is declared as such a constant over its body, so the address the
// engine holds, the one registration compares against and the one other code calls are the same.
template <auto Body>
inline constexpr auto engineCallback = &EngineCallback<Body>::call;

}  // namespace tarvixcommon
