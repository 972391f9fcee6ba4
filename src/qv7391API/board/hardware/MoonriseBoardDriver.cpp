/*
 * Thin wrappers over the device utility library and the reconfigurable-I/O service. Each call
 * fills an out-parameter and then turns a negative status into an exception, so callers only ever
 * see values. Positive statuses pass without notice. The device path read from a session is the
 * key for every later per-device read. The three calibration reads share one size-then-read
 * routine.
 */
#include "hardware/MoonriseBoardDriver.h"

#include <array>
#include <exception>

#include "QvVurSrv.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "qv7391u.h"

namespace qv7391API::MoonriseBoardDriver {

namespace {

constexpr const char* kFile = "hardware/MoonriseBoardDriver";
constexpr uint32_t kProductProperty = 2;
// Read in this order and passed in the same order to the path lookup.
constexpr std::array<uint32_t, 4> kLocationProperties = {1, 10, 11, 12};
constexpr uint32_t kPathBufferSize = 256;

// Only negative codes raise; zero and positive codes pass.
void check(int32_t code, int32_t line) {
  if (code < 0) qverr_raise(code, "error______code", kFile, line);
}

}  // namespace

uint32_t readProductIdentifier(uint32_t session) {
  int32_t status = 0;
  const uint32_t product = QvVurSrv_device_get32(session, kProductProperty, &status);
  // The check is skipped while another exception unwinds, so a call made during cleanup does not
  // throw a second one.
  if (status < 0 && std::uncaught_exceptions() == 0) qverr_throwIfError(status);
  return product;
}

std::string getDevicePath(uint32_t session) {
  std::array<uint32_t, 4> location{};
  // Any failing property throws before the path lookup runs.
  for (size_t i = 0; i < location.size(); ++i) {
    int32_t status = 0;
    location[i] = QvVurSrv_device_get32(session, kLocationProperties[i], &status);
    check(status, 56);
  }
  // Zero-filled, so a library that writes nothing yields an empty string.
  std::array<char, kPathBufferSize> buffer{};
  check(qv7391u_getDevicePath(location[0], location[1], location[2], location[3], buffer.data(),
                              kPathBufferSize),
        56);
  // The library does not promise a terminator.
  buffer.back() = '\0';
  return std::string(buffer.data());
}

bool isExternalCalCorrupt(const std::string& devicePath) {
  uint8_t corrupt = 0;
  check(qv7391u_isExternalCalCorrupt(devicePath.c_str(), &corrupt), 64);
  return corrupt != 0;
}

bool isSelfCalCorrupt(const std::string& devicePath) {
  uint8_t corrupt = 0;
  check(qv7391u_isSelfCalCorrupt(devicePath.c_str(), &corrupt), 71);
  return corrupt != 0;
}

uint32_t readClockingStatus(const std::string& devicePath) {
  uint32_t status = 0;
  check(qv7391u_readClockingStatus(devicePath.c_str(), &status), 102);
  return status;
}

uint8_t readModuleRevision(const std::string& devicePath) {
  uint8_t revision = 0;
  check(qv7391u_readModuleRevision(devicePath.c_str(), &revision), 114);
  return revision;
}

std::vector<uint8_t> readCalibrationBlob(const std::string& devicePath, BlobSizeFunction size,
                                         BlobReadFunction read) {
  uint32_t bytes = 0;
  check(size(devicePath.c_str(), &bytes), 24);
  // Sized to the reported byte count and zero-filled before the read.
  std::vector<uint8_t> blob(bytes, 0);
  // A size of 0 never calls the read function.
  if (bytes == 0) return blob;
  uint32_t count = 0;
  // The status is checked before the count, so a failing read throws its own status rather than
  // the short-read error.
  check(read(devicePath.c_str(), blob.data(), bytes, &count), 28);
  // Zero padding after a short read is no calibration data.
  if (count != bytes) qverr_raise(qvapalerr_conversionFailed, "error______code", kFile, 28);
  return blob;
}

// Each of the three wrappers pairs the size and read functions of one calibration area.
std::vector<uint8_t> readFactoryCalData(const std::string& devicePath) {
  return readCalibrationBlob(devicePath, qv7391u_readFactoryCalDataSize, qv7391u_readFactoryCalData);
}

std::vector<uint8_t> readExternalCalData(const std::string& devicePath) {
  return readCalibrationBlob(devicePath, qv7391u_readExternalCalDataSize, qv7391u_readExternalCalData);
}

std::vector<uint8_t> readSelfCalData(const std::string& devicePath) {
  return readCalibrationBlob(devicePath, qv7391u_readSelfCalDataSize, qv7391u_readSelfCalData);
}

}  // namespace qv7391API::MoonriseBoardDriver
