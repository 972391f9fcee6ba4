// The commit interface over the board's low-level primitives. The board is first initialised by
// the constructor; the device utility library is reached through the device path.
#pragma once

#include <string>

#include "qvMoonriseHLConfig/MoonriseHLCommitInterface.h"
#include "qvmoonriseconfig/ConfigPrimitives.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw

namespace qvMoonriseHLConfig {

class MoonriseHLCommitHardware : public MoonriseHLCommitInterface {
 public:
  static constexpr uint32_t kFirstSettlingCount = 1250000;

  // `boardContext` is subsystem 2000; `dcPowerTimeoutMs` bounds the wait for DC power.
  MoonriseHLCommitHardware(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& boardContext,
                           std::string devicePath, uint32_t dcPowerTimeoutMs);
  MoonriseHLCommitHardware(const MoonriseHLCommitHardware&) = delete;
  MoonriseHLCommitHardware& operator=(const MoonriseHLCommitHardware&) = delete;
  ~MoonriseHLCommitHardware() override;

  // A coefficient vector that is not sixteen long is refused before anything is written.
  void commitChannelSettings(bool enabled, const hsaiGroupB::ChannelSettings& settings) override;
  // A failed clock with an outside reference falls back to the onboard timebase, then reports
  // the first failure.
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

  qvmoonriseconfig::ConfigPrimitives& primitives() { return primitives_; }

 private:
  // After the clock chip: converter, JESD link and outputs, then the configuration is stored.
  void finishClock(const hsaiGroupB::ClockSettings& settings);
  void loadEqualization(uint32_t channel, const std::vector<double>& coefficients);
  double readPowerAt(uint32_t index, int32_t line);
  double readTemperatureAt(uint32_t index, int32_t line);

  qvmoonriseconfig::ConfigPrimitives primitives_;
  std::string devicePath_;
};

}  // namespace qvMoonriseHLConfig
