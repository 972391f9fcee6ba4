// The test program's own Tarvix7391_aux_Initialize and Tarvix7391_aux_Close: they take the place
// of the auxiliary library's for the plug-in code linked into the program, count their calls and
// answer what the test sets.
#pragma once

#include <cstdint>

namespace auxdouble {

struct Counters {
  int initializeCalls = 0;
  int closeCalls = 0;
  int32_t initializeResult = 0;
  int32_t closeResult = 0;
};

// Reset by every test that uses it.
Counters& counters();

}  // namespace auxdouble
