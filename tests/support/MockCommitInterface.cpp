/*
 * Implements the recording commit interface: every override hands its operation name, its scalar
 * arguments as doubles and any record argument to called, which appends a Call to the log and then
 * runs the thrower registered for that name, if any. Answers come from the public fields, read at
 * call time, so a test sets them before the code under test calls in. writeStoredAdjustment is the
 * only override that changes a field. Tests read the log back through calls, operations and
 * callsTo.
 */
#include "MockCommitInterface.h"

#include <utility>

#include "errors/Exception.h"

namespace qvtest {

namespace {

// Encodes a bool as 1.0 or 0.0 for the argument list.
double n(bool value) { return value ? 1.0 : 0.0; }

// Looks up the answer set for kind; a kind with no entry reads 0.0, so an empty map makes every
// reading 0.
double answerFor(const std::map<int32_t, double>& answers, int32_t kind) {
  const auto found = answers.find(kind);
  return found == answers.end() ? 0.0 : found->second;
}

}  // namespace

// Assignment replaces any thrower already set for the same operation, and it keeps running on
// every later call until stopThrowing.
void MockCommitInterface::throwFrom(const std::string& operation, std::function<void()> raise) {
  throwers_[operation] = std::move(raise);
}

void MockCommitInterface::throwFrom(const std::string& operation, int32_t code) {
  // Wraps the code in a callable that raises the device library's exception, so both overloads
  // share one path.
  throwFrom(operation, [code] { qverr_raise(code, "qvtest::MockCommitInterface", "tests/MockCommit", 1); });
}

// Names come out in call order with repeats kept; two commits and then a read give three entries.
std::vector<std::string> MockCommitInterface::operations() const {
  std::vector<std::string> names;
  for (const Call& call : calls_) names.push_back(call.operation);
  return names;
}

// Returns copies of the matching calls in order; a name never called gives an empty vector.
std::vector<MockCommitInterface::Call> MockCommitInterface::callsTo(std::string_view operation) const {
  std::vector<Call> found;
  for (const Call& call : calls_) {
    if (call.operation == operation) found.push_back(call);
  }
  return found;
}

void MockCommitInterface::called(const char* operation, std::vector<double> arguments, std::any record) {
  // The call is logged before any thrower runs, so a failing operation still shows up in the log.
  calls_.push_back({operation, std::move(arguments), std::move(record)});
  // throwers_ compares with std::less<>, so the lookup takes a string_view without building a
  // std::string.
  const auto thrower = throwers_.find(std::string_view(operation));
  if (thrower != throwers_.end()) thrower->second();
}

void MockCommitInterface::commitChannelSettings(bool enabled, const hsaiGroupB::ChannelSettings& settings) {
  // The settings go into the std::any by value, so later changes to the caller's settings don't
  // alter the log.
  called("commitChannelSettings", {n(enabled)}, settings);
}

void MockCommitInterface::applyClockSettings(const hsaiGroupB::ClockSettings& settings) {
  called("applyClockSettings", {}, settings);
}

void MockCommitInterface::disableClockOutputs() { called("disableClockOutputs"); }

bool MockCommitInterface::readClockConfiguration(int32_t& source, int32_t& type, bool& configured) {
  called("readClockConfiguration");
  // Outputs come straight from the fields whatever their values; the return repeats configured.
  source = referenceClockSource;
  type = sampleClockType;
  configured = clockConfigured;
  return configured;
}

bool MockCommitInterface::resynchronizeJesdLink() {
  called("resynchronizeJesdLink");
  return jesdLinkResynchronized;
}

double MockCommitInterface::readStoredAdjustment() {
  called("readStoredAdjustment");
  return storedAdjustment;
}

void MockCommitInterface::writeStoredAdjustment(double adjustment) {
  called("writeStoredAdjustment", {adjustment});
  // Updated only after called returns, so a thrower on this operation leaves the stored value
  // unchanged; otherwise a later readStoredAdjustment returns the value written.
  storedAdjustment = adjustment;
}

void MockCommitInterface::setSettlingParameters(const qvmoonriseconfig::SettlingParameters& parameters,
                                                uint32_t calDacSettlingTime) {
  // The settling time is the scalar argument and the parameters go into the record.
  called("setSettlingParameters", {static_cast<double>(calDacSettlingTime)}, parameters);
}

void MockCommitInterface::setPhaseDacCode(uint16_t code, uint32_t settlingTime, bool remember) {
  called("setPhaseDacCode", {static_cast<double>(code), static_cast<double>(settlingTime), n(remember)});
}

void MockCommitInterface::writePhaseDacCode(uint16_t code, uint32_t settlingTime) {
  called("writePhaseDacCode", {static_cast<double>(code), static_cast<double>(settlingTime)});
}

void MockCommitInterface::setFrontEndAcDacCode(uint32_t channel, uint16_t code) {
  called("setFrontEndAcDacCode", {static_cast<double>(channel), static_cast<double>(code)});
}

void MockCommitInterface::setOffsetDacCode(uint32_t channel, uint16_t code) {
  called("setOffsetDacCode", {static_cast<double>(channel), static_cast<double>(code)});
}

void MockCommitInterface::setCalDacCode(uint16_t code) {
  called("setCalDacCode", {static_cast<double>(code)});
}

void MockCommitInterface::setAdcCoreOffsets(const hsaiGroupB::AdcCoreOffsets& offsets, uint32_t channel) {
  called("setAdcCoreOffsets", {static_cast<double>(channel)}, offsets);
}

void MockCommitInterface::setChannelEnabled(uint32_t channel, bool enabled) {
  called("setChannelEnabled", {static_cast<double>(channel), n(enabled)});
}

bool MockCommitInterface::areMemoryBanksReady() {
  called("areMemoryBanksReady");
  return memoryBanksReady;
}

bool MockCommitInterface::waitForMemoryBanks(uint32_t timeoutMs) {
  called("waitForMemoryBanks", {static_cast<double>(timeoutMs)});
  // No waiting happens: the timeout is only recorded and the answer is the same field
  // areMemoryBanksReady returns.
  return memoryBanksReady;
}

void MockCommitInterface::setDigitalCorrection(uint32_t channel, double gain, double offset) {
  called("setDigitalCorrection", {static_cast<double>(channel), gain, offset});
}

void MockCommitInterface::setInterleavingOffsetCorrection(
    uint32_t channel, const hsaiGroupB::InterleavingOffsetCorrectionConfiguration& correction) {
  called("setInterleavingOffsetCorrection", {static_cast<double>(channel)}, correction);
}

void MockCommitInterface::setInterleavingCorrectionEnabled(uint32_t channel, bool enabled, bool remember) {
  called("setInterleavingCorrectionEnabled", {static_cast<double>(channel), n(enabled), n(remember)});
}

void MockCommitInterface::setSettlingTime(uint32_t count) {
  called("setSettlingTime", {static_cast<double>(count)});
}

void MockCommitInterface::restartInterleavingCorrection(uint32_t wait) {
  called("restartInterleavingCorrection", {static_cast<double>(wait)});
}

void MockCommitInterface::applyClockExport(int32_t exportedClock, int32_t exportedClockTerminal) {
  called("applyClockExport",
         {static_cast<double>(exportedClock), static_cast<double>(exportedClockTerminal)});
}

uint16_t MockCommitInterface::getDeviceStatusWord() {
  called("getDeviceStatusWord");
  return deviceStatusWord;
}

uint8_t MockCommitInterface::readOverloads() {
  called("readOverloads");
  return overloads;
}

void MockCommitInterface::recoverOverloads() { called("recoverOverloads"); }

void MockCommitInterface::stepDigitalDelay(uint16_t count) {
  called("stepDigitalDelay", {static_cast<double>(count)});
}

void MockCommitInterface::configureFrontEnd(const hsaiGroupB::ChannelSettings& settings, bool alternatePath) {
  called("configureFrontEnd", {n(alternatePath)}, settings);
}

void MockCommitInterface::configureLevelTranslator(const hsaiGroupB::ChannelSettings& settings) {
  called("configureLevelTranslator", {}, settings);
}

void MockCommitInterface::commitAnalogPath(const hsaiGroupB::ChannelSettings& settings, bool alternatePath) {
  called("commitAnalogPath", {n(alternatePath)}, settings);
}

void MockCommitInterface::sequenceAdcRegister68() { called("sequenceAdcRegister68"); }

void MockCommitInterface::setDefaultAnalogState() { called("setDefaultAnalogState"); }

void MockCommitInterface::clearEqualizationSelect() { called("clearEqualizationSelect"); }

void MockCommitInterface::loadEqualizationFilter(uint32_t channel, const std::vector<double>& coefficients) {
  called("loadEqualizationFilter", {static_cast<double>(channel)}, coefficients);
}

std::array<bool, 14> MockCommitInterface::readBoardStatusFlags() {
  called("readBoardStatusFlags");
  // Returns a copy of the field, so the caller cannot change the answer for later calls.
  return boardStatusFlags;
}

std::vector<int32_t> MockCommitInterface::getImpedanceKinds() {
  called("getImpedanceKinds");
  return impedanceKinds;
}

std::vector<int32_t> MockCommitInterface::getVerticalRanges() {
  called("getVerticalRanges");
  return verticalRanges;
}

std::vector<int32_t> MockCommitInterface::getCouplings() {
  called("getCouplings");
  return couplings;
}

double MockCommitInterface::readPower(int32_t kind) {
  called("readPower", {static_cast<double>(kind)});
  // The kind is logged as the argument, then looked up among the power answers.
  return answerFor(power, kind);
}

double MockCommitInterface::readTemperature(int32_t kind) {
  called("readTemperature", {static_cast<double>(kind)});
  return answerFor(temperature, kind);
}

bool MockCommitInterface::checkClockingStatus() {
  called("checkClockingStatus");
  return clockingStatus;
}

void MockCommitInterface::getRememberedInterleavingCorrectionEnabled(uint32_t channel, bool& enabled,
                                                                     bool& valid) {
  called("getRememberedInterleavingCorrectionEnabled", {static_cast<double>(channel)});
  // The channel is only logged; every channel gets the same two answers.
  enabled = rememberedInterleavingEnabled;
  valid = rememberedInterleavingValid;
}

void MockCommitInterface::readCpldRevisionDate(uint8_t& year, uint8_t& month, uint8_t& day, uint8_t& hour) {
  called("readCpldRevisionDate");
  // The four bytes are handed out in order: year, month, day, hour.
  year = cpldRevisionDate[0];
  month = cpldRevisionDate[1];
  day = cpldRevisionDate[2];
  hour = cpldRevisionDate[3];
}

}  // namespace qvtest
