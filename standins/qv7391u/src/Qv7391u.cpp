#include "qv7391u.h"

#include <map>
#include <optional>
#include <string>

#include "Device.h"

namespace qv7391u {

State& state() {
  static State s;
  return s;
}

namespace {

using qv7391u_test::Call;

// Takes the injected result of the call, if any.
std::optional<int32_t> takeResult(State& s, Call call) {
  auto& slot = s.nextResults[static_cast<size_t>(call)];
  const std::optional<int32_t> result = slot;
  slot.reset();
  return result;
}

// Logs the call and finds its device; null for a path that names none.
Device* enter(State& s, Call call, const char* devicePath, uint32_t index) {
  const std::string path = devicePath != nullptr ? devicePath : "";
  if (s.logging) s.log.push_back({call, path, index});
  const auto found = s.devices.find(path);
  return found != s.devices.end() ? &found->second : nullptr;
}

int32_t readIndexed(Call call, std::map<uint32_t, double> Device::*readings, const char* devicePath,
                    uint32_t index, double* value) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Device* device = enter(s, call, devicePath, index);
  const std::optional<int32_t> injected = takeResult(s, call);
  if (injected && *injected < 0) return *injected;
  if (device == nullptr) return kQv7391uErrInvalidDevice;
  if (value == nullptr) return kQv7391uErrNullPointer;
  const auto found = (device->*readings).find(index);
  if (found == (device->*readings).end()) return kQv7391uErrInvalidIndex;
  *value = found->second;
  return injected.value_or(0);
}

}  // namespace

}  // namespace qv7391u

QV7391U_API int32_t qv7391u_readPower(const char* devicePath, uint32_t index, double* value) {
  return qv7391u::readIndexed(qv7391u_test::Call::ReadPower, &qv7391u::Device::power, devicePath, index,
                              value);
}

QV7391U_API int32_t qv7391u_readTemperature(const char* devicePath, uint32_t index, double* value) {
  return qv7391u::readIndexed(qv7391u_test::Call::ReadTemperature, &qv7391u::Device::temperature, devicePath,
                              index, value);
}

QV7391U_API int32_t qv7391u_readClockingStatus(const char* devicePath, uint32_t* status) {
  qv7391u::State& s = qv7391u::state();
  std::lock_guard<std::mutex> lock(s.mutex);
  qv7391u::Device* device = qv7391u::enter(s, qv7391u_test::Call::ReadClockingStatus, devicePath, 0);
  const std::optional<int32_t> injected = qv7391u::takeResult(s, qv7391u_test::Call::ReadClockingStatus);
  if (injected && *injected < 0) return *injected;
  if (device == nullptr) return kQv7391uErrInvalidDevice;
  if (status == nullptr) return kQv7391uErrNullPointer;
  *status = device->clockingStatus;
  return injected.value_or(0);
}
