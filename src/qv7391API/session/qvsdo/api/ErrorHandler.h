// Each exported call's error handler: finds the call's session and turns whatever the call threw
// into the caller's status, or into an error store when the caller passed none.
#pragma once

#include <cstdint>

#include "errors/Status.h"
#include "qvsdo/api/SessionManager.h"

namespace qvsdo {

struct ScopeErrorCodes {
  static constexpr int32_t kInvalidSessionHandle = static_cast<int32_t>(0xBFFA1190);
};

}  // namespace qvsdo

namespace atat {

template <class M, class E>
class ErrorHandler {
 public:
  using Reference = typename M::Reference;

  // The entry code is the status's (0 without one).
  ErrorHandler(M& manager, qverr::Status* status)
      : manager_(manager), status_(status), code_(status != nullptr ? status->code : 0) {}
  ErrorHandler(const ErrorHandler&) = delete;
  ErrorHandler& operator=(const ErrorHandler&) = delete;
  virtual ~ErrorHandler() = default;

  // A further reference to the handle's session; the handler keeps its own until it goes.
  Reference getSession(typename M::Key handle);
  // Only inside a catch block. Never throws.
  void handleCurrentException() noexcept;
  // Classifies the exception being handled; exceptions of any kind are taken.
  static void statusFromCurrentException(qverr::Status& status) noexcept;
  void storeStatus(qverr::Status& status) noexcept;

  int32_t code() const { return code_; }
  qverr::Status* status() const { return status_; }

 private:
  M& manager_;
  Reference session_;
  qverr::Status* status_;
  int32_t code_;
};

extern template class ErrorHandler<qv7391API::SessionManager, qvsdo::ScopeErrorCodes>;

}  // namespace atat

namespace qv7391API {

using ErrorHandler = atat::ErrorHandler<SessionManager, qvsdo::ScopeErrorCodes>;

}  // namespace qv7391API
