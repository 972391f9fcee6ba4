// The plug-in's exports: the class driver reaches every device operation through them.
#pragma once

#include <cstdint>

#include "ivibinding/IviEngine.h"
#include "platform/Export.h"

namespace tarvixcommon {
struct tWaveformInfo;
class iFetchDestination;
}  // namespace tarvixcommon

// Lifecycle: no session lock.
QV_EXTERN_C ViStatus TarvixSub_IviInit(ViConstString resourceName, ViBoolean idQuery, ViBoolean reset, ViSession vi);
QV_EXTERN_C ViStatus TarvixSub_IviClose(ViSession vi);
QV_EXTERN_C ViStatus TarvixSub_FetchNL(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                                       ViReal64* data, tarvixcommon::tWaveformInfo* info);

// Exports with steps around their operation.
QV_EXTERN_C ViStatus TarvixSub_Abort(ViSession vi);
QV_EXTERN_C ViStatus TarvixSub_Commit(ViSession vi);
QV_EXTERN_C ViStatus TarvixSub_reset(ViSession vi);
QV_EXTERN_C ViStatus TarvixSub_ResetDevice(ViSession vi);
QV_EXTERN_C ViStatus TarvixSub_Disable(ViSession vi);
QV_EXTERN_C ViStatus TarvixSub_AdjustSampleClockRelativeDelay(ViSession vi, ViReal64 delay);
QV_EXTERN_C ViStatus TarvixSub_CalClose(ViSession vi, ViInt32 action);
QV_EXTERN_C ViStatus TarvixSub_InitiateAcquisition(ViSession vi);
QV_EXTERN_C ViStatus TarvixSub_ReadWaveformMeasurement(ViSession vi, ViConstString channel, ViInt32 function,
                                                       ViInt32 maxTimeMilliseconds, ViReal64* result);
