// Test control of the IVI engine: lock counts, a call log and the next result of each call.
// Used by tests and benchmarks only.
#pragma once

#include <cstdint>
#include <vector>

#define QVIVI_TEST_API __attribute__((visibility("default")))

namespace qvivi_test {

enum class Call : int { LockSession, UnlockSession, Count };

struct CallRecord {
  Call call;
  uint32_t session;
  const void* callerHasLock;
  int32_t result;
};

// Forgets every lock count, result and log entry.
QVIVI_TEST_API void resetAll();
QVIVI_TEST_API int32_t lockCount(uint32_t session);
// The next call of `call` returns `code` (0, a warning or an error).
QVIVI_TEST_API void setNextResult(Call call, int32_t code);
QVIVI_TEST_API std::vector<CallRecord> calls();

}  // namespace qvivi_test
