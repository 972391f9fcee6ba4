/*
 * Implements a scripted board. Each override passes its name and arguments to log, which turns
 * them into one text line in calls and raises when that name is in failing. The override then
 * returns a value from answers or writes it to its out-parameters. The append overloads decide how
 * each argument type is written. names() strips the arguments from the logged lines, and fetch
 * also hands its item to onFetch.
 */
#include "RecordingHardware.h"

#include <charconv>
#include <type_traits>

#include "errors/Exception.h"
#include "qvsdo/fetch/FetchItem.h"

namespace qvtest {

namespace {

// to_chars with no format writes the shortest text that reads back as the same double, for example
// 0.1 as "0.1". It writes no terminator, so the text is taken as the range ending at result.ptr.
void append(std::string& out, double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

// As a non-template exact match, this overload is chosen for bool ahead of the integral template,
// so bools print as words rather than 1 or 0.
void append(std::string& out, bool value) { out += value ? "true" : "false"; }

// Enumerations and signed integers are widened to int64_t and unsigned integers to uint64_t. Every
// width therefore prints as a decimal number; a uint8_t 3 gives "3", not a control character.
template <class T>
requires std::is_integral_v<T> || std::is_enum_v<T>
void append(std::string& out, T value) {
  if constexpr (std::is_enum_v<T>) {
    out += std::to_string(static_cast<int64_t>(value));
  } else if constexpr (std::is_signed_v<T>) {
    out += std::to_string(static_cast<int64_t>(value));
  } else {
    out += std::to_string(static_cast<uint64_t>(value));
  }
}

// Elements are separated by ", "; for example {1, -2} gives "[1, -2]", and an empty vector gives
// "[]".
void append(std::string& out, const std::vector<int64_t>& values) {
  out += '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i != 0) out += ", ";
    append(out, values[i]);
  }
  out += ']';
}

}  // namespace

// The fold visits arguments left to right, adding ", " before all but the first. So
// log("adjustMtickCoarse", 5, 100) stores "adjustMtickCoarse(5, 100)", and a call with no
// arguments stores "name()".
template <class... Args>
void RecordingHardware::log(const char* name, const Args&... args) const {
  std::string line = name;
  line += '(';
  bool first = true;
  ((line += first ? "" : ", ", first = false, append(line, args)), ...);
  line += ')';
  // The line is stored before the failure check, so a failing call still shows in calls, with no "
  // failed" mark.
  calls.push_back(std::move(line));
  // The match is on the exact name as logged, so failOn must use that spelling.
  if (failing.count(name) != 0) {
    // failureCode is read at raise time, so changing it affects every later failing call.
    qverr_raise(failureCode, "kErrorRecordingHardware", "tests/support/RecordingHardware", 1);
  }
}

std::vector<std::string> RecordingHardware::names() const {
  std::vector<std::string> result;
  // Each line holds '(' from log, so the text before it is the bare operation name.
  for (const std::string& call : calls) result.push_back(call.substr(0, call.find('(')));
  return result;
}

// A query returns its preset answer only after log returns; a failing query raises first and
// returns nothing.
double RecordingHardware::fetchSynchronizationMeasurement(int32_t timeoutMs) {
  log("fetchSynchronizationMeasurement", timeoutMs);
  return answers.synchronizationMeasurement;
}
void RecordingHardware::configureMtickGenerator(uint32_t highTime, uint32_t lowTime) {
  log("configureMtickGenerator", highTime, lowTime);
}
void RecordingHardware::adjustMtickCoarse(int32_t clocks, int32_t timeoutMs) {
  log("adjustMtickCoarse", clocks, timeoutMs);
}
void RecordingHardware::startSynchronizationMeasurement() { log("startSynchronizationMeasurement"); }
void RecordingHardware::stopSynchronizationMeasurement() { log("stopSynchronizationMeasurement"); }
void RecordingHardware::sendSyncPulse() { log("sendSyncPulse"); }
void RecordingHardware::commitMtickTriggers(bool startTriggerIsMtick, bool isStartTriggerMaster,
                                            bool referenceTriggerIsMtick, bool isReferenceTriggerMaster) {
  log("commitMtickTriggers", startTriggerIsMtick, isStartTriggerMaster, referenceTriggerIsMtick,
      isReferenceTriggerMaster);
}
void RecordingHardware::adjustSampleClockOffset(double seconds, bool absolute) {
  log("adjustSampleClockOffset", seconds, absolute);
}
void RecordingHardware::adjustSampleClockCoarse(int32_t clocks) { log("adjustSampleClockCoarse", clocks); }
// This const query can log because log is const and calls is mutable.
double RecordingHardware::getSampleClockOffset() const {
  log("getSampleClockOffset");
  return answers.sampleClockOffset;
}
void RecordingHardware::adjustReferenceTriggers(uint64_t firstRecord, const std::vector<int64_t>& adjustments,
                                                int32_t timeoutMs) {
  log("adjustReferenceTriggers", firstRecord, adjustments, timeoutMs);
}
// Both the validity flag and the time come from answers; the record and timeout only appear in the
// log.
double RecordingHardware::getRecordTriggerTime(uint64_t record, int32_t timeoutMs, bool& valid) {
  log("getRecordTriggerTime", record, timeoutMs);
  valid = answers.recordTriggerTimeValid;
  return answers.recordTriggerTime;
}

void RecordingHardware::commitChannelVertical(uint32_t channel, double impedance, double range, double offset,
                                              double bandwidth, qvsdo::VerticalCoupling coupling,
                                              bool digitalCorrectionEnabled, double digitalRangeAdjust) {
  log("commitChannelVertical", channel, impedance, range, offset, bandwidth, coupling,
      digitalCorrectionEnabled, digitalRangeAdjust);
}
void RecordingHardware::commitReferenceTrigger(uint32_t sourceChannel, qvsdo::TriggerType type, double level,
                                               double secondLevel, bool highResolution, int32_t slope,
                                               int32_t autoTriggerMode, int32_t longWait, int32_t shortWait,
                                               qvsdo::TriggerCoupling coupling) {
  log("commitReferenceTrigger", sourceChannel, type, level, secondLevel, highResolution, slope,
      autoTriggerMode, longWait, shortWait, coupling);
}
void RecordingHardware::commitTriggerHoldoffs(uint64_t startToReference, uint64_t referenceToReference) {
  log("commitTriggerHoldoffs", startToReference, referenceToReference);
}
void RecordingHardware::commitTriggerDelay(uint64_t delay) { log("commitTriggerDelay", delay); }
void RecordingHardware::commitReferenceAndSampleClocks(qvsdo::ClockingTerminal referenceClockSource,
                                                       double referenceClockRate,
                                                       qvsdo::ClockingTerminal sampleClockSource,
                                                       double sampleClockRate) {
  log("commitReferenceAndSampleClocks", referenceClockSource, referenceClockRate, sampleClockSource,
      sampleClockRate);
}
void RecordingHardware::commitReferenceClockExport(qvsdo::ClockingTerminal terminal) {
  log("commitReferenceClockExport", terminal);
}
void RecordingHardware::commitDecimationFactor(uint16_t factor) { log("commitDecimationFactor", factor); }
void RecordingHardware::commitCalSignal(qvsdo::CalSignal signal) { log("commitCalSignal", signal); }
void RecordingHardware::commitStartTrigger(qvsdo::TriggerType type, qvsdo::TriggerSlope slope) {
  log("commitStartTrigger", type, slope);
}
void RecordingHardware::commitAdvanceTrigger(qvsdo::TriggerType type, qvsdo::TriggerSlope slope) {
  log("commitAdvanceTrigger", type, slope);
}
void RecordingHardware::commitArmReferenceTrigger(qvsdo::TriggerType type, qvsdo::TriggerSlope slope) {
  log("commitArmReferenceTrigger", type, slope);
}
void RecordingHardware::commitResolution(uint32_t resolution, double value) {
  log("commitResolution", resolution, value);
}
void RecordingHardware::initiateAcquisition() { log("initiateAcquisition"); }
void RecordingHardware::abortAcquisition() { log("abortAcquisition"); }
double RecordingHardware::readTemperature() const {
  log("readTemperature");
  return answers.temperature;
}
uint32_t RecordingHardware::getNumberOfChannels() {
  log("getNumberOfChannels");
  return answers.numberOfChannels;
}
uint64_t RecordingHardware::getOnboardMemorySize() {
  log("getOnboardMemorySize");
  return answers.onboardMemorySize;
}
uint64_t RecordingHardware::readDatapathCounter() {
  log("readDatapathCounter");
  return answers.datapathCounter;
}
bool RecordingHardware::queryOptionalCapability() {
  log("queryOptionalCapability");
  return answers.optionalCapability;
}
uint8_t RecordingHardware::getOverloadedChannels() {
  log("getOverloadedChannels");
  return answers.overloadedChannels;
}
bool RecordingHardware::isPllLocked() const {
  log("isPllLocked");
  return answers.pllLocked;
}
void RecordingHardware::getDeviceStatus(qvsdo::DeviceStatusFlags& flags) {
  log("getDeviceStatus");
  // The preset flags are copied wholesale into the caller's object.
  flags = answers.deviceStatus;
}
void RecordingHardware::sendSoftwareTrigger(uint32_t which) { log("sendSoftwareTrigger", which); }
void RecordingHardware::computeChannelScaling(uint32_t channel, double impedance, double range, double offset,
                                              double bandwidth, qvsdo::VerticalCoupling coupling,
                                              bool digitalCorrectionEnabled, double digitalRangeAdjust,
                                              double& halfSpan, double& dataOffset) {
  // Every input is only logged; the two out-parameters receive the presets whatever the inputs.
  log("computeChannelScaling", channel, impedance, range, offset, bandwidth, coupling,
      digitalCorrectionEnabled, digitalRangeAdjust);
  halfSpan = answers.halfSpan;
  dataOffset = answers.dataOffset;
}
bool RecordingHardware::isAcquisitionDone() {
  log("isAcquisitionDone");
  return answers.acquisitionDone;
}
void RecordingHardware::commitFetchFifoDepth(uint32_t bytes) { log("commitFetchFifoDepth", bytes); }
void RecordingHardware::fetch(qvsdo::FetchItem& item, int32_t timeoutMs) {
  // Only the item's record, channel mask, sample count and the timeout are logged, not its data.
  log("fetch", item.record(), item.channelMask(), item.sampleCount(), timeoutMs);
  // onFetch runs only when set and only after log returns, so a failing fetch never reaches it.
  if (onFetch) onFetch(item, timeoutMs);
}
void RecordingHardware::commitRecords(uint64_t numberOfRecords, uint64_t recordLength,
                                      uint64_t pretriggerSamples, bool recordsFitInMemory,
                                      uint32_t enabledChannelMask, uint64_t recordPadding) {
  log("commitRecords", numberOfRecords, recordLength, pretriggerSamples, recordsFitInMemory,
      enabledChannelMask, recordPadding);
}
uint64_t RecordingHardware::getRecordsDone() {
  log("getRecordsDone");
  return answers.recordsDone;
}
uint64_t RecordingHardware::getAvailableSamples(uint64_t record, qvsdo::FetchRelativeTo relativeTo,
                                                int64_t offset, bool& available) {
  // The relativeTo enumeration is logged as its number.
  log("getAvailableSamples", record, relativeTo, offset);
  available = answers.samplesAvailable;
  return answers.availableSamples;
}
bool RecordingHardware::isAutoTriggered() {
  log("isAutoTriggered");
  return answers.autoTriggered;
}
bool RecordingHardware::isSampleClockLocked() {
  log("isSampleClockLocked");
  return answers.sampleClockLocked;
}
void RecordingHardware::computeMemoryLimits(uint64_t numberOfRecords, uint64_t pretriggerSamples,
                                            uint64_t samplesPerRecord, int32_t enabledChannels,
                                            uint64_t recordPadding, uint64_t& maxSamplesPerRecord,
                                            uint64_t& maxRecords, uint64_t& recordLength,
                                            uint64_t& pretriggerSamplesOut) {
  // The four outputs are the presets regardless of the inputs; with default answers all four come
  // back zero.
  log("computeMemoryLimits", numberOfRecords, pretriggerSamples, samplesPerRecord, enabledChannels,
      recordPadding);
  // maxSamplesPerRecord and maxRecords are copied first; the aligned length and pretrigger presets
  // fill the last two outputs.
  maxSamplesPerRecord = answers.maxSamplesPerRecord;
  maxRecords = answers.maxRecords;
  recordLength = answers.alignedRecordLength;
  pretriggerSamplesOut = answers.alignedPretriggerSamples;
}
void RecordingHardware::resetDevice() { log("resetDevice"); }
void RecordingHardware::resetAcquisition() { log("resetAcquisition"); }
bool RecordingHardware::isSimulated() {
  log("isSimulated");
  return answers.simulated;
}
void RecordingHardware::enableProbeCompensation(uint32_t enable) { log("enableProbeCompensation", enable); }
std::string RecordingHardware::getDeviceInfoReport() {
  log("getDeviceInfoReport");
  // Returns the preset report, "Not Available" unless answers changes it.
  return answers.deviceInfoReport;
}
void RecordingHardware::setInterleavingCorrectionEnabled(uint32_t channel, bool enable) {
  log("setInterleavingCorrectionEnabled", channel, enable);
}
void RecordingHardware::setHighPassFilter(uint32_t channel, double frequency) {
  // Like the other commit calls, this only logs, so the test checks its effect by reading calls.
  log("setHighPassFilter", channel, frequency);
}

}  // namespace qvtest
