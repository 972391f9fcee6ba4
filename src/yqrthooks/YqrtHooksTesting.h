// Test control of the run-time hooks; only tests include this.
#pragma once

namespace yqrthooks {

// Forgets both settings and every resolved address.
void resetYqrtHooksForTesting();

}  // namespace yqrthooks
