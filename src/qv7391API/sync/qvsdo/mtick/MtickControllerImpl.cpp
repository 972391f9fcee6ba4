/*
 * Forwards the library's initiate, commit and done check to the session's state machine and done
 * interface. Each call does nothing when the status is null or negative, and anything the session
 * throws is stored in the status.
 */
#include "qvsdo/mtick/MtickControllerImpl.h"

#include "amiss/SmartSessionStateTransition.h"
#include "errors/Status.h"
#include "qvsdo/mtick/MtickUtilities.h"

namespace qvsdo {

MtickControllerImpl::MtickControllerImpl(amiss::SmartSessionStateTransition& stateMachine,
                                         amiss::HardwareIsDoneInterface& hardwareIsDone)
    : stateMachine_(stateMachine), hardwareIsDone_(hardwareIsDone) {}

void MtickControllerImpl::initiate(qverr::Status* status) {
  if (status == nullptr || status->code < 0) return;
  runMtickOperation(*status, [&] { stateMachine_.initiate(); });
}

void MtickControllerImpl::commit(qverr::Status* status) {
  if (status == nullptr || status->code < 0) return;
  runMtickOperation(*status, [&] { stateMachine_.commit(); });
}

bool MtickControllerImpl::isDone(qverr::Status* status) {
  // False both when skipped and when the check throws, so only the status tells a failure apart
  // from a session that is not done.
  if (status == nullptr || status->code < 0) return false;
  bool done = false;
  runMtickOperation(*status, [&] { done = hardwareIsDone_.isDone(); });
  return done;
}

}  // namespace qvsdo
