// The frame every exported function runs in: the status convention, the per-call procedure on a
// session, and the open and close sequences.
#pragma once

#include <cstdint>
#include <type_traits>

#include "errors/Status.h"
#include "qvsdo/api/ErrorHandler.h"
#include "qvsdo/api/SessionManager.h"
#include "qvsdo/session/ScopeSession.h"

namespace qv7391API {

// A failing call with a negative incoming code does nothing at all; otherwise `work(handler)`
// runs and whatever it throws becomes the caller's status or a stored error. The result is the
// handler's code when non-zero (the error, or the caller's warning), else the work's.
template <class Work>
int32_t runExport(qverr::Status* status, Work&& work) {
  if (status != nullptr && status->code < 0) return status->code;
  ErrorHandler handler(sessionManager(), status);
  int32_t result = 0;
  try {
    result = work(handler);
  } catch (...) {
    handler.handleCurrentException();
  }
  return handler.code() != 0 ? handler.code() : result;
}

using SessionOperation = void (*)(qvsdo::ScopeSession& session, void* context);

// The operation inside the calling thread's call status; its warnings go to `status` and its code is
// returned. A failure uncommits a session whose hardware is not ready before it passes on.
int32_t callOnSession(qvsdo::ScopeSession& session, qverr::Status* status, SessionOperation operation,
                      void* context);

// Builds the session holding one reference, or throws.
using SessionFactory = qvsdo::ScopeSession* (*)(void* context);

// The open sequence under the manager's lock. `namesGiven` false (a null text among the names)
// fails like a null out handle; `resourceName` may then be null.
int32_t openSession(const char* resourceName, bool namesGiven, uint64_t* outHandle, qverr::Status* status,
                    SessionFactory factory, void* context);

template <class F>
int32_t openSession(const char* resourceName, bool namesGiven, uint64_t* outHandle, qverr::Status* status,
                    F&& factory) {
  return openSession(
      resourceName, namesGiven, outHandle, status,
      [](void* context) -> qvsdo::ScopeSession* { return (*static_cast<std::remove_reference_t<F>*>(context))(); },
      &factory);
}

int32_t closeSession(uint64_t handle, qverr::Status* status);

// A null pointer where the call needs one, or a read option out of range: 0xBFFA000F.
[[noreturn]] void raiseInvalidParameter();

}  // namespace qv7391API

// The per-call procedure of every session operation: `operation(session)` on the handle's session.
template <class F>
int32_t TarvixSDI_dispatch(uint64_t handle, qverr::Status* status, F&& operation) {
  return qv7391API::runExport(status, [&](qv7391API::ErrorHandler& handler) {
    qv7391API::SessionReference session = handler.getSession(handle);
    return qv7391API::callOnSession(
        *session, status,
        [](qvsdo::ScopeSession& target, void* context) {
          (*static_cast<std::remove_reference_t<F>*>(context))(target);
        },
        &operation);
  });
}
