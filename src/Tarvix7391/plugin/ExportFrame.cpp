#include "plugin/ExportFrame.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

#include "configio/AuxExports.h"
#include "ivibinding/DriverAttributes.h"
#include "platform/Time.h"
#include "qvmxlScopeElaborations/Elaborations.h"

namespace tarvixcommon {

namespace {

// How long a close waits for the calls inside the session. A locked call keeps the close out
// through the session lock anyway; this bounds the wait for the unlocked ones, and for a call that
// waits for the lock the closing thread holds (a close from inside CalClose).
constexpr uint64_t kCloseWaitMs = 10000;
constexpr size_t kKeptSessions = 64;
constexpr int32_t kMessageSessionBusy = 3230;

struct Caller {
  std::thread::id thread;
  int depth;
};

// The calls inside one session, nested ones included, and what keeps new ones out.
struct SessionCalls {
  int inside = 0;
  std::vector<Caller> callers;
  int closes = 0;
  // The thread whose close runs now: a second close waits for it.
  std::thread::id closer;
  bool turnTaken = false;
  // Objects whose close was left to the last call inside, and those being closed now.
  std::vector<cTarvixBase*> left;
  int finishing = 0;
  // The thread whose initialisation runs now: the tables it fills are no other thread's to read.
  bool initializing = false;
  std::thread::id initializer;

  bool refusesNewCallers() const { return closes > 0 || !left.empty() || finishing > 0; }
  bool refuses(std::thread::id thread) const {
    return refusesNewCallers() || (initializing && initializer != thread);
  }
  bool idle() const { return inside == 0 && !refusesNewCallers() && !initializing; }
  Caller* caller() {
    const std::thread::id me = std::this_thread::get_id();
    for (Caller& c : callers) {
      if (c.thread == me) return &c;
    }
    return nullptr;
  }
  int ownDepth() {
    const Caller* c = caller();
    return c != nullptr ? c->depth : 0;
  }
};

// Every session's calls in the process. A close of one session can then never miss a call that
// read its anchor, whatever frame the call came through.
class SessionRegistry {
 public:
  static SessionRegistry& instance() {
    static SessionRegistry registry;
    return registry;
  }

  // kErrorOutOfMemory when the call cannot be counted; kErrorInvalidSession when it is refused, or
  // kErrorAlreadyInitialized for a call before an initialisation while another thread initialises.
  ViStatus enter(ViSession vi, SessionCall::Purpose purpose) noexcept {
    std::lock_guard<std::mutex> hold(mutex_);
    try {
      SessionCalls& calls = sessions_[vi];
      Caller* me = calls.caller();
      if (me == nullptr) {
        if (calls.refuses(std::this_thread::get_id())) {
          const bool busy = purpose == SessionCall::kBeforeInitialization && !calls.refusesNewCallers();
          return busy ? kErrorAlreadyInitialized : kErrorInvalidSession;
        }
        calls.callers.push_back({std::this_thread::get_id(), 0});
        me = &calls.callers.back();
      }
      ++me->depth;
      ++calls.inside;
      return 0;
    } catch (...) {
      return kErrorOutOfMemory;
    }
  }

  // The objects left to this call when it is the last one inside.
  std::vector<cTarvixBase*> leave(ViSession vi) noexcept {
    std::vector<cTarvixBase*> finish;
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = sessions_.find(vi);
    if (found == sessions_.end()) return finish;
    SessionCalls& calls = found->second;
    Caller* me = calls.caller();
    if (me != nullptr && --me->depth == 0) {
      calls.callers.erase(calls.callers.begin() + (me - calls.callers.data()));
    }
    --calls.inside;
    if (calls.inside == 0 && !calls.left.empty()) {
      finish.swap(calls.left);
      ++calls.finishing;
    }
    // An open session keeps its entry, so that a call allocates nothing; handles that never see a
    // close (a caller's stale or made-up ones) are forgotten once there are many.
    if (sessions_.size() > kKeptSessions) forgetIfIdle(vi, calls);
    return finish;
  }

  void finished(ViSession vi) noexcept {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = sessions_.find(vi);
    if (found == sessions_.end()) return;
    --found->second.finishing;
    forgetIfIdle(vi, found->second);
  }

  // False when the close cannot be counted (no memory): it goes on without keeping calls out.
  bool beginClose(ViSession vi) noexcept {
    std::lock_guard<std::mutex> hold(mutex_);
    try {
      ++sessions_[vi].closes;
      return true;
    } catch (...) {
      return false;
    }
  }

  void endClose(ViSession vi) noexcept {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = sessions_.find(vi);
    if (found == sessions_.end()) return;
    --found->second.closes;
    forgetIfIdle(vi, found->second);
  }

