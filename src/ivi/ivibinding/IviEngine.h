// The library's own binding of the IVI engine. The engine's functions are defined here under the
// engine's names, hidden in this library; the first call of any of them loads the engine
// ("qvivi.dll", else "ivi.dll") and resolves every entry point by name.
#pragma once

#ifndef QVIVI_API
#define QVIVI_API extern "C" __attribute__((visibility("hidden")))
#endif
#include "qvivi.h"

namespace ivibinding {

// 0 once the engine is loaded; 0xBFFA0000 when no engine library loads; 0xBFFA0009 when a
// required entry point is missing (the library is then released, and the next call tries again).
ViStatus loadIviEngine();

}  // namespace ivibinding
