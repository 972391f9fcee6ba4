// The time budget of one fetch: the caller's timeout in seconds, checked once, then handed out in
// whole milliseconds before each hardware transfer.
#pragma once

#include <cstdint>

#include "platform/Time.h"

namespace qvsdo {

class FetchTimer {
 public:
  // -1 waits without limit, any other value not above 0 does not wait. Above 2147483.647 s or NaN
  // is refused with 0xBFFA0010.
  explicit FetchTimer(double timeoutSeconds);

  // -1 without limit, 0 for a fetch that does not wait, else what is left, at least 1: a transfer
  // started after the budget ran out still gets its millisecond.
  int32_t remainingMilliseconds() const;
  // Whether a poll against this budget should stop: at once for a fetch that does not wait, never
  // without limit.
  bool expired() const;

 private:
  bool infinite_;
  bool immediate_;
  int64_t timeoutNanoseconds_ = 0;
  qvapal::Timer clock_;
};

}  // namespace qvsdo
