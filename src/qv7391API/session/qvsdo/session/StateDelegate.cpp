/*
 * Carries out the session-state machine's moves on the board and the device graph. Verify resolves
 * the graph's root, commit commits the graph, initiate starts an acquisition and resets the
 * per-acquisition state, and abort stops the board. Uncommit touches nothing but the initiated
 * flag. HardwareIsDone answers whether an acquisition has finished and turns any failure into
 * "done". Every pointer is borrowed from the session.
 */
#include "qvsdo/session/StateDelegate.h"

#include "errors/Exception.h"
#include "expert/ScopeExpert.h"
#include "hardware/HardwareInterface.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvsdo/mtick/RecordTimestampMap.h"

namespace qvsdo {

namespace {
constexpr const char* kFile = "qvsdo/session/StateDelegate";
constexpr int32_t kInternalErrorCode = static_cast<int32_t>(0xBFFA4001);
}  // namespace

StateDelegate::StateDelegate(HardwareInterface* hardware, ScopeExpert* expert,
                             std::vector<ChannelReadPointer>* readPointers, bool initiated,
                             RecordTimestampMap* recordTimestamps)
    : hardware_(hardware),
      expert_(expert),
      readPointers_(readPointers),
      initiated_(initiated),
      recordTimestamps_(recordTimestamps) {}

ScopeExpert& StateDelegate::expert(int32_t line) const {
  // A session whose graph is not built yet cannot verify, commit or fetch.
  if (expert_ == nullptr) {
    qverr_raise(kInternalErrorCode, "errorInternalError", kFile, line, [](qverr_JsonCursor&) {});
  }
  return *expert_;
}

void StateDelegate::verify() { expert(31).verifyRoot().resolve(); }

void StateDelegate::commit() { expert(33).commit(); }

void StateDelegate::uncommit() { initiated_ = false; }

void StateDelegate::initiate() {
  // The lock is checked first, so an unlocked sample clock raises before the board is told to
  // acquire and before any state changes.
  if (!hardware_->isSampleClockLocked()) {
    qverr_raise(qvmxl::kErrorSampClkDCMLock, "qvmxl::kErrorSampClkDCMLock", kFile, 60,
                [](qverr_JsonCursor&) {});
  }
  hardware_->initiateAcquisition();
  // Only after the board has started: read pointers restart at the new acquisition, and earlier
  // records' timestamps are dropped so they are not reused for this acquisition's records.
  for (ChannelReadPointer& pointer : *readPointers_) pointer.reset();
  initiated_ = true;
  recordTimestamps_->clear();
}

void StateDelegate::abort() { hardware_->abortAcquisition(); }

void StateDelegate::fetchVerify(FetchParameters& parameters) {
  // A copy into the caller's storage, which a caller keeping its parameters reuses.
  parameters = expert(77).resolveFetchParameters();
}

bool HardwareIsDone::isDone() {
  try {
    // An unlocked clock counts as done without asking the board whether the acquisition finished.
    if (!hardware_->isSampleClockLocked()) return true;
    return hardware_->isAcquisitionDone();
  } catch (...) {
    return true;
  }
}

}  // namespace qvsdo
