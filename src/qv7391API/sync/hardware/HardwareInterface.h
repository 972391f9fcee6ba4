// The only way the session, the attribute model and the builders reach a board, real or simulated.
#pragma once

#include <cstdint>
#include <string>

#include "hardware/SynchronizationInterface.h"
#include "qvsdo/ScopeValueTypes.h"

namespace qvsdo {

class FetchItem;

struct DeviceStatusFlags {
  bool clockFault = false;
  bool pllUnlocked = false;
  bool statusFaultA = false;
  bool dcPowerFault = false;
  uint8_t overloadedChannels = 0;  // bit 0 = first channel
  bool statusFaultB = false;
};

// Times in seconds, rates in hertz, voltages in volts; sample counts and record numbers are
// 64-bit, channels are 0-based positions. Timeouts are in milliseconds, -1 meaning no limit.
// Every failure is thrown as qverr::Exception.
class HardwareInterface : public SynchronizationInterface {
 public:
  virtual void commitChannelVertical(uint32_t channel, double impedance, double range, double offset,
                                     double bandwidth, VerticalCoupling coupling,
                                     bool digitalCorrectionEnabled, double digitalRangeAdjust) = 0;
  virtual void commitReferenceTrigger(uint32_t sourceChannel, TriggerType type, double level,
                                      double secondLevel, bool highResolution, int32_t slope,
                                      int32_t autoTriggerMode, int32_t longWait, int32_t shortWait,
                                      TriggerCoupling coupling) = 0;
  // Both holdoffs in clocks.
  virtual void commitTriggerHoldoffs(uint64_t startToReference, uint64_t referenceToReference) = 0;
  // In FPGA clocks.
  virtual void commitTriggerDelay(uint64_t delay) = 0;
  virtual void commitReferenceAndSampleClocks(ClockingTerminal referenceClockSource,
                                              double referenceClockRate, ClockingTerminal sampleClockSource,
                                              double sampleClockRate) = 0;
  virtual void commitReferenceClockExport(ClockingTerminal terminal) = 0;
  virtual void commitDecimationFactor(uint16_t factor) = 0;
  virtual void commitCalSignal(CalSignal signal) = 0;
  virtual void commitStartTrigger(TriggerType type, TriggerSlope slope) = 0;
  virtual void commitAdvanceTrigger(TriggerType type, TriggerSlope slope) = 0;
  virtual void commitArmReferenceTrigger(TriggerType type, TriggerSlope slope) = 0;
  virtual void commitResolution(uint32_t resolution, double value) = 0;
  virtual void initiateAcquisition() = 0;
  virtual void abortAcquisition() = 0;
  virtual double readTemperature() const = 0;
  virtual uint32_t getNumberOfChannels() = 0;
  virtual uint64_t getOnboardMemorySize() = 0;
  virtual uint64_t readDatapathCounter() = 0;
  virtual bool queryOptionalCapability() = 0;
  virtual uint8_t getOverloadedChannels() = 0;
  virtual bool isPllLocked() const = 0;
  virtual void getDeviceStatus(DeviceStatusFlags& flags) = 0;
  // 0 to 3; other values do nothing.
  virtual void sendSoftwareTrigger(uint32_t which) = 0;
  // Takes the inputs of commitChannelVertical and touches no hardware.
  virtual void computeChannelScaling(uint32_t channel, double impedance, double range, double offset,
                                     double bandwidth, VerticalCoupling coupling,
                                     bool digitalCorrectionEnabled, double digitalRangeAdjust,
                                     double& halfSpan, double& dataOffset) = 0;
  virtual bool isAcquisitionDone() = 0;
  virtual void commitFetchFifoDepth(uint32_t bytes) = 0;
  virtual void fetch(FetchItem& item, int32_t timeoutMs) = 0;
  virtual void commitRecords(uint64_t numberOfRecords, uint64_t recordLength, uint64_t pretriggerSamples,
                             bool recordsFitInMemory, uint32_t enabledChannelMask,
                             uint64_t recordPadding) = 0;
  virtual uint64_t getRecordsDone() = 0;
  // `available` is false (and the result 0) while the record is not yet acquired.
  virtual uint64_t getAvailableSamples(uint64_t record, FetchRelativeTo relativeTo, int64_t offset,
                                       bool& available) = 0;
  virtual bool isAutoTriggered() = 0;
  virtual bool isSampleClockLocked() = 0;
  // `enabledChannels` 0 means all channels.
  virtual void computeMemoryLimits(uint64_t numberOfRecords, uint64_t pretriggerSamples,
                                   uint64_t samplesPerRecord, int32_t enabledChannels, uint64_t recordPadding,
                                   uint64_t& maxSamplesPerRecord, uint64_t& maxRecords,
                                   uint64_t& recordLength, uint64_t& pretriggerSamplesOut) = 0;
  virtual void resetDevice() = 0;
  virtual void resetAcquisition() = 0;
  virtual bool isSimulated() = 0;
  virtual void enableProbeCompensation(uint32_t enable) = 0;
  virtual std::string getDeviceInfoReport() = 0;
};

}  // namespace qvsdo
