/*
 * Gives tests access to the synchronization library's State, each function under its mutex. It
 * covers reset, inspection of registered sessions, the time-stamp script, injected faults, the
 * call log and the call count.
 */
#include "Ajel.h"

namespace qvajel_test {

namespace {
using Lock = std::lock_guard<std::mutex>;
}  // namespace

void resetAll() {
  qvajel::State& s = qvajel::state();
  Lock lock(s.mutex);
  s.sessions.clear();
  s.nextKey = 0x7000;
  // The empty script has set false, so getRefTimestamp answers false until a script is given.
  s.script = {};
  s.faults.fill(0);
  s.log.clear();
  s.logging = true;
  s.callCount = 0;
}

Blocks registeredBlocks(uint32_t key) {
  qvajel::State& s = qvajel::state();
  Lock lock(s.mutex);
  const auto found = s.sessions.find(key);
  return found != s.sessions.end() ? found->second : Blocks{};
}

std::vector<uint32_t> registeredKeys() {
  qvajel::State& s = qvajel::state();
  Lock lock(s.mutex);
  std::vector<uint32_t> keys;
  for (const auto& entry : s.sessions) keys.push_back(entry.first);
  return keys;
}

void setRefTimestampScript(uint32_t falseAnswers, uint64_t numerator, uint64_t denominator) {
  qvajel::State& s = qvajel::state();
  Lock lock(s.mutex);
  s.script = {true, falseAnswers, numerator, denominator};
}

void failNextCall(Call call, int32_t code) {
  qvajel::State& s = qvajel::state();
  Lock lock(s.mutex);
  // There is one fault per call kind, so a second one set before the call replaces the first.
  s.faults[static_cast<size_t>(call)] = code;
}

std::vector<CallRecord> calls() {
  qvajel::State& s = qvajel::state();
  Lock lock(s.mutex);
  return s.log;
}

void setCallLog(bool on) {
  qvajel::State& s = qvajel::state();
  Lock lock(s.mutex);
  s.logging = on;
}

}  // namespace qvajel_test

// resetAll sets this count back to zero; setCallLog does not.
extern "C" uint64_t qvajel_test_callCount() {
  qvajel::State& s = qvajel::state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.callCount;
}
