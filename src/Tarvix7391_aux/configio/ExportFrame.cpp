#include "configio/ExportFrame.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "impexp/ImportExportSession.h"
#include "zqivi/ErrorMark.h"
#include "zqivi/ErrorReporting.h"
#include "zqivi/IviWrapper.h"
#include "zqivi/LanguageAccessor.h"
#include "zqivi/MxlWrapper.h"
#include "zqivi/SessionLockGuard.h"
#include "zqivi/session/SessionBase.h"

namespace configio {

namespace {

using Definition = impexp_auxTemplate::SessionAttributeDefinition;
constexpr int32_t kErrorUnexpected = static_cast<int32_t>(0xBFFA0000);

// The calls inside each session and the objects that closes took from it. Each call is numbered as
// it enters; a taken object can be held only by the calls that entered before it was taken (a later
// one refuses before it reads the session's attribute), so it is deleted by the last of those to
// leave, and forgotten as soon as it is gone.
class UseRegistry {
 public:
  // The number of the entering call.
  uint64_t enter(uint32_t vi) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (sessions_ == nullptr) sessions_ = new Sessions;
    try {
      Uses& uses = (*sessions_)[vi];
      // Room for a take by every call inside: a call that attached an object must be able to give
      // it up.
      uses.taken.reserve(uses.taken.size() + uses.inside + 1);
      ++uses.inside;
      return uses.entered++;
    } catch (...) {
      forgetIfUnused(sessions_->find(vi));
      throw;
    }
  }

  void leave(uint32_t vi, uint64_t entry) noexcept {
    std::unique_lock<std::mutex> hold(mutex_);
    auto found = sessions_->find(vi);
    --found->second.inside;
    for (Taken& t : found->second.taken) {
      if (entry < t.takenAt) --t.holders;
    }
    // Deleted outside the registry's lock, by whichever call finds it free first; its entry stays
    // listed until the deletion is over, so no call reads the attribute under it.
    while (Taken* free = found->second.nextToDelete()) {
      free->deleting = true;
      const uint64_t id = free->id;
      zqivi::SessionBase* object = free->object;
      hold.unlock();
      delete object;
      hold.lock();
      found = sessions_->find(vi);
      Uses& uses = found->second;
      uses.taken.erase(
          std::find_if(uses.taken.begin(), uses.taken.end(), [&](const Taken& t) { return t.id == id; }));
    }
    forgetIfUnused(found);
  }

  // Inside a call on `vi` only.
  bool taken(uint32_t vi, const void* address) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (sessions_ == nullptr) return false;
    const auto found = sessions_->find(vi);
    return found != sessions_->end() && std::any_of(found->second.taken.begin(), found->second.taken.end(),
                                                    [&](const Taken& t) { return t.object == address; });
  }

  // Inside a call on `vi` only: whether a close took an object of the session that is not yet
  // deleted, or is being deleted now, its attribute with it.
  bool tookAny(uint32_t vi) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (sessions_ == nullptr) return false;
    const auto found = sessions_->find(vi);
    return found != sessions_->end() && !found->second.taken.empty();
  }

  // Inside a call on `vi` only: the closes of the session since the first call inside now began.
  int closes(uint32_t vi) {
    std::lock_guard<std::mutex> hold(mutex_);
    return sessions_->at(vi).closes;
  }

  // Inside a call on `vi` only.
  void noteClose(uint32_t vi) {
    std::lock_guard<std::mutex> hold(mutex_);
    ++sessions_->at(vi).closes;
  }

  // Inside a call on `vi` only; false when a close took it already. An object being deleted at the
  // same address is gone already: this one is new.
  bool take(uint32_t vi, zqivi::SessionBase* object) {
    std::lock_guard<std::mutex> hold(mutex_);
    Uses& uses = sessions_->at(vi);
    if (std::any_of(uses.taken.begin(), uses.taken.end(),
                    [&](const Taken& t) { return t.object == object && !t.deleting; }))
      return false;
    // The calls inside now are those that entered before; the taker is one of them.
    uses.taken.push_back({object, uses.entered, uses.inside, nextId_++, false});
    return true;
  }

 private:
  struct Taken {
    zqivi::SessionBase* object;
    // Calls numbered below this entered before the take.
    uint64_t takenAt;
    // How many of those are still inside.
    int holders;
    uint64_t id;
    bool deleting;
  };
  struct Uses {
    int inside = 0;
    uint64_t entered = 0;
    // Counted while a call is inside, so that one that attaches an object sees a close it missed.
    int closes = 0;
    std::vector<Taken> taken;

    Taken* nextToDelete() {
      for (Taken& t : taken) {
        if (t.holders == 0 && !t.deleting) return &t;
      }
      return nullptr;
    }
  };
  using Sessions = std::unordered_map<uint32_t, Uses>;

  void forgetIfUnused(Sessions::iterator found) {
    if (found != sessions_->end() && found->second.inside == 0 && found->second.taken.empty())
      sessions_->erase(found);
    if (!sessions_->empty()) return;
    delete sessions_;
    sessions_ = nullptr;
  }

  std::mutex mutex_;
  // Held only while a call is inside or a taken object is not yet deleted, and nothing here has a
  // destructor to run: an export from an exit handler still finds the registry, and an unloaded
  // library leaves nothing behind.
  Sessions* sessions_ = nullptr;
  uint64_t nextId_ = 0;
};
static_assert(std::is_trivially_destructible_v<UseRegistry>);

