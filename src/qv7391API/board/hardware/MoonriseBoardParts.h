// How the real board builds its parts. The default builds the real ones; tests hand in fakes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qvisl {
class BitfileInterface;
}
namespace qvifw {
class ContextInterface;
class InstructionTarget;
class SubsystemMapInterface;
}  // namespace qvifw
namespace qvMoonriseHLConfig {
class MoonriseHLCommitInterface;
class MoonriseHLVerifyBase;
}  // namespace qvMoonriseHLConfig
namespace qvMoonriseCalData {
class MoonriseCalData;
}
namespace hsaiGroupB {
class GroupBDevCaps;
}
namespace hsaiMrecacq {
class MultirecordAcquisition;
}
namespace qvsyncidl {
class SyncResourcesInterface;
}
namespace moonriseScopeDefaultFpga {
class MoonriseScopeDefaultFpgaResources;
}

namespace qv7391API {

// Declared only for the return and parameter types; the implementation includes its definition.
class RegisterBusFpgaResourcesInterface;

// Each operation builds one part over the parts built before it, or throws.
class MoonriseBoardPartsInterface {
 public:
  // Virtual, so a fake held through this interface is destroyed through its own destructor.
  virtual ~MoonriseBoardPartsInterface() = default;

  // First step: the register-bus resources, built from the open FPGA session and its bitfile.
  virtual std::unique_ptr<RegisterBusFpgaResourcesInterface> makeRegisterBusResources(
      uint32_t session, qvisl::BitfileInterface& bitfile) = 0;
  // The bus is reset before it is handed out.
  virtual std::unique_ptr<qvifw::InstructionTarget> makeRegisterBus(
      RegisterBusFpgaResourcesInterface& resources) = 0;
  // Map of the subsystems reached over the bus. MoonriseHardware takes its root context and then
  // the board context under it.
  virtual std::unique_ptr<qvifw::SubsystemMapInterface> makeSubsystemMap(qvifw::InstructionTarget& bus) = 0;
  // Needs no bus; it works from device capabilities and calibration data, both shared with the
  // caller.
  virtual std::unique_ptr<qvMoonriseHLConfig::MoonriseHLVerifyBase> makeVerify(
      std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps,
      std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData) = 0;
  // Built over the bus and the board context; MoonriseHardware passes the DC power timeout from
  // the device capabilities.
  virtual std::unique_ptr<qvMoonriseHLConfig::MoonriseHLCommitInterface> makeCommit(
      qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext, const std::string& devicePath,
      uint32_t dcPowerTimeoutMs) = 0;
  // Built over the session, the bus and the board context.
  virtual std::unique_ptr<hsaiMrecacq::MultirecordAcquisition> makeAcquisition(
      uint32_t session, qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext) = 0;
  // Needs an already built commit part and the root context rather than the board context.
  virtual std::unique_ptr<qvsyncidl::SyncResourcesInterface> makeSynchronization(
      qvMoonriseHLConfig::MoonriseHLCommitInterface& commit,
      std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData,
      std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps, qvifw::InstructionTarget& bus,
      qvifw::ContextInterface& rootContext) = 0;
  // Its probe-compensation and filter subsystems are driven during bring-up.
  virtual std::unique_ptr<moonriseScopeDefaultFpga::MoonriseScopeDefaultFpgaResources> makePersonality(
      qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext) = 0;
};

// The factory MoonriseHardware falls back to when it is given no parts.
class MoonriseBoardParts : public MoonriseBoardPartsInterface {
 public:
  std::unique_ptr<RegisterBusFpgaResourcesInterface> makeRegisterBusResources(
      uint32_t session, qvisl::BitfileInterface& bitfile) override;
  std::unique_ptr<qvifw::InstructionTarget> makeRegisterBus(
      RegisterBusFpgaResourcesInterface& resources) override;
  std::unique_ptr<qvifw::SubsystemMapInterface> makeSubsystemMap(qvifw::InstructionTarget& bus) override;
  std::unique_ptr<qvMoonriseHLConfig::MoonriseHLVerifyBase> makeVerify(
      std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps,
      std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData) override;
  std::unique_ptr<qvMoonriseHLConfig::MoonriseHLCommitInterface> makeCommit(
      qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext, const std::string& devicePath,
      uint32_t dcPowerTimeoutMs) override;
  std::unique_ptr<hsaiMrecacq::MultirecordAcquisition> makeAcquisition(
      uint32_t session, qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext) override;
  std::unique_ptr<qvsyncidl::SyncResourcesInterface> makeSynchronization(
      qvMoonriseHLConfig::MoonriseHLCommitInterface& commit,
      std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData,
      std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps, qvifw::InstructionTarget& bus,
      qvifw::ContextInterface& rootContext) override;
  std::unique_ptr<moonriseScopeDefaultFpga::MoonriseScopeDefaultFpgaResources> makePersonality(
      qvifw::InstructionTarget& bus, qvifw::ContextInterface& boardContext) override;
};

}  // namespace qv7391API
