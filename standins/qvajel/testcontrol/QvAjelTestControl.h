// Test control of the synchronization library: registered blocks, the time-stamp script, faults and
// a call log. Used by tests and benchmarks only.
#pragma once

#include <cstdint>
#include <vector>

#define QVAJEL_TEST_API __attribute__((visibility("default")))

namespace qvajel_test {

// The entry points, in the library's order.
enum class Call : int {
  RegisterSession,
  RegisterSessionGetKey,
  UnregisterSession,
  GetRefTimestamp,
  RegisterRemoteSession,
  UnregisterRemoteSession,
  GetServerSessionFromRemoteClientSession,
  GetRemoteClientSessionFromServerSession,
  Count
};

struct Blocks {
  void* primary = nullptr;
  void* secondary = nullptr;
};

// One call as it arrived: the 32-bit arguments, then the pointer arguments, in order.
struct CallRecord {
  Call call;
  std::vector<uint32_t> values;
  std::vector<const void*> pointers;
  const void* status;
  int32_t codeOnEntry;
};

// Forgets every session, the script, faults and the log; keys start again at 0x7000 and the log
// is switched back on.
QVAJEL_TEST_API void resetAll();

// The blocks registered under `key`; nulls when it is not registered.
QVAJEL_TEST_API Blocks registeredBlocks(uint32_t key);
QVAJEL_TEST_API std::vector<uint32_t> registeredKeys();

// getRefTimestamp answers false `falseAnswers` times, then true with this fraction from then on.
QVAJEL_TEST_API void setRefTimestampScript(uint32_t falseAnswers, uint64_t numerator, uint64_t denominator);

// The next call of `call` writes `code` and a JSON text naming the entry point into the status and
// returns its default, doing nothing else.
QVAJEL_TEST_API void failNextCall(Call call, int32_t code);

QVAJEL_TEST_API std::vector<CallRecord> calls();
// The log costs memory per call; benchmarks switch it off.
QVAJEL_TEST_API void setCallLog(bool on);

}  // namespace qvajel_test

// The number of entry-point calls so far, by a plain name: tests reach a variant library, which
// they do not link, through the loader.
extern "C" QVAJEL_TEST_API uint64_t qvajel_test_callCount();
