// The process's table of open sessions by handle, and the counted session reference it hands out.
#pragma once

#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qvsdo {
class ScopeSession;
}

namespace atat {

// One counted reference to a session whose count lives in the session; the last one deletes it.
template <class S>
class SessionReference {
 public:
  SessionReference() = default;
  // Takes a reference of its own.
  explicit SessionReference(S* session) : session_(session) {
    if (session_ != nullptr) session_->addReference();
  }
  SessionReference(const SessionReference& other) : SessionReference(other.session_) {}
  SessionReference(SessionReference&& other) noexcept : session_(std::exchange(other.session_, nullptr)) {}
  SessionReference& operator=(SessionReference other) noexcept {
    std::swap(session_, other.session_);
    return *this;
  }
  ~SessionReference() { reset(); }

  // Takes over a reference the caller already holds.
  static SessionReference adopt(S* session) {
    SessionReference reference;
    reference.session_ = session;
    return reference;
  }
  // Hands the reference back to the caller.
  S* release() { return std::exchange(session_, nullptr); }

  void reset() {
    if (S* session = std::exchange(session_, nullptr); session != nullptr && session->releaseReference() == 0) {
      delete session;
    }
  }

  S* get() const { return session_; }
  S& operator*() const { return *session_; }
  S* operator->() const { return session_; }
  explicit operator bool() const { return session_ != nullptr; }

 private:
  S* session_ = nullptr;
};

// Every operation but findSession expects the caller to hold lock(): an open holds it throughout,
// so that no other lookup sees a half-registered resource.
template <class K, class S>
class SessionManager {
 public:
  using Key = K;
  using Reference = SessionReference<S>;
  static constexpr uint64_t kMaxSessions = std::numeric_limits<uint64_t>::max();

  SessionManager() = default;
  SessionManager(const SessionManager&) = delete;
  SessionManager& operator=(const SessionManager&) = delete;
  // Sessions still registered are neither closed nor deleted: the library is going away.
  ~SessionManager() = default;

  std::recursive_mutex& lock() { return lock_; }

  // The new handle, or 0 when refused (table full, resource already open).
  K addSession(const Reference& session);
  // Moves the handle's session into `out` and erases its entry; an unknown handle empties `out`.
  void removeSession(K handle, Reference& out);
  bool isResourceOpen(const std::string& resourceName) const;
  // Takes the lock itself, only for the search.
  void findSession(K handle, Reference& out);
  static bool resourceNameMatches(const std::string& name, const S& entry);

  size_t sessionCount() const { return table_.size(); }
  // Test seam for the wrap-around of the handle counter.
  void setNextHandle(K next) { nextHandle_ = next; }

 private:
  struct Entry {
    K handle;
    S* session;  // holds the table's reference
  };

  typename std::vector<Entry>::iterator findEntry(K handle);
  void advanceNextHandle();

  K nextHandle_ = 1;
  std::vector<Entry> table_;
  std::recursive_mutex lock_;
};

extern template class SessionManager<uint64_t, qvsdo::ScopeSession>;

}  // namespace atat

namespace qv7391API {

using SessionManager = atat::SessionManager<uint64_t, qvsdo::ScopeSession>;
using SessionReference = SessionManager::Reference;

// The one manager of the library, from load to unload.
SessionManager& sessionManager();

}  // namespace qv7391API
