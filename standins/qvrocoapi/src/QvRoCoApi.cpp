// The routing library's entry points over the in-memory router.
#include "qvrocoapi.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "QvRoCoTestControl.h"
#include "Router.h"

using qvroco_test::Call;

namespace qvroco {
namespace {

using Lock = std::lock_guard<std::mutex>;

// Added to a session number to form its handle, so session 3 becomes kSessionBase + 3 and no
// handle is null.
constexpr uintptr_t kSessionBase = 0x5E550000;

void* sessionHandle(uint64_t id) { return reinterpret_cast<void*>(kSessionBase + id); }

// Returns 0 for null, for values at or below the base, and for sessions that are not open. Session
// numbers start at 1, so 0 always means "no session". For example, the handle of s2 gives 0 after
// destroySession(s2).
uint64_t sessionId(void* handle) {
  const auto value = reinterpret_cast<uintptr_t>(handle);
  return value > kSessionBase && state().sessions.contains(value - kSessionBase) ? value - kSessionBase : 0;
}

// Formats the handle for the log without checking that the session is still open, so a destroyed
// handle still logs as "s<n>".
std::string sessionText(void* handle) {
  const auto value = reinterpret_cast<uintptr_t>(handle);
  return value > kSessionBase ? "s" + std::to_string(value - kSessionBase) : "null";
}

// Gives "unknown" once the container has been erased, so callers must log before erasing.
std::string containerText(const void* handle) {
  const auto it = state().containers.find(handle);
  return it != state().containers.end() ? "c" + std::to_string(it->second->id) : "unknown";
}

Container* container(const void* handle) {
  const auto it = state().containers.find(handle);
  return it != state().containers.end() ? it->second.get() : nullptr;
}

// One call: logged first, then refused when the caller's record already failed, the session is
// unknown or a fault is injected; a positive fault is reported after the work as a warning.
class CallScope {
 public:
  // lock_ is declared first, so it is taken before logIndex_ reads the log size, and it is held
  // until the scope ends. logIndex_ remembers this call's log entry so that result() can extend it
  // later.
  CallScope(Call call, const char* name, std::string logText, qverr::Status* status, uint32_t route = 0)
      : lock_(state().mutex), name_(name), status_(status), logIndex_(state().log.size()) {
    state().log.push_back(std::move(logText));
    // Refused silently: nothing is reported and no fault is consumed, so a queued fault waits for
    // a later call.
    if (status_ != nullptr && status_->code < 0) {
      refused_ = true;
      return;
    }
    const int32_t fault = takeFault(call, route);
    // Refuses before any work is done. Entry points skip their work through refused(),
    // requireSession or requireTexts, each of which returns false once refused.
    if (fault < 0) refuse(fault, "injected failure");
    if (fault > 0) warning_ = fault;
  }
  // Runs before lock_ is released, because members are destroyed after the body, so the report is
  // written under the lock. report ignores code 0, so nothing is written when no warning is
  // pending.
  ~CallScope() {
    if (!refused_) report(status_, warning_, name_, "injected warning");
  }

  bool refused() const { return refused_; }
  // Only the first refusal is reported, so the status keeps the first reason. For example, an
  // injected failure is not replaced by "unknown session".
  void refuse(int32_t code, const std::string& message) {
    if (refused_) return;
    refused_ = true;
    report(status_, code, name_, message);
  }
  bool requireSession(void* session) {
    if (!refused_ && sessionId(session) == 0) refuse(kErrorUnknownSession, "unknown session");
    return !refused_;
  }
  // Checks every text. Repeated nulls produce a single report, because refuse ignores calls after
  // the first.
  bool requireTexts(std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
      if (t == nullptr) refuse(kErrorBadArgument, "null text");
    }
    return !refused_;
  }
  // Extends the logged entry, turning "createSession()" into "createSession() = s1".
  void result(const std::string& text) { state().log[logIndex_] += " = " + text; }

