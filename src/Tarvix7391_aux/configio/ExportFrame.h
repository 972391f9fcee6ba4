// The one frame of the auxiliary exports: failures become the returned status and the session's
// error information; nothing is thrown out of an export.
#pragma once

#include <cstdint>
#include <type_traits>

#include "errors/Status.h"

namespace impexp_auxTemplate {
class ImportExportSession;
}

namespace configio {

// Inside a handler only: records the exception being handled on session `vi` (0 for the engine's
// session-less error information) in that session's language and leaves its code in `status`.
void reportCurrentException(qverr::Status& status, uint32_t vi);

// The session's object; 0xBFFA1190 when it has none.
impexp_auxTemplate::ImportExportSession& sessionObject(uint32_t vi);

using LockedWork = int32_t (*)(impexp_auxTemplate::ImportExportSession& session, void* context);

// Takes the session lock (a failure is reported on handle 0 and never unlocked), runs `work` on the
// session's object, reports its failure on the session, releases the lock once. Answers the work's
// result, or the error's code.
int32_t runLocked(uint32_t vi, LockedWork work, void* context);

template <class Work>
int32_t runLocked(uint32_t vi, Work&& work) {
  return runLocked(
      vi,
      [](impexp_auxTemplate::ImportExportSession& session, void* context) -> int32_t {
        return (*static_cast<std::remove_reference_t<Work>*>(context))(session);
      },
      const_cast<void*>(static_cast<const void*>(&work)));
}

}  // namespace configio
