/*
 * Carries out the library's clock adjustments on the board. Each method does nothing when the
 * status is null or already negative, and runs its work inside runMtickOperation, so anything
 * thrown becomes a status code. The sample-clock adjustments first read session attributes from
 * the registry to decide whether the hardware is touched at all.
 */
#include "qvsdo/mtick/MtickAdjustmentImpl.h"

#include <cmath>

#include "atat/AttributeRegistry.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "errors/Status.h"
#include "hardware/HardwareInterface.h"
#include "qvsdo/mtick/MtickUtilities.h"

namespace qvsdo {

namespace {

// Session attribute identifiers read by the sample-clock adjustments.
constexpr int32_t kAbsoluteSampleClockOffset = 1150374;
constexpr int32_t kSampleClockPeriod = 12380;
constexpr int32_t kCurrentCoarseAdjustment = 10706;

// A null status has nowhere to report to, and a negative one already holds the first error, which
// is kept.
bool skipped(const qverr::Status* status) { return status == nullptr || status->code < 0; }

// The integer part, when it fits a 32-bit signed value; the library's arithmetic may give anything.
int32_t wholeSteps(double value, int32_t line) {
  // The bounds are exclusive and lie one unit beyond the int32 range, so every value whose
  // truncation fits passes. For example, -2147483648.9 truncates to INT32_MIN.
  if (!std::isfinite(value) || value <= -2147483649.0 || value >= 2147483648.0) {
    qverr_raise(qvapalerr_invalidParameter, "qvapalerr_invalidParameter", "qvsdo/mtick/MtickAdjustmentImpl",
                line);
  }
  return static_cast<int32_t>(value);
}

}  // namespace

MtickAdjustmentImpl::MtickAdjustmentImpl(HardwareInterface& hardware, atat::AttributeRegistry& registry)
    : hardware_(hardware), registry_(registry) {}

void MtickAdjustmentImpl::adjustMtickCoarse(uint32_t, uint32_t steps, qverr::Status* status) {
  if (skipped(status)) return;
  // The library's unsigned steps pass on as the same 32-bit pattern.
  runMtickOperation(*status, [&] { hardware_.adjustMtickCoarse(static_cast<int32_t>(steps), 1000); });
}

// Does nothing and leaves the status as it is.
void MtickAdjustmentImpl::reservedAdjustment(uint32_t, double, qverr::Status*) {}

void MtickAdjustmentImpl::adjustSampleClockFine(double seconds, double, qverr::Status* status) {
  if (skipped(status)) return;
  runMtickOperation(*status, [&] {
    // The session's own absolute offset takes precedence, so the library's fine adjustment is
    // dropped.
    if (registry_.findAttribute(kAbsoluteSampleClockOffset, nullptr).isSetInternally()) return;
    hardware_.adjustSampleClockOffset(seconds, false);
  });
}

void MtickAdjustmentImpl::adjustSampleClockCoarse(double time, qverr::Status* status) {
  if (skipped(status)) return;
  runMtickOperation(*status, [&] {
    const double period = registry_.getPublicAttribute<double>(kSampleClockPeriod, nullptr).getValue();
    const double current = registry_.getPublicAttribute<double>(kCurrentCoarseAdjustment, nullptr).getValue();
    // Adding 0.5 and truncating rounds to the nearest whole period, halves up for positive times.
    // For example, time 10 with period 4 gives 3, while time -10 gives -2, because truncation goes
    // toward zero.
    const int32_t steps = wholeSteps(time / period + 0.5, 60);
    // The current adjustment is compared by its whole part. A step count equal to it, or zero,
    // causes no hardware call.
    if (steps == wholeSteps(current, 61) || steps == 0) return;
    hardware_.adjustSampleClockCoarse(steps);
  });
}

}  // namespace qvsdo
