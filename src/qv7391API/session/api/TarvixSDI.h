// The public header lives in include/. The library's own code and its tests include it by this name
// and pass their C++ record types (qverr::Status, qvsdo::WaveformInfo) where C callers pass the C ones.
#pragma once

#define TARVIXSDI_LIBRARY_TYPES
#include <TarvixSDI.h>
