/*
 * Default factory for the board's parts. Each method constructs one real part over the parts
 * handed in and returns sole ownership of it. Parts whose constructors report through an APAL
 * status are checked right after construction. The register bus is also reset and checked again
 * before it is returned. The caller chooses the order; MoonriseHardware builds resources, bus,
 * subsystem map, verify, commit, acquisition, synchronization and personality, in that sequence.
 */
#include "hardware/MoonriseBoardParts.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "hardware/RegisterBusFpgaResources.h"
#include "hsaiMrecacq/MultirecordAcquisition.h"
#include "moonriseScopeDefaultFpga_cpp/MoonriseScopeDefaultFpgaResources.h"
#include "qvHsaiDevCaps/GroupB/GroupBDevCaps.h"
#include "qvHsaiGroupBSync/SyncResources.h"
#include "qvMoonriseCalData/MoonriseCalData.h"
#include "qvMoonriseHLConfig/MoonriseHLCommitHardware.h"
#include "qvMoonriseHLConfig/MoonriseHLVerifyBase.h"
#include "qvifw/SubsystemMap.h"
#include "qvifw/fifoRegBus/FIFORegBus.h"

namespace qv7391API {

namespace {
// Bus index given to the register-bus resources at every bring-up.
constexpr uint32_t kBringUpBusIndex = 0;
}  // namespace

std::unique_ptr<RegisterBusFpgaResourcesInterface> MoonriseBoardParts::makeRegisterBusResources(
    uint32_t session, qvisl::BitfileInterface& bitfile) {
  return std::make_unique<RegisterBusFpgaResources>(session, bitfile, kBringUpBusIndex);
}

std::unique_ptr<qvifw::InstructionTarget> MoonriseBoardParts::makeRegisterBus(
    RegisterBusFpgaResourcesInterface& resources) {
  // One status is filled first by the constructor and then by reset. Each stage is checked before
  // the next, so a construction failure is reported before reset ever runs.
  nQVAPALS100::tStatus status;
  auto bus = std::make_unique<qvifw::FIFORegBus>(resources.getControlRegister(),
                                                 resources.getStatusRegister(), resources.getDataRegister(),
                                                 resources.getInstructionFifo(), status);
  qverr_throwIfApalError(status);
  bus->reset(status);
  qverr_throwIfApalError(status);
  return bus;
}

std::unique_ptr<qvifw::SubsystemMapInterface> MoonriseBoardParts::makeSubsystemMap(
    qvifw::InstructionTarget& bus) {
  nQVAPALS100::tStatus status;
  // The status is checked immediately, so a map that failed over the bus is never returned.
  auto map = std::make_unique<qvifw::SubsystemMap>(bus, status);
  qverr_throwIfApalError(status);
  return map;
}

std::unique_ptr<qvMoonriseHLConfig::MoonriseHLVerifyBase> MoonriseBoardParts::makeVerify(
    std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps,
    std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData) {
  // The shared calibration data and device capabilities are moved in, and the verifier shares
  // their ownership with the caller's copies.
  return std::make_unique<qvMoonriseHLConfig::MoonriseHLVerifyBase>(std::move(devCaps), std::move(calData));
}

std::unique_ptr<qvMoonriseHLConfig::MoonriseHLCommitInterface> MoonriseBoardParts::makeCommit(
    qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext, const std::string& devicePath,
    uint32_t dcPowerTimeoutMs) {
  return std::make_unique<qvMoonriseHLConfig::MoonriseHLCommitHardware>(bus, boardContext, devicePath,
                                                                        dcPowerTimeoutMs);
}

std::unique_ptr<hsaiMrecacq::MultirecordAcquisition> MoonriseBoardParts::makeAcquisition(
    uint32_t session, qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext) {
  // Receives the bus and context by address, not ownership; MoonriseHardware releases this part
  // before its bus.
  return std::make_unique<hsaiMrecacq::MultirecordAcquisition>(session, &bus, &boardContext);
}

std::unique_ptr<qvsyncidl::SyncResourcesInterface> MoonriseBoardParts::makeSynchronization(
    qvMoonriseHLConfig::MoonriseHLCommitInterface& commit,
    std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData,
    std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps, qvifw::InstructionTarget& bus,
    qvifw::ContextInterface& rootContext) {
  // Unlike the other parts, this one takes the commit part and the root context rather than the
  // board context.
  return std::make_unique<qvHsaiGroupBSync::SyncResources>(commit, std::move(calData), std::move(devCaps),
                                                           bus, rootContext);
}

std::unique_ptr<moonriseScopeDefaultFpga::MoonriseScopeDefaultFpgaResources>
MoonriseBoardParts::makePersonality(qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext) {
  // The bus and board context go in by address; MoonriseHardware releases this part first.
  return std::make_unique<moonriseScopeDefaultFpga::MoonriseScopeDefaultFpgaResources>(&bus, &boardContext);
}

}  // namespace qv7391API
