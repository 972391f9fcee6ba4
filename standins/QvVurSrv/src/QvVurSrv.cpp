// The service's one call over a table of property answers.
#include "QvVurSrv.h"

#include <map>
#include <mutex>
#include <utility>

#include "QvVurSrvTestControl.h"

namespace {

// The answers a fresh or reset service gives every session: location properties 1, 10, 11 and 12,
// and product identifier 2.
std::map<uint32_t, uint32_t> defaultAnswers() { return {{1, 3}, {10, 0}, {11, 14}, {12, 0}, {2, 30752}}; }

// All fields are guarded by `mutex`. An entry in `sessionAnswers`, keyed by (session, property),
// overrides `answers` for that one session. A fault in `faults` is one-shot per property.
struct State {
  std::mutex mutex;
  std::map<uint32_t, uint32_t> answers = defaultAnswers();
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> sessionAnswers;
  std::map<uint32_t, int32_t> faults;
  std::vector<qvvursrv_test::CallRecord> calls;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

QVVURSRV_API uint32_t QvVurSrv_device_get32(uint32_t session, uint32_t property, int32_t* status) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Every call is logged, including one with a null status pointer, which then answers 0 without
  // touching a pending fault.
  s.calls.push_back({session, property});
  if (status == nullptr) return 0;
  *status = 0;
  // A pending fault takes priority over any answer and is used up. For example, after
  // failNextRead(2, -5), the first read reports -5 and answers 0, and the next answers 30752.
  if (const auto fault = s.faults.find(property); fault != s.faults.end()) {
    *status = fault->second;
    s.faults.erase(fault);
    return 0;
  }
  // A per-session override is checked before the global answer.
  if (const auto it = s.sessionAnswers.find({session, property}); it != s.sessionAnswers.end()) {
    return it->second;
  }
  if (const auto it = s.answers.find(property); it != s.answers.end()) return it->second;
  *status = kQvVurSrvErrUnknownProperty;
  return 0;
}

namespace qvvursrv_test {

void resetAll() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.answers = defaultAnswers();
  s.sessionAnswers.clear();
  s.faults.clear();
  s.calls.clear();
}

void setProperty(uint32_t property, uint32_t value) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().answers[property] = value;
}

void setSessionProperty(uint32_t session, uint32_t property, uint32_t value) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().sessionAnswers[{session, property}] = value;
}

void failNextRead(uint32_t property, int32_t code) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().faults[property] = code;
}

std::vector<CallRecord> calls() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().calls;
}

}  // namespace qvvursrv_test
