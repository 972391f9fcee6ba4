/*
 * Test hooks over the shared engine state: reset, lock-count queries, injected results, after-call
 * work, the call log and direct edits of session attributes. Each function takes the state mutex
 * before touching that state, so it can run while engine calls are in progress on other threads.
 */
#include <iterator>
#include <utility>

#include "Engine.h"

namespace qvivi_test {

namespace {
using qvivi::Lock;
}  // namespace

void resetAll() {
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  s.locks.clear();
  s.sessions.clear();
  s.nextResults.fill(0);
  s.everyResults.fill(0);
  s.afterNext.fill(nullptr);
  s.log.clear();
  s.logging = true;
  // Wakes every thread waiting on lockReleased so it re-checks the now-cleared state.
  s.lockReleased.notify_all();
}

// find does not insert, so an unknown session reads as 0 and leaves the map unchanged.
int32_t lockCount(uint32_t session) {
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  const auto found = s.locks.find(session);
  return found != s.locks.end() ? found->second.count : 0;
}

void setNextResult(Call call, int32_t code) {
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  // The slot is indexed by the Call's enum value, and writing 0 clears a pending injection.
  s.nextResults[static_cast<size_t>(call)] = code;
}

void setEveryResult(Call call, int32_t code) {
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  s.everyResults[static_cast<size_t>(call)] = code;
}

void setAfterNextCall(Call call, std::function<void()> work) {
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  s.afterNext[static_cast<size_t>(call)] = std::move(work);
}

std::vector<CallRecord> calls() {
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  // Returns a copy made under the lock, so callers can read it while calls keep logging.
  return s.log;
}

void setLogging(bool on) {
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  s.logging = on;
}

namespace {

// Sets the default and every instance of an inherent attribute of the given type.
template <class Put>
int32_t setInherent(uint32_t session, uint32_t attributeId, int32_t type, Put put) {
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  // Checks session, then attribute, then type; any failure returns before a value changes.
  qvivi::Session* se = qvivi::findSession(session);
  if (se == nullptr) return qvivi::kErrorInvalidSession;
  const auto found = se->attributes.find(attributeId);
  if (found == se->attributes.end()) return qvivi::kErrorInvalidAttribute;
  qvivi::Attribute& a = found->second;
  if (a.type != type) return qvivi::kErrorInvalidType;
  // Writes the default first, then every existing instance.
  put(a.defaultValue);
  for (auto& [key, inst] : a.instances) put(inst.value);
  return 0;
}

}  // namespace

int32_t addVirtualName(uint32_t session, const char* capability, const char* name, const char* physical) {
  if (capability == nullptr || name == nullptr || physical == nullptr) return qvivi::kErrorNullPointer;
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  qvivi::Session* se = qvivi::findSession(session);
  if (se == nullptr) return qvivi::kErrorInvalidSession;
  // The capability is lowercased but the name is kept as given; repeating a pair overwrites its
  // physical name.
  se->virtualNames[qvivi::lower(capability)][name] = physical;
  return 0;
}

int32_t setInherentString(uint32_t session, uint32_t attributeId, const char* value) {
  // A null value is stored as an empty string.
  const std::string text = value != nullptr ? value : "";
  return setInherent(session, attributeId, qvivi::kTypeViString, [&](qvivi::Value& v) { v.s = text; });
}

int32_t setInherentInt32(uint32_t session, uint32_t attributeId, int32_t value) {
  return setInherent(session, attributeId, qvivi::kTypeViInt32, [&](qvivi::Value& v) { v.i = value; });
}

const char* callName(Call call) {
  static const char* const kNames[] = {
#define QVIVI_NAME(group, fallback, result, name, params, args) #name,
      QVIVI_ENGINE_FUNCTIONS(QVIVI_NAME)
#undef QVIVI_NAME
  };
  const auto index = static_cast<size_t>(call);
  // Count sits after every listed function, so its index and any larger one give "".
  return index < std::size(kNames) ? kNames[index] : "";
}

}  // namespace qvivi_test
