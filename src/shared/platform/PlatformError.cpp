/*
 * Builds the JSON error records of the platform layer on top of qverr_storeError. Each detail
 * helper is a no-op on a null cursor, that is when the code was not stored.
 */
#include "platform/PlatformError.h"

#include <cstring>

#include "errors/Exception.h"
#include "errors/Status.h"

// Weak: the plug-in and the auxiliary library link a definition of their own over it.
__attribute__((weak)) const char* qvapal_libraryTranslator() { return qverr_kTranslatorName; }

qverr_JsonCursor qvapal_storeError(qverr::Status& status, int32_t code, const char* constant,
                                   const char* file, int32_t line, const char* component) {
  // A null component falls back to the running library's own name.
  return qverr_storeError(status, code, constant, file, line,
                          component != nullptr ? component : qverr_libraryComponent());
}

void qvapal_addErrnoDetail(qverr_JsonCursor& cursor, int errnoValue) {
  if (!cursor) return;
  qverr_JsonCursor inner = cursor.beginObject("internal_error");
  inner.addString("api", "errno").addInt("code", errnoValue).addString("string", std::strerror(errnoValue));
  // stepOver returns to the parent level, so the next member lands beside internal_error rather
  // than inside it.
  cursor = inner.stepOver();
}

void qvapal_addDlerrorDetail(qverr_JsonCursor& cursor, std::string_view text) {
  if (!cursor) return;
  qverr_JsonCursor inner = cursor.beginObject("internal_error");
  inner.addString("api", "dlerror").addString("string", text);
  cursor = inner.stepOver();
}

void qvapal_addDebugObject(qverr_JsonCursor& cursor, const char* name, const char* key,
                           std::string_view value, const char* key2, std::string_view value2) {
  if (!cursor) return;
  qverr_JsonCursor inner = cursor.beginObject(name);
  inner.addString(key, value);
  // The second member is written only when key2 is given.
  if (key2 != nullptr) inner.addString(key2, value2);
  cursor = inner.stepOver();
}
