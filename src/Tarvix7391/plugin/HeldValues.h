// Values no setting can hold (a real that is not finite, a histogram size below 0): one predicate,
// read by every road a value enters by (the typed set and check, the engine's own set and check, an
// import), and one refusal that names the entry as an import names its refused entry.
#pragma once

#include "ivibinding/IviEngine.h"
#include "plugin/EngineCallback.h"

namespace tarvixcommon {

// The integer settings that cannot hold every value of their type: the histogram sizes.
bool isHistogramSize(ViAttr id);
// Whether a setting can hold the value.
bool isHeldValue(ViAttr id, ViReal64 value);
bool isHeldValue(ViAttr id, ViInt32 value);

// A value no setting can hold, refused before anything changes: kErrorInvalidValue, recorded and
// named (attribute, channel, value); 0 for any other.
ViStatus refuseUnheldValue(ViSession vi, ViAttr id, ViConstString channelName, ViReal64 value);
ViStatus refuseUnheldValue(ViSession vi, ViAttr id, ViConstString channelName, ViInt32 value);

namespace bodies {
ViStatus checkHeldReal(ViSession vi, ViConstString channelName, ViAttr id, ViReal64 value);
ViStatus checkHeldInt32(ViSession vi, ViConstString channelName, ViAttr id, ViInt32 value);
}  // namespace bodies
// The engine's check of a writable attribute: the refusal above, then the engine's own check of the
// attribute's range table, which a check callback takes the place of.
inline constexpr auto checkHeldReal = engineCallback<bodies::checkHeldReal>;
inline constexpr auto checkHeldInt32 = engineCallback<bodies::checkHeldInt32>;

}  // namespace tarvixcommon
