// Acquisition bodies of the generic implementation: acquisition type, sample mode, software
// trigger and the waits. Waits poll on the caller's thread against the platform's millisecond
// clock.
#include <Tarvix7391.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Time.h"
#include "plugin/ConfigurationSteps.h"
#include "plugin/FetchAttributes.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixBasicImpl.h"
#include "plugin/TarvixSub.h"

namespace tarvixcommon {

namespace {

// The acquisition status that ends the waits.
constexpr ViInt32 kAcquisitionComplete = 1;
constexpr ViInt32 kReferenceTrigger = 2;
// A timeout of -1 waits with no limit.
constexpr ViInt32 kNoTimeLimit = -1;
// The shortest timeout CompleteAcquisition ever waits.
constexpr int64_t kShortestCompletionWait = 5000;
// The longest wait that still fits a ViInt32 timeout.
constexpr int64_t kLongestWait = std::numeric_limits<ViInt32>::max();

int64_t nowMs() { return static_cast<int64_t>(qvapal_getCurrentTime(qvapal_kMilliseconds)); }

// Milliseconds from a computed estimate: truncated toward zero and kept within 0 .. 2^31 - 1; an
// estimate that is no number is none.
int64_t clampedMs(double estimate, int64_t fallback) {
  // Examples: 12.9 gives 12, -3.0 gives 0, and 1e12 gives 2147483647.
  if (std::isnan(estimate)) return fallback;
  if (estimate >= static_cast<double>(kLongestWait)) return kLongestWait;
  if (estimate <= 0.0) return 0;
  return static_cast<int64_t>(estimate);
}

bool usableRate(double rate) { return std::isfinite(rate) && rate > 0.0; }

}  // namespace

ViStatus cTarvixBasicImpl::ConfigureAcquisition(ViSession vi, ViInt32 acquisitionType) {
  return ConfigureAcquisitionType(vi, acquisitionType);
}

ViStatus cTarvixBasicImpl::ConfigureAcquisitionType(ViSession vi, ViInt32 acquisitionType) {
  const ViStatus status = writeNamed(vi, TARVIX_ATTR_ACQUISITION_TYPE, 3103, 2, [&] {
    return Ivi_SetAttributeViInt32(vi, nullptr, TARVIX_ATTR_ACQUISITION_TYPE, 0, acquisitionType);
  });
  // Positive warnings from the write are dropped; only errors reach the caller.
  return status < 0 ? status : 0;
}

ViStatus cTarvixBasicImpl::SampleMode(ViSession vi, ViInt32* sampleMode) {
  if (sampleMode == nullptr) return recordWithElaboration(vi, kErrorNullPointer, 3102, 2);
  return Ivi_GetAttributeViInt32(vi, nullptr, TARVIX_ATTR_SAMPLE_MODE, 0, sampleMode);
}

ViStatus cTarvixBasicImpl::SendSWTrigger(ViSession vi) {
  const ViStatus status = SendSoftwareTriggerEdge(vi, kReferenceTrigger);
  // Any non-zero status, warnings included, is recorded on the session before it is returned.
  if (status != 0) recordStatus(vi, status);
  return status;
}

ViStatus cTarvixBasicImpl::WaitForAcquisitionToFinish(ViSession vi, ViInt32 timeoutMilliseconds) {
  // A zero timeout returns at once without reading the status.
  if (timeoutMilliseconds == 0) return 0;
  const int64_t start = nowMs();
  StatusChain chain;
  ViInt32 status = 0;
  if (!chain.add(AcquisitionStatus(vi, &status))) return chain.result();
  while (status != kAcquisitionComplete) {
    qvapal_yield();
    // The check is strictly greater, so a 100 ms timeout ends only once 101 ms have passed; each
    // pass yields first.
    if (timeoutMilliseconds != kNoTimeLimit && nowMs() - start > timeoutMilliseconds) {
      return recordWithElaboration(vi, kErrorMaxTimeExceeded, 3050);
    }
    if (!chain.add(AcquisitionStatus(vi, &status))) return chain.result();
  }
  return chain.result();
}

ViStatus cTarvixBasicImpl::CompleteAcquisition(ViSession vi) {
  StatusChain chain;
  ViInt32 mode = 0;
  if (!chain.add(Ivi_GetAttributeViInt32(vi, nullptr, TARVIX_ATTR_SAMPLE_MODE, 0, &mode)))
    return chain.result();
  // Any non-zero sample mode aborts instead of triggering and waiting.
  if (mode != 0) {
    chain.add(Abort(vi));
    return chain.result();
  }
  ViReal64 rate = 0.0;
  ViInt64 length = 0;
  if (!chain.add(SendSoftwareTriggerEdge(vi, kReferenceTrigger)) ||
      !chain.add(Ivi_GetAttributeViReal64(vi, nullptr, TARVIX_ATTR_HORZ_SAMPLE_RATE, 0, &rate)) ||
      !chain.add(Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_HORZ_RECORD_LENGTH, 0, &length))) {
    return chain.result();
  }
  // Ten record times, taken as milliseconds; a rate that is no positive number gives no estimate.
  const int64_t estimate =
      usableRate(rate) ? clampedMs(10.0 * static_cast<double>(length) / rate, 0) : kShortestCompletionWait;
  // Example: 1000 points at 1e6 per second gives 0.01, clamped to 0, so the wait is 5000; 1e9
  // points at 1000 per second gives 1e7 ms.
  const auto timeout = static_cast<ViInt32>(std::max(estimate, kShortestCompletionWait));
  chain.add(WaitForAcquisitionToFinish(vi, timeout));
  return chain.result();
}

