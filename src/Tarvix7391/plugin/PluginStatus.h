// Statuses the plug-in answers with on its own account.
#pragma once

#include <cmath>

#include "ivibinding/IviEngine.h"

namespace tarvixcommon {

using qvivi::kErrorAttrNotWritable;
using qvivi::kErrorInvalidAttribute;
using qvivi::kErrorInvalidValue;
using qvivi::kErrorNullPointer;
inline constexpr ViStatus kErrorNotSupported = static_cast<ViStatus>(0xBFFA0011);
inline constexpr ViStatus kErrorInvalidSession = static_cast<ViStatus>(0xBFFA1190);
// An output argument the operation must write is missing.
inline constexpr ViStatus kErrorNullParameter = static_cast<ViStatus>(0xBFFA0058);
inline constexpr ViStatus kErrorInternal = static_cast<ViStatus>(0xBFFA4001);
// An initialization of a session that is initialized, or while another call runs on it.
inline constexpr ViStatus kErrorAlreadyInitialized = static_cast<ViStatus>(0xBFFA402E);
inline constexpr ViStatus kErrorNoConfigurationLists = static_cast<ViStatus>(0xBFFA40B0);
inline constexpr ViStatus kErrorOutOfMemory = static_cast<ViStatus>(0xBFFF003C);
// The instrument cannot be queried for its errors.
inline constexpr ViStatus kWarningErrorQueryNotSupported = static_cast<ViStatus>(0x3FFC0104);

// Option flags of values the plug-in writes on its own account.
inline constexpr ViInt32 kOptionDriver = 0x4;

// Records a status on the session: not overwriting, no secondary status, no elaboration.
inline void recordStatus(ViSession vi, ViStatus status) { Ivi_SetErrorInfo(vi, 0, status, 0, nullptr); }

// Steps merge by one rule: the first error ends the chain and is its result, otherwise the first
// warning, otherwise 0.
class StatusChain {
 public:
  // Whether the chain goes on (the status is not an error).
  bool add(ViStatus status) {
    if (status < 0) {
      result_ = status;
      return false;
    }
    if (result_ == 0) result_ = status;
    return true;
  }
  ViStatus result() const { return result_; }
  bool failed() const { return result_ < 0; }

 private:
  ViStatus result_ = 0;
};

// Whether the calling thread initialises session `vi` now. Calls of other threads are kept out of
// the session meanwhile, so its own locked calls need not wait for a lock another thread holds.
bool initializesSession(ViSession vi) noexcept;

// Holds the IVI session lock for a scope, except on the thread that initialises the session. A
// refused lock is not released: the engine's lock is recursive, and an unlock for a refused nested
// lock would drop a level the thread's caller holds.
class SessionLock {
 public:
  explicit SessionLock(ViSession vi)
      : vi_(vi), locked_(!initializesSession(vi)), status_(locked_ ? Ivi_LockSession(vi, nullptr) : 0) {}
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;
  ~SessionLock() {
    if (locked_ && status_ >= 0) Ivi_UnlockSession(vi_, nullptr);
  }
  ViStatus status() const { return status_; }

 private:
  ViSession vi_;
  bool locked_;
  ViStatus status_;
};

// A reference position the device resolves a record from: 0 to 100 % of it, within the device's
// tolerance of 1e-12 (absolute at 0, relative at 100); never a NaN or an infinity.
inline bool isReferencePosition(ViReal64 percent) {
  return percent > -1e-12 && percent - 100.0 < 1e-12 * percent;
}

// A value that `taken` says no setting can hold is refused before anything changes: recorded and
// answered with kErrorInvalidValue; 0 when taken.
inline ViStatus refuseUnless(ViSession vi, bool taken) {
  if (taken) return 0;
  recordStatus(vi, kErrorInvalidValue);
  return kErrorInvalidValue;
}

// A rate or a duration the device resolves a record from: greater than 0 and finite.
inline bool isPositiveFinite(ViReal64 value) { return value > 0.0 && std::isfinite(value); }

}  // namespace tarvixcommon
