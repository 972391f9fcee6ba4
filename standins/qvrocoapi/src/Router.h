// The stand-in router's state: library sessions, routes with their stage, terminal containers.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "QvRoCoTestControl.h"
#include "errors/Status.h"

namespace qvroco {

struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

struct Route {
  uint64_t session = 0;
  uint32_t stage = 1;
};

struct Container {
  uint64_t id = 0;
  std::vector<qvroco_test::Terminal> terminals;
};

struct Fault {
  qvroco_test::Call call;
  uint32_t route;
  int32_t code;
};

struct State {
  std::mutex mutex;
  uint64_t lastSession = 0;
  std::set<uint64_t> sessions;
  uint32_t lastRoute = 0;
  std::map<uint32_t, Route> routes;
  uint64_t lastContainer = 0;
  std::map<const void*, std::unique_ptr<Container>> containers;
  std::map<std::string, std::vector<qvroco_test::Terminal>, NoCaseLess> devices;
  std::vector<Fault> faults;
  std::vector<std::string> log;
};

State& state();

// Codes of the router's own refusals.
inline constexpr int32_t kErrorUnknownSession = -89100;
inline constexpr int32_t kErrorUnknownRoute = -89101;
inline constexpr int32_t kErrorWrongStage = -89102;
inline constexpr int32_t kErrorUnknownDevice = -89103;
inline constexpr int32_t kErrorUnknownTerminal = -89104;
inline constexpr int32_t kErrorBadArgument = -89105;

// Writes the code and {"qvrocoapi_error":{"call":...,"message":...}} into the caller's record:
// an error only over no error, a warning only over nothing.
void report(qverr::Status* status, int32_t code, const char* call, const std::string& message);

// Takes the first matching fault of `call` out of the list; 0 when none.
int32_t takeFault(qvroco_test::Call call, uint32_t route);

std::string quoted(const char* text);

}  // namespace qvroco
