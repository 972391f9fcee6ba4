/*
 * Builds the prefixed entry-name table from the entry-point list and resolves each name in the
 * given module at construction.
 */
#include "rocout/RoCoLib.h"

#include "errors/Status.h"
#include "platform/DynLib.h"

namespace qvrocoapi::dynlib {

// For the createSession entry this gives "qvrocoapi_createSession".
#define QVROCOAPI_NAME(name, result, parameters, arguments) "qvrocoapi_" #name,
const char* const RoCoLib::kEntryNames[kEntryCount] = {QVROCOAPI_ENTRY_POINTS(QVROCOAPI_NAME)};
#undef QVROCOAPI_NAME

RoCoLib::RoCoLib(void* module, qverr::Status& status) {
  if (status.code < 0) return;
  for (size_t i = 0; i < kEntryCount; ++i) {
    // Every entry is tried; the owner keeps the first failure.
    qverr::OwnedStatus local;
    addresses_[i] = qvdynlib_getSymbol(module, kEntryNames[i], local.status);
    // Each lookup gets its own status, which is then moved into the owner's status.
    qverr_moveStatus(&status, &local.status);
  }
}

}  // namespace qvrocoapi::dynlib
