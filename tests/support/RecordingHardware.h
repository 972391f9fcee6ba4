// A board that logs every call with its arguments, in order, answers with preset values, and can
// be told to make any operation throw.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "hardware/MoonriseHardwareInterface.h"

namespace qvtest {

// All state is public: callers preset answers, failing, failureCode and onFetch, then read calls
// or names() back. Every override goes through the private log, so each call leaves exactly one
// line in calls.
class RecordingHardware : public qv7391API::MoonriseHardwareInterface {
 public:
  // Preset answers; outputs of out-parameters included.
  struct Answers {
    double synchronizationMeasurement = 0.0;
    double sampleClockOffset = 0.0;
    double recordTriggerTime = 0.0;
    // Written to getRecordTriggerTime's valid out-parameter.
    bool recordTriggerTimeValid = true;
    double temperature = 25.0;
    // Returned by getNumberOfChannels; the default is two.
    uint32_t numberOfChannels = 2;
    uint64_t onboardMemorySize = 0x60000000;
    uint64_t datapathCounter = 0;
    bool optionalCapability = false;
    uint8_t overloadedChannels = 0;
    bool pllLocked = true;
    // Default-constructed, and copied into getDeviceStatus's out-parameter.
    qvsdo::DeviceStatusFlags deviceStatus;
    // halfSpan and dataOffset are the two out-parameters of computeChannelScaling.
    double halfSpan = 1.0;
    double dataOffset = 0.0;
    // isAcquisitionDone reports true unless this is changed.
    bool acquisitionDone = true;
    uint64_t recordsDone = 0;
    uint64_t availableSamples = 0;
    // This is getAvailableSamples' available flag, separate from the availableSamples count it
    // returns.
    bool samplesAvailable = true;
    bool autoTriggered = false;
    bool sampleClockLocked = true;
    // These four fill computeMemoryLimits' outputs; the aligned values become its recordLength and
    // pretriggerSamplesOut.
    uint64_t maxSamplesPerRecord = 0;
    uint64_t maxRecords = 0;
    uint64_t alignedRecordLength = 0;
    uint64_t alignedPretriggerSamples = 0;
    bool simulated = false;
    // Returned by getDeviceInfoReport.
    std::string deviceInfoReport = "Not Available";
  };

  // One line per call: "name(arg, arg, ...)"; doubles in their shortest exact form, bools as
  // true/false, enumerations as numbers, vectors as [a, b].
  // Mutable because the const queries log too.
  mutable std::vector<std::string> calls;
  // Read at each call, so changing a field between calls changes only the later answers.
  Answers answers;
  // Operations named here log their call, then throw a qverr::Exception with `failureCode`.
  std::set<std::string> failing;
  // The cast keeps the given bit pattern as a signed 32-bit code.
  int32_t failureCode = static_cast<int32_t>(0xBFFA0010);
  // Run by fetch after logging, to fill the item.
  std::function<void(qvsdo::FetchItem&, int32_t)> onFetch;

  // Being a set, naming an operation twice has no extra effect; a failure is removed only by
  // erasing it from failing.
  void failOn(const std::string& operation) { failing.insert(operation); }
  // The names of the logged calls, without arguments.
  std::vector<std::string> names() const;

  // Each override below logs under its own method name, which is the name to pass to failOn.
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
  // Const overrides like this one still log, which the mutable calls allows.
  double getSampleClockOffset() const override;
  void adjustReferenceTriggers(uint64_t firstRecord, const std::vector<int64_t>& adjustments,
                               int32_t timeoutMs) override;
  // Both the return value and valid come from answers.
  double getRecordTriggerTime(uint64_t record, int32_t timeoutMs, bool& valid) override;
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
  // Const but still logged; returns answers.temperature.
  double readTemperature() const override;
  uint32_t getNumberOfChannels() override;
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
  // Logs the item's identifying fields, then calls onFetch if it is set.
  void fetch(qvsdo::FetchItem& item, int32_t timeoutMs) override;
  void commitRecords(uint64_t numberOfRecords, uint64_t recordLength, uint64_t pretriggerSamples,
                     bool recordsFitInMemory, uint32_t enabledChannelMask, uint64_t recordPadding) override;
  uint64_t getRecordsDone() override;
  uint64_t getAvailableSamples(uint64_t record, qvsdo::FetchRelativeTo relativeTo, int64_t offset,
                               bool& available) override;
  bool isAutoTriggered() override;
  bool isSampleClockLocked() override;
  // The last four parameters are outputs filled from answers; the first five are only logged.
  void computeMemoryLimits(uint64_t numberOfRecords, uint64_t pretriggerSamples, uint64_t samplesPerRecord,
                           int32_t enabledChannels, uint64_t recordPadding, uint64_t& maxSamplesPerRecord,
                           uint64_t& maxRecords, uint64_t& recordLength,
                           uint64_t& pretriggerSamplesOut) override;
  void resetDevice() override;
  void resetAcquisition() override;
  bool isSimulated() override;
  void enableProbeCompensation(uint32_t enable) override;
  std::string getDeviceInfoReport() override;
  void setInterleavingCorrectionEnabled(uint32_t channel, bool enable) override;
  void setHighPassFilter(uint32_t channel, double frequency) override;

 private:
  // Defined only in the .cpp, where every override that instantiates it also lives.
  template <class... Args>
  void log(const char* name, const Args&... args) const;
};

}  // namespace qvtest
