// The board's calls into the device utility library and the reconfigurable-I/O service. Every
// failure throws with the library's status.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv7391API::MoonriseBoardDriver {

inline constexpr uint32_t kSupportedProduct = 30752;  // 0x7820

// Property 2 of the FPGA session's device; a failure throws unless an exception is propagating
// (then 0).
uint32_t readProductIdentifier(uint32_t session);
// Where the device sits, as the device utility library names it; at most 255 characters.
std::string getDevicePath(uint32_t session);
bool isExternalCalCorrupt(const std::string& devicePath);
bool isSelfCalCorrupt(const std::string& devicePath);
// 0: the FPGA is loaded and its clocking is configured.
uint32_t readClockingStatus(const std::string& devicePath);
uint8_t readModuleRevision(const std::string& devicePath);
std::vector<uint8_t> readFactoryCalData(const std::string& devicePath);
std::vector<uint8_t> readExternalCalData(const std::string& devicePath);
std::vector<uint8_t> readSelfCalData(const std::string& devicePath);

using BlobSizeFunction = int32_t (*)(const char* devicePath, uint32_t* size);
using BlobReadFunction = int32_t (*)(const char* devicePath, uint8_t* data, uint32_t size, uint32_t* count);
// A blob exactly as long as the reported size; a size of 0 reads nothing, a short read fails.
std::vector<uint8_t> readCalibrationBlob(const std::string& devicePath, BlobSizeFunction size,
                                         BlobReadFunction read);

}  // namespace qv7391API::MoonriseBoardDriver
