#include "ajelch/AJELClientFunctionsInitializer.h"

#include <type_traits>

#include "platform/DynLib.h"

namespace ajel_wrapper {

AJELClientFunctionsInitializerImpl::AJELClientFunctionsInitializerImpl(AJELClientFunctions& functions) {
  module_ = qvdynlib_load("qvajel.dll", loadStatus_);
  // Each lookup returns null at once after a failure, so only the first one is kept.
  const auto resolve = [this](auto& entry, const char* name) {
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
        qvdynlib_getSymbol(module_, name, loadStatus_));
  };
  resolve(functions.registerSession, "qvajel_registerSession");
  resolve(functions.registerSessionGetKey, "qvajel_registerSessionGetKey");
  resolve(functions.unregisterSession, "qvajel_unregisterSession");
  resolve(functions.getRefTimestamp, "qvajel_getRefTimestamp");
  resolve(functions.registerRemoteSession, "qvajel_registerRemoteSession");
  resolve(functions.unregisterRemoteSession, "qvajel_unregisterRemoteSession");
  resolve(functions.getServerSessionFromRemoteClientSession,
          "qvajel_getServerSessionFromRemoteClientSession");
  resolve(functions.getRemoteClientSessionFromServerSession,
          "qvajel_getRemoteClientSessionFromServerSession");
}

AJELClientFunctionsInitializerImpl::~AJELClientFunctionsInitializerImpl() {
  qverr_freeStatus(&loadStatus_);
  qvdynlib_free(module_);
  module_ = nullptr;
}

bool AJELClientFunctionsInitializerImpl::checkLoaded(qverr::Status* status) {
  if (loadStatus_.code == 0) return true;
  if (status == nullptr) return false;
  bool textOk = true;
  if (loadStatus_.capacity == 0) {
    if (status->reallocate != nullptr) status->reallocate(status, 0);
  } else {
    textOk = qverr_setJson(status, loadStatus_.json) != nullptr;
  }
  if (!textOk) {
    // The description did not fit; the code must still say that the library is missing, over a
    // text that no longer describes an earlier failure.
    if (qverr_setJson(status, "{}") == nullptr && status->reallocate != nullptr)
      status->reallocate(status, 0);
  }
  status->code = loadStatus_.code;
  return false;
}

}  // namespace ajel_wrapper
