/*
 * Holds the checks shared by the block primitives. The identity check compares subsystem IDs and
 * then asks the context for compatibility, throwing any APAL error it reports. The timeout check
 * accepts -1 and any larger value.
 */
#include "qvsyncidl/SyncBlockPrimitive.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "qvifw/ContextInterface.h"
#include "qvsyncidl/SyncErrors.h"

namespace qvsyncidl {

void checkBlockIdentity(const qvifw::ContextInterface& context, const BlockIdentity& identity) {
  if (context.getIdentity().subsystemId != identity.subsystemId) {
    raiseSyncError(qvapalerr_softwareFault, "qvapalerr_softwareFaultAPALInternalUseOnly", identity.file,
                   identity.mismatchLine, identity.mismatchMessage);
  }
  nQVAPALS100::tStatus status;
  context.checkCompatibility(0, 0, 1, nullptr, nullptr, status);
  qverr_throwIfApalError(status);
}

void checkTimeout(int32_t timeoutMs, const char* file, int32_t line) {
  // -1 (no limit) and 0 both pass; -2 raises.
  if (timeoutMs < -1) {
    raiseSyncError(qvapalerr_invalidParameter, "qvapalerr_invalidParameter", file, line,
                   "Timeout value cannot be less than -1");
  }
}

}  // namespace qvsyncidl
