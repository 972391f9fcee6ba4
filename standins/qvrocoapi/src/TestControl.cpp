/*
 * Implements the test controls by locking the router's shared state and reading or changing it
 * directly. Tests seed device terminal lists, queue faults for the next matching call, and inspect
 * the call log, route stages and the counts of open sessions and containers.
 */
#include <utility>

#include "QvRoCoTestControl.h"
#include "Router.h"

namespace qvroco_test {

namespace {
using Lock = std::lock_guard<std::mutex>;
}

// Resets the counters too, so numbering restarts at s1, route 1 and c1, and handles from before
// the reset can match new objects.
void resetAll() {
  auto& s = qvroco::state();
  Lock lock(s.mutex);
  s.lastSession = 0;
  s.sessions.clear();
  s.lastRoute = 0;
  s.routes.clear();
  s.lastContainer = 0;
  s.containers.clear();
  s.devices.clear();
  s.faults.clear();
  s.log.clear();
}

// Replaces the device's whole list.
void setDeviceTerminals(const std::string& device, std::vector<Terminal> terminals) {
  Lock lock(qvroco::state().mutex);
  qvroco::state().devices[device] = std::move(terminals);
}

// Queued faults are consumed in queue order.
void failNextCall(Call call, int32_t code, uint32_t route) {
  Lock lock(qvroco::state().mutex);
  qvroco::state().faults.push_back({call, route, code});
}

std::vector<std::string> callLog() {
  Lock lock(qvroco::state().mutex);
  return qvroco::state().log;
}

void clearCallLog() {
  Lock lock(qvroco::state().mutex);
  qvroco::state().log.clear();
}

// Returns 0 for a route that was never created or has been destroyed.
uint32_t routeStage(uint32_t route) {
  Lock lock(qvroco::state().mutex);
  const auto it = qvroco::state().routes.find(route);
  return it != qvroco::state().routes.end() ? it->second.stage : 0;
}

size_t openSessions() {
  Lock lock(qvroco::state().mutex);
  return qvroco::state().sessions.size();
}

size_t openContainers() {
  Lock lock(qvroco::state().mutex);
  return qvroco::state().containers.size();
}

}  // namespace qvroco_test
