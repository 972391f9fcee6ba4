// Write callbacks of the session-wide measurement reference levels: each sets its per-channel
// level on every channel. The refusal of a value no setting can hold.
#pragma once

#include "ivibinding/IviEngine.h"
#include "plugin/EngineCallback.h"

namespace tarvixcommon {

// A value no setting can hold, refused before anything changes: kErrorInvalidValue, recorded and
// named as an import names its refused entry (attribute, channel, value); 0 for any other. A real
// that is not finite; a histogram size below 0. The typed set and check refuse it whatever the
// session's range check, the engine's own set of a measurement setting while the range check is on.
ViStatus refuseUnheldValue(ViSession vi, ViAttr id, ViConstString channelName, ViReal64 value);
ViStatus refuseUnheldValue(ViSession vi, ViAttr id, ViConstString channelName, ViInt32 value);
// Whether a setting can hold the value: what refuseUnheldValue takes.
bool isHeldValue(ViAttr id, ViReal64 value);
bool isHeldValue(ViAttr id, ViInt32 value);

namespace bodies {
ViStatus measLowRefWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                                 ViReal64 value);
ViStatus measMidRefWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                                 ViReal64 value);
ViStatus measHighRefWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                                  ViReal64 value);
}  // namespace bodies
inline constexpr auto measLowRefWriteCallback = engineCallback<bodies::measLowRefWriteCallback>;
inline constexpr auto measMidRefWriteCallback = engineCallback<bodies::measMidRefWriteCallback>;
inline constexpr auto measHighRefWriteCallback = engineCallback<bodies::measHighRefWriteCallback>;

}  // namespace tarvixcommon