 private:
  Lock lock_;
  const char* name_;
  qverr::Status* status_;
  size_t logIndex_;
  bool refused_ = false;
  int32_t warning_ = 0;
};

// Moves a route from stage `from` to stage `to`; 0 destroys it from any stage.
void routeStep(Call call, const char* name, void* session, uint32_t route, qverr::Status* status,
               uint32_t from, uint32_t to) {
  // `name + 10` skips the 10-character "qvrocoapi_" prefix, so the log reads "reserveRoute(s1,
  // 3)".
  CallScope scope(call, name,
                  std::string(name + 10) + "(" + sessionText(session) + ", " + std::to_string(route) + ")",
                  status, route);
  if (!scope.requireSession(session)) return;
  const auto it = state().routes.find(route);
  // A route owned by another session is treated the same as one that does not exist.
  if (it == state().routes.end() || it->second.session != sessionId(session)) {
    scope.refuse(kErrorUnknownRoute, "unknown route " + std::to_string(route));
    return;
  }
  // Destruction ignores `from` and removes the route at any stage.
  if (to == 0) {
    state().routes.erase(it);
    return;
  }
  // For example, programRoute on route 3 at stage 1 is refused with "route 3 is at stage 1, not
  // 2".
  if (it->second.stage != from) {
    scope.refuse(kErrorWrongStage, "route " + std::to_string(route) + " is at stage " +
                                       std::to_string(it->second.stage) + ", not " + std::to_string(from));
    return;
  }
  it->second.stage = to;
}

// Expects a session that has already been validated. Route numbers are shared by all sessions and
// restart only after resetAll.
uint32_t newRoute(void* session) {
  const uint32_t number = ++state().lastRoute;
  state().routes[number] = Route{sessionId(session), 1};
  return number;
}

// Two texts are equal when neither sorts before the other under NoCaseLess, so "/Dev1/A" and
// "/dev1/a" match.
bool sameNoCase(const std::string& a, const std::string& b) {
  NoCaseLess less;
  return !less(a, b) && !less(b, a);
}

// The iterator value is a 1-based index. Zero or any value above the size yields null. With 2
// terminals, iterator 3 is the end.
const qvroco_test::Terminal* terminalAt(const void* handle, void* iterator) {
  const Container* c = container(handle);
  const auto index = reinterpret_cast<uintptr_t>(iterator);
  if (c == nullptr || index == 0 || index > c->terminals.size()) return nullptr;
  return &c->terminals[index - 1];
}

}  // namespace
}  // namespace qvroco

using namespace qvroco;

// Session numbers start at 1, because ++ runs before the first use.
void* qvrocoapi_createSession(qverr::Status* status) {
  CallScope scope(Call::CreateSession, "qvrocoapi_createSession", "createSession()", status);
  if (scope.refused()) return nullptr;
  const uint64_t id = ++state().lastSession;
  state().sessions.insert(id);
  scope.result("s" + std::to_string(id));
  return sessionHandle(id);
}

// Has no CallScope, so there is no status record and no fault injection, and the call is always
// logged.
void qvrocoapi_destroySession(void* session) {
  Lock lock(state().mutex);
  state().log.push_back("destroySession(" + sessionText(session) + ")");
  const uint64_t id = sessionId(session);
  if (id == 0) return;
  state().sessions.erase(id);
  // Containers are not tied to a session and survive this.
  std::erase_if(state().routes, [id](const auto& entry) { return entry.second.session == id; });
}

uint32_t qvrocoapi_calculateRoute(void* session, const char* source, const char* destination,
                                  void* attributes, qverr::Status* status) {
  CallScope scope(Call::CalculateRoute, "qvrocoapi_calculateRoute",
                  "calculateRoute(" + sessionText(session) + ", " + quoted(source) + ", " +
                      quoted(destination) + ", " + (attributes != nullptr ? "attributes" : "null") + ")",
                  status);
  // The texts are checked only when the session is valid, because of the short circuit.
  if (!scope.requireSession(session) || !scope.requireTexts({source, destination})) return 0;
  const uint32_t number = newRoute(session);
  scope.result(std::to_string(number));
  return number;
}

void qvrocoapi_reserveRoute(void* session, uint32_t route, qverr::Status* status) {
  routeStep(Call::ReserveRoute, "qvrocoapi_reserveRoute", session, route, status, 1, 2);
}

void qvrocoapi_programRoute(void* session, uint32_t route, qverr::Status* status) {
  routeStep(Call::ProgramRoute, "qvrocoapi_programRoute", session, route, status, 2, 3);
}

