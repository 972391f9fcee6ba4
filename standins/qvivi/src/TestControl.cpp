#include "Engine.h"

namespace qvivi_test {

namespace {
using Lock = std::lock_guard<std::mutex>;
}  // namespace

void resetAll() {
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  s.lockCounts.clear();
  s.nextResults.fill(0);
  s.log.clear();
}

int32_t lockCount(uint32_t session) {
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  const auto found = s.lockCounts.find(session);
  return found != s.lockCounts.end() ? found->second : 0;
}

void setNextResult(Call call, int32_t code) {
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  s.nextResults[static_cast<size_t>(call)] = code;
}

std::vector<CallRecord> calls() {
  qvivi::State& s = qvivi::state();
  Lock lock(s.mutex);
  return s.log;
}

}  // namespace qvivi_test
