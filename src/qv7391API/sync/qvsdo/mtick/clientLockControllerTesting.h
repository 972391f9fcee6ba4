// Test only: returns the process-wide IVI lock loader to its start state, unloading the functions.
#pragma once

namespace qvsdo {

void resetIviLockLoaderForTesting();

}  // namespace qvsdo
