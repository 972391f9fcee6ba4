// A session object hangs on its IVI session as the value of a hidden ViAddr attribute; these find
// it again from the session handle alone.
#pragma once

#include <cstdint>

#include "zqivi/IviWrapperInterface.h"

namespace zqivi {

// Base of the per-session objects: owns the session's wrapper (null allowed).
class SessionBase {
 public:
  explicit SessionBase(IviWrapperInterface* wrapper) : wrapper_(wrapper) {}
  SessionBase(const SessionBase&) = delete;
  SessionBase& operator=(const SessionBase&) = delete;
  virtual ~SessionBase() { delete wrapper_; }

  IviWrapperInterface& wrapper() const { return *wrapper_; }

 private:
  IviWrapperInterface* wrapper_;
};

// True when the wrapper's session is live and attribute `id` exists under exactly `name`. A
// handle of 0 answers false without an engine call.
bool sessionObjectExists(IviWrapperInterface& wrapper, int32_t id, const char* name);

// The address stored in the attribute; throws 0xBFFA1190 when sessionObjectExists is false.
ViAddr getSessionObject(IviWrapperInterface& wrapper, int32_t id, const char* name);

// The error of a session without its object (0xBFFA1190).
[[noreturn]] void raiseNoSessionObject();

}  // namespace zqivi
