/*
 * raiseWith fills an exception's status through describeError, lets the caller's callback append
 * ordered data, and then throws the exception.
 */
#include "zqivi/Raise.h"

#include "errors/Exception.h"
#include "errors/Status.h"

namespace zqivi {

qverr_JsonCursor describeError(qverr::Status& status, int32_t code, const char* constant, const char* file,
                               int32_t line) {
  if (!qverr_storeError(status, code, constant, file, line, kComponent)) return {};
  return qverr_openOrderedData(status, kTranslator);
}

namespace detail {

void raiseWith(int32_t code, const char* constant, const char* file, int32_t line,
               void (*detail)(void*, qverr_JsonCursor&), void* context) {
  qverr::Exception exception;
  qverr_JsonCursor cursor = describeError(exception.status(), code, constant, file, line);
  // Skipped when the code was not stored, because the cursor is then null; the exception is thrown
  // either way.
  if (cursor && detail != nullptr) detail(context, cursor);
  throw exception;
}

}  // namespace detail

}  // namespace zqivi
