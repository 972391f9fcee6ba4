// The real board behind the device hardware interface: brought up in its constructor over the
// FPGA session the factory opened, torn down in reverse order, rebuilt by a forced FPGA reload.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hardware/MoonriseHardwareInterface.h"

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
struct TriggerTimestamps;
}  // namespace moonriseScopeDefaultFpga
namespace rocout {
class RoCoSessionInterface;
}

namespace qv7391API {

struct AutoFPGASessionHandler;
class MoonriseBoardPartsInterface;
class RegisterBusFpgaResourcesInterface;

// Owns the register bus and every part built over it, and rebuilds them all together in
// resetDevice.
class MoonriseHardware : public MoonriseHardwareInterface {
 public:
  // Brings the board up; a failure propagates after the parts built so far are destroyed.
  MoonriseHardware(std::shared_ptr<AutoFPGASessionHandler> fpgaSession, std::string devicePath,
                   std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData,
                   std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps,
                   std::shared_ptr<rocout::RoCoSessionInterface> routing, std::string routingDeviceName,
                   std::shared_ptr<MoonriseBoardPartsInterface> parts);
  // Releases the parts in reverse build order.
  ~MoonriseHardware() override;
  // Copying is deleted; each instance owns its parts alone.
  MoonriseHardware(const MoonriseHardware&) = delete;
  MoonriseHardware& operator=(const MoonriseHardware&) = delete;

  // Synchronization.
  double fetchSynchronizationMeasurement(int32_t timeoutMs) override;
  void configureMtickGenerator(uint32_t highTime, uint32_t lowTime) override;
  void adjustMtickCoarse(int32_t clocks, int32_t timeoutMs) override;
  void startSynchronizationMeasurement() override;
  void stopSynchronizationMeasurement() override;
  void sendSyncPulse() override;
  void commitMtickTriggers(bool startTriggerIsMtick, bool isStartTriggerMaster, bool referenceTriggerIsMtick,
                           bool isReferenceTriggerMaster) override;
  void adjustSampleClockOffset(double seconds, bool absolute) override;
  void adjustSampleClockCoarse(int32_t clocks) override;
  double getSampleClockOffset() const override;
  void adjustReferenceTriggers(uint64_t firstRecord, const std::vector<int64_t>& adjustments,
                               int32_t timeoutMs) override;
  double getRecordTriggerTime(uint64_t record, int32_t timeoutMs, bool& valid) override;

  // Configuration and status.
  void commitChannelVertical(uint32_t channel, double impedance, double range, double offset,
                             double bandwidth, qvsdo::VerticalCoupling coupling,
                             bool digitalCorrectionEnabled, double digitalRangeAdjust) override;
  void commitReferenceTrigger(uint32_t sourceChannel, qvsdo::TriggerType type, double level,
                              double secondLevel, bool highResolution, int32_t slope, int32_t autoTriggerMode,
                              int32_t longWait, int32_t shortWait, qvsdo::TriggerCoupling coupling) override;
  void commitTriggerHoldoffs(uint64_t startToReference, uint64_t referenceToReference) override;
  void commitTriggerDelay(uint64_t delay) override;
  void commitReferenceAndSampleClocks(qvsdo::ClockingTerminal referenceClockSource, double referenceClockRate,
                                      qvsdo::ClockingTerminal sampleClockSource,
                                      double sampleClockRate) override;
  void commitReferenceClockExport(qvsdo::ClockingTerminal terminal) override;
  void commitDecimationFactor(uint16_t factor) override;
  void commitCalSignal(qvsdo::CalSignal signal) override;
  void commitStartTrigger(qvsdo::TriggerType type, qvsdo::TriggerSlope slope) override;
  void commitAdvanceTrigger(qvsdo::TriggerType type, qvsdo::TriggerSlope slope) override;
  void commitArmReferenceTrigger(qvsdo::TriggerType type, qvsdo::TriggerSlope slope) override;
  void commitResolution(uint32_t resolution, double value) override;
  void initiateAcquisition() override;
  void abortAcquisition() override;
  double readTemperature() const override;
  uint32_t getNumberOfChannels() override;
  // Also feeds the DRAM size line of the device report.
  uint64_t getOnboardMemorySize() override;
  uint64_t readDatapathCounter() override;
  bool queryOptionalCapability() override;
  uint8_t getOverloadedChannels() override;
  bool isPllLocked() const override;
  void getDeviceStatus(qvsdo::DeviceStatusFlags& flags) override;
  void sendSoftwareTrigger(uint32_t which) override;
  void computeChannelScaling(uint32_t channel, double impedance, double range, double offset,
                             double bandwidth, qvsdo::VerticalCoupling coupling,
                             bool digitalCorrectionEnabled, double digitalRangeAdjust, double& halfSpan,
                             double& dataOffset) override;
  bool isAcquisitionDone() override;
  void commitFetchFifoDepth(uint32_t bytes) override;
  void fetch(qvsdo::FetchItem& item, int32_t timeoutMs) override;
  void commitRecords(uint64_t numberOfRecords, uint64_t recordLength, uint64_t pretriggerSamples,
                     bool recordsFitInMemory, uint32_t enabledChannelMask, uint64_t recordPadding) override;
  uint64_t getRecordsDone() override;
  uint64_t getAvailableSamples(uint64_t record, qvsdo::FetchRelativeTo relativeTo, int64_t offset,
                               bool& available) override;
  bool isAutoTriggered() override;
  // True only when the clocking status reads 0 and the last bring-up finished.
  bool isSampleClockLocked() override;
  void computeMemoryLimits(uint64_t numberOfRecords, uint64_t pretriggerSamples, uint64_t samplesPerRecord,
                           int32_t enabledChannels, uint64_t recordPadding, uint64_t& maxSamplesPerRecord,
                           uint64_t& maxRecords, uint64_t& recordLength,
                           uint64_t& pretriggerSamplesOut) override;
  // Releases all parts, downloads and runs the FPGA again, then repeats the bring-up.
  void resetDevice() override;
  void resetAcquisition() override;
  bool isSimulated() override;
  void enableProbeCompensation(uint32_t enable) override;
  // One line of comma-separated "label: value" pairs.
  std::string getDeviceInfoReport() override;

