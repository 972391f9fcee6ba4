/*
 * Converts narrow text to wide through the platform code-page converter into a scratch string, so
 * the target is assigned only after a successful conversion; a memory-full result and any other
 * conversion failure record different errors.
 */
#include "qvslid/utilities/stringUtils.h"

#include <algorithm>

#include "errors/ApalStatus.h"
#include "errors/Status.h"
#include "platform/CodePage.h"
#include "qvslid/utilities/IviErrors.h"
#include "qvslid/grammar/ParserError.h"

namespace qvslid {

namespace {
constexpr const char* kFile = "stringUtils";
constexpr int32_t kPalStatusMemoryFull = -50352;
}  // namespace

void toWideString(std::string_view narrow, qvhtl::WideString& wide, qverr::Status& status) {
  if (status.code < 0) return;
  if (narrow.empty()) {
    wide.clear();
    return;
  }
  qvhtl::WideString converted;
  const int32_t result = qvsstutf8_codePageToWide(narrow, 0, converted);
  // The platform's memory-full result is recorded under this library's own code; every other
  // failure is reported as an unknown character.
  if (result == qvapalerr_memoryFull) {
    recordError(status, kPalStatusMemoryFull, "kPALStatusMemoryFull", kFile, 101);
  } else if (result != 0) {
    recordError(status, qvmxl::kErrorKestrixCantUseStringDueToUnknownChar,
                "qvmxl::kErrorKestrixCantUseStringDueToUnknownChar", kFile, 94);
  } else {
    // Like the terminated text it stands for, the result ends at the first NUL.
    converted.truncate(std::min(converted.size(), converted.find(0)));
    wide.assign(converted.view(), status);
  }
}

}  // namespace qvslid
