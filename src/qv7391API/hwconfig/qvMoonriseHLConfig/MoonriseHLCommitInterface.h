// The one door through which the rest of the device library programs the board's analog and clock
// hardware.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvHsaiUtilities/GroupB/ClockSettings.h"
#include "qvmoonriseconfig/SettlingParameters.h"

namespace qvMoonriseHLConfig {

// Channels are 0 and 1. Every operation throws qverr::Exception on failure.
class MoonriseHLCommitInterface {
 public:
  // Virtual so that an implementation such as MoonriseHLCommitHardware is destroyed properly when
  // it is deleted through a pointer to this interface.
  virtual ~MoonriseHLCommitInterface() = default;

  virtual void commitChannelSettings(bool enabled, const hsaiGroupB::ChannelSettings& settings) = 0;
  // MoonriseHLVerifyBase::ensureClockConfigured passes this a ClockSettings built by
  // computeClockSettings with every argument zero, but only after readClockConfiguration reports
  // the clock as not configured.
  virtual void applyClockSettings(const hsaiGroupB::ClockSettings& settings) = 0;
  virtual void disableClockOutputs() = 0;
  // Returns `configured` as well.
  virtual bool readClockConfiguration(int32_t& referenceClockSource, int32_t& sampleClockType,
                                      bool& configured) = 0;
  // The meaning of the returned bool is left to the implementation.
  virtual bool resynchronizeJesdLink() = 0;
  // The accumulated timebase adjustment.
  virtual double readStoredAdjustment() = 0;
  virtual void writeStoredAdjustment(double adjustment) = 0;
  virtual void setSettlingParameters(const qvmoonriseconfig::SettlingParameters& parameters,
                                     uint32_t calDacSettlingTime) = 0;
  // Differs from writePhaseDacCode only by the `remember` flag; both take the code together with a
  // settling time.
  virtual void setPhaseDacCode(uint16_t code, uint32_t settlingTime, bool remember) = 0;
  virtual void writePhaseDacCode(uint16_t code, uint32_t settlingTime) = 0;
  virtual void setFrontEndAcDacCode(uint32_t channel, uint16_t code) = 0;
  virtual void setOffsetDacCode(uint32_t channel, uint16_t code) = 0;
  virtual void setCalDacCode(uint16_t code) = 0;
  virtual void setAdcCoreOffsets(const hsaiGroupB::AdcCoreOffsets& offsets, uint32_t channel) = 0;
  virtual void setChannelEnabled(uint32_t channel, bool enabled) = 0;
  virtual bool areMemoryBanksReady() = 0;
  // Unlike areMemoryBanksReady, this takes a bound in milliseconds, and its bool result reports
  // the outcome.
  virtual bool waitForMemoryBanks(uint32_t timeoutMs) = 0;
  virtual void setDigitalCorrection(uint32_t channel, double gain, double offset) = 0;
  virtual void setInterleavingOffsetCorrection(
      uint32_t channel, const hsaiGroupB::InterleavingOffsetCorrectionConfiguration& correction) = 0;
  // With `remember` set, the choice is presumably what getRememberedInterleavingCorrectionEnabled
  // reports later; `valid` there says whether anything was recorded.
  virtual void setInterleavingCorrectionEnabled(uint32_t channel, bool enabled, bool remember) = 0;
  virtual void setSettlingTime(uint32_t count) = 0;
  virtual void restartInterleavingCorrection(uint32_t wait) = 0;
  virtual void applyClockExport(int32_t exportedClock, int32_t exportedClockTerminal) = 0;
  // Bits 0-8 used.
  virtual uint16_t getDeviceStatusWord() = 0;
  // Bit n set: channel n overloaded.
  virtual uint8_t readOverloads() = 0;
  virtual void recoverOverloads() = 0;
  virtual void stepDigitalDelay(uint16_t count) = 0;
  virtual void configureFrontEnd(const hsaiGroupB::ChannelSettings& settings, bool alternatePath) = 0;
  virtual void configureLevelTranslator(const hsaiGroupB::ChannelSettings& settings) = 0;
  virtual void commitAnalogPath(const hsaiGroupB::ChannelSettings& settings, bool alternatePath) = 0;
  virtual void sequenceAdcRegister68() = 0;
  virtual void setDefaultAnalogState() = 0;
  virtual void clearEqualizationSelect() = 0;
  virtual void loadEqualizationFilter(uint32_t channel, const std::vector<double>& coefficients) = 0;
  // Board status bits 0, 1, 2, 4, 5, 6, 7, 16, 24, 25, 26, 27, 28 and 31, in that order.
  virtual std::array<bool, 14> readBoardStatusFlags() = 0;
  // Each list holds channel 0, then channel 1.
  virtual std::vector<int32_t> getImpedanceKinds() = 0;
  virtual std::vector<int32_t> getVerticalRanges() = 0;
  virtual std::vector<int32_t> getCouplings() = 0;
  virtual double readPower(int32_t kind) = 0;
  virtual double readTemperature(int32_t kind) = 0;
  virtual bool checkClockingStatus() = 0;
  virtual void getRememberedInterleavingCorrectionEnabled(uint32_t channel, bool& enabled, bool& valid) = 0;
  // All four date fields come back through the reference arguments as single bytes.
  virtual void readCpldRevisionDate(uint8_t& year, uint8_t& month, uint8_t& day, uint8_t& hour) = 0;
};

}  // namespace qvMoonriseHLConfig
