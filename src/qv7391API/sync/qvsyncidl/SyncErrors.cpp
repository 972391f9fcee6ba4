/*
 * Raises every sync error through qverr_raiseWithRootText with a fixed tag, so raiseSyncError
 * never returns.
 */
#include "qvsyncidl/SyncErrors.h"

#include "errors/Exception.h"

namespace qvsyncidl {

void raiseSyncError(int32_t code, const char* constant, const char* file, int32_t line, const char* message) {
  qverr_raiseWithRootText(code, constant, file, line, "qvsyncidl_debug", message);
}

}  // namespace qvsyncidl
