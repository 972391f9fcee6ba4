#include "configio/ExportFrame.h"

#include <exception>

#include "impexp/ImportExportSession.h"
#include "zqivi/ErrorReporting.h"
#include "zqivi/IviWrapper.h"
#include "zqivi/LanguageAccessor.h"
#include "zqivi/MxlWrapper.h"
#include "zqivi/SessionLockGuard.h"
#include "zqivi/session/SessionBase.h"

namespace configio {

namespace {

using Definition = impexp_auxTemplate::SessionAttributeDefinition;
constexpr int32_t kErrorUnexpected = static_cast<int32_t>(0xBFFA0000);

}  // namespace

void reportCurrentException(qverr::Status& status, uint32_t vi) {
  zqivi::IviWrapper wrapper(vi);
  zqivi::MxlWrapper mxl;
  try {
    int32_t language = 0;
    try {
      language = zqivi::languageAccessor().getLanguage(wrapper);
    } catch (...) {
    }
    zqivi::reportExceptionToIvi(status, wrapper, mxl, language);
  } catch (...) {
    // An exception of neither kind the reporter knows: it still must not cross the export.
    if (status.code >= 0) qverr_setCode(&status, kErrorUnexpected);
  }
}

impexp_auxTemplate::ImportExportSession& sessionObject(uint32_t vi) {
  zqivi::IviWrapper wrapper(vi);
  auto* object =
      static_cast<zqivi::SessionBase*>(zqivi::getSessionObject(wrapper, Definition::kId, Definition::kName));
  auto* session = dynamic_cast<impexp_auxTemplate::ImportExportSession*>(object);
  if (session == nullptr) zqivi::raiseNoSessionObject();
  return *session;
}

int32_t runLocked(uint32_t vi, LockedWork work, void* context) {
  qverr::OwnedStatus status;
  int32_t result = 0;
  try {
    zqivi::IviWrapper wrapper(vi);
    wrapper.lockSession(nullptr, 0);
    zqivi::SessionLockGuard guard(wrapper);
    try {
      result = work(sessionObject(vi), context);
    } catch (...) {
      // Reported while the session is still locked.
      reportCurrentException(status.status, vi);
    }
  } catch (...) {
    reportCurrentException(status.status, 0);
  }
  return status.status.code < 0 ? status.status.code : result;
}

}  // namespace configio
