/*
 * Keeps the process's open sessions as handle and pointer pairs, each entry holding one reference
 * to its session. addSession refuses a resource name already present, compared with full case
 * folding, and hands out nonzero handles that skip any still in use. removeSession passes the
 * table's reference on to the caller, and findSession hands out a fresh one under the manager's
 * lock.
 */
#include "qvsdo/api/SessionManager.h"

#include <algorithm>

#include "platform/Utf8.h"
#include "qvsdo/session/ScopeSession.h"

namespace atat {

template <class K, class S>
K SessionManager<K, S>::addSession(const Reference& session) {
  if (table_.size() >= kMaxSessions || !session) return 0;
  if (isResourceOpen(session->getResourceName())) return 0;
  const K handle = nextHandle_;
  table_.push_back({handle, session.get()});
  // The table's own reference, given up only through the Reference that removeSession fills.
  session->addReference();
  if (table_.size() >= kMaxSessions) {
    nextHandle_ = 0;
  } else {
    advanceNextHandle();
  }
  return handle;
}

template <class K, class S>
auto SessionManager<K, S>::findEntry(K handle) -> typename std::vector<Entry>::iterator {
  return std::find_if(table_.begin(), table_.end(),
                      [handle](const Entry& entry) { return entry.handle == handle; });
}

template <class K, class S>
void SessionManager<K, S>::advanceNextHandle() {
  do {
    // Wraps past the largest key to 1, never 0, which addSession returns for refusal: from the
    // largest uint64_t the first increment gives 0 and the second gives 1. A handle still in the
    // table is passed over.
    if (++nextHandle_ == 0) ++nextHandle_;
  } while (findEntry(nextHandle_) != table_.end());
}

template <class K, class S>
void SessionManager<K, S>::removeSession(K handle, Reference& out) {
  auto it = findEntry(handle);
  if (it == table_.end()) {
    out.reset();
    return;
  }
  // Adopts rather than copies, so the table's reference moves to `out` and the count stays as it
  // was.
  out = Reference::adopt(it->session);
  table_.erase(it);
}

template <class K, class S>
bool SessionManager<K, S>::isResourceOpen(const std::string& resourceName) const {
  return std::any_of(table_.begin(), table_.end(),
                     [&resourceName](const Entry& entry) { return resourceNameMatches(resourceName, *entry.session); });
}

template <class K, class S>
void SessionManager<K, S>::findSession(K handle, Reference& out) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  auto it = findEntry(handle);
  out = it != table_.end() ? Reference(it->session) : Reference();
}

template <class K, class S>
bool SessionManager<K, S>::resourceNameMatches(const std::string& name, const S& entry) {
  // Full case folding, so "STRASSE" and "straße" name one resource.
  return qvsstutf8_compareNoCase(name, entry.getResourceName()) == 0;
}

template class SessionManager<uint64_t, qvsdo::ScopeSession>;

}  // namespace atat

namespace qv7391API {

SessionManager& sessionManager() {
  // Constructed on first call; a function-local static is initialized once even when threads reach
  // it together.
  static SessionManager manager;
  return manager;
}

}  // namespace qv7391API
