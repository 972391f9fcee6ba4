// Error records of the platform layer: location members and operating-system details.
#pragma once

#include <cstdint>
#include <string_view>

#include "errors/Json.h"

namespace qverr {
struct Status;
}

// The translator that renders the usage entries of the platform layer's descriptions in the library
// it runs in: each deliverable other than qv7391API defines its own beside qverr_libraryComponent.
const char* qvapal_libraryTranslator();

// Stores `code` by the precedence rule; when stored, writes "error_constant", "file", "line" and
// "component" (the running library's unless given) at the root and returns a cursor there for
// further members, else a null cursor.
qverr_JsonCursor qvapal_storeError(qverr::Status& status, int32_t code, const char* constant,
                                   const char* file, int32_t line, const char* component = nullptr);

// "internal_error": {"api":"errno","code":n,"string":strerror(n)}; the cursor stays at its level.
void qvapal_addErrnoDetail(qverr_JsonCursor& cursor, int errnoValue);

// "internal_error": {"api":"dlerror","string":text}.
void qvapal_addDlerrorDetail(qverr_JsonCursor& cursor, std::string_view text);

// `name`: {"key": value, ...} for up to two string members; the cursor stays at its level.
void qvapal_addDebugObject(qverr_JsonCursor& cursor, const char* name, const char* key,
                           std::string_view value, const char* key2 = nullptr, std::string_view value2 = {});
