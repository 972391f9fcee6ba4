// Bring-up, teardown, reset and the device report of the real board.
#include "hardware/MoonriseHardware.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "QvFpga.h"
#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "hardware/AutoFPGASessionHandler.h"
#include "hardware/MoonriseBoardDriver.h"
#include "hardware/MoonriseBoardParts.h"
#include "hardware/RegisterBusFpgaResources.h"
#include "hardware/RoutingResetGuard.h"
#include "hsaiMrecacq/MultirecordAcquisition.h"
#include "moonriseScopeDefaultFpga_cpp/FiltersSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp/MoonriseScopeDefaultFpgaResources.h"
#include "moonriseScopeDefaultFpga_cpp/ProbeCompensationSubsystem.h"
#include "qvHsaiDevCaps/GroupB/GroupBDevCaps.h"
#include "qvHsaiUtilities/GroupB/DeviceStatus.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvMoonriseCalData/MoonriseCalData.h"
#include "qvMoonriseHLConfig/MoonriseHLCommitInterface.h"
#include "qvMoonriseHLConfig/MoonriseHLVerifyBase.h"
#include "qvifw/ContextInterface.h"
#include "qvifw/InstructionTarget.h"
#include "qvifw/SubsystemMapInterface.h"
#include "qvisl/BitfileVurShared.h"
#include "qvsyncidl/SyncResourcesInterface.h"
#include "rocout/session/RoCoSessionInterface.h"

