// The device-independent simulated board: stores the few committed settings it needs, answers
// status questions with fixed values, and synthesises waveforms on fetch (a sine on even
// channels, a square on odd ones, with uniform noise, quantised to the committed resolution).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "hardware/HardwareInterface.h"

namespace qvsdo {

struct SimulatedDeviceState {
  struct Channel {
    double range = 0.0;  // volts peak to peak
    double offset = 0.0;
  };

  uint64_t channelCount = 0;
  uint32_t resolutionBits = 0;  // 0 keeps all 32 bits of a code
  double noiseLevel = 0.0;      // fraction of the channel's amplitude
  double sampleRate = 0.0;      // from the last fetch
  uint64_t recordLength = 0;
  uint64_t pretriggerSamples = 0;
  bool freeRunning = false;      // the reference trigger is immediate
  uint64_t acquisitionSeed = 0;  // each record's phase and offset follow from it and the record number
  std::vector<Channel> channels;
};

// Leaves the channel count, the memory size and the report text to the device's own class.
class SimulatedDevice : public virtual HardwareInterface {
 public:
  static constexpr uint32_t kDefaultSeed = 7391;

  explicit SimulatedDevice(uint32_t channelCount);

  // Restarts the waveform generator's random sequence and draws the acquisition's seed from it: the
  // same seed and calls give the same samples.
  void seedGenerator(uint32_t seed);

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

  void commitChannelVertical(uint32_t channel, double impedance, double range, double offset,
                             double bandwidth, VerticalCoupling coupling, bool digitalCorrectionEnabled,
                             double digitalRangeAdjust) override;
  void commitReferenceTrigger(uint32_t sourceChannel, TriggerType type, double level, double secondLevel,
                              bool highResolution, int32_t slope, int32_t autoTriggerMode, int32_t longWait,
                              int32_t shortWait, TriggerCoupling coupling) override;
  void commitTriggerHoldoffs(uint64_t startToReference, uint64_t referenceToReference) override;
  void commitTriggerDelay(uint64_t delay) override;
  void commitReferenceAndSampleClocks(ClockingTerminal referenceClockSource, double referenceClockRate,
                                      ClockingTerminal sampleClockSource, double sampleClockRate) override;
  void commitReferenceClockExport(ClockingTerminal terminal) override;
  void commitDecimationFactor(uint16_t factor) override;
  void commitCalSignal(CalSignal signal) override;
  void commitStartTrigger(TriggerType type, TriggerSlope slope) override;
  void commitAdvanceTrigger(TriggerType type, TriggerSlope slope) override;
  void commitArmReferenceTrigger(TriggerType type, TriggerSlope slope) override;
  // Takes the resolution in bits and the noise level.
  void commitResolution(uint32_t resolution, double value) override;
  void initiateAcquisition() override;
  void abortAcquisition() override;
  double readTemperature() const override;
  uint64_t readDatapathCounter() override;
  bool queryOptionalCapability() override;
  uint8_t getOverloadedChannels() override;
  bool isPllLocked() const override;
  void getDeviceStatus(DeviceStatusFlags& flags) override;
  void sendSoftwareTrigger(uint32_t which) override;
  void computeChannelScaling(uint32_t channel, double impedance, double range, double offset,
                             double bandwidth, VerticalCoupling coupling, bool digitalCorrectionEnabled,
                             double digitalRangeAdjust, double& halfSpan, double& dataOffset) override;
  bool isAcquisitionDone() override;
  void commitFetchFifoDepth(uint32_t bytes) override;
  void fetch(FetchItem& item, int32_t timeoutMs) override;
  void commitRecords(uint64_t numberOfRecords, uint64_t recordLength, uint64_t pretriggerSamples,
                     bool recordsFitInMemory, uint32_t enabledChannelMask, uint64_t recordPadding) override;
  uint64_t getRecordsDone() override;
  uint64_t getAvailableSamples(uint64_t record, FetchRelativeTo relativeTo, int64_t offset,
                               bool& available) override;
  bool isAutoTriggered() override;
  bool isSampleClockLocked() override;
  void computeMemoryLimits(uint64_t numberOfRecords, uint64_t pretriggerSamples, uint64_t samplesPerRecord,
                           int32_t enabledChannels, uint64_t recordPadding, uint64_t& maxSamplesPerRecord,
                           uint64_t& maxRecords, uint64_t& recordLength,
                           uint64_t& pretriggerSamplesOut) override;
  void resetDevice() override;
  void resetAcquisition() override;
  bool isSimulated() override;
  void enableProbeCompensation(uint32_t enable) override;

  const SimulatedDeviceState& state() const { return state_; }

 private:
  // A record's sub-sample phase (a fraction of one sample) and, when free-running, its offset into
  // the wave (samples).
  struct RecordTiming {
    double phase = 0.0;
    double offset = 0.0;
  };

  int32_t drawRandom();
  void drawAcquisitionSeed();
  RecordTiming recordTiming(uint64_t record) const;
  // Fills `buffer` with `count` samples of the channel, its record placed `delay` seconds after the
  // trigger; returns the first sample's time from the trigger.
  double generateChannel(uint32_t channel, uint64_t record, uint64_t count, int64_t first,
                         FetchRelativeTo kind, double delay, FetchDataType width, void* buffer);

  uint64_t numberOfRecords_ = 0;
  SimulatedDeviceState state_;
  std::minstd_rand random_;
};

}  // namespace qvsdo
