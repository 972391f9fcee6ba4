/*
 * Stores a parser error with its code, constant text, file and line under the library component,
 * and only when the status takes it opens the translator's ordered data for usage terms.
 */
#include "qvslid/grammar/ParserError.h"

#include "errors/Exception.h"
#include "platform/PlatformError.h"
#include "qvxlator/LocalRegistry.h"

namespace qvslid {

qverr_JsonCursor recordError(qverr::Status& status, int32_t code, const char* constant, const char* file,
                             int32_t line) {
  if (!qvapal_storeError(status, code, constant, file, line, qverr_libraryComponent())) return {};
  return qverr_openOrderedData(status, qvmxl_kTranslatorName);
}

}  // namespace qvslid