constinit UseRegistry theRegistry;

// The address in the session's attribute, untouched; 0xBFFA1190 when there is none.
zqivi::SessionBase* objectAddress(uint32_t vi) {
  zqivi::IviWrapper wrapper(vi);
  return static_cast<zqivi::SessionBase*>(
      zqivi::getSessionObject(wrapper, Definition::kId, Definition::kName));
}

impexp_auxTemplate::ImportExportSession& asSession(zqivi::SessionBase* object) {
  auto* session = dynamic_cast<impexp_auxTemplate::ImportExportSession*>(object);
  if (session == nullptr) zqivi::raiseNoSessionObject();
  return *session;
}

// The language of the session's object, else the process-wide one. Inside a call on `vi` only: an
// object that a close took may be being deleted, so its address is checked before the accessor
// reads the object.
int32_t languageOf(uint32_t vi) {
  bool usable = false;
  try {
    usable = !theRegistry.taken(vi, objectAddress(vi));
  } catch (...) {
  }
  zqivi::IviWrapper wrapper(usable ? vi : 0);
  return zqivi::languageAccessor().getLanguage(wrapper);
}

}  // namespace

void reportCurrentException(qverr::Status& status, uint32_t vi, const zqivi::ErrorMark* since) {
  zqivi::IviWrapper wrapper(vi);
  zqivi::MxlWrapper mxl;
  try {
    int32_t language = 0;
    try {
      language = languageOf(vi);
    } catch (...) {
    }
    zqivi::reportExceptionToIvi(status, wrapper, mxl, language, since);
  } catch (...) {
    // An exception of neither kind the reporter knows: it still must not cross the export.
    if (status.code >= 0) qverr_setCode(&status, kErrorUnexpected);
  }
}

impexp_auxTemplate::ImportExportSession& sessionObject(uint32_t vi) { return asSession(objectAddress(vi)); }

SessionUse::SessionUse(uint32_t vi) : vi_(vi), entry_(theRegistry.enter(vi)) {
  closesBefore_ = theRegistry.closes(vi);
}

SessionUse::~SessionUse() { theRegistry.leave(vi_, entry_); }

namespace {

// The object in the session's attribute that no close took. Inside a call on `vi` only.
impexp_auxTemplate::ImportExportSession& untakenObject(uint32_t vi) {
  zqivi::SessionBase* object = objectAddress(vi);
  // Before the object is touched: one that a close took may be being deleted.
  if (theRegistry.taken(vi, object)) zqivi::raiseNoSessionObject();
  return asSession(object);
}

}  // namespace

impexp_auxTemplate::ImportExportSession& SessionUse::object() const {
  // Before the attribute is read: a close that came first may be deleting it, attribute and all,
  // under the read, which would then fail as for an attribute the session never had.
  if (theRegistry.tookAny(vi_)) zqivi::raiseNoSessionObject();
  return untakenObject(vi_);
}

void SessionUse::close() const {
  // Also a close that finds no object: one being attached now must not outlive it.
  theRegistry.noteClose(vi_);
  // Found as an export finds it: a second close that meets the first one's deletion finds none.
  if (!theRegistry.take(vi_, &object())) zqivi::raiseNoSessionObject();
}

bool SessionUse::closedSince() const { return theRegistry.closes(vi_) != closesBefore_; }

void SessionUse::retract(impexp_auxTemplate::ImportExportSession* object) const {
  theRegistry.take(vi_, object);
}

int32_t runLocked(uint32_t vi, LockedWork work, void* context) {
  qverr::OwnedStatus status;
  int32_t result = 0;
  try {
    zqivi::IviWrapper wrapper(vi);
    wrapper.lockSession(nullptr, 0);
    zqivi::SessionLockGuard guard(wrapper);
    const zqivi::ErrorMark since(wrapper);
    // Not counted for want of memory: reported without the session, as a refused lock is.
    SessionUse use(vi);
    try {
      impexp_auxTemplate::ImportExportSession& session = use.object();
      session.requireOpenSession();
      result = work(session, context);
    } catch (...) {
      // Reported while the session is still locked and the object still kept for this call.
      reportCurrentException(status.status, vi, &since);
    }
  } catch (...) {
    reportCurrentException(status.status, 0);
  }
  return status.status.code < 0 ? status.status.code : result;
}

}  // namespace configio
