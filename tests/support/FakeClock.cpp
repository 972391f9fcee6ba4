/*
 * Routes the platform clock hook's now, sleep and yield callbacks to this object's counter, and
 * each sleep or yield then runs a due at() action.
 */
#include "FakeClock.h"

namespace qvtest {

FakeClock::FakeClock(uint64_t startNs) : now_(startNs) {
  hook_.context = this;
  hook_.nowNs = [](void* c) { return static_cast<FakeClock*>(c)->now_.load(); };
  hook_.sleepNs = [](void* c, uint64_t ns) {
    auto* self = static_cast<FakeClock*>(c);
    ++self->sleeps_;
    // A zero-length sleep still advances one 1 ms tick.
    self->now_ += ns == 0 ? 1'000'000ull : ns;
    self->runDueAction();
  };
  hook_.yield = [](void* c) {
    auto* self = static_cast<FakeClock*>(c);
    ++self->yields_;
    self->now_ += 1'000'000ull;
    self->runDueAction();
  };
  qvapal_setClockHook(&hook_);
}

FakeClock::~FakeClock() { qvapal_setClockHook(nullptr); }

void FakeClock::runDueAction() {
  if (!action_ || now_.load() < actionAtNs_) return;
  // The action is cleared before it runs, so it may call at() to schedule the next one.
  const std::function<void()> action = std::move(action_);
  action_ = nullptr;
  action();
}

}  // namespace qvtest
