/*
 * Provides the tick clock, time-unit conversion and deadline timers on CLOCK_MONOTONIC, plus the
 * wall clock on CLOCK_REALTIME. Every clock read, sleep and yield first loads a hook pointer and
 * calls the hook instead of the system when one is set. Hooks are kept by pointer, so each must
 * stay alive while it is installed. A Timer takes milliseconds but stores nanoseconds, compared
 * against the millisecond-granular tick time.
 */
#include "platform/Time.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <limits>

namespace {

// Linux has no clock-increment query; a fixed 1 ms period stands in (never 0: it divides).
constexpr uint64_t kTickPeriodNs = 1'000'000;

// The setters' release stores pair with the acquire loads, so a thread that sees a hook also sees
// the fields it points to.
std::atomic<const qvapal_ClockHook*> g_hook{nullptr};
std::atomic<bool> g_timeBaseReady{false};
std::atomic<const qvapal_WallClockHook*> g_wallClockHook{nullptr};

uint64_t systemNowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1'000'000'000ull + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t nowNs() {
  const qvapal_ClockHook* hook = g_hook.load(std::memory_order_acquire);
  return hook != nullptr ? hook->nowNs(hook->context) : systemNowNs();
}

}  // namespace

// Steps one unit at a time, with a factor of 1000 up to seconds and 60 above: 90 s to minutes
// gives 1 because division truncates, and 2 minutes to milliseconds gives 120000. Units outside
// 0..6 return the count unchanged.
uint64_t qvapal_convertTimeUnits(uint64_t count, int32_t fromUnit, int32_t toUnit) {
  if (fromUnit < 0 || fromUnit > 6 || toUnit < 0 || toUnit > 6) return count;
  int32_t unit = fromUnit;
  while (unit < toUnit) {
    count /= (unit <= qvapal_kMilliseconds) ? 1000 : 60;
    ++unit;
  }
  while (unit > toUnit) {
    count *= (unit <= qvapal_kSeconds) ? 1000 : 60;
    --unit;
  }
  return count;
}

void qvapal_initTimeBase() { g_timeBaseReady.store(true, std::memory_order_release); }

uint64_t qvapal_tickPeriodNs() { return kTickPeriodNs; }

uint64_t qvapal_getCurrentTime(int32_t unit) {
  if (!g_timeBaseReady.load(std::memory_order_acquire)) qvapal_initTimeBase();
  const uint64_t ms = nowNs() / 1'000'000ull;  // the millisecond tick count
  const uint64_t tickNs = ms * 1'000'000ull;
  // Rounds up to whole tick periods. With a 1 ms period tickNs is already whole milliseconds, so a
  // reading of 5,432,100,000 ns becomes 5432 ticks, or 5,432,000,000 ns.
  const uint64_t ticks = tickNs / kTickPeriodNs + (tickNs % kTickPeriodNs != 0 ? 1 : 0);
  return qvapal_convertTimeUnits(ticks * kTickPeriodNs, qvapal_kNanoseconds, unit);
}

void qvapal_yield() {
  const qvapal_ClockHook* hook = g_hook.load(std::memory_order_acquire);
  if (hook != nullptr) {
    hook->yield(hook->context);
    return;
  }
  sched_yield();
}

void qvapal_sleepMs(uint64_t milliseconds) {
  const qvapal_ClockHook* hook = g_hook.load(std::memory_order_acquire);
  if (hook != nullptr) {
    hook->sleepNs(hook->context, milliseconds * 1'000'000ull);
    return;
  }
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>((milliseconds % 1000) * 1'000'000)};
  // When interrupted, nanosleep writes the time left into ts, so each retry sleeps only the
  // remainder.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

void qvapal_setClockHook(const qvapal_ClockHook* hook) { g_hook.store(hook, std::memory_order_release); }

namespace qvapal {

void Timer::setTimeout(uint64_t milliseconds) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  // Saturates when milliseconds times 1,000,000 would exceed 64 bits. Once the extra tick is
  // added, 5 ms becomes a time-out of 6,000,000 ns.
  const uint64_t converted =
      milliseconds > kMax / 1'000'000ull
          ? kMax
          : qvapal_convertTimeUnits(milliseconds, qvapal_kMilliseconds, qvapal_kNanoseconds);
  // One more tick period so that a time-out never ends before a full tick has passed.
  timeout_ = converted > kMax - kTickPeriodNs ? converted : converted + kTickPeriodNs;
  unit_ = qvapal_kNanoseconds;
}

void Timer::start() {
  start_ = qvapal_getCurrentTime(qvapal_kNanoseconds);
  running_ = true;
}

// Before start() this returns 0. With no unit set it returns raw nanoseconds, which is the same
// unit that setTimeout sets.
uint64_t Timer::elapsed() const {
  if (!running_) return 0;
  const uint64_t ns = qvapal_getCurrentTime(qvapal_kNanoseconds) - start_;
  return unit_ == kNoUnit ? ns : qvapal_convertTimeUnits(ns, qvapal_kNanoseconds, unit_);
}

void Timer::sleepUntilExpired() const {
  const int32_t unit = unit_ == kNoUnit ? qvapal_kNanoseconds : unit_;
  for (;;) {
    const uint64_t e = elapsed();
    if (e >= timeout_) return;
    // Sleeps the remaining whole milliseconds. When truncation leaves 0, the sleep becomes a yield
    // and the loop checks again.
    const uint64_t eMs = qvapal_convertTimeUnits(e, unit, qvapal_kMilliseconds);
    const uint64_t tMs = qvapal_convertTimeUnits(timeout_, unit, qvapal_kMilliseconds);
    qvapal_sleepMs(tMs > eMs ? tMs - eMs : 0);
  }
}

void Timer::spinUntilExpired() const {
  while (elapsed() < timeout_) {
    // A test clock only moves when someone waits on it.
    if (g_hook.load(std::memory_order_acquire) != nullptr) qvapal_yield();
  }
}

// Waits only after both setWaitAtScopeEnd(true) and start().
void Timer::sleepUntilExpiredIfArmed() const {
  if (waitAtScopeEnd_ && running_) sleepUntilExpired();
}

void Timer::spinUntilExpiredIfArmed() const {
  if (waitAtScopeEnd_ && running_) spinUntilExpired();
}

}  // namespace qvapal

uint64_t qvapal_getWallClockNs() {
  const qvapal_WallClockHook* hook = g_wallClockHook.load(std::memory_order_acquire);
  if (hook != nullptr) return hook->nowNs(hook->context);
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1'000'000'000ull + static_cast<uint64_t>(ts.tv_nsec);
}

void qvapal_setWallClockHook(const qvapal_WallClockHook* hook) {
  g_wallClockHook.store(hook, std::memory_order_release);
}
