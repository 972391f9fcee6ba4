// Test control of the IVI engine: lock counts, a call log, results injected into calls and the
// inherent attributes that no option sets. Used by tests and benchmarks only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qvivi.h"

#define QVIVI_TEST_API __attribute__((visibility("default")))

namespace qvivi_test {

#define QVIVI_CALL_ENUM(group, fallback, result, name, params, args) name,
enum class Call : int {
  QVIVI_ENGINE_FUNCTIONS(QVIVI_CALL_ENUM) Count,
  LockSession = Ivi_LockSession,
  UnlockSession = Ivi_UnlockSession,
};
#undef QVIVI_CALL_ENUM

struct CallRecord {
  Call call;
  // The first argument when it is a session handle, else 0.
  uint32_t session;
  // The last argument when it is a ViBoolean pointer, else null.
  const void* callerHasLock;
  // The result of a status function, else 0.
  int32_t result;
  // Every argument in order, comma-separated: numbers in decimal, input texts quoted (or null),
  // other pointers in hexadecimal.
  std::string arguments;
};

// Forgets every session, lock count, injected result and log entry; logging back on.
QVIVI_TEST_API void resetAll();
QVIVI_TEST_API int32_t lockCount(uint32_t session);
// The next call of `call` returns `code`: an error does nothing else (it records no error
// information either, which a refusal of the engine's own does), a warning is returned after the
// work succeeded.
QVIVI_TEST_API void setNextResult(Call call, int32_t code);
// Every call of `call` from now on returns `code` (0 stops it).
QVIVI_TEST_API void setEveryResult(Call call, int32_t code);
// The next call of `call` runs `work` on its thread once its own work is done, before it returns, as
// another thread could act right then.
QVIVI_TEST_API void setAfterNextCall(Call call, std::function<void()> work);
QVIVI_TEST_API std::vector<CallRecord> calls();
// Benchmarks switch the log off so that it does not grow.
QVIVI_TEST_API void setLogging(bool on);
// Sets an inherent ViString attribute of a session (model, revisions, resource descriptor, ...).
QVIVI_TEST_API int32_t setInherentString(uint32_t session, uint32_t attributeId, const char* value);
// The same for the ViInt32 ones (class specification versions).
QVIVI_TEST_API int32_t setInherentInt32(uint32_t session, uint32_t attributeId, int32_t value);
// Coercing `name` in the repeated capability (the channel table is "Channel") gives `physical`'s
// text as it stands, as a configured virtual name does.
QVIVI_TEST_API int32_t addVirtualName(uint32_t session, const char* capability, const char* name,
                                      const char* physical);
// The name of a function of the list, for messages.
QVIVI_TEST_API const char* callName(Call call);

}  // namespace qvivi_test
