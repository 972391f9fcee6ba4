// The measurement attributes' callbacks, and the count of their changes that tells a channel's
// measurement libraries when to load their settings again.
#pragma once

#include <cstdint>

#include "ivibinding/IviEngine.h"

namespace tarvixcommon {

ViStatus measLowRefWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViReal64 value);
ViStatus measMidRefWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViReal64 value);
ViStatus measHighRefWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViReal64 value);

// Raised by every write of a per-channel measurement attribute and by every path that changes
// attribute values without a write callback (a reset, an import or restore, an invalidation of
// the session's values). One count for the process: a callback has no session object to hand, and
// a change in one session only costs the others a load.
uint64_t measurementSettingsGeneration();
void raiseMeasurementSettingsGeneration();

}  // namespace tarvixcommon
