// Test control of the device utility library: preset readings, injected results and a call log.
// Used by tests and benchmarks only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define QV7391U_TEST_API __attribute__((visibility("default")))

namespace qv7391u_test {

enum class Call : int {
  ReadPower,
  ReadTemperature,
  ReadClockingStatus,
  GetDevicePath,
  IsExternalCalCorrupt,
  IsSelfCalCorrupt,
  ReadModuleRevision,
  ReadFactoryCalDataSize,
  ReadFactoryCalData,
  ReadExternalCalDataSize,
  ReadExternalCalData,
  ReadSelfCalDataSize,
  ReadSelfCalData,
  Count
};

enum class Blob : int { Factory, External, Self };

struct CallRecord {
  Call call;
  std::string devicePath;
  uint32_t index;  // 0 where the call has no index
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
// The path the library answers for a location (properties 1, 10, 11 and 12), unless one is set.
QV7391U_TEST_API std::string devicePathOf(uint32_t location1, uint32_t location10, uint32_t location11,
                                          uint32_t location12);
QV7391U_TEST_API void setDevicePath(uint32_t location1, uint32_t location10, uint32_t location11,
                                    uint32_t location12, const std::string& devicePath);
QV7391U_TEST_API void setCalCorrupt(const std::string& devicePath, bool external, bool self);
QV7391U_TEST_API void setModuleRevision(const std::string& devicePath, uint8_t revision);
QV7391U_TEST_API void setCalibrationBlob(const std::string& devicePath, Blob blob,
                                         std::vector<uint8_t> bytes);
// Blob reads of the board copy one byte less than asked for and report that count.
QV7391U_TEST_API void setShortBlobReads(const std::string& devicePath, bool shortReads);
// The next call of `call` returns `code` without doing its work when negative, after it otherwise.
QV7391U_TEST_API void failNextCall(Call call, int32_t code);
QV7391U_TEST_API std::vector<CallRecord> calls();
// Benchmarks switch the log off.
QV7391U_TEST_API void setLogging(bool on);

}  // namespace qv7391u_test
