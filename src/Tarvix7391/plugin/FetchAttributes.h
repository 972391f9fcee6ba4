// Attribute steps of the fetch and configuration operations: writes the user did not make, and
// the callbacks of the composite acquisition start time.
#pragma once

#include "ivibinding/IviEngine.h"
#include "plugin/EngineCallback.h"

namespace tarvixcommon {

// Fetch relative to the position the previous fetch reached.
inline constexpr ViInt32 kFetchRelativeToReadPointer = 388;
// The acquisition type whose multi-waveform fetches are refused as a single destination's.
inline constexpr ViInt32 kAcquisitionTypeDDC = 1002;

// Sets the session-wide attribute with the driver's option flags unless the user set it; the
// channel name given is not used.
ViStatus setAttributeIfNotSetByUser(ViSession vi, ViConstString channelName, ViAttr id, ViInt32 value);
ViStatus setAttributeIfNotSetByUser(ViSession vi, ViConstString channelName, ViAttr id, ViInt64 value);

// The record an operation fetches, and its count of one record, written with `option`. Neither has a
// line: a refusal is named by the attribute, and by `position` where the record is the caller's.
ViStatus writeFetchRecordNumber(ViSession vi, ViInt64 record, ViInt32 option, ViInt32 position);
ViStatus writeOneFetchRecord(ViSession vi, ViInt32 option);

namespace bodies {
// Start of the acquisition relative to the trigger, as the parts give it now: the trigger delay less
// the time of the samples the device takes before the trigger, where the fetched record begins.
ViStatus acquisitionStartTimeReadCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                                          ViReal64* value);
// A start at or before the trigger becomes a reference position, a later one a trigger delay; a
// value that is not finite, or a start before the record the device takes begins, is refused. Once
// all parts are written the value is kept, standing for them; a write that is refused changes
// nothing.
ViStatus acquisitionStartTimeWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                                           ViReal64 value);
// The check of what the write callback refuses: a value that is not finite, a start before the record.
ViStatus acquisitionStartTimeCheckCallback(ViSession vi, ViConstString channelName, ViAttr id,
                                           ViReal64 value);
}  // namespace bodies
inline constexpr auto acquisitionStartTimeReadCallback =
    engineCallback<bodies::acquisitionStartTimeReadCallback>;
inline constexpr auto acquisitionStartTimeWriteCallback =
    engineCallback<bodies::acquisitionStartTimeWriteCallback>;
inline constexpr auto acquisitionStartTimeCheckCallback =
    engineCallback<bodies::acquisitionStartTimeCheckCallback>;

}  // namespace tarvixcommon
