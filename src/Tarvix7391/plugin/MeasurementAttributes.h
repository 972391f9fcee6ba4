// Write callbacks of the session-wide measurement reference levels: each sets its per-channel
// level on every channel. The refusal of a measurement setting no measurement can use.
#pragma once

#include "ivibinding/IviEngine.h"

namespace tarvixcommon {

// A histogram size below 0, refused before anything changes: recorded and answered with
// kErrorInvalidValue. The typed set and check refuse it whatever the session's range check, the
// engine's own set while the range check is on; 0 for any other value or attribute.
ViStatus refuseUnusableMeasurementSetting(ViSession vi, ViAttr id, ViInt32 value);

ViStatus measLowRefWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViReal64 value);
ViStatus measMidRefWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViReal64 value);
ViStatus measHighRefWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViReal64 value);

}  // namespace tarvixcommon
