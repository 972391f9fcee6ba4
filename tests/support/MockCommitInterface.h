// A commit interface that records every call with its arguments, answers from set values and can
// be told to throw from any operation.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "qvMoonriseHLConfig/MoonriseHLCommitInterface.h"

namespace qvtest {

// Every override goes through called, so each one can be made to throw and each appears in calls
// in the order it ran.
class MockCommitInterface : public qvMoonriseHLConfig::MoonriseHLCommitInterface {
 public:
  // One logged call; the log keeps them in the order the overrides ran.
  struct Call {
    std::string operation;
    // Scalar arguments in order (bools as 0 and 1); every argument type fits a double exactly.
    std::vector<double> arguments;
    // The record argument (settings, settling parameters, coefficients), when there is one.
    std::any record;

    // std::any_cast to a reference throws std::bad_any_cast when Record is not the exact stored
    // type or the call had no record, e.g. asking for ChannelSettings from a setCalDacCode call.
    template <class Record>
    const Record& recordAs() const {
      return std::any_cast<const Record&>(record);
    }
  };

  // Answers. `writeStoredAdjustment` replaces `storedAdjustment`, as the phase DAC remembers it.
  int32_t referenceClockSource = 0;
  int32_t sampleClockType = 0;
  // Handed out by readClockConfiguration both as its configured output and as its return value.
  bool clockConfigured = true;
  double storedAdjustment = 0.0;
  bool jesdLinkResynchronized = false;
  // Answers both areMemoryBanksReady and waitForMemoryBanks.
  bool memoryBanksReady = true;
  uint16_t deviceStatusWord = 0x80;  // warm-up done, nothing else
  uint8_t overloads = 0;
  // Value-initialized, so every flag starts false.
  std::array<bool, 14> boardStatusFlags{};
  // Each answer list starts with two equal entries, and the getters return copies.
  std::vector<int32_t> impedanceKinds{2, 2};
  std::vector<int32_t> verticalRanges{3, 3};
  std::vector<int32_t> couplings{1, 1};
  std::map<int32_t, double> power;        // by kind; absent kinds read 0
  std::map<int32_t, double> temperature;  // by kind
  bool clockingStatus = false;
  // Both answer getRememberedInterleavingCorrectionEnabled for any channel.
  bool rememberedInterleavingEnabled = false;
  bool rememberedInterleavingValid = false;
  // Zero-initialized; readCpldRevisionDate reads it as year, month, day, hour.
  std::array<uint8_t, 4> cpldRevisionDate{};

  // From now on `operation` is recorded, then `raise` runs (it is expected to throw).
  void throwFrom(const std::string& operation, std::function<void()> raise);
  // Same, raising the device library's exception with `code`.
  void throwFrom(const std::string& operation, int32_t code);
  // Removes every thrower but keeps the log.
  void stopThrowing() { throwers_.clear(); }

  // A reference to the live log, which grows with each later call; copy it to keep a snapshot.
  const std::vector<Call>& calls() const { return calls_; }
  std::vector<std::string> operations() const;
  std::vector<Call> callsTo(std::string_view operation) const;
  // Empties the log but leaves throwers in place, so a test can drop setup calls before the step
  // it checks.
  void clearCalls() { calls_.clear(); }

  void commitChannelSettings(bool enabled, const hsaiGroupB::ChannelSettings& settings) override;
  void applyClockSettings(const hsaiGroupB::ClockSettings& settings) override;
  void disableClockOutputs() override;
  bool readClockConfiguration(int32_t& referenceClockSource, int32_t& sampleClockType,
                              bool& configured) override;
  bool resynchronizeJesdLink() override;
  double readStoredAdjustment() override;
  void writeStoredAdjustment(double adjustment) override;
  void setSettlingParameters(const qvmoonriseconfig::SettlingParameters& parameters,
                             uint32_t calDacSettlingTime) override;
  void setPhaseDacCode(uint16_t code, uint32_t settlingTime, bool remember) override;
  void writePhaseDacCode(uint16_t code, uint32_t settlingTime) override;
  void setFrontEndAcDacCode(uint32_t channel, uint16_t code) override;
  void setOffsetDacCode(uint32_t channel, uint16_t code) override;
  void setCalDacCode(uint16_t code) override;
  void setAdcCoreOffsets(const hsaiGroupB::AdcCoreOffsets& offsets, uint32_t channel) override;
  void setChannelEnabled(uint32_t channel, bool enabled) override;
  bool areMemoryBanksReady() override;
  bool waitForMemoryBanks(uint32_t timeoutMs) override;
  void setDigitalCorrection(uint32_t channel, double gain, double offset) override;
  void setInterleavingOffsetCorrection(
      uint32_t channel, const hsaiGroupB::InterleavingOffsetCorrectionConfiguration& correction) override;
  void setInterleavingCorrectionEnabled(uint32_t channel, bool enabled, bool remember) override;
  void setSettlingTime(uint32_t count) override;
  void restartInterleavingCorrection(uint32_t wait) override;
  void applyClockExport(int32_t exportedClock, int32_t exportedClockTerminal) override;
  uint16_t getDeviceStatusWord() override;
  uint8_t readOverloads() override;
  void recoverOverloads() override;
  void stepDigitalDelay(uint16_t count) override;
  void configureFrontEnd(const hsaiGroupB::ChannelSettings& settings, bool alternatePath) override;
  void configureLevelTranslator(const hsaiGroupB::ChannelSettings& settings) override;
  void commitAnalogPath(const hsaiGroupB::ChannelSettings& settings, bool alternatePath) override;
  void sequenceAdcRegister68() override;
  void setDefaultAnalogState() override;
  void clearEqualizationSelect() override;
  void loadEqualizationFilter(uint32_t channel, const std::vector<double>& coefficients) override;
  std::array<bool, 14> readBoardStatusFlags() override;
  std::vector<int32_t> getImpedanceKinds() override;
  std::vector<int32_t> getVerticalRanges() override;
  std::vector<int32_t> getCouplings() override;
  double readPower(int32_t kind) override;
  double readTemperature(int32_t kind) override;
  bool checkClockingStatus() override;
  void getRememberedInterleavingCorrectionEnabled(uint32_t channel, bool& enabled, bool& valid) override;
  void readCpldRevisionDate(uint8_t& year, uint8_t& month, uint8_t& day, uint8_t& hour) override;

 private:
  // The one path every override takes: log first, then run any thrower for the name.
  void called(const char* operation, std::vector<double> arguments = {}, std::any record = {});

  std::vector<Call> calls_;
  // Keyed by operation name with a transparent comparator so called can look up a string_view; it
  // holds at most one thrower per name.
  std::map<std::string, std::function<void()>, std::less<>> throwers_;
};

}  // namespace qvtest
