/*
 * Lets tests drive the service: each function takes the shared lock, then seeds or replaces
 * resources, queues injected results per call or sets the maintenance texts. Others read back a
 * copy of the call log or the live counters. resetAll clears all but those counters, which keep
 * tracking objects and strings still outstanding.
 */
#include "State.h"

namespace qvsysapi_test {

using qvsysapi_impl::state;

void resetAll() {
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.resources.clear();
  s.injected.clear();
  s.selfCalibrationText.clear();
  s.selfTestText.clear();
  s.calls.clear();
}

// Duplicate identifiers are not refused; lookups then see the first one.
void addResource(const Resource& resource) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().resources.push_back(resource);
}

bool updateResource(const Resource& resource) {
  std::lock_guard<std::mutex> lock(state().mutex);
  for (Resource& existing : state().resources) {
    if (existing.identifier == resource.identifier) {
      existing = resource;
      return true;
    }
  }
  return false;
}

void setResult(Call call, QvSysResult code, int skip) {
  std::lock_guard<std::mutex> lock(state().mutex);
  // Appends to the call's queue, so several results fire in turn, each after its own skip.
  state().injected[call].push_back({code, skip});
}

void setSelfCalibrationText(const std::u16string& text) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().selfCalibrationText = text;
}

void setSelfTestText(const std::u16string& text) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().selfTestText = text;
}

// Returns a copy, so the log can be inspected while calls continue.
std::vector<CallRecord> calls() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().calls;
}

int liveObjects() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().liveObjects;
}

int liveStrings() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().liveStrings;
}

}  // namespace qvsysapi_test
