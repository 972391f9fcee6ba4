// Test control of the engine binding; only tests include this.
#pragma once

namespace ivibinding {

// Forgets the loaded engine (releasing the library), so that the next call loads again.
void resetIviEngineForTesting();
// How many times an engine library was loaded since the last reset.
int iviEngineLoadsForTesting();

}  // namespace ivibinding
