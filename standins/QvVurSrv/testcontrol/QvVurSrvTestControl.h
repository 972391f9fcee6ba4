// Test control of the reconfigurable-I/O service: property answers, injected failures and a call
// log. Used by tests and benchmarks only.
#pragma once

#include <cstdint>
#include <vector>

#define QVVURSRV_TEST_API __attribute__((visibility("default")))

namespace qvvursrv_test {

struct CallRecord {
  uint32_t session;
  uint32_t property;
  bool operator==(const CallRecord&) const = default;
};

// Default answers back, overrides, faults and the log forgotten.
QVVURSRV_TEST_API void resetAll();
// The answer of `property` for every session without an override of its own.
QVVURSRV_TEST_API void setProperty(uint32_t property, uint32_t value);
QVVURSRV_TEST_API void setSessionProperty(uint32_t session, uint32_t property, uint32_t value);
// The next read of `property` reports `code` (negative) and answers 0.
QVVURSRV_TEST_API void failNextRead(uint32_t property, int32_t code);
QVVURSRV_TEST_API std::vector<CallRecord> calls();

}  // namespace qvvursrv_test
