// How the accessors hand a failure to the IVI session.
#pragma once

#include "ivibinding/IviEngine.h"

namespace qverr {
struct Status;
}

namespace tarvixsdi {

// Records a non-zero status on the session, its code mapped into the IVI ranges and its description
// translated in the session's language, and returns the code; 0 for code 0.
using StatusConverter = ViStatus (*)(ViSession vi, qverr::Status& status);

ViStatus convertAccessorStatus(ViSession vi, qverr::Status& status);

}  // namespace tarvixsdi