void qvrocoapi_unprogramRoute(void* session, uint32_t route, qverr::Status* status) {
  routeStep(Call::UnprogramRoute, "qvrocoapi_unprogramRoute", session, route, status, 3, 2);
}

void qvrocoapi_unreserveRoute(void* session, uint32_t route, qverr::Status* status) {
  routeStep(Call::UnreserveRoute, "qvrocoapi_unreserveRoute", session, route, status, 2, 1);
}

void qvrocoapi_destroyRoute(void* session, uint32_t route, qverr::Status* status) {
  routeStep(Call::DestroyRoute, "qvrocoapi_destroyRoute", session, route, status, 0, 0);
}

void qvrocoapi_destroyImmediateRoute(void* session, void* first, void* second, qverr::Status* status) {
  CallScope scope(Call::DestroyImmediateRoute, "qvrocoapi_destroyImmediateRoute",
                  "destroyImmediateRoute(" + sessionText(session) + ")", status);
  scope.requireSession(session);
}

// Builds the log text before CallScope takes the lock. For example, {"a", "b"} logs as {"a", "b"},
// an empty array as {}, and a null pointer as null.
void* qvrocoapi_getTerminalNamesAndAttributesForDevice(void* session, const char* device,
                                                       const char* const* attributeNames,
                                                       qverr::Status* status) {
  std::string names = attributeNames != nullptr ? "{" : "null";
  for (const char* const* n = attributeNames; n != nullptr && *n != nullptr; ++n) {
    names += (n == attributeNames ? "" : ", ") + quoted(*n);
  }
  if (attributeNames != nullptr) names += "}";
  CallScope scope(Call::GetTerminalNamesAndAttributesForDevice,
                  "qvrocoapi_getTerminalNamesAndAttributesForDevice",
                  "getTerminalNamesAndAttributesForDevice(" + sessionText(session) + ", " + quoted(device) +
                      ", " + names + ")",
                  status);
  if (!scope.requireSession(session) || !scope.requireTexts({device})) return nullptr;
  // Refused only after the session and device text have passed their checks. The requested names
  // are used nowhere but the log.
  if (attributeNames == nullptr) {
    scope.refuse(kErrorBadArgument, "no attribute name array");
    return nullptr;
  }
  const auto found = state().devices.find(device);
  if (found == state().devices.end()) {
    scope.refuse(kErrorUnknownDevice, std::string("unknown device ") + device);
    return nullptr;
  }
  // The container copies the terminal list, so a later setDeviceTerminals does not change open
  // containers.
  auto created = std::make_unique<Container>();
  created->id = ++state().lastContainer;
  created->terminals = found->second;
  // The Container's own address is the handle. The unique_ptr keeps that address stable while the
  // map changes.
  void* handle = created.get();
  state().containers.emplace(handle, std::move(created));
  scope.result(containerText(handle));
  return handle;
}

void qvrocoapi_resetTerminal(void* session, const char* terminal, const char* value, qverr::Status* status) {
  CallScope scope(
      Call::ResetTerminal, "qvrocoapi_resetTerminal",
      "resetTerminal(" + sessionText(session) + ", " + quoted(terminal) + ", " + quoted(value) + ")", status);
  // Makes only the checks and changes no state.
  if (scope.requireSession(session)) scope.requireTexts({terminal, value});
}

uint32_t qvrocoapi_calculateResetTerminal(void* session, const char* terminal, const char* value,
                                          qverr::Status* status) {
  CallScope scope(
      Call::CalculateResetTerminal, "qvrocoapi_calculateResetTerminal",
      "calculateResetTerminal(" + sessionText(session) + ", " + quoted(terminal) + ", " + quoted(value) + ")",
      status);
  if (!scope.requireSession(session) || !scope.requireTexts({terminal, value})) return 0;
  const uint32_t number = newRoute(session);
  scope.result(std::to_string(number));
  return number;
}

