// The one frame of the TarvixSub_* exports: session lock, lookup of the plug-in session object in
// attribute 1100111, the call, the status merge and the unlock. No exception leaves it.
#pragma once

#include "plugin/PluginStatus.h"
#include "plugin/TarvixBase.h"

namespace tarvixcommon {

// Reads the session object; a null object is recorded and answered with kErrorInvalidSession.
// Merges into `chain`; null unless the chain goes on.
cTarvixBase* findSessionObject(ViSession vi, StatusChain& chain);

// The status of the exception being handled, recorded on the session.
ViStatus reportException(ViSession vi) noexcept;

// Calls `operation` on the session object without taking the lock; merges into `chain`.
template <class Operation>
ViStatus callSessionObject(ViSession vi, StatusChain& chain, Operation&& operation) noexcept {
  try {
    cTarvixBase* object = findSessionObject(vi, chain);
    if (object != nullptr) chain.add(operation(*object));
  } catch (...) {
    chain.add(reportException(vi));
  }
  return chain.result();
}

// The standard frame.
template <class Operation>
ViStatus callLocked(ViSession vi, Operation&& operation) noexcept {
  SessionLock lock(vi);
  StatusChain chain;
  if (!chain.add(lock.status())) return chain.result();
  return callSessionObject(vi, chain, operation);
}

// Runs `steps`(chain) under the lock, after the lock's status; no exception leaves it.
template <class Steps>
ViStatus runLocked(ViSession vi, Steps&& steps) noexcept {
  SessionLock lock(vi);
  StatusChain chain;
  if (!chain.add(lock.status())) return chain.result();
  try {
    steps(chain);
  } catch (...) {
    chain.add(reportException(vi));
  }
  return chain.result();
}

// The unlocked frame.
template <class Operation>
ViStatus callUnlocked(ViSession vi, Operation&& operation) noexcept {
  StatusChain chain;
  return callSessionObject(vi, chain, operation);
}

}  // namespace tarvixcommon