// Reads the horizontal settings, then polls the acquisition status and the points done, sleeping
// an estimated time between polls, until the acquisition completes, the target is reached or the
// timeout passes; done tells whether the target or completion was reached.
ViStatus waitForAcquiredPoints(ViSession vi, ViInt32 timeoutMilliseconds, ViReal64 target, ViBoolean* done) {
  if (done == nullptr) return recordWithElaboration(vi, kErrorNullPointer, kRecordedPlain, 4);
  *done = 0;
  StatusChain chain;
  ViInt64 points = 0;
  ViReal64 minRate = 0.0;
  ViReal64 maxRealTimeRate = 0.0;
  ViInt32 pollInterval = 0;
  ViInt64 records = 0;
  if (!chain.add(Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_HORZ_MIN_NUM_PTS, 0, &points)) ||
      !chain.add(Ivi_GetAttributeViReal64(vi, nullptr, TARVIX_ATTR_MIN_SAMPLE_RATE, 0, &minRate)) ||
      !chain.add(Ivi_GetAttributeViReal64(vi, nullptr, TARVIX_ATTR_MAX_REAL_TIME_SAMPLING_RATE, 0,
                                          &maxRealTimeRate)) ||
      (minRate > maxRealTimeRate &&
       !chain.add(Ivi_GetAttributeViInt32(vi, nullptr, TARVIX_ATTR_POLL_INTERVAL, 0, &pollInterval))) ||
      !chain.add(Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_HORZ_NUM_RECORDS, 0, &records))) {
    return chain.result();
  }
  // A zero timeout returns after the reads, with done still 0.
  if (timeoutMilliseconds == 0) return chain.result();
  const int64_t start = nowMs();
  ViInt32 status = 0;
  if (!chain.add(TarvixSub_AcquisitionStatus(vi, &status))) return chain.result();
  // A target of 0 counts as 1 point.
  if (target == 0.0) target = 1.0;
  ViReal64 pointsDone = 0.0;
  // An acquisition already complete skips the loop, and done becomes 1.
  if (status != kAcquisitionComplete &&
      !chain.add(Ivi_GetAttributeViReal64(vi, nullptr, TARVIX_ATTR_POINTS_DONE, 0, &pointsDone))) {
    return chain.result();
  }
  // Never a zero sleep: the wait holds the session lock and must let the clock move.
  const int64_t shortestSleep = std::max<int64_t>(pollInterval, 1);
  while (status != kAcquisitionComplete) {
    const int64_t elapsed = nowMs() - start;
    const bool timedOut = timeoutMilliseconds != kNoTimeLimit && elapsed >= timeoutMilliseconds;
    if (pointsDone >= target || timedOut) {
      *done = (pointsDone < target && timedOut) ? 0 : 1;
      return chain.result();
    }
    int64_t sleep = 1;
    // With no time limit each pass sleeps 1 ms.
    if (timeoutMilliseconds != kNoTimeLimit) {
      const double remaining = static_cast<double>(records) * static_cast<double>(points) + (target - pointsDone);
      const int64_t estimate =
          usableRate(minRate) ? clampedMs(remaining / minRate * 1000.0 * 0.9, 0) : shortestSleep;
      const int64_t rest = timeoutMilliseconds - elapsed;
      // Example: 2 records of 1000 points, target 500 and 100 done gives 2400 points; at a minimum
      // rate of 1000 that is 2160 ms, so with 500 ms left the sleep is 500.
      sleep = rest < estimate ? rest : std::max(estimate, shortestSleep);
    }
    // A sleep of 0 happens only when no time is left, and the next pass then times out.
    qvapal_sleepMs(static_cast<uint64_t>(sleep));
    if (!chain.add(TarvixSub_AcquisitionStatus(vi, &status)) ||
        !chain.add(Ivi_GetAttributeViReal64(vi, nullptr, TARVIX_ATTR_POINTS_DONE, 0, &pointsDone))) {
      return chain.result();
    }
  }
  *done = 1;
  return chain.result();
}

}  // namespace tarvixcommon
