// A device-support status handed to the IVI session: its code moved into the plug-in's ranges, a
// code the session cannot know nested under the plug-in's internal error, and the error recorded
// with an elaboration in the session's language (a line naming the device, then the description).
#pragma once

#include <cstdint>

#include "ivibinding/IviEngine.h"
#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

namespace tarvixsdi {

// Records a non-zero status on the session and returns its converted code; 0 for code 0. Failures
// inside only shorten the elaboration, never change the code.
ViStatus convertErrorStatus(ViSession vi, qverr::Status& status);

// How a caller hands a status to the session (the accessors take it so tests can watch).
using StatusConverter = ViStatus (*)(ViSession vi, qverr::Status& status);

// An error whose code is outside the IVI ranges becomes 0xBFFA4001 with the original description,
// with its "code", under "nested_error". A description that is not a JSON object stays as it is.
void nestForeignError(qverr::Status& status);

// Records the status with the device line and its translated text; `code` receives its code
// (untouched for code 0).
void reportErrorToIvi(ViSession vi, const qverr::Status& status, int32_t language, ViStatus& code);

// The translated line that names the device (attribute 1050304), ending in a line feed; nothing
// when the name is empty or cannot be read whole, or `scratch` already holds an error.
void buildDeviceElaboration(ViSession vi, int32_t language, qvhtl::String& out, qverr::Status& scratch);

}  // namespace tarvixsdi
