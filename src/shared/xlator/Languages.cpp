/*
 * Maps language indexes 0 to 5 to folder names, Windows code pages and code-page kinds. Any other
 * index stores an invalid-parameter error with a small debug object and gets a fallback value. The
 * two conversions between UTF-8 and a kind's code page do nothing once the status holds an error,
 * and they store their own failures with the caller's component.
 */
#include "xlator/Languages.h"

#include "errors/ApalStatus.h"
#include "errors/Status.h"
#include "platform/CodePage.h"
#include "platform/PlatformError.h"

namespace {

// Indexed by language number, so this order fixes which index names which folder, with index 5
// being "ChineseS".
constexpr const char* kFolders[qvxlator_kLanguageCount] = {"English",  "French", "German",
                                                           "Japanese", "Korean", "ChineseS"};

constexpr const char* kMbsFile = "qvxlator/utils_mbs";

bool valid(int32_t language) { return language >= 0 && language < qvxlator_kLanguageCount; }

// Kinds are one-based: language 0 gives kind 1 and language 5 gives kind 6.
int32_t kindOf(int32_t language) { return language + 1; }

void reportInvalid(qverr::Status& status, int32_t language, const char* file, int32_t line,
                   const char* component = nullptr) {
  qverr_JsonCursor cursor = qvapal_storeError(status, qvapalerr_invalidParameter,
                                              "qvapalerr_invalidParameter", file, line, component);
  // With no cursor back from the store, the debug object is skipped.
  if (!cursor) return;
  qverr_JsonCursor debug = cursor.beginObject("qvxlator_debug");
  debug.addString("yqerrorsparser", "invalid language").addInt("lang", language);
}

}  // namespace

const char* qvxlator_languageFolder(int32_t language, qverr::Status& status) {
  if (!valid(language)) {
    reportInvalid(status, language, "qvxlator/yqErrorsParser", 42);
    return "";
  }
  return kFolders[language];
}

int32_t qvxlator_languageCodePage(int32_t language, qverr::Status& status) {
  if (!valid(language)) {
    reportInvalid(status, language, kMbsFile, 26);
    return 0;
  }
  return qvsstutf8_codePageForKind(kindOf(language));
}

namespace qvxlator {

int32_t languageToCodePageKind(int32_t language, qverr::Status& status, const char* component) {
  if (!valid(language)) {
    reportInvalid(status, language, kMbsFile, 26, component);
    return 1;
  }
  return kindOf(language);
}

void utf8ToMbs(std::string_view text, int32_t kind, qvhtl::String& out, qverr::Status& status,
               const char* component) {
  if (status.code < 0) return;
  const int32_t result = qvsstutf8_utf8ToCodePage(text, kind, out, status);
  // A nonzero result from the conversion is stored on the caller's status as its code.
  if (result != 0) qvapal_storeError(status, result, "err", kMbsFile, 62, component);
}

void mbsToUtf8(std::string_view text, int32_t kind, qvhtl::String& out, qverr::Status& status,
               const char* component) {
  if (status.code < 0) return;
  // The conversion reports into a status of its own, so only its negative code reaches the
  // caller's status, with this file's position and the caller's component.
  qverr::OwnedStatus conversion;
  qvsstutf8_mbsToUtf8(text, qvsstutf8_codePageForKind(kind), out, conversion.status);
  if (conversion.status.code < 0)
    qvapal_storeError(status, conversion.status.code, "err", kMbsFile, 104, component);
}

}  // namespace qvxlator
