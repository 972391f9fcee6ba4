#include "qvmxlScopeElaborations/Elaborations.h"

#include <mutex>

#include "errors/Exception.h"
#include "errors/Status.h"
#include "qvmxl/Mxlate.h"
#include "qvxlator/Json1.h"
#include "qvxlator/LocalRegistry.h"
#include "qvxlator/Session.h"
#include "xlator/Languages.h"

namespace qvmxlScopeElaborations {

namespace {

constexpr uint32_t kElaborationFlags = qvmxl::kToCodePage | qvxlator::json1::kStatic;

// One translator session for the elaborations of the whole process: a session made per text would make
// its translator (a Lua state with its scripts) per text. A session is used by one thread at a time,
// hence the lock. A session whose translation failed is dropped, so that a failure it keeps (a service
// that did not load) does not stay for the rest of the process.
class SharedSession {
 public:
  // Made here, so that whatever the session's making sets up outlives it at exit.
  SharedSession() {
    qverr::OwnedStatus status;
    session_ = qvxlator::createSession(status.status);
  }
  ~SharedSession() { qvxlator::destroySession(session_); }
  SharedSession(const SharedSession&) = delete;
  SharedSession& operator=(const SharedSession&) = delete;

  void translate(const qverr::Status& description, uint32_t language, qvhtl::String& out,
                 qverr::Status& result) {
    const bool failedBefore = result.code < 0;
    std::lock_guard<std::mutex> lock(mutex_);
    if (session_ == nullptr) session_ = qvxlator::createSession(result);
    if (session_ == nullptr) return;
    qvmxl::mxlate(session_, description, language, kElaborationFlags,
                  &qvxlator::json1::translateErrStatusToRawText, out, result);
    if (!failedBefore && result.code < 0) {
      qvxlator::destroySession(session_);
      session_ = nullptr;
    }
  }

 private:
  std::mutex mutex_;
  qvxlator::Session* session_ = nullptr;
};

SharedSession& sharedSession() {
  static SharedSession session;
  return session;
}

void elaborateInLanguage(int32_t language, int32_t messageNumber, qvhtl::String& out, qverr::Status& result) {
  // The description names the plug-in's translator, which holds the text of each message number.
  qverr::OwnedStatus description;
  if (messageNumber != 0) {
    qverr_storeError(description.status, messageNumber, "stringCode", "qvmxlScopeElaborations/elaborations",
                     41, qverr_libraryComponent());
    qverr_openOrderedData(description.status, qvmxl_kTranslatorName);
  }
  sharedSession().translate(description.status, static_cast<uint32_t>(language), out, result);
}

}  // namespace

int32_t sessionLanguage(ViSession vi) {
  ViInt32 language = 0;
  if (Ivi_GetAttributeViInt32(vi, nullptr, kLanguageAttribute, 0, &language) < 0) return 0;
  return language >= 0 && language < qvxlator_kLanguageCount ? language : 0;
}

void elaborate(ViSession vi, int32_t messageNumber, qvhtl::String& out, qverr::Status& result) {
  elaborateInLanguage(sessionLanguage(vi), messageNumber, out, result);
}

ViStatus setErrorWithElaboration(ViSession vi, const void*, ViStatus primaryError, ViStatus secondaryError,
                                 int32_t messageNumber) {
  qverr::OwnedStatus result;
  qvhtl::String text;
  elaborate(vi, messageNumber, text, result.status);
  const char* elaboration = result.status.code < 0 || text.data() == nullptr ? "" : text.data();
  return Ivi_SetErrorInfo(vi, 0, primaryError, secondaryError, elaboration);
}

int32_t getElaboration(ViSession vi, int32_t messageNumber, qvhtl::String& out) {
  out.clear();
  qverr::OwnedStatus result;
  elaborate(vi, messageNumber, out, result.status);
  return result.status.code;
}

}  // namespace qvmxlScopeElaborations
