// The one frame of the TarvixSub_* exports: session lock, lookup of the plug-in session object in
// attribute 1100111, the call, the status merge and the unlock; and the close, which must not
// delete the object under a call that found it, locked or not. No exception leaves it.
#pragma once

#include "plugin/PluginStatus.h"
#include "plugin/TarvixBase.h"

namespace tarvixcommon {

// A call inside the session, from the read of an anchor (1100111, or the attribute handler's
// 1100139, which the session object owns) to the last use of what it found: the close does not
// delete the session object under it. While a close is under way a thread that is not inside the
// session yet is refused; one already inside (an export that another export calls, an engine
// callback of the call) goes on.
class SessionCall {
 public:
  // A call that asks whether an initialisation may begin: while another thread's initialisation
  // runs it is refused as busy (kErrorAlreadyInitialized), not as an absent session.
  enum Purpose { kOperation, kBeforeInitialization };
  explicit SessionCall(ViSession vi, Purpose purpose = kOperation) noexcept;
  SessionCall(const SessionCall&) = delete;
  SessionCall& operator=(const SessionCall&) = delete;
  // The last call to leave a session whose close did not wait for it closes and deletes the object.
  ~SessionCall();

  ViSession session() const { return vi_; }
  // 0 when the call came inside; otherwise why not.
  ViStatus entered() const { return entered_; }
  // Reads an anchor of the session; a refused call finds it empty.
  ViStatus readAnchor(ViAttr id, ViAddr& value) const;

 private:
  ViSession vi_;
  ViStatus entered_;
};

// An initialisation of the session, from before it finds the session object until it returns:
// calls of other threads that are not inside the session yet are refused as after a close
// (kErrorInvalidSession), since the plug-in's tables and its device are being made under them. It
// begins once the calls other threads made before it have left (10 s at most, as for a close). One
// at a time: a second one while it runs, or one that such a call outlasts, is refused with
// 0xBFFA402E and says so.
class InitializationScope {
 public:
  explicit InitializationScope(ViSession vi) noexcept;
  InitializationScope(const InitializationScope&) = delete;
  InitializationScope& operator=(const InitializationScope&) = delete;
  ~InitializationScope();

  // 0, or the refusal, recorded.
  ViStatus status() const { return status_; }

 private:
  ViSession vi_;
  ViStatus status_ = 0;
  bool began_ = false;
};

// Reads the session object for `call`; a null object is recorded and answered with
// kErrorInvalidSession. Merges into `chain`; null unless the chain goes on.
cTarvixBase* findSessionObject(const SessionCall& call, StatusChain& chain);

// The close: refuses new calls, waits for the calls inside the session (10 s at most, so a call
// that never returns cannot hold it forever), then under the session lock, also when the lock is
// refused, closes the auxiliary library's object and the session object, clears the anchors and
// deletes the object. One close of a session runs at a time: a second one waits for the first,
// also when the lock is refused, and then finds the anchor empty. A call still inside after the
// wait, or the caller's own call when the close comes from inside the session, closes and deletes
// the object as it leaves; the close then answers the lookup's status alone. Session 0 only has
// its anchor cleared.
ViStatus closeSession(ViSession vi) noexcept;

// The status of the exception being handled, recorded on the session.
ViStatus reportException(ViSession vi) noexcept;

// An initialisation refused while another one or a call it waited for runs, recorded.
ViStatus refuseBusyInitialization(ViSession vi) noexcept;

// Calls `operation` on the session object without taking the lock; merges into `chain`.
template <class Operation>
ViStatus callSessionObject(ViSession vi, StatusChain& chain, Operation&& operation) noexcept {
  try {
    SessionCall call(vi);
    cTarvixBase* object = findSessionObject(call, chain);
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

// The initialisation frame: unlocked. A session that earlier initialisations made, and one that
// another initialisation is making, is refused at once and keeps nobody out; otherwise `operation`
// runs inside an InitializationScope.
template <class Operation>
ViStatus callInitializing(ViSession vi, Operation&& operation) noexcept {
  StatusChain chain;
  try {
    const SessionCall call(vi, SessionCall::kBeforeInitialization);
    if (call.entered() == kErrorAlreadyInitialized) return refuseBusyInitialization(vi);
    cTarvixBase* object = findSessionObject(call, chain);
    if (object == nullptr || !chain.add(object->InitializationRefusal(vi))) return chain.result();
  } catch (...) {
    return reportException(vi);
  }
  const InitializationScope initialization(vi);
  if (!chain.add(initialization.status())) return chain.result();
  return callSessionObject(vi, chain, operation);
}

// The unlocked frame.
template <class Operation>
ViStatus callUnlocked(ViSession vi, Operation&& operation) noexcept {
  StatusChain chain;
  return callSessionObject(vi, chain, operation);
}

}  // namespace tarvixcommon
