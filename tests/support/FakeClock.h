// Replaces the platform clock for the lifetime of the object: sleeps advance it by their
// length and yields by one tick, so deadline paths run without waiting.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/Time.h"

namespace qvtest {

class FakeClock {
 public:
  explicit FakeClock(uint64_t startNs = 1'000'000'000ull);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  uint64_t nowNs() const { return now_.load(); }
  void advanceMs(uint64_t ms) { now_ += ms * 1'000'000ull; }
  void advanceNs(uint64_t ns) { now_ += ns; }
  uint64_t yields() const { return yields_.load(); }
  uint64_t sleeps() const { return sleeps_.load(); }
  // Runs `action` once, in the sleeping or yielding thread, as soon as the clock reaches `ns`:
  // another party's move at a given time, without a second thread.
  void at(uint64_t ns, std::function<void()> action) {
    actionAtNs_ = ns;
    action_ = std::move(action);
  }

 private:
  std::atomic<uint64_t> now_;
  std::atomic<uint64_t> yields_{0};
  std::atomic<uint64_t> sleeps_{0};
  uint64_t actionAtNs_ = 0;
  std::function<void()> action_;
  qvapal_ClockHook hook_{};

  void runDueAction();
};

}  // namespace qvtest
