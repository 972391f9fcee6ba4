/*
 * Keeps one translator session behind a mutex, creating it at construction, or again on the next
 * translate after it was dropped.
 */
#include "qvmxl/SharedSession.h"

#include "errors/Status.h"
#include "qvmxl/Mxlate.h"
#include "qvxlator/Json1.h"
#include "qvxlator/Session.h"

namespace qvmxl {

SharedSession::SharedSession() {
  qverr::OwnedStatus status;
  session_ = qvxlator::createSession(status.status);
}

SharedSession::~SharedSession() { qvxlator::destroySession(session_); }

void SharedSession::translate(const qverr::Status& description, uint32_t language, uint32_t flags,
                              qvhtl::String& out, qverr::Status& result) {
  // mxlate does nothing when result already holds an error, so only a failure of this call drops
  // the session.
  const bool failedBefore = result.code < 0;
  std::lock_guard<std::mutex> lock(mutex_);
  if (session_ == nullptr) session_ = qvxlator::createSession(result);
  if (session_ == nullptr) return;
  mxlate(session_, description, language, flags, &qvxlator::json1::translateErrStatusToRawText, out, result);
  if (!failedBefore && result.code < 0) {
    qvxlator::destroySession(session_);
    session_ = nullptr;
  }
}

// A function-local static: it is created on the first call and destroyed at exit.
SharedSession& sharedSession() {
  static SharedSession session;
  return session;
}

}  // namespace qvmxl
