#include "qvsdo/api/Dispatch.h"

#include <mutex>

#include "errors/Exception.h"
#include "errors/Json.h"
#include "qvsdo/session/ScopeSession.h"

namespace qv7391API {

namespace {

constexpr const char* kFile = "qvsdo/api/TarvixSDI";
constexpr auto noDetail = [](qverr_JsonCursor&) {};

}  // namespace

void raiseInvalidParameter() {
  qverr_raise(static_cast<int32_t>(0xBFFA000F), "(((-2147483647L-1) + 0x3FFA0000L) + 0x0F)", kFile, 88, noDetail);
}

int32_t callOnSession(qvsdo::ScopeSession& session, qverr::Status* status, SessionOperation operation,
                      void* context) {
  try {
    session.beginCallStatus();
    operation(session, context);
    return session.takeCallStatus(status);
  } catch (...) {
    session.takeCallStatus(nullptr);
    // A failure on hardware that is not ready leaves nothing committed; a failure of this step
    // is the one reported.
    if (!session.isHardwareReady()) session.uncommit();
    throw;
  }
}

int32_t openSession(const char* resourceName, bool namesGiven, uint64_t* outHandle, qverr::Status* status,
                    SessionFactory factory, void* context) {
  return runExport(status, [&](ErrorHandler&) {
    if (outHandle == nullptr || resourceName == nullptr || !namesGiven) raiseInvalidParameter();
    *outHandle = 0;
    SessionManager& manager = sessionManager();
    // Held through the whole build, so no other call sees the resource half open.
    std::lock_guard<std::recursive_mutex> hold(manager.lock());
    if (manager.isResourceOpen(resourceName)) {
      qverr_raise(static_cast<int32_t>(0xBFFA402E), "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x02EL)", kFile,
                  138, noDetail);
    }
    SessionReference session = SessionReference::adopt(factory(context));
    if (!session) {
      qverr_raise(static_cast<int32_t>(0xBFFA4001), "errorInternalError", kFile, 144, noDetail);
    }
    const uint64_t handle = manager.addSession(session);
    if (handle == 0) {
      qverr_raise(static_cast<int32_t>(0xBFFA402E), "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x02EL)", kFile,
                  149, noDetail);
    }
    *outHandle = handle;
    return 0;
  });
}

int32_t closeSession(uint64_t handle, qverr::Status* status) {
  return runExport(status, [&](ErrorHandler&) {
    SessionReference session;
    {
      SessionManager& manager = sessionManager();
      std::lock_guard<std::recursive_mutex> hold(manager.lock());
      manager.removeSession(handle, session);
    }
    if (!session) qverr_raise(qvsdo::ScopeErrorCodes::kInvalidSessionHandle, "0xBFFA1190", kFile, 183, noDetail);
    session->onClose();
    // Calls still running on the session hold references; the last one here deletes it.
    session->waitUntilRefCountIsOne();
    session.reset();
    return 0;
  });
}

}  // namespace qv7391API
