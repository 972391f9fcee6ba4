// The base of every device session: its lock and the reference count that closing waits on.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace atat {

class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  virtual ~Session() = default;

  virtual std::string getResourceName() const = 0;

  // Held by every session operation, before the session-state transition lock.
  std::mutex& sessionLock() { return sessionLock_; }

  // Interlocked; each returns the new count. The session layer deletes the session at 0.
  uint32_t addReference() { return ++refCount_; }
  uint32_t releaseReference() { return --refCount_; }

  // Polls every 5 ms until at most one reference is left; never gives up, but traces about
  // every 5 s while it waits. Returns the count it saw last.
  uint32_t waitUntilRefCountIsOne();

 private:
  std::mutex sessionLock_;
  std::atomic<uint32_t> refCount_{0};
};

}  // namespace atat
