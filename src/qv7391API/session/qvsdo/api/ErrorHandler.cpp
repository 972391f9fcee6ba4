/*
 * Implements the handler every exported call runs with. getSession finds the call's session and
 * caches it. handleCurrentException classifies the exception in flight into a local status.
 * storeStatus sends a failing status to the caller's status, else to the cached session's error
 * store, else to the process store. So the session found by getSession also decides where errors
 * go when the caller passed no status. The template is instantiated only for the library's session
 * manager and scope error codes.
 */
#include "qvsdo/api/ErrorHandler.h"

#include <exception>
#include <new>

#include "atat/ErrorStore.h"
#include "atat/translateException.h"
#include "errors/Exception.h"
#include "errors/Json.h"
#include "qvsdo/session/ScopeSession.h"

namespace atat {

namespace {

constexpr const char* kFile = "atat/session/ErrorHandler";

// Outside the library's own exceptions: the place twice, as callers of this library expect it.
void describeForeignException(qverr::Status& status, int32_t code, const char* what) {
  // Every foreign exception records this fixed place, not where it was thrown.
  const qverr_Location location{kFile, 121, qverr_kComponent};
  // When qverr_setCodeWithLocation returns false, no JSON details are written.
  if (!qverr_setCodeWithLocation(&status, code, location)) return;
  qverr_openRoot(status)
      .addString("file", location.file)
      .addInt("line", location.line)
      .addString("component", location.component)
      .addString("std_exception_what", what != nullptr ? what : "");
}

}  // namespace

template <class M, class E>
typename ErrorHandler<M, E>::Reference ErrorHandler<M, E>::getSession(typename M::Key handle) {
  // The manager is asked at most until a session is found; later calls return the cached
  // reference.
  if (!session_) manager_.findSession(handle, session_);
  if (!session_) {
    qverr_raise(E::kInvalidSessionHandle, "Errors::invalidSessionHandleError", kFile, 71,
                [](qverr_JsonCursor&) {});
  }
  return session_;
}

template <class M, class E>
void ErrorHandler<M, E>::handleCurrentException() noexcept {
  qverr::OwnedStatus local;
  // Only negative codes are stored. Otherwise code_ keeps the entry code and the caller's status
  // is left as it was.
  statusFromCurrentException(local.status);
  if (local.status.code < 0) storeStatus(local.status);
}

template <class M, class E>
void ErrorHandler<M, E>::statusFromCurrentException(qverr::Status& status) noexcept {
  try {
    // Rethrowing is how the exception in flight is reached. With none in flight, `throw;` calls
    // std::terminate.
    throw;
  } catch (qverr::ExceptionBase&) {
    translateException(status);
  } catch (const std::bad_alloc& error) {
    // bad_alloc is caught ahead of std::exception, from which it derives; otherwise it would get
    // the general code 0xBFFA4001.
    describeForeignException(status, static_cast<int32_t>(0xBFFF003C), error.what());
  } catch (const std::exception& error) {
    describeForeignException(status, static_cast<int32_t>(0xBFFA4001), error.what());
  } catch (...) {
    // Nothing else may cross the library's boundary either.
    describeForeignException(status, static_cast<int32_t>(0xBFFA4001), "unknown exception");
  }
}

template <class M, class E>
void ErrorHandler<M, E>::storeStatus(qverr::Status& status) noexcept {
  code_ = status.code;
  if (status_ != nullptr) {
    // With a caller status the error moves into it, and no store is touched.
    qverr_moveStatus(status_, &status);
  } else if (session_) {
    session_->errorStore().storeError(status);
  } else {
    processErrorStore().storeError(status);
  }
}

template class ErrorHandler<qv7391API::SessionManager, qvsdo::ScopeErrorCodes>;

}  // namespace atat
