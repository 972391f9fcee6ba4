// Test control of the routing stand-in: terminal lists per device, injected failures and a log of
// calls. Used by tests only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#define QVROCO_TEST_API __attribute__((visibility("default")))

namespace qvroco_test {

enum class Call : int {
  CreateSession,
  DestroySession,
  CalculateRoute,
  ReserveRoute,
  ProgramRoute,
  UnprogramRoute,
  UnreserveRoute,
  DestroyRoute,
  DestroyImmediateRoute,
  GetTerminalNamesAndAttributesForDevice,
  ResetTerminal,
  CalculateResetTerminal,
  ValidateTerminalURI,
  AreTerminalURIsEqual,
  TerminalIteratorGetStringAttribute,
  TerminalIteratorGetBoolAttribute,
  InitiateDeviceReset,
  CompleteDeviceReset,
  Count
};

struct Terminal {
  std::optional<std::string> name;  // nullopt: the library answers a null "name" without an error
  std::map<std::string, std::string> strings = {};
  std::map<std::string, bool> bools = {};
};

// Forgets every session, route, container, device, fault and logged call.
QVROCO_TEST_API void resetAll();
// Device names match without regard to ASCII letter case.
QVROCO_TEST_API void setDeviceTerminals(const std::string& device, std::vector<Terminal> terminals);

inline constexpr uint32_t kAnyRoute = 0;
// The next call of `call` (for `route`, or any) fails with `code` instead of doing anything when
// the code is negative, and reports it as a warning after doing its work when positive.
QVROCO_TEST_API void failNextCall(Call call, int32_t code, uint32_t route = kAnyRoute);

// Every call that creates, changes or destroys something, as text: sessions are "s<n>",
// containers "c<n>", e.g. `calculateRoute(s1, "/Dev1/A", "/Dev1/B", null) = 3`,
// `reserveRoute(s1, 3)`, `getTerminalNamesAndAttributesForDevice(s1, "Dev1", {}) = c1`,
// `TerminalContainer_destroy(c1)`. Refused calls are logged too.
QVROCO_TEST_API std::vector<std::string> callLog();
QVROCO_TEST_API void clearCallLog();

// 0 when the route does not exist, else 1 calculated, 2 reserved, 3 programmed.
QVROCO_TEST_API uint32_t routeStage(uint32_t route);
QVROCO_TEST_API size_t openSessions();
QVROCO_TEST_API size_t openContainers();

}  // namespace qvroco_test
