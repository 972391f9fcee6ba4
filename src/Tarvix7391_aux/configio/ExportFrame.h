// The one frame of the auxiliary exports: failures become the returned status and the session's
// error information; nothing is thrown out of an export.
#pragma once

#include <cstdint>
#include <type_traits>

#include "errors/Status.h"

namespace impexp_auxTemplate {
class ImportExportSession;
}

namespace zqivi {
class ErrorMark;
}

namespace configio {

// Inside a handler only: records the exception being handled on session `vi` (0 for the engine's
// session-less error information) in that session's language and leaves its code in `status`; with
// `since`, the mark of the call's start, a record of the same error the failure left itself gains the
// text (zqivi::reportExceptionToIvi). A session other than 0 only inside a SessionUse of it.
void reportCurrentException(qverr::Status& status, uint32_t vi, const zqivi::ErrorMark* since = nullptr);

// The object in the session's attribute; 0xBFFA1190 when it has none. Safe to use only inside a
// SessionUse of the session.
impexp_auxTemplate::ImportExportSession& sessionObject(uint32_t vi);

// A call on a session, from the lookup of its object to the end of its last use: a close deletes no
// object under it. Close runs without the session lock and may come from any thread, so an object
// that a close takes while calls are inside is deleted by the last of those calls to leave; calls
// that enter after the take find no object.
class SessionUse {
 public:
  // Throws std::bad_alloc when the call cannot be counted.
  explicit SessionUse(uint32_t vi);
  SessionUse(const SessionUse&) = delete;
  SessionUse& operator=(const SessionUse&) = delete;
  ~SessionUse();

  // The session's object; 0xBFFA1190 when it has none or a close has taken it.
  impexp_auxTemplate::ImportExportSession& object() const;
  // Takes the object from the session for deletion: no call finds it any more.
  void close() const;
  // Whether a close of the session came since this use began.
  bool closedSince() const;
  // Takes `object`, which this call attached, for deletion once the calls inside now have left,
  // unless a close took it already.
  void retract(impexp_auxTemplate::ImportExportSession* object) const;

 private:
  uint32_t vi_;
  uint64_t entry_;
  int closesBefore_;
};

using LockedWork = int32_t (*)(impexp_auxTemplate::ImportExportSession& session, void* context);

// Takes the session lock (a failure is reported on handle 0 and never unlocked), runs `work` on the
// session's object inside a SessionUse, reports its failure on the session against what the session
// held when the lock was taken, releases the lock once. Answers the work's result, or the error's
// code.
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
