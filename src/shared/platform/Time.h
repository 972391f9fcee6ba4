// Time units, the tick clock and deadline timers. Waits poll on the caller's thread.
#pragma once

#include <cstdint>

enum qvapal_TimeUnit : int32_t {
  qvapal_kPicoseconds = 0,
  qvapal_kNanoseconds = 1,
  qvapal_kMicroseconds = 2,
  qvapal_kMilliseconds = 3,
  qvapal_kSeconds = 4,
  qvapal_kMinutes = 5,
  qvapal_kHours = 6,
};

uint64_t qvapal_convertTimeUnits(uint64_t count, int32_t fromUnit, int32_t toUnit);
void qvapal_initTimeBase();
// The tick time in the given unit: whole tick periods, never earlier than the tick count.
uint64_t qvapal_getCurrentTime(int32_t unit);
// The tick period in nanoseconds (fixed, never 0).
uint64_t qvapal_tickPeriodNs();

// Waiting primitives; every poll loop uses these so that the test clock can drive them.
void qvapal_yield();
void qvapal_sleepMs(uint64_t milliseconds);

// Test hook: replaces the clock. While set, sleeps and yields advance the hook's clock
// instead of waiting. Pass null to restore the system clock.
struct qvapal_ClockHook {
  uint64_t (*nowNs)(void* context);
  void (*sleepNs)(void* context, uint64_t nanoseconds);
  void (*yield)(void* context);
  void* context;
};
void qvapal_setClockHook(const qvapal_ClockHook* hook);

// The wall clock: nanoseconds since 1970-01-01 00:00:00 UTC (CLOCK_REALTIME), for time stamps only;
// waits and deadlines use the tick clock.
uint64_t qvapal_getWallClockNs();

// Test hook: replaces the wall clock. Pass null to restore the system clock.
struct qvapal_WallClockHook {
  uint64_t (*nowNs)(void* context);
  void* context;
};
void qvapal_setWallClockHook(const qvapal_WallClockHook* hook);

namespace qvapal {

class Timer {
 public:
  static constexpr int32_t kNoUnit = static_cast<int32_t>(0xEFFFFFFF);

  void setTimeout(uint64_t milliseconds);
  void start();
  uint64_t elapsed() const;  // in the timer's unit
  bool expired() const { return elapsed() >= timeout_; }
  bool isRunning() const { return running_; }
  uint64_t timeout() const { return timeout_; }
  int32_t unit() const { return unit_; }

  void sleepUntilExpired() const;
  void spinUntilExpired() const;
  void sleepUntilExpiredIfArmed() const;
  void spinUntilExpiredIfArmed() const;
  void setWaitAtScopeEnd(bool on) { waitAtScopeEnd_ = on; }

 private:
  uint64_t start_ = 0;
  bool running_ = false;
  uint64_t timeout_ = 0;
  int32_t unit_ = kNoUnit;
  bool waitAtScopeEnd_ = false;
};

}  // namespace qvapal
