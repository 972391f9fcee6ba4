// Replaces the platform's wall clock for the lifetime of the object with a time the test sets.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Time.h"

namespace qvtest {

class FakeWallClock {
 public:
  explicit FakeWallClock(uint64_t nowNs) : now_(nowNs) {
    hook_.context = this;
    hook_.nowNs = [](void* c) { return static_cast<FakeWallClock*>(c)->now_.load(); };
    qvapal_setWallClockHook(&hook_);
  }
  ~FakeWallClock() { qvapal_setWallClockHook(nullptr); }
  FakeWallClock(const FakeWallClock&) = delete;
  FakeWallClock& operator=(const FakeWallClock&) = delete;

  void set(uint64_t nowNs) { now_ = nowNs; }

 private:
  std::atomic<uint64_t> now_;
  qvapal_WallClockHook hook_{};
};

}  // namespace qvtest