// Locks directly and logs nothing. The order is: an earlier error returns false silently, then the
// session is checked, then any fault is taken, then the URI is parsed.
bool qvrocoapi_validateTerminalURI(void* session, const char* terminal, qverr::Status* status) {
  Lock lock(state().mutex);
  if (status != nullptr && status->code < 0) return false;
  if (sessionId(session) == 0) {
    report(status, kErrorUnknownSession, "qvrocoapi_validateTerminalURI", "unknown session");
    return false;
  }
  // A positive fault is reported as a warning and the URI is still checked.
  if (const int32_t fault = takeFault(Call::ValidateTerminalURI, 0); fault != 0) {
    report(status, fault, "qvrocoapi_validateTerminalURI", "injected");
    if (fault < 0) return false;
  }
  // "/<device>/<terminal>" of a known device and one of its terminals.
  const std::string uri = terminal != nullptr ? terminal : "";
  // The search starts at index 1 to skip the leading slash. For "/Dev1/A", slash is 5, the device
  // is "Dev1" and the terminal is "A".
  const size_t slash = uri.find('/', 1);
  // Rejects anything shorter than four characters or not starting with '/'. "/a/" fails, while
  // "/a/b" passes.
  if (uri.size() < 4 || uri[0] != '/' || slash == std::string::npos) return false;
  // The devices map orders by NoCaseLess, so the device name is matched ignoring letter case.
  const auto device = state().devices.find(uri.substr(1, slash - 1));
  if (device == state().devices.end()) return false;
  const std::string name = uri.substr(slash + 1);
  for (const auto& t : device->second) {
    // A terminal without a name never matches.
    if (t.name && sameNoCase(*t.name, name)) return true;
  }
  return false;
}

bool qvrocoapi_areTerminalURIsEqual(void* session, const char* first, const char* second,
                                    qverr::Status* status) {
  Lock lock(state().mutex);
  if (status != nullptr && status->code < 0) return false;
  // A single report covers both faults. An unknown session takes precedence over a null text when
  // choosing the code.
  if (sessionId(session) == 0 || first == nullptr || second == nullptr) {
    report(status, sessionId(session) == 0 ? kErrorUnknownSession : kErrorBadArgument,
           "qvrocoapi_areTerminalURIsEqual", "unknown session or null text");
    return false;
  }
  if (const int32_t fault = takeFault(Call::AreTerminalURIsEqual, 0); fault != 0) {
    report(status, fault, "qvrocoapi_areTerminalURIsEqual", "injected");
    if (fault < 0) return false;
  }
  return sameNoCase(first, second);
}

// Does not log, and keeps no per-iterator state.
void* qvrocoapi_TerminalContainer_begin(void* handle) {
  Lock lock(state().mutex);
  const Container* c = container(handle);
  return c != nullptr && !c->terminals.empty() ? reinterpret_cast<void*>(uintptr_t{1}) : nullptr;
}

// Takes no lock and never checks the container. isEnd and the getters decide whether the position
// is valid.
void qvrocoapi_TerminalIterator_next(void** iterator) {
  if (iterator != nullptr && *iterator != nullptr) {
    *iterator = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(*iterator) + 1);
  }
}

bool qvrocoapi_TerminalIterator_isEnd(void* handle, void* iterator) {
  Lock lock(state().mutex);
  return terminalAt(handle, iterator) == nullptr;
}

void qvrocoapi_TerminalContainer_destroy(void* handle) {
  Lock lock(state().mutex);
  state().log.push_back("TerminalContainer_destroy(" + containerText(handle) + ")");
  // Erased after logging, so the entry reads "c<n>" rather than "unknown". An unknown handle
  // erases nothing.
  state().containers.erase(handle);
}

const char* qvrocoapi_TerminalIterator_getStringAttribute(void* handle, void* iterator, const char* name,
                                                          qverr::Status* status) {
  Lock lock(state().mutex);
  constexpr const char* kCall = "qvrocoapi_TerminalIterator_getStringAttribute";
  if (status != nullptr && status->code < 0) return nullptr;
  const qvroco_test::Terminal* t = terminalAt(handle, iterator);
  // The terminal is checked before the fault, so a bad iterator does not consume a queued fault.
  if (t == nullptr || name == nullptr) {
    report(status, kErrorUnknownTerminal, kCall, "no terminal at the iterator");
    return nullptr;
  }
  if (const int32_t fault = takeFault(Call::TerminalIteratorGetStringAttribute, 0); fault != 0) {
    report(status, fault, kCall, "injected");
    if (fault < 0) return nullptr;
  }
  // "name" comes from the optional field and not from `strings`. An unnamed terminal gives null
  // with no error. The returned text lives inside the container's copy.
  if (std::string(name) == "name") return t->name ? t->name->c_str() : nullptr;
  const auto it = t->strings.find(name);
  if (it == t->strings.end()) {
    report(status, kErrorUnknownTerminal, kCall, std::string("no attribute ") + name);
    return nullptr;
  }
  return it->second.c_str();
}

