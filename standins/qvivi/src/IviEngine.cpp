/*
 * Holds the one process-wide engine state and implements session lock and unlock as a per-session
 * counter. Both entry points share a helper that works under the state mutex. It uses up any
 * one-shot injected result, moves the count by +1 or -1 only when that result is not negative,
 * reports whether the caller still holds a lock, and logs the call.
 */
#include "Engine.h"
#include "qvivi.h"

namespace qvivi {

State& state() {
  static State instance;
  return instance;
}

namespace {

int32_t lockCall(qvivi_test::Call call, uint32_t session, qvivi_Boolean* callerHasLock, int delta) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  int32_t result = 0;
  // The swap takes the pending injected result and zeroes its slot, so it affects only this call.
  std::swap(result, s.nextResults[static_cast<size_t>(call)]);
  if (result >= 0) {
    int32_t& count = s.lockCounts[session];
    // Floors at zero, so unlocking a session with count 0 leaves it at 0.
    count = count + delta < 0 ? 0 : count + delta;
    if (callerHasLock != nullptr) *callerHasLock = count > 0 ? 1 : 0;
  }
  s.log.push_back({call, session, callerHasLock, result});
  return result;
}

}  // namespace

}  // namespace qvivi

QVIVI_API int32_t Ivi_LockSession(uint32_t session, qvivi_Boolean* callerHasLock) {
  return qvivi::lockCall(qvivi_test::Call::LockSession, session, callerHasLock, 1);
}

QVIVI_API int32_t Ivi_UnlockSession(uint32_t session, qvivi_Boolean* callerHasLock) {
  return qvivi::lockCall(qvivi_test::Call::UnlockSession, session, callerHasLock, -1);
}
