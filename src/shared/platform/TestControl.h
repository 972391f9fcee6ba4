// Test control of the shared code: what tests change in the process beside the hooks of the
// platform headers (clock, load names). Only tests call these; product code never does.
#pragma once

#include <cstdint>

// Forgets the built-in path variables, which are kept once read; the next lookup reads them
// again, so a test can switch registry files.
void qvxlator_resetPathVariables();

// The translator's search path takes `user` for the process's own user; negative: the real one.
// Lets a test make a folder of another user where it cannot chown.
void qvxlator_pretendProcessUser(int64_t user);