  // For a counted close: once no other thread's close of the session runs. True when the close took
  // the turn, which it then gives back; false inside the same thread's close.
  bool takeCloseTurn(ViSession vi) {
    std::unique_lock<std::mutex> hold(mutex_);
    // Counted among the closes, the entry stays while this one waits.
    SessionCalls& calls = sessions_.find(vi)->second;
    const std::thread::id me = std::this_thread::get_id();
    if (calls.turnTaken && calls.closer == me) return false;
    turnGiven_.wait(hold, [&] { return !calls.turnTaken; });
    calls.turnTaken = true;
    calls.closer = me;
    return true;
  }

  void giveCloseTurn(ViSession vi) noexcept {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = sessions_.find(vi);
    if (found == sessions_.end()) return;
    found->second.turnTaken = false;
    found->second.closer = {};
    turnGiven_.notify_all();
  }

  // Until only the closing thread's own calls are inside, or the wait is over. True when they are.
  bool waitForOtherCalls(ViSession vi) {
    qvapal::Timer timer;
    timer.setTimeout(kCloseWaitMs);
    timer.start();
    while (!onlyOwnCallsInside(vi)) {
      if (timer.expired()) return false;
      qvapal_sleepMs(1);
    }
    return true;
  }

  // Keeps other threads' new calls out from now on: kErrorOutOfMemory when the initialisation
  // cannot be counted, kErrorAlreadyInitialized while another one runs.
  ViStatus beginInitialization(ViSession vi) noexcept {
    std::lock_guard<std::mutex> hold(mutex_);
    try {
      SessionCalls& calls = sessions_[vi];
      if (calls.initializing) return kErrorAlreadyInitialized;
      calls.initializing = true;
      calls.initializer = std::this_thread::get_id();
      return 0;
    } catch (...) {
      return kErrorOutOfMemory;
    }
  }

  void endInitialization(ViSession vi) noexcept {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = sessions_.find(vi);
    if (found == sessions_.end()) return;
    found->second.initializing = false;
    found->second.initializer = {};
    forgetIfIdle(vi, found->second);
  }

  bool initializedBy(ViSession vi, std::thread::id thread) noexcept {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = sessions_.find(vi);
    return found != sessions_.end() && found->second.initializing && found->second.initializer == thread;
  }

  // Whether no call is inside the session.
  bool noCallInside(ViSession vi) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = sessions_.find(vi);
    return found == sessions_.end() || found->second.inside == 0;
  }

  // Leaves `object` to the last call inside; false when none is inside any more.
  bool leaveToLastCall(ViSession vi, cTarvixBase* object) noexcept {
    std::lock_guard<std::mutex> hold(mutex_);
    try {
      SessionCalls& calls = sessions_[vi];
      if (calls.inside == 0) return false;
      calls.left.push_back(object);
      return true;
    } catch (...) {
      // Nothing to keep it with: it stays undeleted rather than deleted under a call.
      return true;
    }
  }

 private:
  bool onlyOwnCallsInside(ViSession vi) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto found = sessions_.find(vi);
    return found == sessions_.end() || found->second.inside == found->second.ownDepth();
  }

  void forgetIfIdle(ViSession vi, const SessionCalls& calls) {
    if (calls.idle()) sessions_.erase(vi);
  }

  std::mutex mutex_;
  std::condition_variable turnGiven_;
  std::unordered_map<ViSession, SessionCalls> sessions_;
};

// A session that never held the anchor has nothing to clear, and a refused set would stay its error.
void clearAnchor(ViSession vi, ViAttr id) {
  if (Ivi_AttributeIsAvailable(vi, nullptr, id) == 1)
    Ivi_SetAttributeViAddr(vi, nullptr, id, kOptionDriver, nullptr);
}

ViStatus closeObject(ViSession vi, cTarvixBase& object) noexcept {
  try {
    return object.IviClose(vi);
  } catch (...) {
    return reportException(vi);
  }
}

// The close of an object that a close left to the last call inside, which has just left.
void finishLeftClose(ViSession vi, cTarvixBase* object) noexcept {
  SessionLock lock(vi);
  // A call the close did not wait for may have initialised the session again since: its auxiliary
  // object and its handler go as well, unless the handle names a new session by now.
  ViAddr anchored = nullptr;
  const bool stillClosed =
      Ivi_GetAttributeViAddr(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, 0, &anchored) >= 0 &&
      anchored == nullptr;
  if (stillClosed) Tarvix7391_aux_Close(vi);
  closeObject(vi, *object);
  if (stillClosed) clearAnchor(vi, TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR);
  delete object;
}

}  // namespace

