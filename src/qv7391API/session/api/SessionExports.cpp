// Opening and closing sessions, and the last error of calls that passed no status.
#include "api/TarvixSDI.h"
#include "atat/ErrorStore.h"
#include "platform/Export.h"
#include "qvsdo/api/Dispatch.h"
#include "qvsdo/api/MoonriseSession.h"
#include "qvsdo/api/SessionFactory.h"

// namesGiven is true only when routingDeviceName and bitfilePath are both non-null; otherwise
// openSession fails with 0xBFFA000F before building anything. forceDownload is true for any
// non-zero byte. The factory lambda runs under the manager's lock, after the resource-already-open
// check.
QV_EXTERN_C int32_t TarvixSDI_OpenSession(const char* resourceName, const char* routingDeviceName,
                                          const char* bitfilePath, uint8_t forceDownload, int32_t productCode,
                                          TarvixSDI_Handle* outHandle, int32_t frameworkSession,
                                          qverr::Status* status) {
  return qv7391API::openSession(resourceName, routingDeviceName != nullptr && bitfilePath != nullptr, outHandle,
                                status, [&]() -> qvsdo::ScopeSession* {
                                  return qv7391API::createSession(resourceName, routingDeviceName, bitfilePath,
                                                                  forceDownload != 0, productCode, frameworkSession);
                                });
}

// A simulated session needs no routing names, so namesGiven is always true; a null resourceName or
// outHandle still fails.
QV_EXTERN_C int32_t TarvixSDI_OpenSimulatedSession(const char* resourceName, int32_t productCode,
                                                   TarvixSDI_Handle* outHandle, qverr::Status* status) {
  return qv7391API::openSession(resourceName, true, outHandle, status, [&]() -> qvsdo::ScopeSession* {
    return qv7391API::createSimulatedSession(resourceName, productCode);
  });
}

// closeSession takes the handle out of the manager under its lock, then waits for running calls to
// drop their references before releasing the last one.
QV_EXTERN_C int32_t TarvixSDI_CloseSession(TarvixSDI_Handle handle, qverr::Status* status) {
  return qv7391API::closeSession(handle, status);
}

namespace {

// Handle 0 and unknown handles name the process's store.
template <class Use>
auto withErrorStore(TarvixSDI_Handle handle, Use&& use) {
  // The reference stays empty for handle 0 or for a handle the manager does not find, which
  // selects the process-wide store. The bool tells the callback which case held.
  qv7391API::SessionReference session;
  if (handle != 0) qv7391API::sessionManager().findSession(handle, session);
  return use(session ? session->errorStore() : atat::processErrorStore(), static_cast<bool>(session));
}

}  // namespace

QV_EXTERN_C uint64_t TarvixSDI_getLastErrorJSON(TarvixSDI_Handle handle, char* buffer, uint64_t bufferSize) {
  try {
    // The result is whatever copyErrorJSON returns for this buffer; an exception from the lookup
    // or the copy makes it 0.
    return withErrorStore(handle, [&](atat::ErrorStore& store, bool) -> uint64_t {
      return store.copyErrorJSON(buffer, static_cast<size_t>(bufferSize));
    });
  } catch (...) {
    return 0;
  }
}

QV_EXTERN_C void TarvixSDI_clearLastError(TarvixSDI_Handle handle) {
  try {
    // Any exception is swallowed, since the function has no result to report it through.
    withErrorStore(handle, [&](atat::ErrorStore& store, bool sessionFound) {
      // An unknown handle clears nothing.
      if (handle == 0 || sessionFound) store.clearError();
    });
  } catch (...) {
  }
}
