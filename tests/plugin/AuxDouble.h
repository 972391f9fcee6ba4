// The test program's own Tarvix7391_aux_* exports: they take the place of the auxiliary library's
// for the plug-in code linked into the program, log their calls and answer what the test sets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace auxdouble {

struct Counters {
  int initializeCalls = 0;
  int closeCalls = 0;
  int32_t initializeResult = 0;
  int32_t closeResult = 0;
  // The six workers: "Name(arguments)" per call, and one answer for all of them.
  std::vector<std::string> workerCalls;
  int32_t workerResult = 0;
};

// Reset by every test that uses it.
Counters& counters();

}  // namespace auxdouble
