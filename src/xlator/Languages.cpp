/*
 * Maps a language index to its error-text folder name and Windows code page through one fixed
 * table whose order is the index. Both lookups check the index first; out of range, they store an
 * invalid-parameter error with the bad index in a debug object and return "" or 0.
 */
#include "xlator/Languages.h"

#include "errors/ApalStatus.h"
#include "platform/PlatformError.h"

namespace {

struct Language {
  const char* folder;
  int32_t codePage;
};

constexpr Language kLanguages[qvxlator_kLanguageCount] = {
    {"English", 1252}, {"French", 1252}, {"German", 1252},
    {"Japanese", 932}, {"Korean", 949},  {"ChineseS", 936},
};

// Negative indices fail as well, so -1 and 6 are both rejected.
bool valid(int32_t language) { return language >= 0 && language < qvxlator_kLanguageCount; }

void reportInvalid(qverr::Status& status, int32_t language, const char* file, int32_t line) {
  qverr_JsonCursor cursor =
      qvapal_storeError(status, qvapalerr_invalidParameter, "qvapalerr_invalidParameter", file, line);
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
  return kLanguages[language].folder;
}

int32_t qvxlator_languageCodePage(int32_t language, qverr::Status& status) {
  if (!valid(language)) {
    reportInvalid(status, language, "qvxlator/utils_mbs", 26);
    return 0;
  }
  return kLanguages[language].codePage;
}
