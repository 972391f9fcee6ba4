// A critical section: recursive, like the system object it stands for.
#pragma once

#include <mutex>

namespace nQVAPALS100 {
struct tStatus;
}

namespace qvapal {

class CriticalSection {
 public:
  explicit CriticalSection(nQVAPALS100::tStatus& status);
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  bool isInitialized() const { return initialized_; }
  void enter() { mutex_.lock(); }
  void leave() { mutex_.unlock(); }
  // BasicLockable, for std::lock_guard.
  void lock() { enter(); }
  void unlock() { leave(); }

 private:
  std::recursive_mutex mutex_;
  bool initialized_ = false;
};

}  // namespace qvapal
