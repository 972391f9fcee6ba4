// Write callbacks of the session-wide measurement reference levels: each sets its per-channel
// level on every channel.
#pragma once

#include "ivibinding/IviEngine.h"
#include "plugin/EngineCallback.h"

namespace tarvixcommon {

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
