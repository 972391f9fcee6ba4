/*
 * Resolves each entry point listed in kEntryNames from a loaded module into addresses_, one symbol
 * lookup per entry in list order, each name being the entry's name prefixed with qvrocoapi_.
 */
#include "rocout/RoCoLib.h"

#include "errors/Status.h"
#include "platform/DynLib.h"
#include "platform/Memory.h"

namespace qvrocoapi::dynlib {

#define QVROCOAPI_NAME(name, result, parameters, arguments) "qvrocoapi_" #name,
const char* const RoCoLib::kEntryNames[kEntryCount] = {QVROCOAPI_ENTRY_POINTS(QVROCOAPI_NAME)};
#undef QVROCOAPI_NAME

RoCoLib::RoCoLib(void* module, qverr::Status& status) {
  // An error already held in status skips all lookups.
  if (status.code < 0) return;
  for (size_t i = 0; i < kEntryCount; ++i) {
    char symbol[256];
    qvapal_formatString(symbol, sizeof symbol, "%s%s%s", "", kEntryNames[i], "");
    // Every entry is tried; the owner keeps the first failure.
    qverr::OwnedStatus local;
    addresses_[i] = qvdynlib_getSymbol(module, symbol, local.status);
    qverr_moveStatus(&status, &local.status);
  }
}

}  // namespace qvrocoapi::dynlib
