// Replaces the platform clock for the lifetime of the object: sleeps advance it by their
// length and yields by one tick, so deadline paths run without waiting.
#pragma once

#include <atomic>
#include <cstdint>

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

 private:
  std::atomic<uint64_t> now_;
  std::atomic<uint64_t> yields_{0};
  std::atomic<uint64_t> sleeps_{0};
  qvapal_ClockHook hook_{};
};

}  // namespace qvtest