namespace qv7391API {

namespace {

// Location tag for errors raised from this file.
constexpr const char* kFile = "hardware/MoonriseHardware";
// Identifier of the board's child context, looked up under root context 0.
constexpr uint16_t kBoardSubsystem = 2000;
// Attribute value handed to the FPGA run after each download.
constexpr uint32_t kRunAttribute = 0;

// Negative FPGA statuses raise; zero and positive statuses pass.
void checkFpga(int32_t code, int32_t line) {
  if (code < 0) qverr_raise(code, "error______code", kFile, line);
}

// Bits 0 to 8 each fill one flag, and higher bits are ignored. Example: 0x0081 sets the channel-0
// overload and warm-up done flags and clears the rest.
hsaiGroupB::DeviceStatus unpackDeviceStatus(uint16_t word) {
  const auto bit = [word](int n) { return ((word >> n) & 1u) != 0; };
  hsaiGroupB::DeviceStatus status;
  status.overload.channel0 = bit(0);
  status.overload.channel1 = bit(1);
  status.dcPowerFault = bit(2);
  status.sampleClockUnlocked = bit(3);
  status.statusBit4 = bit(4);
  status.statusBit5 = bit(5);
  status.statusBit6 = bit(6);
  status.warmUpDone = bit(7);
  status.statusBit8 = bit(8);
  return status;
}

// Turns a missing part into resource-not-found instead of a null dereference. Parts go missing
// when a reset released them and the rebuild stopped before reaching them.
template <class Part>
Part& present(const std::unique_ptr<Part>& part, int32_t line) {
  if (!part) qverr_raise(qvapalerr_resourceNotFound, "nQVAPALS100_tStatus_kResourceNotFound", kFile, line);
  return *part;
}

}  // namespace

// A null parts factory falls back to the real one, so only callers supplying fakes pass one.
MoonriseHardware::MoonriseHardware(std::shared_ptr<AutoFPGASessionHandler> fpgaSession,
                                   std::string devicePath,
                                   std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData,
                                   std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps,
                                   std::shared_ptr<rocout::RoCoSessionInterface> routing,
                                   std::string routingDeviceName,
                                   std::shared_ptr<MoonriseBoardPartsInterface> parts)
    : fpgaSession_(std::move(fpgaSession)),
      devicePath_(std::move(devicePath)),
      calData_(std::move(calData)),
      devCaps_(std::move(devCaps)),
      routing_(std::move(routing)),
      routingDeviceName_(std::move(routingDeviceName)),
      parts_(parts ? std::move(parts) : std::make_shared<MoonriseBoardParts>()) {
  // A throw here destroys the unique_ptr members already built, so a failed constructor leaves no
  // parts behind.
  setUp();
}

// Releases the parts explicitly, in reverse build order, before the members themselves are
// destroyed.
MoonriseHardware::~MoonriseHardware() { releaseParts(); }

// Reverse of the build order in setUp: each part is reset before the parts it was built over,
// ending with the bus and its resources.
void MoonriseHardware::releaseParts() noexcept {
  personality_.reset();
  sync_.reset();
  acquisition_.reset();
  commit_.reset();
  verify_.reset();
  subsystemMap_.reset();
  bus_.reset();
  busResources_.reset();
}

void MoonriseHardware::setUp() {
  const uint32_t session = fpgaSession_->session;
  // A bitfile view over the same session, passed to the register-bus resources.
  qvisl::BitfileVurShared bitfile(session);
  // Stays false until every step below succeeds, so a partial bring-up reports the sample clock as
  // unlocked.
  broughtUp_ = false;

  busResources_ = parts_->makeRegisterBusResources(session, bitfile);
  bus_ = parts_->makeRegisterBus(*busResources_);
  subsystemMap_ = parts_->makeSubsystemMap(*bus_);
  nQVAPALS100::tStatus status;
  // The board context is searched only if the root exists. The status is checked before the null
  // test, so a lookup error surfaces with its own code.
  qvifw::ContextInterface* root = subsystemMap_->getContext(0, status);
  qvifw::ContextInterface* board = root != nullptr ? root->findChild(kBoardSubsystem, 0, status) : nullptr;
  qverr_throwIfApalError(status);
  if (board == nullptr)
    qverr_raise(qvapalerr_resourceNotFound, "nQVAPALS100_tStatus_kResourceNotFound", kFile, 120);

  // Verify is built before commit because ensureClockConfigured needs both. Acquisition,
  // synchronization and personality then follow.
  verify_ = parts_->makeVerify(devCaps_, calData_);
  commit_ =
      parts_->makeCommit(*bus_, *board, devicePath_, static_cast<uint32_t>(devCaps_->getDcPowerTimeout()));
  verify_->ensureClockConfigured(*commit_);
  acquisition_ = parts_->makeAcquisition(session, *bus_, *board);
  // Synchronization alone gets the root context.
  sync_ = parts_->makeSynchronization(*commit_, calData_, devCaps_, *bus_, *root);
  personality_ = parts_->makePersonality(*bus_, *board);

  // Loads the default low and high counts, then sets and clears reset.
  auto& probe = personality_->getProbeCompensationSubsystem();
  probe.setDefaultLowCount();
  probe.setDefaultHighCount();
  probe.setReset(true);
  probe.setReset(false);

  // Settling parameters come from the device capabilities, each narrowed to 32 bits. p4 is always
  // 0, and p3 is read with argument 2.
  qvmoonriseconfig::SettlingParameters settling;
  settling.p0 = static_cast<uint32_t>(devCaps_->getSettlingParameter0());
  settling.p1 = static_cast<uint32_t>(devCaps_->getSettlingParameter1());
  settling.p2 = static_cast<uint32_t>(devCaps_->getSettlingParameter2());
  settling.p3 = static_cast<uint32_t>(devCaps_->getSettlingParameter3(2));
  settling.p4 = 0;
  settling.p5 = static_cast<uint32_t>(devCaps_->settlingParameter5);
  commit_->setSettlingParameters(settling, static_cast<uint32_t>(devCaps_->calDacSettlingTime));

  // The status word is unpacked into flags and judged by the verifier; a throw here leaves
  // broughtUp_ false.
  verify_->checkDeviceStatus(unpackDeviceStatus(commit_->getDeviceStatusWord()));
  if (!commit_->areMemoryBanksReady()) {
    qverr_raise(hsaiConfigErrors::kErrorDram, "hsaiConfigErrors::kErrorDram", kFile, 166,
                [](qverr_JsonCursor& cursor) {
                  cursor.addElaborationText("One or more DRAM Banks failed to initialize.");
                });
  }

  // Strobes a filter update on each channel from 0 up to the capability count; a count of 0 or
  // less strobes none.
  auto& filters = personality_->getFiltersSubsystem();
  const int32_t channels = devCaps_->getNumberOfChannels();
  for (int32_t channel = 0; channel < channels; ++channel)
    filters.strobeFilterUpdate(static_cast<uint8_t>(channel));
  broughtUp_ = true;
}

// Marks the board down and releases all parts, so no part is in use while the FPGA is downloaded
// and run again.
void MoonriseHardware::resetDevice() {
  broughtUp_ = false;
  releaseParts();
  {
    // The guard lives only across the download and the run, and is destroyed before setUp.
    RoutingResetGuard guard(routing_, routingDeviceName_.c_str());
    checkFpga(QvFpgaDll_Download(fpgaSession_->session), 986);
    checkFpga(QvFpgaDll_Run(fpgaSession_->session, kRunAttribute), 987);
  }
  // If download, run or setUp throws, the parts stay released or partly built, and the accessors
  // report resource-not-found for the missing ones.
  setUp();
}

// The status read can throw. A zero status still reports false when the last bring-up did not
// finish.
bool MoonriseHardware::isSampleClockLocked() {
  const uint32_t clockingStatus = MoonriseBoardDriver::readClockingStatus(devicePath_);
  return clockingStatus == 0 && broughtUp_;
}

// Joins the "label: value" pairs with ", " in the order listed. Example: product 30752 prints as
// x7820.
std::string MoonriseHardware::getDeviceInfoReport() {
  uint8_t year = 0, month = 0, day = 0, hour = 0;
  // Goes through the accessor, so a missing commit part throws before any other read.
  commit().readCpldRevisionDate(year, month, day, hour);

  uint32_t signature[4] = {};
  uint32_t length = 4;
  checkFpga(QvFpgaDll_GetBitfileSignature(fpgaSession_->session, signature, &length), 1046);
  // The prefix x plus four 8-digit words is 33 characters, which fits within 40.
  char signatureText[40];
  std::snprintf(signatureText, sizeof(signatureText), "x%08X%08X%08X%08X", signature[0], signature[1],
                signature[2], signature[3]);

  const uint32_t product = MoonriseBoardDriver::readProductIdentifier(fpgaSession_->session);
  char date[32];
  // Each date byte prints as two hexadecimal digits after the literal 20.
  std::snprintf(date, sizeof(date), "20%02x-%02x-%02xT%02x", year, month, day, hour);
  char productText[16];
  std::snprintf(productText, sizeof(productText), "x%x", product);

  // Product revision is the revision byte taken as a single character, not as a number.
  const std::pair<const char*, std::string> lines[] = {
      {"Product code", productText},
      {"Product revision",
       std::string(1, static_cast<char>(MoonriseBoardDriver::readModuleRevision(devicePath_)))},
      {"DRAM size(bytes)", std::to_string(getOnboardMemorySize())},
      {"External calibration map revision",
       std::to_string(calData_->externalCalData().header.revisionInfo.revision)},
      {"Self calibration map revision", std::to_string(calData_->selfCalData().header.revisionInfo.revision)},
      {"Factory calibration map revision",
       std::to_string(calData_->factoryCalData().header.revisionInfo.revision)},
      {"DC CPLD revision date", date},
      {"FPGA bitfile signature", signatureText},
  };
  std::string report;
  for (const auto& [label, value] : lines) {
    if (!report.empty()) report += ", ";
    report += label;
    report += ": ";
    report += value;
  }
  return report;
}

// Each accessor passes its own location tag, so the error shows which part was missing.
qvMoonriseHLConfig::MoonriseHLCommitInterface& MoonriseHardware::commit() const {
  return present(commit_, 201);
}
qvMoonriseHLConfig::MoonriseHLVerifyBase& MoonriseHardware::verify() const { return present(verify_, 202); }
hsaiMrecacq::MultirecordAcquisition& MoonriseHardware::acquisition() const {
  return present(acquisition_, 203);
}
qvsyncidl::SyncResourcesInterface& MoonriseHardware::synchronization() const { return present(sync_, 204); }
moonriseScopeDefaultFpga::MoonriseScopeDefaultFpgaResources& MoonriseHardware::personality() const {
  return present(personality_, 205);
}

}  // namespace qv7391API
