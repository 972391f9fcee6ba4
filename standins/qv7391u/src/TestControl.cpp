/*
 * Changes the library's shared State for tests, each function under the same mutex the entry
 * points lock. Setters reach a device through map operator[], so naming an unknown path creates a
 * device with the default readings before the change is applied. addDevice, by contrast, leaves an
 * existing record untouched. Injected results and the call log live in the same State and are read
 * back or cleared here.
 */
#include <utility>

#include "Device.h"

namespace qv7391u_test {

namespace {
using Lock = std::lock_guard<std::mutex>;
}  // namespace

void resetAll() {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.devices.clear();
  s.devicePaths.clear();
  // Clears every pending injection, so no call kind starts with a result waiting.
  s.nextResults.fill(std::nullopt);
  s.log.clear();
  s.logging = true;
}

void addDevice(const std::string& devicePath) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  // try_emplace creates only a missing record, so a second add keeps the earlier readings.
  s.devices.try_emplace(devicePath);
}

void setPower(const std::string& devicePath, uint32_t index, double value) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  // operator[] on the inner map also creates an index that was missing.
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
  // There is one slot per call kind, so a second injection made before the call replaces the
  // first.
  s.nextResults[static_cast<size_t>(call)] = code;
}

std::vector<CallRecord> calls() {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  // Returns a copy, so the caller can read it after the lock is released.
  return s.log;
}

void setLogging(bool on) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.logging = on;
}

}  // namespace qv7391u_test

namespace qv7391u_test {

std::string devicePathOf(uint32_t location1, uint32_t location10, uint32_t location11, uint32_t location12) {
  return qv7391u::defaultDevicePath({location1, location10, location11, location12});
}

void setDevicePath(uint32_t location1, uint32_t location10, uint32_t location11, uint32_t location12,
                   const std::string& devicePath) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  // The key keeps the argument order that getDevicePath uses to look it up.
  s.devicePaths[{location1, location10, location11, location12}] = devicePath;
}

void setCalCorrupt(const std::string& devicePath, bool external, bool self) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.devices[devicePath].externalCalCorrupt = external;
  s.devices[devicePath].selfCalCorrupt = self;
}

void setModuleRevision(const std::string& devicePath, uint8_t revision) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.devices[devicePath].moduleRevision = revision;
}

void setCalibrationBlob(const std::string& devicePath, Blob blob, std::vector<uint8_t> bytes) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.devices[devicePath].blobs[static_cast<size_t>(blob)] = std::move(bytes);
}

void setShortBlobReads(const std::string& devicePath, bool shortReads) {
  qv7391u::State& s = qv7391u::state();
  Lock lock(s.mutex);
  s.devices[devicePath].shortBlobReads = shortReads;
}

}  // namespace qv7391u_test
