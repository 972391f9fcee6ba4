/*
 * Holds the session state and turns each requested move into the ordered chain of delegate steps
 * that reaches it, all under one mutex. Forward moves (verify, commit, initiate) call delegate
 * steps one at a time and advance state_ only after a step returns, so a throwing step leaves the
 * last completed state. Backward moves (abort, uncommit, invalidate) set state_ before each step
 * and run it through collectStep, so later steps still run after a failure, then throw the
 * gathered status at the end. Every move out of Running except abort first passes guard.
 */
#include "amiss/SmartSessionStateTransition.h"

#include <exception>
#include <string>

#include "atat/translateException.h"
#include "errors/Exception.h"

namespace amiss {

using qverr::OwnedStatus;

// A null hardwareIsDone makes guard never raise and isDone always answer true.
SmartSessionStateTransition::SmartSessionStateTransition(int32_t deviceRunningCode,
                                                         HardwareIsDoneInterface* hardwareIsDone,
                                                         SessionStateTransitionInterface* delegate,
                                                         AttributeSessionState state)
    : deviceRunningCode_(deviceRunningCode),
      hardwareIsDone_(hardwareIsDone),
      delegate_(delegate),
      state_(state) {}

// Raises deviceRunningCode_ only when a provider exists and reports not done; the error carries
// the numeric state, so from Running its comment reads "Session State: 8", and `line` is passed on
// unchanged.
void SmartSessionStateTransition::guard(int32_t line) {
  if (hardwareIsDone_ == nullptr || hardwareIsDone_->isDone()) return;
  const std::string comment = "Session State: " + std::to_string(static_cast<int32_t>(state_));
  qverr_raise(deviceRunningCode_, "errorDeviceIsRunning", "amiss/sessionState/SmartSessionStateTransition",
              line, [&](qverr_JsonCursor& cursor) { cursor.addComment(comment); });
}

// Calls the step on the delegate through the member pointer, so the delegate's override runs.
// Errors of the two caught families become stepStatus and are handed to collected; any other
// exception escapes and ends the backward move at once.
void SmartSessionStateTransition::collectStep(qverr::Status& collected, Step step) {
  OwnedStatus stepStatus;
  if (stepStatus.status.code < 0) return;
  try {
    (delegate_->*step)();
  } catch (const qverr::ExceptionBase&) {
    atat::translateException(stepStatus.status);
  } catch (const std::exception&) {
    atat::translateException(stepStatus.status);
  }
  if (qverr_setCode(&collected, stepStatus.status.code) && stepStatus.status.json != nullptr) {
    qverr_setJson(&collected, stepStatus.status.json);
  }
}

// Only Unverified moves; every other state, Running included, returns without calling the
// delegate.
void SmartSessionStateTransition::verify() {
  std::lock_guard<std::mutex> hold(lock_);
  if (state_ != kSessionStateUnverified) return;
  delegate_->verify();
  state_ = kSessionStateVerified;
}

// From Unverified this verifies then commits; from Running it guards, sets Committed before
// aborting so a throwing abort still leaves Committed; Committed itself is left alone.
void SmartSessionStateTransition::commit() {
  std::lock_guard<std::mutex> hold(lock_);
  switch (state_) {
    case kSessionStateUnverified:
      delegate_->verify();
      state_ = kSessionStateVerified;
      [[fallthrough]];
    case kSessionStateVerified:
      delegate_->commit();
      state_ = kSessionStateCommitted;
      break;
    case kSessionStateRunning:
      guard(123);
      state_ = kSessionStateCommitted;
      delegate_->abort();
      break;
    default:
      break;
  }
}

// Falls through from the current state to Running, e.g. from Verified it calls commit then
// initiate. From Running it restarts, and if the second initiate throws the state stays Committed.
void SmartSessionStateTransition::initiate() {
  std::lock_guard<std::mutex> hold(lock_);
  switch (state_) {
    case kSessionStateUnverified:
      delegate_->verify();
      state_ = kSessionStateVerified;
      [[fallthrough]];
    case kSessionStateVerified:
      delegate_->commit();
      state_ = kSessionStateCommitted;
      [[fallthrough]];
    case kSessionStateCommitted:
      delegate_->initiate();
      state_ = kSessionStateRunning;
      break;
    case kSessionStateRunning:
      guard(203);
      state_ = kSessionStateCommitted;
      delegate_->abort();
      delegate_->initiate();
      state_ = kSessionStateRunning;
      break;
    default:
      break;
  }
}

// Passes no guard, so an acquisition can be stopped while the hardware is still busy; any other
// state returns silently.
void SmartSessionStateTransition::abort() {
  std::lock_guard<std::mutex> hold(lock_);
  if (state_ != kSessionStateRunning) return;
  OwnedStatus collected;
  state_ = kSessionStateCommitted;
  collectStep(collected.status, &SessionStateTransitionInterface::abort);
  qverr_throwIfStatusError(collected.status);
}

// Running goes through abort and uncommit to Verified, Committed through uncommit only; lower
// states return without throwing. A failed abort does not stop the uncommit step.
void SmartSessionStateTransition::uncommit() {
  std::lock_guard<std::mutex> hold(lock_);
  OwnedStatus collected;
  switch (state_) {
    case kSessionStateRunning:
      guard(152);
      state_ = kSessionStateCommitted;
      collectStep(collected.status, &SessionStateTransitionInterface::abort);
      [[fallthrough]];
    case kSessionStateCommitted:
      state_ = kSessionStateVerified;
      collectStep(collected.status, &SessionStateTransitionInterface::uncommit);
      break;
    default:
      return;
  }
  qverr_throwIfStatusError(collected.status);
}

// Walks down from the current state to Unverified; from Running that is abort, uncommit,
// invalidate, each run even if an earlier one failed.
void SmartSessionStateTransition::invalidate() {
  std::lock_guard<std::mutex> hold(lock_);
  OwnedStatus collected;
  switch (state_) {
    case kSessionStateRunning:
      guard(76);
      state_ = kSessionStateCommitted;
      collectStep(collected.status, &SessionStateTransitionInterface::abort);
      [[fallthrough]];
    case kSessionStateCommitted:
      state_ = kSessionStateVerified;
      collectStep(collected.status, &SessionStateTransitionInterface::uncommit);
      [[fallthrough]];
    case kSessionStateVerified:
      state_ = kSessionStateUnverified;
      collectStep(collected.status, &SessionStateTransitionInterface::invalidate);
      break;
    default:
      return;
  }
  qverr_throwIfStatusError(collected.status);
}

AttributeSessionState SmartSessionStateTransition::getState() {
  std::lock_guard<std::mutex> hold(lock_);
  return state_;
}

bool SmartSessionStateTransition::isDone() {
  std::lock_guard<std::mutex> hold(lock_);
  return hardwareIsDone_ == nullptr || hardwareIsDone_->isDone();
}

}  // namespace amiss
