#include "Device.h"

namespace qv7391u_test {

namespace {
using Lock = std::lock_guard<std::mutex>;
}  // namespace

void resetAll() {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.devices.clear();
  s.nextResults.fill(std::nullopt);
  s.log.clear();
  s.logging = true;
}

void addDevice(const std::string& devicePath) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.devices.try_emplace(devicePath);
}

void setPower(const std::string& devicePath, uint32_t index, double value) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.devices[devicePath].power[index] = value;
}

void setTemperature(const std::string& devicePath, uint32_t index, double value) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.devices[devicePath].temperature[index] = value;
}

void setClockingStatus(const std::string& devicePath, uint32_t status) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.devices[devicePath].clockingStatus = status;
}

void failNextCall(Call call, int32_t code) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.nextResults[static_cast<size_t>(call)] = code;
}

std::vector<CallRecord> calls() {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  return s.log;
}

void setLogging(bool on) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.logging = on;
}

}  // namespace qv7391u_test
