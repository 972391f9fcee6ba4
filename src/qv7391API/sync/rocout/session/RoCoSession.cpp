/*
 * Wraps the routing library loaded at run time so that each operation checks its status and throws
 * qverr::Exception on error. The constructor records any load or resolution failure in binding_
 * instead of throwing, and the first call that needs a library session raises it. Two library
 * sessions are created lazily: device resets use one and the other session operations use the
 * other. The destructor destroys whichever sessions exist. Each call goes through checked, which
 * gives it a fresh status and turns a negative code into an exception unless the stack is already
 * unwinding.
 */
#include "rocout/session/RoCoSession.h"

#include <exception>
#include <type_traits>
#include <vector>

#include "errors/Exception.h"

namespace rocout {

using qvrocoapi::dynlib::RoCoLibInterface;

namespace {

// Only a negative code is an error, so warnings pass. While an exception is already propagating,
// throwing here would end the program through std::terminate, so the error is dropped instead.
void throwUnlessUnwinding(qverr::Status& status) {
  if (status.code < 0 && std::uncaught_exceptions() == 0) qverr_throwIfStatusError(status);
}

}  // namespace

// Members are built in declaration order: binding_ comes before library_, so its status exists
// when the loader records into it, and lib_ comes after library_.
RoCoSession::RoCoSession() : library_("qvrocoapi.dll", binding_.status), lib_(&library_.library()) {}

// The sessions are destroyed only when that entry point was resolved; the handles are cleared
// either way.
RoCoSession::~RoCoSession() {
  if (lib_->has_destroySession()) {
    if (routingSession_ != nullptr) lib_->destroySession(routingSession_);
    if (resetSession_ != nullptr) lib_->destroySession(resetSession_);
  }
  routingSession_ = nullptr;
  resetSession_ = nullptr;
}

// binding_ is left untouched, so every later call throws the same failure again.
void RoCoSession::throwBindingFailure() const {
  qverr::Exception exception;
  qverr_setCode(&exception.status(), binding_.status.code);
  if (binding_.status.json != nullptr) qverr_setJson(&exception.status(), binding_.status.json);
  throw exception;
}

template <class Call>
auto RoCoSession::checked(Call&& call) {
  qverr::OwnedStatus local;
  // A void call has no result to hold, so that branch only checks the status.
  if constexpr (std::is_void_v<decltype(call(&local.status))>) {
    call(&local.status);
    throwUnlessUnwinding(local.status);
  } else {
    auto result = call(&local.status);
    throwUnlessUnwinding(local.status);
    return result;
  }
}

// If createSession throws, the assignment never happens, handle stays null and the next call tries
// again.
void* RoCoSession::sessionFor(void*& handle) {
  if (handle == nullptr) {
    if (binding_.status.code < 0) throwBindingFailure();
    handle = checked([&](qverr::Status* status) { return lib_->createSession(status); });
  }
  return handle;
}

// The five route operations share this body through a member-function pointer, and all of them run
// on the routing session.
void RoCoSession::routeStep(RouteEntry entry, uint32_t route) {
  void* session = sessionFor(routingSession_);
  checked([&](qverr::Status* status) { (lib_->*entry)(session, route, status); });
}

uint32_t RoCoSession::calculateRoute(const char* source, const char* destination, void* routeAttributes) {
  void* session = sessionFor(routingSession_);
  return checked([&](qverr::Status* status) {
    return lib_->calculateRoute(session, source, destination, routeAttributes, status);
  });
}

void RoCoSession::reserveRoute(uint32_t route) { routeStep(&RoCoLibInterface::reserveRoute, route); }

void RoCoSession::programRoute(uint32_t route) { routeStep(&RoCoLibInterface::programRoute, route); }

void RoCoSession::unprogramRoute(uint32_t route) { routeStep(&RoCoLibInterface::unprogramRoute, route); }

void RoCoSession::unreserveRoute(uint32_t route) { routeStep(&RoCoLibInterface::unreserveRoute, route); }

void RoCoSession::destroyRoute(uint32_t route) { routeStep(&RoCoLibInterface::destroyRoute, route); }

void RoCoSession::resetTerminal(const char* terminal, const char* resetValue) {
  void* session = sessionFor(routingSession_);
  checked([&](qverr::Status* status) { lib_->resetTerminal(session, terminal, resetValue, status); });
}

uint32_t RoCoSession::calculateResetTerminal(const char* terminal, const char* resetValue) {
  void* session = sessionFor(routingSession_);
  return checked([&](qverr::Status* status) {
    return lib_->calculateResetTerminal(session, terminal, resetValue, status);
  });
}

void RoCoSession::destroyImmediateRoute(void* first, void* second) {
  void* session = sessionFor(routingSession_);
  checked([&](qverr::Status* status) { lib_->destroyImmediateRoute(session, first, second, status); });
}

// Device resets run on a session of their own, separate from the routing session.
void RoCoSession::initiateDeviceReset(const char* deviceName) {
  void* session = sessionFor(resetSession_);
  checked([&](qverr::Status* status) { lib_->initiateDeviceReset(session, deviceName, status); });
}

void RoCoSession::completeDeviceReset(const char* deviceName) {
  void* session = sessionFor(resetSession_);
  checked([&](qverr::Status* status) { lib_->completeDeviceReset(session, deviceName, status); });
}

TerminalContainer RoCoSession::getTerminalNamesAndAttributesForDevice(
    const char* deviceName, const std::vector<std::string>& attributeNames) {
  void* session = sessionFor(routingSession_);
  std::vector<const char*> names;
  // The library takes a null-terminated array, so one extra slot is reserved: {"name"} becomes
  // {"name", nullptr}. The pointers stay valid because attributeNames outlives the call.
  names.reserve(attributeNames.size() + 1);
  for (const std::string& name : attributeNames) names.push_back(name.c_str());
  names.push_back(nullptr);
  return checked([&](qverr::Status* status) {
    return lib_->getTerminalNamesAndAttributesForDevice(session, deviceName, names.data(), status);
  });
}

// The container operations have no failure of their own. Without the library no container can
// exist, so they answer as for an empty one rather than call an entry point that was not found.
TerminalIterator RoCoSession::terminalContainerBegin(TerminalContainer container) {
  return lib_->has_TerminalContainer_begin() ? lib_->TerminalContainer_begin(container) : nullptr;
}

void RoCoSession::terminalIteratorNext(TerminalIterator* iterator) {
  if (lib_->has_TerminalIterator_next()) {
    lib_->TerminalIterator_next(iterator);
  } else if (iterator != nullptr) {
    *iterator = nullptr;
  }
}

// A missing isEnd answers true, so a walk over the container visits nothing.
bool RoCoSession::terminalIteratorIsEnd(TerminalContainer container, TerminalIterator iterator) {
  return !lib_->has_TerminalIterator_isEnd() || lib_->TerminalIterator_isEnd(container, iterator);
}

void RoCoSession::terminalContainerDestroy(TerminalContainer container) {
  if (lib_->has_TerminalContainer_destroy()) lib_->TerminalContainer_destroy(container);
}

const char* RoCoSession::terminalIteratorGetStringAttribute(TerminalContainer container,
                                                            TerminalIterator iterator,
                                                            const char* attributeName) {
  // These getters must return a value, so a missing entry point throws the recorded binding
  // failure instead of answering as for an empty container.
  if (!lib_->has_TerminalIterator_getStringAttribute()) throwBindingFailure();
  return checked([&](qverr::Status* status) {
    return lib_->TerminalIterator_getStringAttribute(container, iterator, attributeName, status);
  });
}

bool RoCoSession::terminalIteratorGetBoolAttribute(TerminalContainer container, TerminalIterator iterator,
                                                   const char* attributeName) {
  if (!lib_->has_TerminalIterator_getBoolAttribute()) throwBindingFailure();
  return checked([&](qverr::Status* status) {
    return lib_->TerminalIterator_getBoolAttribute(container, iterator, attributeName, status);
  });
}

bool RoCoSession::validateTerminalURI(const char* terminal) {
  void* session = sessionFor(routingSession_);
  return checked([&](qverr::Status* status) { return lib_->validateTerminalURI(session, terminal, status); });
}

bool RoCoSession::areTerminalURIsEqual(const char* first, const char* second) {
  void* session = sessionFor(routingSession_);
  return checked(
      [&](qverr::Status* status) { return lib_->areTerminalURIsEqual(session, first, second, status); });
}

}  // namespace rocout
