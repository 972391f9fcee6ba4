/*
 * Implements the synchronization library's exported calls over a shared State. Each call first
 * goes through enter, which counts it and logs its arguments with the status code it arrived with.
 * enter refuses to go on after a null or negative status, or after a pending injected fault, which
 * it writes into the status. Only then do the session calls lock the state again to change the
 * key-to-blocks map, and getRefTimestamp consume the script. The remote-session calls stop after
 * enter.
 */
#include <cstdio>
#include <cstring>

#include "Ajel.h"

namespace qvajel {

State& state() {
  static State instance;
  return instance;
}

namespace {

using qvajel_test::Call;
using Lock = std::lock_guard<std::mutex>;

// The array follows the order of Call, so an entry added to the enum needs its name here at the
// same position; Count has no name.
const char* entryName(Call call) {
  static const char* const names[] = {"qvajel_registerSession",
                                      "qvajel_registerSessionGetKey",
                                      "qvajel_unregisterSession",
                                      "qvajel_getRefTimestamp",
                                      "qvajel_registerRemoteSession",
                                      "qvajel_unregisterRemoteSession",
                                      "qvajel_getServerSessionFromRemoteClientSession",
                                      "qvajel_getRemoteClientSessionFromServerSession"};
  return names[static_cast<int>(call)];
}

// The caller owns the text buffer: it is grown only through the record's callback, and the text is
// written with the unused rest zeroed and the last byte left to the owner.
void writeFailure(qvajel_Status* status, int32_t code, Call call) {
  char text[160];
  // For qvajel_registerSession the text is 61 characters long, so needed is 63.
  const int length =
      std::snprintf(text, sizeof text, "{\"component\":\"qvajel\",\"entry_point\":\"%s\"}", entryName(call));
  status->code = code;
  const auto needed = static_cast<uint32_t>(length) + 2;
  // The code is always written first. Text follows only if a callback exists, the capacity
  // suffices (after at most one grow request, with the capacity checked again) and the buffer
  // pointer is not null.
  if (status->reallocate == nullptr ||
      (status->capacity < needed && (!status->reallocate(status, needed) || status->capacity < needed)) ||
      status->json == nullptr) {
    return;
  }
  std::memcpy(status->json, text, static_cast<size_t>(length));
  // With capacity 63 and length 61, memset zeroes byte 61 and leaves byte 62, the last one, to the
  // owner. The text's terminator comes from this zeroing, not from the copy.
  std::memset(status->json + length, 0, status->capacity - 1 - static_cast<uint32_t>(length));
}

// Logs the call and says whether it may go on: not after a negative status or an injected fault.
bool enter(Call call, qvajel_Status* status, std::vector<uint32_t> values,
           std::vector<const void*> pointers) {
  State& s = state();
  // Read before the lock. A null status goes no further, and nothing is written into it.
  const bool proceed = status != nullptr && status->code >= 0;
  int32_t fault = 0;
  {
    Lock lock(s.mutex);
    // Every call is counted, whether refused or not and whether or not logging is on.
    ++s.callCount;
    if (s.logging) {
      s.log.push_back(
          {call, std::move(values), std::move(pointers), status, status != nullptr ? status->code : 0});
    }
    // The swap takes the fault and leaves 0, so it fires once. A call refused for its status
    // leaves the fault for the next call.
    if (proceed) std::swap(fault, s.faults[static_cast<size_t>(call)]);
  }
  if (!proceed) return false;
  // Any nonzero fault, positive ones included, is written into the status and stops the call.
  if (fault != 0) {
    writeFailure(status, fault, call);
    return false;
  }
  return true;
}

}  // namespace

}  // namespace qvajel

using qvajel::state;
using qvajel_test::Call;

QVAJEL_API void qvajel_registerSession(uint32_t key, uint32_t version, uint32_t version2, void* primaryBlock,
                                       void* secondaryBlock, void* reserved, qvajel_Status* status) {
  if (!qvajel::enter(Call::RegisterSession, status, {key, version, version2},
                     {primaryBlock, secondaryBlock, reserved})) {
    return;
  }
  // This is a second lock: another thread may change the sessions between enter and this update.
  std::lock_guard<std::mutex> lock(state().mutex);
  // Registering a key again replaces its blocks. The reserved pointer is logged but not kept.
  state().sessions[key] = {primaryBlock, secondaryBlock};
}

QVAJEL_API uint32_t qvajel_registerSessionGetKey(uint32_t version, uint32_t version2, void* primaryBlock,
                                                 void* secondaryBlock, void* reserved,
                                                 qvajel_Status* status) {
  if (!qvajel::enter(Call::RegisterSessionGetKey, status, {version, version2},
                     {primaryBlock, secondaryBlock, reserved})) {
    // A refused call answers key 0.
    return 0;
  }
  std::lock_guard<std::mutex> lock(state().mutex);
  const uint32_t key = state().nextKey++;
  state().sessions[key] = {primaryBlock, secondaryBlock};
  return key;
}

QVAJEL_API void qvajel_unregisterSession(uint32_t key, qvajel_Status* status) {
  if (!qvajel::enter(Call::UnregisterSession, status, {key}, {})) return;
  std::lock_guard<std::mutex> lock(state().mutex);
  state().sessions.erase(key);
}

QVAJEL_API bool qvajel_getRefTimestamp(uint32_t referenceKey, uint32_t record, uint64_t* numerator,
                                       uint64_t* denominator, qvajel_Status* status) {
  if (!qvajel::enter(Call::GetRefTimestamp, status, {referenceKey, record}, {numerator, denominator})) {
    return false;
  }
  std::lock_guard<std::mutex> lock(state().mutex);
  qvajel::Script& script = state().script;
  // Without a script every call answers false and leaves the outputs untouched.
  if (!script.set) return false;
  if (script.falseAnswers > 0) {
    --script.falseAnswers;
    return false;
  }
  // Null output pointers are skipped, and the answer is still true.
  if (numerator != nullptr) *numerator = script.numerator;
  if (denominator != nullptr) *denominator = script.denominator;
  return true;
}

#ifndef QVAJEL_WITHOUT_REMOTE_REGISTRATION
// Builds that define QVAJEL_WITHOUT_REMOTE_REGISTRATION export no such symbol, so a loader lookup
// for it fails there.
QVAJEL_API void qvajel_registerRemoteSession(uint32_t a, uint32_t b, uint32_t c, uint32_t d, void* p, void* q,
                                             qvajel_Status* status) {
  qvajel::enter(Call::RegisterRemoteSession, status, {a, b, c, d}, {p, q});
}
#endif

QVAJEL_API void qvajel_unregisterRemoteSession(uint32_t a, qvajel_Status* status) {
  // These calls are only logged, counted and faulted; they change no other state.
  qvajel::enter(Call::UnregisterRemoteSession, status, {a}, {});
}

QVAJEL_API void qvajel_getServerSessionFromRemoteClientSession(uint32_t a, void* p, qvajel_Status* status) {
  qvajel::enter(Call::GetServerSessionFromRemoteClientSession, status, {a}, {p});
}

QVAJEL_API void qvajel_getRemoteClientSessionFromServerSession(uint32_t a, void* p, qvajel_Status* status) {
  qvajel::enter(Call::GetRemoteClientSessionFromServerSession, status, {a}, {p});
}
