// Acquisition control of the plug-in session: commit, initiate with the start time stamp, abort,
// status and the software trigger.
#include <cstdint>

#include "TarvixSDI/tSDIBaseImpl.h"
#include "ivibinding/DriverAttributes.h"
#include "platform/Time.h"
#include "plugin/PluginStatus.h"

namespace tarvixsdi {

using tarvixcommon::recordStatus;
using tarvixcommon::StatusChain;

namespace {

// 100-ns intervals from 1904-01-01 to 1970-01-01, the wall clock's origin.
constexpr int64_t kIntervalsFrom1904To1970 = 20828448000000000;
constexpr uint64_t kIntervalsPerSecond = 10000000;
// 2^64 / 10^7 rounded down: one 100-ns interval as a binary fraction of a second.
constexpr uint64_t kFractionPerInterval = 1844674407370;

// The wall clock read as a signed count, so that times before 1970 (a test's clock) keep their
// sign; times before 1904 count as 1904.
uint64_t intervalsSince1904() {
  const auto ns = static_cast<int64_t>(qvapal_getWallClockNs());
  int64_t intervals = ns / 100;
  if (ns % 100 < 0) --intervals;
  if (intervals < -kIntervalsFrom1904To1970) return 0;
  return static_cast<uint64_t>(intervals + kIntervalsFrom1904To1970);
}

}  // namespace

ViStatus tSDIBaseImpl::Commit(ViSession vi) {
  const ViStatus result = client_->commit();
  if (result != 0) recordStatus(vi, result);
  return result;
}

ViStatus tSDIBaseImpl::Abort(ViSession) { return client_->abort(); }

ViStatus tSDIBaseImpl::AcquisitionStatus(ViSession, ViInt32* status) {
  return client_->getAcquisitionStatus(status);
}

ViStatus tSDIBaseImpl::SendSoftwareTriggerEdge(ViSession vi, ViInt32 which) {
  const ViStatus result = client_->sendSoftwareTriggerEdge(which);
  if (result != 0) recordStatus(vi, result);
  return result;
}

ViStatus tSDIBaseImpl::InitiateAcquisition(ViSession) {
  // Data of the last acquisition is stale even when this initiate fails.
  invalidateMeasurements();
  cache_.clear();
  StatusChain chain;
  if (!chain.add(client_->initiate())) return chain.result();
  chain.add(captureStartTimestamp());
  return chain.result();
}

ViStatus tSDIBaseImpl::captureStartTimestamp() {
  double period = 0.0;
  if (const ViStatus read = client_->GetAttributeDouble("", TARVIXSDI_ATTR_SAMPLE_CLOCK_PERIOD, &period);
      read != 0)
    return read;
  ViInt64 ticks = 0;
  if (const ViStatus read = client_->GetAttributeInt64("", TARVIXSDI_ATTR_DATAPATH_COUNTER, &ticks);
      read != 0)
    return read;

  const uint64_t t = intervalsSince1904();
  const uint64_t seconds = t / kIntervalsPerSecond;
  const uint64_t fraction = (t % kIntervalsPerSecond) * kFractionPerInterval;
  startTimestamp_[0] = static_cast<uint32_t>(fraction);
  startTimestamp_[1] = static_cast<uint32_t>(fraction >> 32);
  startTimestamp_[2] = static_cast<uint32_t>(seconds);
  startTimestamp_[3] = static_cast<uint32_t>(seconds >> 32);
  relativeInitialTime_ = static_cast<double>(static_cast<uint64_t>(ticks)) * period;
  return 0;
}

ViStatus tSDIBaseImpl::GetStartTimestampInformation(ViSession vi, uint32_t* fractionLow,
                                                    uint32_t* fractionHigh, uint32_t* secondsLow,
                                                    uint32_t* secondsHigh, ViReal64* deviceStartTime) {
  if (fractionLow == nullptr || fractionHigh == nullptr || secondsLow == nullptr || secondsHigh == nullptr ||
      deviceStartTime == nullptr) {
    recordStatus(vi, tarvixcommon::kErrorNullPointer);
    return tarvixcommon::kErrorNullPointer;
  }
  *fractionLow = startTimestamp_[0];
  *fractionHigh = startTimestamp_[1];
  *secondsLow = startTimestamp_[2];
  *secondsHigh = startTimestamp_[3];
  *deviceStartTime = relativeInitialTime_;
  return 0;
}

}  // namespace tarvixsdi
