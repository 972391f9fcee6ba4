/*
 * Implements a stateless translator that reads a static description from the errors subfolder of
 * the shared folder, falling back to language 0. It converts the text from that language's code
 * page to UTF-8 and copies it into a buffer from the caller's allocator. create ignores its
 * arguments and returns one static object whose destroy does nothing.
 */
#include "xlator/DefaultTranslator.h"

#include <cstring>

#include "errors/ApalStatus.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/HtlString.h"
#include "platform/PlatformError.h"
#include "xlator/Languages.h"
#include "xlator/yqErrorsParser.h"

namespace {

void destroyNothing(qvxlator_Translator*) {}

constinit qvxlator_Translator defaultTranslator = {qvxlator_kStructSize, &destroyNothing,
                                                   &qvxlator_defaultGetStaticDesc, nullptr};

void reportNotFound(qverr::Status* status, int32_t code, int32_t ade) {
  qverr_JsonCursor root = qvapal_storeError(*status, qvapalerr_resourceNotFound, "qvapalerr_resourceNotFound",
                                            "qvxlator/qvxlator", 95);
  if (!root) return;
  // The debug object records lang as 0, whatever language was asked for.
  qverr_JsonCursor debug = root.beginObject("qvxlator_debug");
  debug.addString("qvxlator_defaultTranslator", "couldn't find description for code")
      .addInt("code", code)
      .addInt("lang", 0)
      .addInt("ade", ade);
}

// The search with its English fallback; returns the language whose folder gave the text, or -1
// after merging a failure into `status`.
int32_t search(std::string_view folder, int32_t code, int32_t language, qvhtl::String& out,
               qverr::Status* status) {
  // Runs in its own status so that a failure in the requested language is dropped before the
  // retry; only a failure of the final attempt reaches the caller. For code 42 missing in language
  // 7 but present in 0, the search returns 0.
  qverr::Status fresh;
  yqErrorsParser::findInErrorsDir(folder, code, language, out, fresh);
  if (language != 0 && (fresh.code < 0 || out.empty())) {
    qverr_freeStatus(&fresh);
    language = 0;
    yqErrorsParser::findInErrorsDir(folder, code, language, out, fresh);
  }
  if (fresh.code < 0) {
    qverr_moveStatus(status, &fresh);
    qverr_freeStatus(&fresh);
    return -1;
  }
  qverr_freeStatus(&fresh);
  return language;
}

}  // namespace

qvxlator_Translator* qvxlator_defaultCreate(const char* name, const char* registrationInfo,
                                            qverr::Status* status) {
  if (status == nullptr || status->code < 0) return nullptr;
  return &defaultTranslator;
}

char* qvxlator_defaultGetStaticDesc(qvxlator_Translator* translator, int32_t code, uint32_t languageAndHints,
                                    qvxlator_AllocFn alloc, void* allocContext, qverr::Status* status) {
  if (status == nullptr || status->code < 0) return nullptr;
  qvhtl::String folder;
  qvsysq_sharedDir32(folder, *status);
  folder.append("/errors", *status);
  // One check after both steps catches a failure of either.
  if (status->code < 0) return nullptr;

  const int32_t ade = qvxlator_adeOf(languageAndHints);
  qvhtl::String description;
  const int32_t foundIn =
      search(folder.view(), code, qvxlator_languageOf(languageAndHints), description, status);
  if (foundIn < 0) return nullptr;
  if (description.empty()) {
    reportNotFound(status, code, ade);
    return nullptr;
  }
  qvhtl::String utf8;
  // Uses the code page of the language that actually supplied the text, so a fallback to language
  // 0 converts with language 0's code page.
  qvsstutf8_mbsToUtf8(description.view(), qvxlator_languageCodePage(foundIn, *status), utf8, *status);
  // Without an allocator, nothing is returned and the status is left unchanged.
  if (status->code < 0 || alloc == nullptr) return nullptr;
  auto* buffer = static_cast<char*>(alloc(nullptr, utf8.size() + 1, allocContext, status));
  if (buffer == nullptr || status->code < 0) return nullptr;
  std::memcpy(buffer, utf8.data(), utf8.size());
  buffer[utf8.size()] = '\0';
  return buffer;
}
