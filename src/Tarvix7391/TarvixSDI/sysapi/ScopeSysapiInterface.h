// The plug-in's view of the system-configuration service: the device's names for the device-support
// library, and the maintenance the service performs or records for the device.
#pragma once

#include <memory>

#include "ivibinding/IviEngine.h"
#include "platform/HtlString.h"

namespace tarvixsdi {

// Each operation records its failure on the IVI session before returning it; the session is also
// where the language of the recorded text comes from.
class ScopeSysapiInterface {
 public:
  virtual ViStatus selfCalibrate(ViSession vi) = 0;
  virtual ViStatus selfTest(ViSession vi) = 0;
  virtual ViStatus getSelfCalibrationTemperature(ViSession vi, double& temperature) = 0;
  virtual ViStatus getExternalCalibrationTemperature(ViSession vi, double& temperature) = 0;
  virtual ViStatus getSelfCalibrationDate(ViSession vi, int32_t& year, int32_t& month, int32_t& day) = 0;
  virtual ViStatus getExternalCalibrationDate(ViSession vi, int32_t& year, int32_t& month, int32_t& day) = 0;
  // The device's name for the reconfigurable-I/O driver and its routing device name.
  virtual ViStatus getResourceName(ViSession vi, qvhtl::String& name) = 0;
  virtual ViStatus getRoutingDeviceName(ViSession vi, qvhtl::String& name) = 0;
  // A failed construction leaves the accessor in place with its error here.
  virtual ViStatus getConstructionStatus() = 0;
  virtual ~ScopeSysapiInterface() = default;
};

// Puts the simulated accessor (simulated session) or the one of the service for `resourceName`
// into `holder`, replacing what it held. Returns the construction status, recorded on the session
// when it is not 0, or 0xBFFF003C when memory ran out (the holder then empty).
ViStatus createScopeSysapi(ViSession vi, ViConstString resourceName,
                           std::unique_ptr<ScopeSysapiInterface>& holder);

}  // namespace tarvixsdi