bool qvrocoapi_TerminalIterator_getBoolAttribute(void* handle, void* iterator, const char* name,
                                                 qverr::Status* status) {
  Lock lock(state().mutex);
  constexpr const char* kCall = "qvrocoapi_TerminalIterator_getBoolAttribute";
  if (status != nullptr && status->code < 0) return false;
  const qvroco_test::Terminal* t = terminalAt(handle, iterator);
  // The attribute lookup happens before the fault here, unlike the string getter. A missing
  // attribute therefore leaves a queued fault for a later call.
  if (t == nullptr || name == nullptr || !t->bools.contains(name)) {
    report(status, kErrorUnknownTerminal, kCall, "no such terminal or attribute");
    return false;
  }
  if (const int32_t fault = takeFault(Call::TerminalIteratorGetBoolAttribute, 0); fault != 0) {
    report(status, fault, kCall, "injected");
    if (fault < 0) return false;
  }
  return t->bools.at(name);
}

// Only the session is checked. `device` may be null and is only logged.
void qvrocoapi_initiateDeviceReset(void* session, const char* device, qverr::Status* status) {
  CallScope scope(Call::InitiateDeviceReset, "qvrocoapi_initiateDeviceReset",
                  "initiateDeviceReset(" + sessionText(session) + ", " + quoted(device) + ")", status);
  scope.requireSession(session);
}

void qvrocoapi_completeDeviceReset(void* session, const char* device, qverr::Status* status) {
  CallScope scope(Call::CompleteDeviceReset, "qvrocoapi_completeDeviceReset",
                  "completeDeviceReset(" + sessionText(session) + ", " + quoted(device) + ")", status);
  scope.requireSession(session);
}

// Entry points that nothing in the driver calls.
void qvrocoapi_createImmediateSession(void*) {}
#ifndef QVROCOAPI_WITHOUT_SHOW_ROUTE
void qvrocoapi_showRoute(void*, uint32_t, void*) {}
#endif
void qvrocoapi_getRouteInfo(void*, uint32_t, void*) {}
void qvrocoapi_DeviceContainer_begin(void*) {}
void qvrocoapi_DeviceIterator_next(void*) {}
void qvrocoapi_DeviceIterator_getTerminalContainer(void*, void*) {}
void qvrocoapi_DeviceIterator_getDeviceName(void*, void*) {}
void qvrocoapi_DeviceIterator_isEnd(void*, void*) {}
void qvrocoapi_DeviceContainer_destroy(void*) {}
void qvrocoapi_getSystemChangeNumber(void*, void*) {}
void qvrocoapi_hasTerminalInformationChanged(void*, uint32_t, void*) {}
void qvrocoapi_getRoutableDevices(void*, void*) {}
void qvrocoapi_destroyStringArray(void*) {}
void qvrocoapi_destroyString(void*) {}
void qvrocoapi_RouteAttributes_new(void*) {}
void qvrocoapi_RouteAttributes_destroy(void*) {}
void qvrocoapi_RouteAttributes_getConstraints(void*) {}
void qvrocoapi_RouteAttributes_getSourceConstraints(void*) {}
void qvrocoapi_RouteAttributes_getDestinationConstraints(void*) {}
void qvrocoapi_RouteAttributes_setLifetime(void*, uint32_t, void*) {}
void qvrocoapi_RouteAttributes_setForceMultiDeviceRoute(void*, bool, void*) {}
void qvrocoapi_RouteAttributes_setOwnerName(void*, void*, void*) {}
void qvrocoapi_RouteConstraints_setBoolConstraint(void*, void*, bool, void*) {}
void qvrocoapi_RouteConstraints_setStringConstraint(void*, void*, void*, void*) {}
void qvrocoapi_RouteAttributes_getOptionalModifiers(void*) {}
void qvrocoapi_RouteAttributes_getRequiredModifiers(void*) {}
void qvrocoapi_RouteModifiers_setBoolModifier(void*, void*, bool, void*) {}
void qvrocoapi_RouteModifiers_setStringModifier(void*, void*, void*, void*) {}
