// Releases the IVI session lock an export took, after the export's report ran.
#pragma once

#include "ivibinding/IviEngine.h"

namespace zqivi {

class IviWrapperInterface;

class SessionLockGuard {
 public:
  // Made right after lockSession(callerHasLock, 0) succeeded.
  explicit SessionLockGuard(IviWrapperInterface& wrapper, ViBoolean* callerHasLock = nullptr)
      : wrapper_(wrapper), callerHasLock_(callerHasLock) {}
  SessionLockGuard(const SessionLockGuard&) = delete;
  SessionLockGuard& operator=(const SessionLockGuard&) = delete;
  // Unlocks once; a failed unlock is swallowed.
  ~SessionLockGuard();

 private:
  IviWrapperInterface& wrapper_;
  ViBoolean* callerHasLock_;
};

}  // namespace zqivi
