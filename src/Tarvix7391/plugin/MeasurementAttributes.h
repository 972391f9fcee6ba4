// Write callbacks of the session-wide measurement reference levels: each sets its per-channel
// level on every channel.
#pragma once

#include "ivibinding/IviEngine.h"

namespace tarvixcommon {

ViStatus measLowRefWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViReal64 value);
ViStatus measMidRefWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViReal64 value);
ViStatus measHighRefWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViReal64 value);

}  // namespace tarvixcommon
