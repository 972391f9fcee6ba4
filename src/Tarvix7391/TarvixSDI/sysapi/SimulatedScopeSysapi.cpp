/*
 * Simulated accessor used when no device is present. It answers the temperature, date and name
 * queries with fixed values. Both temperatures are 25.0, both calibration dates are the same fixed
 * date, and both names are "Simulated_" followed by the session number. The name is built once at
 * construction, and only a failure to store it can make the construction status non-zero.
 */
#include "TarvixSDI/sysapi/SimulatedScopeSysapi.h"

#include <cstdio>

#include "errors/Status.h"

namespace tarvixsdi {

namespace {

constexpr double kTemperature = 25.0;
constexpr int32_t kYear = 1999;
constexpr int32_t kMonth = 12;
constexpr int32_t kDay = 21;

// Self and external calibration share this date, and the status is always 0.
ViStatus fixedDate(int32_t& year, int32_t& month, int32_t& day) {
  year = kYear;
  month = kMonth;
  day = kDay;
  return 0;
}

}  // namespace

SimulatedScopeSysapiImpl::SimulatedScopeSysapiImpl(ViSession vi, StatusConverter convert)
    : convert_(convert) {
  char name[32];
  // snprintf truncates at 31 characters. Example: session 1024 gives "Simulated_1024".
  std::snprintf(name, sizeof name, "Simulated_%u", static_cast<unsigned>(vi));
  qverr::OwnedStatus status;
  name_.assign(name, status.status);
  // A failure to store the name is converted once and kept as the construction status.
  constructionStatus_ = status.status.code != 0 ? convert_(vi, status.status) : 0;
}

ViStatus SimulatedScopeSysapiImpl::getSelfCalibrationTemperature(ViSession, double& temperature) {
  temperature = kTemperature;
  return 0;
}

ViStatus SimulatedScopeSysapiImpl::getExternalCalibrationTemperature(ViSession, double& temperature) {
  temperature = kTemperature;
  return 0;
}

ViStatus SimulatedScopeSysapiImpl::getSelfCalibrationDate(ViSession, int32_t& year, int32_t& month,
                                                          int32_t& day) {
  return fixedDate(year, month, day);
}

ViStatus SimulatedScopeSysapiImpl::getExternalCalibrationDate(ViSession, int32_t& year, int32_t& month,
                                                              int32_t& day) {
  return fixedDate(year, month, day);
}

ViStatus SimulatedScopeSysapiImpl::getResourceName(ViSession vi, qvhtl::String& name) {
  return copyName(vi, name);
}

ViStatus SimulatedScopeSysapiImpl::getRoutingDeviceName(ViSession vi, qvhtl::String& name) {
  return copyName(vi, name);
}

// Both names come from this one string; a copy failure is passed through convert_.
ViStatus SimulatedScopeSysapiImpl::copyName(ViSession vi, qvhtl::String& name) {
  qverr::OwnedStatus status;
  name.assign(name_.view(), status.status);
  return convert_(vi, status.status);
}

}  // namespace tarvixsdi
