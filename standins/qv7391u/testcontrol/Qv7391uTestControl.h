// Test control of the device utility library: preset readings, injected results and a call log.
// Used by tests and benchmarks only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define QV7391U_TEST_API __attribute__((visibility("default")))

namespace qv7391u_test {

enum class Call : int { ReadPower, ReadTemperature, ReadClockingStatus, Count };

struct CallRecord {
  Call call;
  std::string devicePath;
  uint32_t index;  // 0 for the clocking status
  bool operator==(const CallRecord&) const = default;
};

// Forgets every device, injected result and log entry; the log is switched back on.
QV7391U_TEST_API void resetAll();
// A board with the default readings; adding one that exists keeps its readings.
QV7391U_TEST_API void addDevice(const std::string& devicePath);
// Readings of a board (added on first use); each names its index into existence.
QV7391U_TEST_API void setPower(const std::string& devicePath, uint32_t index, double value);
QV7391U_TEST_API void setTemperature(const std::string& devicePath, uint32_t index, double value);
QV7391U_TEST_API void setClockingStatus(const std::string& devicePath, uint32_t status);
// The next call of `call` returns `code` without doing its work when negative, after it otherwise.
QV7391U_TEST_API void failNextCall(Call call, int32_t code);
QV7391U_TEST_API std::vector<CallRecord> calls();
// Benchmarks switch the log off.
QV7391U_TEST_API void setLogging(bool on);

}  // namespace qv7391u_test
