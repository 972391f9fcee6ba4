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

// The calls inside each session and the objects that closes took from it.
class UseRegistry {
 public:
  void enter(uint32_t vi) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (sessions_ == nullptr) sessions_ = new Sessions;
    try {
      ++(*sessions_)[vi].inside;
    } catch (...) {
      forgetIfEmpty();
      throw;
    }
  }

  // The last call to leave deletes what closes took, counted inside while it does; the taken
  // addresses are forgotten only once no call is inside, as one inside may have read such an
  // address from the session before the close took it.
  void leave(uint32_t vi) noexcept {
    for (;;) {
      zqivi::SessionBase* object = nullptr;
      {
        std::lock_guard<std::mutex> hold(mutex_);
        const auto found = sessions_->find(vi);
        Uses& uses = found->second;
        if (uses.inside == 1) object = uses.nextToDelete();
        if (object == nullptr) {
          if (--uses.inside == 0) {
            sessions_->erase(found);
            forgetIfEmpty();
          }
          return;
        }
      }
      delete object;
    }
  }

  // Inside a call on `vi` only.
  bool taken(uint32_t vi, const void* address) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (sessions_ == nullptr) return false;
    const auto found = sessions_->find(vi);
    return found != sessions_->end() && found->second.find(address) != found->second.taken.end();
  }

  // Inside a call on `vi` only: whether a close took an object of the session, which may be being
  // deleted now, its attribute with it.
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

  // Inside a call on `vi` only; false when a close took it already.
  bool take(uint32_t vi, zqivi::SessionBase* object) {
    std::lock_guard<std::mutex> hold(mutex_);
    Uses& uses = sessions_->at(vi);
    if (uses.find(object) != uses.taken.end()) return false;
    uses.taken.push_back({object, false});
    return true;
  }

 private:
  struct Taken {
    zqivi::SessionBase* object;
    bool deleting;
  };
  struct Uses {
    int inside = 0;
    // Counted while a call is inside, so that one that attaches an object sees a close it missed.
    int closes = 0;
    std::vector<Taken> taken;

    std::vector<Taken>::iterator find(const void* address) {
      return std::find_if(taken.begin(), taken.end(), [&](const Taken& t) { return t.object == address; });
    }
    zqivi::SessionBase* nextToDelete() {
      for (Taken& t : taken) {
        if (!t.deleting) {
          t.deleting = true;
          return t.object;
        }
      }
      return nullptr;
    }
  };
  using Sessions = std::unordered_map<uint32_t, Uses>;

  void forgetIfEmpty() {
    if (!sessions_->empty()) return;
    delete sessions_;
    sessions_ = nullptr;
  }

  std::mutex mutex_;
  // Held only while a call is inside, and nothing here has a destructor to run: an export from an
  // exit handler still finds the registry, and an unloaded library leaves nothing behind.
  Sessions* sessions_ = nullptr;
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

SessionUse::SessionUse(uint32_t vi) : vi_(vi) {
  theRegistry.enter(vi);
  closesBefore_ = theRegistry.closes(vi);
}

SessionUse::~SessionUse() { theRegistry.leave(vi_); }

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
