// The accessor of a simulated session: fixed answers, named after the IVI session.
#pragma once

#include "TarvixSDI/sysapi/ScopeSysapiInterface.h"
#include "TarvixSDI/utilities/ErrorConverter.h"

namespace tarvixsdi {

class SimulatedScopeSysapiImpl final : public ScopeSysapiInterface {
 public:
  explicit SimulatedScopeSysapiImpl(ViSession vi, StatusConverter convert = &convertErrorStatus);

  ViStatus selfCalibrate(ViSession vi) override { return 0; }
  ViStatus selfTest(ViSession vi) override { return 0; }
  ViStatus getSelfCalibrationTemperature(ViSession vi, double& temperature) override;
  ViStatus getExternalCalibrationTemperature(ViSession vi, double& temperature) override;
  ViStatus getSelfCalibrationDate(ViSession vi, int32_t& year, int32_t& month, int32_t& day) override;
  ViStatus getExternalCalibrationDate(ViSession vi, int32_t& year, int32_t& month, int32_t& day) override;
  // Both names are "Simulated_<session>".
  ViStatus getResourceName(ViSession vi, qvhtl::String& name) override;
  ViStatus getRoutingDeviceName(ViSession vi, qvhtl::String& name) override;
  ViStatus getConstructionStatus() override { return constructionStatus_; }

 private:
  ViStatus copyName(ViSession vi, qvhtl::String& name);

  qvhtl::String name_;
  ViStatus constructionStatus_ = 0;
  StatusConverter convert_;
};

}  // namespace tarvixsdi
