/*
 * Measures one fetch's timeout from a clock started in the constructor, checking the seconds and
 * converting them to nanoseconds once; -1 and values not above 0 become flags instead of a budget.
 */
#include "qvsdo/fetch/FetchTimer.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "dsi/builders/InvalidValue.h"

namespace qvsdo {
namespace {

const char* const kFile = "qvsdo/fetch/FetchTimer";
// The longest wait whose milliseconds fit in an int32.
constexpr double kMaxTimeoutSeconds = 2147483.647;

}  // namespace

FetchTimer::FetchTimer(double timeoutSeconds)
    : infinite_(timeoutSeconds == -1.0), immediate_(timeoutSeconds <= 0.0) {
  clock_.start();
  if (timeoutSeconds > kMaxTimeoutSeconds) {
    dsi::raiseInvalidValue(kFile, 19, [&](qverr_JsonCursor& cursor) {
      cursor.addFloatUsage("kUsageTypeSpecifiedTimeout", timeoutSeconds)
          .addFloatUsage("kUsageTypeMaxValue", kMaxTimeoutSeconds);
    });
  }
  // NaN fails every comparison, so it passes the range check and sets neither flag unless refused
  // here.
  if (std::isnan(timeoutSeconds)) {
    dsi::raiseInvalidValue(kFile, 24, [&](qverr_JsonCursor& cursor) {
      cursor.addFloatUsage("kUsageTypeSpecifiedTimeout", timeoutSeconds);
    });
  }
  if (infinite_ || immediate_) return;
  timeoutNanoseconds_ = static_cast<int64_t>(timeoutSeconds * 1e9);
  // Restarted so that the checks above do not count against the budget; 1.5 s becomes
  // 1,500,000,000 ns.
  clock_.start();
}

int32_t FetchTimer::remainingMilliseconds() const {
  if (infinite_) return -1;
  if (immediate_) return 0;
  const auto elapsed = static_cast<int64_t>(clock_.elapsed());
  const int64_t remaining = (timeoutNanoseconds_ - elapsed) / 1000000;
  // Example: 1.5 s with 1.4996 s elapsed leaves 400,000 ns, which truncates to 0 ms and is
  // returned as 1.
  if (remaining <= 0) return 1;
  if (remaining > std::numeric_limits<int32_t>::max()) {
    throw std::range_error("remaining fetch time beyond the 32-bit millisecond range");
  }
  return static_cast<int32_t>(remaining);
}

bool FetchTimer::expired() const {
  if (infinite_) return false;
  if (immediate_) return true;
  return static_cast<int64_t>(clock_.elapsed()) >= timeoutNanoseconds_;
}

}  // namespace qvsdo
