// Opens a real board: the FPGA session, the bitfile when it must be loaded, the device
// capabilities by product, the calibration data, then the board's bring-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rocout {
class RoCoSessionInterface;
}
namespace hsaiGroupB {
class GroupBDevCaps;
}
namespace qvMoonriseCalData {
class MoonriseCalData;
}

namespace qv7391API {

class MoonriseHardware;
class MoonriseBoardPartsInterface;

class MoonriseHardwareFactory {
 public:
  // Tells the routing library about a device reset on every open. `parts` null: the real parts.
  static std::shared_ptr<MoonriseHardware> create(
      const char* resourceName, const char* bitfile, bool forceDownload,
      std::shared_ptr<rocout::RoCoSessionInterface> routing, const char* routingDeviceName,
      std::shared_ptr<MoonriseBoardPartsInterface> parts = nullptr);
};

// The capabilities of the product behind the FPGA session.
std::shared_ptr<hsaiGroupB::GroupBDevCaps> createDeviceCapabilities(uint32_t session);
// The three calibration sets of the device, refused when the device marks one corrupt.
std::shared_ptr<qvMoonriseCalData::MoonriseCalData> loadCalibrationData(const std::string& devicePath);

}  // namespace qv7391API
