// The accessor of a real device: finds the device in the system-configuration service by the IVI
// resource name once, at construction, and asks the service for everything else.
#pragma once

#include <string_view>

#include "TarvixSDI/sysapi/ScopeSysapiInterface.h"
#include "TarvixSDI/utilities/ErrorConverter.h"

class qvsysFramework;
class qvsysResource;

namespace qverr {
struct Status;
}

namespace tarvixsdi {

class ScopeSysapiImpl final : public ScopeSysapiInterface {
 public:
  // `convert` hands each operation's status to the session.
  ScopeSysapiImpl(ViSession vi, std::string_view resourceName, StatusConverter convert = &convertErrorStatus);
  ~ScopeSysapiImpl() override;
  ScopeSysapiImpl(const ScopeSysapiImpl&) = delete;
  ScopeSysapiImpl& operator=(const ScopeSysapiImpl&) = delete;

  ViStatus selfCalibrate(ViSession vi) override;
  ViStatus selfTest(ViSession vi) override;
  ViStatus getSelfCalibrationTemperature(ViSession vi, double& temperature) override;
  ViStatus getExternalCalibrationTemperature(ViSession vi, double& temperature) override;
  ViStatus getSelfCalibrationDate(ViSession vi, int32_t& year, int32_t& month, int32_t& day) override;
  ViStatus getExternalCalibrationDate(ViSession vi, int32_t& year, int32_t& month, int32_t& day) override;
  ViStatus getResourceName(ViSession vi, qvhtl::String& name) override;
  ViStatus getRoutingDeviceName(ViSession vi, qvhtl::String& name) override;
  ViStatus getConstructionStatus() override { return constructionStatus_; }

 private:
  void findResource(std::string_view resourceName, qverr::Status& status);
  // The property `base` + j of the expert j named `expert`.
  void readExpertProperty(const char16_t* expert, uint32_t base, qvhtl::String& out, qverr::Status& status);
  // Gets the resource object afresh, so that the service's newest values are read.
  void refreshResource(qverr::Status& status);
  void readTemperature(uint32_t property, double& temperature, qverr::Status& status);
  ViStatus readDate(ViSession vi, uint32_t property, bool refresh, int32_t& year, int32_t& month,
                    int32_t& day);

  qvsysFramework* framework_ = nullptr;
  char16_t* identifier_ = nullptr;  // the service's text, kept to find the resource again
  qvsysResource* resource_ = nullptr;
  qvhtl::String resourceName_;
  ViStatus constructionStatus_ = 0;
  StatusConverter convert_;
};

}  // namespace tarvixsdi
