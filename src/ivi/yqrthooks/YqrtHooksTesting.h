// Test control of the run-time hooks; only tests include this.
#pragma once

#include <cstdint>

namespace yqrthooks {

// Forgets both settings and every resolved address.
void resetYqrtHooksForTesting();
// How many symbols the hooks have looked up in loaded modules so far.
uint64_t symbolLookupsForTesting();

}  // namespace yqrthooks
