/*
 * Implements the device utility library's C entry points over one State object that test control
 * also writes. Every entry point locks that state's single mutex, logs itself while logging is on,
 * and takes any one-shot result injected for its call kind before it looks at the device or the
 * out pointer. An injected negative code is returned before any of that work; an injected
 * non-negative code replaces the 0 once the work succeeds. readIndexed, onDevice, blobSize and
 * blobRead share this frame for indexed readings, single values and calibration bytes.
 * getDevicePath needs no device: it answers from a location-to-path table or a default text.
 */
#include "qv7391u.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "Device.h"

namespace qv7391u {

// A function-local static, built on the first call from either the library or test control, and
// shared by both for the life of the process.
State& state() {
  static State s;
  return s;
}

namespace {

using qv7391u_test::Call;

// Takes the injected result of the call, if any.
std::optional<int32_t> takeResult(State& s, Call call) {
  // Call values below Count index the array, one slot per entry point.
  auto& slot = s.nextResults[static_cast<size_t>(call)];
  const std::optional<int32_t> result = slot;
  // Clearing the slot makes an injection one-shot: the next call of the same kind runs without it.
  slot.reset();
  return result;
}

// Logs the call and finds its device; null for a path that names none.
Device* enter(State& s, Call call, const char* devicePath, uint32_t index) {
  const std::string path = devicePath != nullptr ? devicePath : "";
  // Logging comes before the lookup, so calls on unknown paths are recorded too, with the path as
  // given.
  if (s.logging) s.log.push_back({call, path, index});
  const auto found = s.devices.find(path);
  // The pointer into the map is used only while the caller still holds the lock.
  return found != s.devices.end() ? &found->second : nullptr;
}

int32_t readIndexed(Call call, std::map<uint32_t, double> Device::*readings, const char* devicePath,
                    uint32_t index, double* value) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Device* device = enter(s, call, devicePath, index);
  // The injection is taken before any check, so a call that then fails for a missing device or a
  // null pointer still uses it up.
  const std::optional<int32_t> injected = takeResult(s, call);
  if (injected && *injected < 0) return *injected;
  if (device == nullptr) return kQv7391uErrInvalidDevice;
  // The device is checked first, so an unknown path with a null value pointer reports
  // kQv7391uErrInvalidDevice.
  if (value == nullptr) return kQv7391uErrNullPointer;
  const auto found = (device->*readings).find(index);
  // On a device with the default readings, power index 1 gives 4.2 and returns 0. Index 3 returns
  // kQv7391uErrInvalidIndex and leaves the value as it was.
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

// Uses the same order of checks as readIndexed, and is logged with index 0 because this call has
// no index.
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

namespace qv7391u {

// Location {2, 5, 0, 3} gives "PXI2::5::0::3". Test control's devicePathOf returns this same text.
std::string defaultDevicePath(const std::array<uint32_t, 4>& location) {
  return "PXI" + std::to_string(location[0]) + "::" + std::to_string(location[1]) +
         "::" + std::to_string(location[2]) + "::" + std::to_string(location[3]);
}

namespace {

// The common frame of a call on one device's record: log, injected result, device, out pointer.
template <class Out, class Body>
int32_t onDevice(qv7391u_test::Call call, const char* devicePath, Out* out, Body&& body) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  Device* device = enter(s, call, devicePath, 0);
  const std::optional<int32_t> injected = takeResult(s, call);
  if (injected && *injected < 0) return *injected;
  if (device == nullptr) return kQv7391uErrInvalidDevice;
  if (out == nullptr) return kQv7391uErrNullPointer;
  body(*device);
  return injected.value_or(0);
}

int32_t blobSize(qv7391u_test::Call call, qv7391u_test::Blob blob, const char* devicePath, uint32_t* size) {
  return onDevice(call, devicePath, size, [&](Device& device) {
    *size = static_cast<uint32_t>(device.blobs[static_cast<size_t>(blob)].size());
  });
}

int32_t blobRead(qv7391u_test::Call call, qv7391u_test::Blob blob, const char* devicePath, uint8_t* data,
                 uint32_t size, uint32_t* count) {
  // A null buffer is refused only when bytes are asked for. Nulling count makes onDevice answer
  // kQv7391uErrNullPointer, while a null buffer with size 0 copies nothing and reports a count of
  // 0.
  if (data == nullptr && size > 0) count = nullptr;  // refused as a null out pointer
  return onDevice(call, devicePath, count, [&](Device& device) {
    const std::vector<uint8_t>& bytes = device.blobs[static_cast<size_t>(blob)];
    size_t copied = std::min<size_t>(size, bytes.size());
    // A 10-byte blob read with size 4 copies 4 bytes, or 3 with short reads on. The guard keeps a
    // zero count from wrapping below zero.
    if (device.shortBlobReads && copied > 0) --copied;
    std::copy_n(bytes.begin(), copied, data);
    *count = static_cast<uint32_t>(copied);
  });
}

}  // namespace

}  // namespace qv7391u

using qv7391u_test::Blob;
using qv7391u_test::Call;

QV7391U_API int32_t qv7391u_getDevicePath(uint32_t location1, uint32_t location10, uint32_t location11,
                                          uint32_t location12, char* buffer, uint32_t size) {
  qv7391u::State& s = qv7391u::state();
  std::lock_guard<std::mutex> lock(s.mutex);
  const std::array<uint32_t, 4> location{location1, location10, location11, location12};
  // Logged with an empty path and index 0, and without any device lookup, so a location with no
  // registered device still gets an answer.
  if (s.logging) s.log.push_back({Call::GetDevicePath, "", 0});
  const std::optional<int32_t> injected = qv7391u::takeResult(s, Call::GetDevicePath);
  if (injected && *injected < 0) return *injected;
  if (buffer == nullptr) return kQv7391uErrNullPointer;
  const auto known = s.devicePaths.find(location);
  const std::string path =
      known != s.devicePaths.end() ? known->second : qv7391u::defaultDevicePath(location);
  // strncpy writes at most size bytes. A shorter path is followed by zeros up to size; a path of
  // size bytes or more fills the buffer with no terminator.
  std::strncpy(buffer, path.c_str(), size);
  return injected.value_or(0);
}

// Writes 1 for a corrupt flag and 0 otherwise.
QV7391U_API int32_t qv7391u_isExternalCalCorrupt(const char* devicePath, uint8_t* corrupt) {
  return qv7391u::onDevice(Call::IsExternalCalCorrupt, devicePath, corrupt,
                           [&](qv7391u::Device& device) { *corrupt = device.externalCalCorrupt ? 1 : 0; });
}

QV7391U_API int32_t qv7391u_isSelfCalCorrupt(const char* devicePath, uint8_t* corrupt) {
  return qv7391u::onDevice(Call::IsSelfCalCorrupt, devicePath, corrupt,
                           [&](qv7391u::Device& device) { *corrupt = device.selfCalCorrupt ? 1 : 0; });
}

// A device added without a revision set answers 'A'.
QV7391U_API int32_t qv7391u_readModuleRevision(const char* devicePath, uint8_t* revision) {
  return qv7391u::onDevice(Call::ReadModuleRevision, devicePath, revision,
                           [&](qv7391u::Device& device) { *revision = device.moduleRevision; });
}

QV7391U_API int32_t qv7391u_readFactoryCalDataSize(const char* devicePath, uint32_t* size) {
  // Factory, External and Self index the three blobs of Device, in that order.
  return qv7391u::blobSize(Call::ReadFactoryCalDataSize, Blob::Factory, devicePath, size);
}

QV7391U_API int32_t qv7391u_readFactoryCalData(const char* devicePath, uint8_t* data, uint32_t size,
                                               uint32_t* count) {
  return qv7391u::blobRead(Call::ReadFactoryCalData, Blob::Factory, devicePath, data, size, count);
}

QV7391U_API int32_t qv7391u_readExternalCalDataSize(const char* devicePath, uint32_t* size) {
  return qv7391u::blobSize(Call::ReadExternalCalDataSize, Blob::External, devicePath, size);
}

QV7391U_API int32_t qv7391u_readExternalCalData(const char* devicePath, uint8_t* data, uint32_t size,
                                                uint32_t* count) {
  return qv7391u::blobRead(Call::ReadExternalCalData, Blob::External, devicePath, data, size, count);
}

QV7391U_API int32_t qv7391u_readSelfCalDataSize(const char* devicePath, uint32_t* size) {
  return qv7391u::blobSize(Call::ReadSelfCalDataSize, Blob::Self, devicePath, size);
}

QV7391U_API int32_t qv7391u_readSelfCalData(const char* devicePath, uint8_t* data, uint32_t size,
                                            uint32_t* count) {
  return qv7391u::blobRead(Call::ReadSelfCalData, Blob::Self, devicePath, data, size, count);
}
