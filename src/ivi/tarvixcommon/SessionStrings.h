// Strings of the IVI session read through the engine binding: one DriverSetup entry without a
// parser, and any string attribute into a growable string.
#pragma once

#include <cstdint>

#include "ivibinding/IviEngine.h"
#include "platform/HtlString.h"

namespace tarvixcommon {

// The session's whole DriverSetup string: read into 256 characters and, when the engine answers
// with the size a longer string needs, read again at that size. Answers the read's warning, else 0
// (a size is no warning); a failing read answers its code and leaves the string empty.
ViStatus readDriverSetup(ViSession vi, qvhtl::String& setup);

// The value of the first "tag:value" entry of the session's DriverSetup string (tag matched
// with its letter case, anywhere), cut to bufferSize - 1 characters; an empty buffer when there is
// none. Answers the read's warning, else 0; a failing read answers its code.
ViStatus getDriverSetupTagValue(ViSession vi, const char* tag, int32_t bufferSize, char* buffer);

// Answers 0, the engine's answer, or 0xBFFF003C when the string cannot grow; a failing size query
// is also recorded on the session.
ViStatus getAttributeString(ViSession vi, const char* channelName, ViAttr attributeId, qvhtl::String& value);

}  // namespace tarvixcommon