  void setInterleavingCorrectionEnabled(uint32_t channel, bool enable) override;
  void setHighPassFilter(uint32_t channel, double frequency) override;

 private:
  // Builds every part in order and runs the bring-up checks; both the constructor and resetDevice
  // call it.
  void setUp();
  // Destroys the owned parts in destructor order.
  void releaseParts() noexcept;

  // The part, or -52006 when it is missing (after a failed reset).
  qvMoonriseHLConfig::MoonriseHLCommitInterface& commit() const;
  qvMoonriseHLConfig::MoonriseHLVerifyBase& verify() const;
  hsaiMrecacq::MultirecordAcquisition& acquisition() const;
  qvsyncidl::SyncResourcesInterface& synchronization() const;
  moonriseScopeDefaultFpga::MoonriseScopeDefaultFpgaResources& personality() const;

  // Reads the channel's current selection, writes the new one and, when it changed, strobes the
  // update and starts the settling timer.
  enum class Filter { Bandwidth, HighPass, Trigger };
  void updateFilter(Filter filter, uint32_t channel, uint8_t selection, uint32_t settling);
  void configureSecondaryTrigger(int index, qvsdo::TriggerType type, qvsdo::TriggerSlope slope);
  // Reads the record's timestamp words until all four timestamps are present or the deadline passed.
  moonriseScopeDefaultFpga::TriggerTimestamps waitForTimestamps(uint64_t record, int32_t timeoutMs);
  // Invalid parameter for a channel the device does not have.
  void requireChannel(uint32_t channel, int32_t line) const;

  // Session used for the bitfile, the FPGA download and run, the bitfile signature and the product
  // identifier.
  std::shared_ptr<AutoFPGASessionHandler> fpgaSession_;
  // Key for the driver reads of clocking status and module revision.
  std::string devicePath_;
  // Shared with verify and synchronization; its three map revisions appear in the device report.
  std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData_;
  // Source of the DC power timeout, the settling parameters and the channel count used at
  // bring-up.
  std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps_;
  // Given to the routing guard during resetDevice, together with routingDeviceName_.
  std::shared_ptr<rocout::RoCoSessionInterface> routing_;
  std::string routingDeviceName_;
  // Never null after construction, because a null factory is replaced by the real one.
  std::shared_ptr<MoonriseBoardPartsInterface> parts_;
  // Built in this order, destroyed in the reverse one.
  std::unique_ptr<RegisterBusFpgaResourcesInterface> busResources_;
  // Every later part is built over this bus.
  std::unique_ptr<qvifw::InstructionTarget> bus_;
  // Supplies the root context that the board context is found under.
  std::unique_ptr<qvifw::SubsystemMapInterface> subsystemMap_;
  std::unique_ptr<qvMoonriseHLConfig::MoonriseHLVerifyBase> verify_;
  // Null after a failed reset; commit() reports resource-not-found instead of dereferencing it.
  std::unique_ptr<qvMoonriseHLConfig::MoonriseHLCommitInterface> commit_;
  std::unique_ptr<hsaiMrecacq::MultirecordAcquisition> acquisition_;
  std::unique_ptr<qvsyncidl::SyncResourcesInterface> sync_;
  std::unique_ptr<moonriseScopeDefaultFpga::MoonriseScopeDefaultFpgaResources> personality_;
  // Cleared at the start of setUp and resetDevice, and set only at the end of setUp.
  bool broughtUp_ = false;
};

}  // namespace qv7391API