InitializationScope::InitializationScope(ViSession vi) noexcept : vi_(vi) {
  SessionRegistry& registry = SessionRegistry::instance();
  status_ = registry.beginInitialization(vi);
  began_ = status_ == 0;
  // A call of another thread that came inside before may be reading what the initialisation fills.
  if (began_ && !registry.waitForOtherCalls(vi)) status_ = kErrorAlreadyInitialized;
  if (status_ == kErrorAlreadyInitialized) {
    refuseBusyInitialization(vi);
  } else if (status_ != 0) {
    recordStatus(vi, status_);
  }
}

bool initializesSession(ViSession vi) noexcept {
  return SessionRegistry::instance().initializedBy(vi, std::this_thread::get_id());
}

ViStatus refuseBusyInitialization(ViSession vi) noexcept {
  qvmxlScopeElaborations::setErrorWithElaboration(vi, nullptr, kErrorAlreadyInitialized, 0,
                                                  kMessageSessionBusy);
  return kErrorAlreadyInitialized;
}

InitializationScope::~InitializationScope() {
  if (began_) SessionRegistry::instance().endInitialization(vi_);
}

SessionCall::SessionCall(ViSession vi, Purpose purpose) noexcept
    : vi_(vi), entered_(SessionRegistry::instance().enter(vi, purpose)) {}

SessionCall::~SessionCall() {
  if (entered_ != 0) return;
  SessionRegistry& registry = SessionRegistry::instance();
  const std::vector<cTarvixBase*> left = registry.leave(vi_);
  if (left.empty()) return;
  for (cTarvixBase* object : left) finishLeftClose(vi_, object);
  registry.finished(vi_);
}

ViStatus SessionCall::readAnchor(ViAttr id, ViAddr& value) const {
  value = nullptr;
  if (entered_ == kErrorInvalidSession) return 0;
  if (entered_ != 0) return entered_;
  return Ivi_GetAttributeViAddr(vi_, nullptr, id, 0, &value);
}

cTarvixBase* findSessionObject(const SessionCall& call, StatusChain& chain) {
  ViAddr object = nullptr;
  if (!chain.add(call.readAnchor(TARVIX_ATTR_CPP_CLASS_PTR, object))) return nullptr;
  if (object == nullptr) {
    recordStatus(call.session(), kErrorInvalidSession);
    chain.add(kErrorInvalidSession);
    return nullptr;
  }
  return static_cast<cTarvixBase*>(object);
}

ViStatus closeSession(ViSession vi) noexcept {
  if (vi == 0) {
    clearAnchor(vi, TARVIX_ATTR_CPP_CLASS_PTR);
    return 0;
  }
  SessionRegistry& registry = SessionRegistry::instance();
  const bool counted = registry.beginClose(vi);
  registry.waitForOtherCalls(vi);
  StatusChain chain;
  {
    // Held while the auxiliary object and the session object go: a locked export finishes first.
    // A refused lock does not stop the close.
    SessionLock lock(vi);
    // Nor does it keep a second close out: that one waits here, and then finds the anchor empty.
    // Taken after the lock, which a second close from inside a locked call holds.
    const bool turn = counted && registry.takeCloseTurn(vi);
    Tarvix7391_aux_Close(vi);
    ViAddr object = nullptr;
    if (chain.add(Ivi_GetAttributeViAddr(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, 0, &object)) &&
        object != nullptr) {
      auto* session = static_cast<cTarvixBase*>(object);
      // No call can come inside now that was not inside before: calls from outside are refused.
      const bool alone = registry.noCallInside(vi);
      if (alone) chain.add(closeObject(vi, *session));
      // Engine callbacks must not reach the handler the object owns once it is gone.
      clearAnchor(vi, TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR);
      clearAnchor(vi, TARVIX_ATTR_CPP_CLASS_PTR);
      if (alone || !registry.leaveToLastCall(vi, session)) {
        if (!alone) closeObject(vi, *session);
        delete session;
      }
    } else {
      clearAnchor(vi, TARVIX_ATTR_CPP_CLASS_PTR);
    }
    if (turn) registry.giveCloseTurn(vi);
  }
  if (counted) registry.endClose(vi);
  return chain.result();
}

ViStatus reportException(ViSession vi) noexcept {
  ViStatus status = kErrorInternal;
  try {
    throw;
  } catch (const std::bad_alloc&) {
    status = kErrorOutOfMemory;
  } catch (...) {
  }
  recordStatus(vi, status);
  return status;
}

}  // namespace tarvixcommon
