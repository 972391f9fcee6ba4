/*
 * Opens a board and builds its hardware object. The code checks the arguments, opens an FPGA
 * session with the bitfile, and reads the device path. It downloads and runs the bitfile when the
 * caller forces it or the clocking status reads nonzero. A routing reset guard is initiated and
 * completed on every open. Only after that does the code check the product, build the device
 * capabilities and load the calibration data, all of which go into a new MoonriseHardware.
 */
#include "hardware/MoonriseHardwareFactory.h"

#include <utility>
#include <vector>

#include "QvFpga.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "hardware/AutoFPGASessionHandler.h"
#include "hardware/MoonriseBoardDriver.h"
#include "hardware/MoonriseBoardParts.h"
#include "hardware/MoonriseHardware.h"
#include "hardware/RoutingResetGuard.h"
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvMoonriseCalData/MoonriseCalData.h"
#include "rocout/session/RoCoSessionInterface.h"

namespace qv7391API {

namespace {

constexpr const char* kFile = "hardware/MoonriseHardwareFactory";
constexpr uint32_t kRunAttribute = 0;

// Only negative codes raise; zero and positive codes pass through.
void checkFpga(int32_t code, int32_t line) {
  if (code < 0) qverr_raise(code, "error______code", kFile, line);
}

}  // namespace

std::shared_ptr<MoonriseHardware> MoonriseHardwareFactory::create(
    const char* resourceName, const char* bitfile, bool forceDownload,
    std::shared_ptr<rocout::RoCoSessionInterface> routing, const char* routingDeviceName,
    std::shared_ptr<MoonriseBoardPartsInterface> parts) {
  // `bitfile` and `parts` are not checked here; a null `parts` is passed on as it is.
  if (resourceName == nullptr || routingDeviceName == nullptr || !routing) {
    qverr_raise(qvapalerr_invalidParameter, "nQVAPALS100_tStatus_kInvalidParameter", kFile, 20);
  }
  std::shared_ptr<AutoFPGASessionHandler> session = makeFpgaSession();
  RoutingResetGuard guard(routing, routingDeviceName);
  AutoFPGASessionHandler::open(*session, resourceName, bitfile);
  std::string devicePath = MoonriseBoardDriver::getDevicePath(session->session);

  // A nonzero clocking status is treated like `forceDownload`, so the bitfile is loaded again
  // without the caller asking.
  if (forceDownload || MoonriseBoardDriver::readClockingStatus(devicePath) != 0) {
    // Initiating first puts the routing reset notice before the FPGA reset done by Download and
    // Run.
    if (!guard.initiated()) guard.initiate();
    checkFpga(QvFpgaDll_Download(session->session), 37);
    checkFpga(QvFpgaDll_Run(session->session, kRunAttribute), 38);
  }
  // Both paths reach here, so the guard is initiated and completed on every open, not only after a
  // download.
  if (!guard.initiated()) guard.initiate();
  guard.complete();

  // Capabilities and calibration are read after the guard completes, so an unsupported product or
  // corrupt calibration raises only after routing has been told of the reset.
  std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps = createDeviceCapabilities(session->session);
  std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData = loadCalibrationData(devicePath);
  return std::make_shared<MoonriseHardware>(session, std::move(devicePath), std::move(calData),
                                            std::move(devCaps), std::move(routing), routingDeviceName,
                                            std::move(parts));
}

std::shared_ptr<hsaiGroupB::GroupBDevCaps> createDeviceCapabilities(uint32_t session) {
  const uint32_t product = MoonriseBoardDriver::readProductIdentifier(session);
  // Any product other than the one supported identifier is refused; nothing is built for it.
  if (product != MoonriseBoardDriver::kSupportedProduct) {
    qverr_raise(qvmxl::kErrorSupportForDeviceNotInstalled, "qvmxl::kErrorSupportForDeviceNotInstalled", kFile,
                72);
  }
  auto devCaps = std::make_shared<hsaiGroupB::Moonrise1GSpsDevCaps>();
  devCaps->initialize();
  return devCaps;
}

// Both corruption checks run before any data is read; if both sets are corrupt, the
// external-calibration error is the one raised.
std::shared_ptr<qvMoonriseCalData::MoonriseCalData> loadCalibrationData(const std::string& devicePath) {
  if (MoonriseBoardDriver::isExternalCalCorrupt(devicePath)) {
    qverr_raise(qvmxl::kErrorExtCalConstsInvalid, "qvmxl::kErrorExtCalConstsInvalid", kFile, 87);
  }
  if (MoonriseBoardDriver::isSelfCalCorrupt(devicePath)) {
    qverr_raise(qvmxl::kErrorSelfCalConstsInvalid, "qvmxl::kErrorSelfCalConstsInvalid", kFile, 91);
  }
  const std::vector<uint8_t> self = MoonriseBoardDriver::readSelfCalData(devicePath);
  const std::vector<uint8_t> external = MoonriseBoardDriver::readExternalCalData(devicePath);
  const std::vector<uint8_t> factory = MoonriseBoardDriver::readFactoryCalData(devicePath);
  // The reads happen in the order self, external, factory, but the constructor takes them as
  // factory, external, self.
  return std::make_shared<qvMoonriseCalData::MoonriseCalData>(factory, external, self);
}

}  // namespace qv7391API
