/*
 * Builds and throws qverr::Exception from a bare code, a platform status record or a
 * qverr::Status, and implements the raising convention: a precedence check, the root members
 * error_constant, file, line and component, then optional ordered-data detail written through a
 * callback, then the throw. Copying an exception moves its status out of the source, so the copy
 * made by throw carries the whole description.
 */
#include "errors/Exception.h"

#include "errors/ApalStatus.h"

namespace qverr {

ExceptionBase::ExceptionBase(Status& source) { qverr_moveStatus(&status_, &source); }

// status_ is mutable so that a const source can give up its status here.
ExceptionBase::ExceptionBase(const ExceptionBase& other) { qverr_moveStatus(&status_, &other.status_); }

ExceptionBase::~ExceptionBase() {
  status_.code = 0;
  if (status_.reallocate != nullptr) status_.reallocate(&status_, 0);
}

// A status with no buffer yet reads as an empty description.
const char* ExceptionBase::json() const { return status_.json != nullptr ? status_.json : ""; }

const char* Exception::what() const noexcept { return json(); }

}  // namespace qverr

void qverr_throwIfError(int32_t code) {
  if (code >= 0) return;
  qverr::Exception exception;
  qverr_setCode(&exception.status(), code);
  throw exception;
}

void qverr_throwIfApalError(const nQVAPALS100::tStatus& record) {
  if (record.code >= 0) return;
  qverr::Exception exception;
  record.exportTo(&exception.status());
  throw exception;
}

// Nothing is thrown while another exception is in flight, because a second exception escaping a
// destructor during unwinding ends in std::terminate.
void qverr_throwIfApalErrorUnlessUnwinding(const nQVAPALS100::tStatus& record) {
  if (std::uncaught_exceptions() > 0) return;
  qverr_throwIfApalError(record);
}

void qverr_throwIfStatusError(qverr::Status& status) {
  if (status.code >= 0) return;
  qverr::Exception exception(status);
  throw exception;
}

qverr_JsonCursor qverr_storeError(qverr::Status& status, int32_t code, const char* constant, const char* file,
                                  int32_t line, const char* component) {
  if (!qverr_setCode(&status, code)) return {};
  qverr_JsonCursor cursor = qverr_openRoot(status);
  cursor.addString("error_constant", constant != nullptr ? constant : "")
      .addString("file", file != nullptr ? file : "")
      .addInt("line", line)
      .addString("component", component != nullptr ? component : "");
  return cursor;
}

bool qverr_prepare(qverr::Exception& exception, int32_t code, const char* constant, const char* file,
                   int32_t line, const char* component) {
  // A refused code leaves the exception untouched, and the caller still throws it.
  if (!qverr_codeWouldStore(exception.status().code, code)) return false;
  qverr_storeError(exception.status(), code, constant, file, line, component);
  return true;
}

void qverr_raise(int32_t code, const char* constant, const char* file, int32_t line) {
  qverr::detail::raiseWith(code, constant, file, line, qverr_kComponent, nullptr, nullptr);
}

void qverr_raiseWithRootText(int32_t code, const char* constant, const char* file, int32_t line,
                             const char* member, const char* text) {
  qverr::Exception exception;
  // The text member sits at the root beside error_constant, not in ordered data.
  if (qverr_prepare(exception, code, constant, file, line) && text != nullptr) {
    qverr_openRoot(exception.status()).addString(member, text);
  }
  throw exception;
}

namespace qverr::detail {

void raiseWith(int32_t code, const char* constant, const char* file, int32_t line, const char* component,
               void (*detail)(void*, qverr_JsonCursor&), void* context) {
  qverr::Exception exception;
  // Detail goes into the ordered_data array under translator_info, after the root members; a
  // refused code skips it.
  if (qverr_prepare(exception, code, constant, file, line, component) && detail != nullptr) {
    qverr_JsonCursor cursor = qverr_openOrderedData(exception.status());
    detail(context, cursor);
  }
  throw exception;
}

}  // namespace qverr::detail
