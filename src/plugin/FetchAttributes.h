// Attribute steps of the fetch and configuration operations: writes the user did not make, and
// the callbacks of the composite acquisition start time.
#pragma once

#include "ivibinding/IviEngine.h"

namespace tarvixcommon {

inline constexpr ViAttr kAttrChannelEnabled = 1250005;
inline constexpr ViAttr kAttrHorzTimePerRecord = 1250007;
inline constexpr ViAttr kAttrHorzRecordLength = 1250008;
inline constexpr ViAttr kAttrHorzMinNumPts = 1250009;
inline constexpr ViAttr kAttrHorzSampleRate = 1250010;
inline constexpr ViAttr kAttrHorzRecordRefPosition = 1250011;
inline constexpr ViAttr kAttrTriggerDelayTime = 1250015;
inline constexpr ViAttr kAttrAcquisitionType = 1250101;
inline constexpr ViAttr kAttrAcquisitionStartTime = 1250109;
inline constexpr ViAttr kAttrHorzNumRecords = 1150001;
inline constexpr ViAttr kAttrUseSpecInitialX = 1150067;
inline constexpr ViAttr kAttrFetchRelativeTo = 1150077;
inline constexpr ViAttr kAttrFetchOffset = 1150078;
inline constexpr ViAttr kAttrFetchRecordNumber = 1150079;
inline constexpr ViAttr kAttrFetchNumRecords = 1150080;
// Fetch relative to the position the previous fetch reached.
inline constexpr ViInt32 kFetchRelativeToReadPointer = 388;
// The acquisition type whose multi-waveform fetches are refused as a single destination's.
inline constexpr ViInt32 kAcquisitionTypeDDC = 1002;

// Sets the session-wide attribute with the driver's option flags unless the user set it; the
// channel name given is not used.
ViStatus setAttributeIfNotSetByUser(ViSession vi, ViConstString channelName, ViAttr id, ViInt32 value);
ViStatus setAttributeIfNotSetByUser(ViSession vi, ViConstString channelName, ViAttr id, ViInt64 value);

// Start of the acquisition relative to the trigger: the trigger delay less the pretrigger time.
ViStatus acquisitionStartTimeReadCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                                          ViReal64* value);
// A start at or before the trigger becomes a reference position, a later one a trigger delay.
ViStatus acquisitionStartTimeWriteCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                                           ViReal64 value);

}  // namespace tarvixcommon
