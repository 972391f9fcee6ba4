// The common fetch routines of the graphical-environment exports: a fetch into a destination built
// over the host's data, and a fetch into the host's waveform-cluster arrays.
#pragma once

#include "ivibinding/IviEngine.h"

namespace tarvixcommon {

class iFetchDestination;

// A data-type code with this bit set ends the host fetch with -1 before anything is asked.
inline constexpr int32_t kHostFetchStopBit = 0x10000;

// The caller holds the session lock. A sample count of -1 becomes the actual record length; the
// routine fetches into `destination` and leaves its finish to the caller.
ViStatus yqFetchToDestination(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32& numSamples,
                              ViInt32 dataType, iFetchDestination* destination) noexcept;

// Locks, fetches into the two host arrays and finishes them whatever happened, then unlocks.
ViStatus yqMultiFetchCluster(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                             ViInt32 dataType, void** infoArray, void** clusterArray) noexcept;

}  // namespace tarvixcommon
