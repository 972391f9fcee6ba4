// Calibration, self-test and probe compensation of the plug-in session. Calibration and self-test
// run in the system-configuration service; the device-support session is closed around a
// self-calibration and reset before a self-test.
#include <Tarvix7391.h>

#include <cstdint>
#include <initializer_list>

#include "TarvixSDI/tSDIBaseImpl.h"
#include "plugin/ConfigurationSnapshot.h"
#include "plugin/PluginStatus.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "tarvixcommon/SessionStrings.h"

namespace tarvixsdi {

using tarvixcommon::recordStatus;

namespace {

// Message identifiers handed to setErrorWithElaboration for the null-output and null self-test
// argument errors below.
constexpr int32_t kMessageNullOutput = 3221;
constexpr int32_t kMessageNullSelfTestResult = 3100;
constexpr int32_t kMessageNullSelfTestMessage = 3101;
// The only calType values that CalFetchDate and CalFetchTemperature accept; any other value is
// refused with kErrorInvalidValue.
constexpr ViInt32 kLastSelfCalibration = 0;
constexpr ViInt32 kLastExternalCalibration = 1;

// For errors found before any service call: the code is recorded on the session and then returned.
ViStatus refuse(ViSession vi, ViStatus code) {
  recordStatus(vi, code);
  return code;
}

// Codes of calls that record nothing themselves are recorded again here (overwrite off).
ViStatus recorded(ViSession vi, ViStatus code) {
  // A 0 status is not recorded, so a successful step leaves the session's recorded status as it
  // was.
  if (code != 0) recordStatus(vi, code);
  return code;
}

// Returns the first positive code in list order, otherwise 0. Negative codes are skipped. Example:
// {0, 5, 0, 7} gives 5.
ViStatus firstWarning(std::initializer_list<ViStatus> codes) {
  for (ViStatus code : codes) {
    if (code > 0) return code;
  }
  return 0;
}

// The lock's status is kept unless the set fails, or the set warns while the lock gave 0. Example:
// lock 0 and set 3 give 3; lock 2 and set 3 give 2.
ViStatus switchProbeCompensation(ViSession vi, ViBoolean on) {
  // The export holds the lock already; the engine's lock is recursive.
  tarvixcommon::SessionLock lock(vi);
  ViStatus result = lock.status();
  if (result >= 0) {
    const ViStatus set = Ivi_SetAttributeViBoolean(vi, nullptr, TARVIX_ATTR_IS_PROBE_COMP_ON, 0, on);
    if (set < 0 || (set > 0 && result == 0)) result = set;
  }
  return result;
}

}  // namespace

// Only option 0 is accepted. The steps run in a fixed order: capture the configuration, read the
// probe state, close the client, calibrate, reopen the client with the bit-file path, then
// restore. Any failure before the close returns with the client still open and the device
// untouched.
ViStatus tSDIBaseImpl::CalSelfCalibrate(ViSession vi, ViConstString, ViInt32 option) {
  if (option != 0) return refuse(vi, tarvixcommon::kErrorInvalidValue);
  if (!sysapi_) return refuse(vi, tarvixcommon::kErrorInvalidSession);
  // Marks the session's error state before the calibration; recordLostConfiguration receives this
  // mark together with the restore status.
  const qvmxlScopeElaborations::ErrorMark since(vi);
  // The new device-support session starts from the library's defaults: the configuration goes over.
  tarvixcommon::tConfigurationSnapshot configuration;
  // The library defaults replace the configuration once the client is reopened, so the
  // configuration must be captured before the close.
  const ViStatus captured = recorded(vi, configuration.capture(vi, attributes_));
  if (captured < 0) return captured;
  // Started by an operation, not set by the user, so the configuration leaves it out.
  ViBoolean probeCompensation = 0;
  const ViStatus probeRead = recorded(
      vi, Ivi_GetAttributeViBoolean(vi, nullptr, TARVIX_ATTR_IS_PROBE_COMP_ON, 0, &probeCompensation));
  if (probeRead < 0) return probeRead;
  const ViStatus closed = recorded(vi, client_->close());
  if (closed < 0) return closed;
  // The device-support session is reopened whatever the calibration gives.
  const ViStatus calibrated = sysapi_->selfCalibrate(vi);
  qvhtl::String path;
  const ViStatus pathRead =
      recorded(vi, tarvixcommon::getAttributeString(vi, nullptr, TARVIX_ATTR_FPGA_BITFILE_PATH, path));
  // An error reading the path or reopening returns before the calibration status is recorded or
  // returned.
  if (pathRead < 0) return pathRead;
  const ViStatus opened =
      recorded(vi, client_->open(vi, resourceName_.data(), routingDeviceName_.data(), path.data()));
  if (opened < 0) return opened;
  recorded(vi, calibrated);
  // A failure of the way back is returned; the calibration stays done.
  const ViStatus restored = tarvixcommon::recordLostConfiguration(
      since, recorded(vi, restoreConfiguration(vi, configuration, probeCompensation != 0)));
  // An error from the calibration outranks an error from the restore. After that, the first
  // warning of the steps outranks the calibration's own warning. Example: calibrated 0 and opened
  // 7 returns 7; calibrated 4 with no step warnings returns 4.
  if (calibrated < 0) return calibrated;
  if (restored < 0) return restored;
  const ViStatus warning = firstWarning({captured, probeRead, closed, pathRead, opened, restored});
  return warning != 0 ? warning : calibrated;
}

ViStatus tSDIBaseImpl::restoreConfiguration(ViSession vi, tarvixcommon::tConfigurationSnapshot& configuration,
                                            bool probeCompensation) {
  tarvixcommon::StatusChain chain;
  // Values the engine holds from the old session are read again from the new one.
  chain.add(Ivi_InvalidateAllAttributes(vi)) && chain.add(configuration.restore(vi)) &&
      (!probeCompensation || chain.add(switchProbeCompensation(vi, 1))) && chain.add(client_->commit());
  return chain.result();
}

// The calibration type and the service are checked first. Null outputs are detected only after a
// successful read, so a read error is returned even when the outputs are null.
ViStatus tSDIBaseImpl::CalFetchDate(ViSession vi, ViInt32 calType, ViInt32* year, ViInt32* month,
                                    ViInt32* day) {
  if (calType != kLastSelfCalibration && calType != kLastExternalCalibration) {
    return refuse(vi, tarvixcommon::kErrorInvalidValue);
  }
  if (!sysapi_) return refuse(vi, tarvixcommon::kErrorInvalidSession);
  int32_t y = 0;
  int32_t m = 0;
  int32_t d = 0;
  const ViStatus read =
      recorded(vi, calType == kLastSelfCalibration ? sysapi_->getSelfCalibrationDate(vi, y, m, d)
                                                   : sysapi_->getExternalCalibrationDate(vi, y, m, d));
  if (read < 0) return read;
  if (year == nullptr || month == nullptr || day == nullptr) {
    qvmxlScopeElaborations::setErrorWithElaboration(vi, nullptr, tarvixcommon::kErrorNullParameter, 0,
                                                    kMessageNullOutput);
    return tarvixcommon::kErrorNullParameter;
  }
  *year = y;
  *month = m;
  *day = d;
  // This may be a positive warning from the service, passed on with the values.
  return read;
}

// Follows the same order as CalFetchDate: check the type, check the service, read, then check the
// output pointer.
ViStatus tSDIBaseImpl::CalFetchTemperature(ViSession vi, ViInt32 calType, ViReal64* temperature) {
  if (calType != kLastSelfCalibration && calType != kLastExternalCalibration) {
    return refuse(vi, tarvixcommon::kErrorInvalidValue);
  }
  if (!sysapi_) return refuse(vi, tarvixcommon::kErrorInvalidSession);
  double value = 0.0;
  const ViStatus read =
      recorded(vi, calType == kLastSelfCalibration ? sysapi_->getSelfCalibrationTemperature(vi, value)
                                                   : sysapi_->getExternalCalibrationTemperature(vi, value));
  if (read < 0) return read;
  if (temperature == nullptr) {
    qvmxlScopeElaborations::setErrorWithElaboration(vi, nullptr, tarvixcommon::kErrorNullParameter, 0,
                                                    kMessageNullOutput);
    return tarvixcommon::kErrorNullParameter;
  }
  *temperature = value;
  return read;
}

ViStatus tSDIBaseImpl::self_test(ViSession vi, int16_t* result, ViChar* message) {
  if (result == nullptr || message == nullptr) {
    // When both pointers are null, the missing result (parameter position 2) is the one reported.
    const bool resultMissing = result == nullptr;
    qvmxlScopeElaborations::setErrorWithElaboration(
        vi, nullptr, tarvixcommon::kErrorNullPointer, Ivi_ParamPositionError(resultMissing ? 2 : 3),
        resultMissing ? kMessageNullSelfTestResult : kMessageNullSelfTestMessage);
    return tarvixcommon::kErrorNullPointer;
  }
  // The reset runs before the check of sysapi_, so a session without the service is still reset
  // before it is refused.
  const ViStatus wasReset = recorded(vi, reset(vi));
  if (wasReset < 0) return wasReset;
  if (!sysapi_) return refuse(vi, tarvixcommon::kErrorInvalidSession);
  const ViStatus tested = sysapi_->selfTest(vi);
  // Records its own failure.
  const ViStatus filled = tarvixcommon::fillSelfTestResult(vi, tested == 0, result, message);
  if (filled < 0) return filled;
  recorded(vi, tested);
  if (tested < 0) return tested;
  const ViStatus warning = firstWarning({wasReset, filled});
  // The self-test's own warning is returned only when neither the reset nor the fill gave one.
  return warning != 0 ? warning : tested;
}

// Start and stop both go through switchProbeCompensation, which takes the session lock again.
ViStatus tSDIBaseImpl::ProbeCompensationSignalStart(ViSession vi) { return switchProbeCompensation(vi, 1); }

ViStatus tSDIBaseImpl::ProbeCompensationSignalStop(ViSession vi) { return switchProbeCompensation(vi, 0); }

}  // namespace tarvixsdi
