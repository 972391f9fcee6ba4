// The board's low-level configuration: every chip and FPGA-block primitive, built in dependency
// order, the board's public and board-group registers, and the operations that take several
// primitives at once. The markers and the stored clock configuration live in FPGA registers, so a
// later session on the same board sees what an earlier one left.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "moonriseRegMaps/GroupBLVFpgaRegMap.h"
#include "moonriseRegMaps/RsPublicRegs.h"
#include "qvifw/RegisterTarget.h"
#include "qvmoonriseconfig/AD5541Primitive.h"
#include "qvmoonriseconfig/ADCPrimitive.h"
#include "qvmoonriseconfig/CPLDPrimitive.h"
#include "qvmoonriseconfig/ClockingPrimitive.h"
#include "qvmoonriseconfig/DigitalCorrectionPrimitive.h"
#include "qvmoonriseconfig/EqualizationFilterPrimitive.h"
#include "qvmoonriseconfig/InterleavingOffsetCorrectionPrimitive.h"
#include "qvmoonriseconfig/LevelTranslatorPrimitive.h"
#include "qvmoonriseconfig/PhaseDACPrimitive.h"
#include "qvmoonriseconfig/SettlingTimersPrimitive.h"
#include "qvmoonriseconfig/StatusPrimitive.h"
#include "qvmoonriseconfig/VeskPrimitive.h"

namespace hsaiGroupB {
struct ChannelSettings;
struct ClockSettings;
}  // namespace hsaiGroupB

namespace qvmoonriseconfig {

class ConfigPrimitives {
 public:
  // Finds every block below `boardContext` (subsystem 2000); construction writes nothing.
  ConfigPrimitives(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& boardContext);
  ConfigPrimitives(const ConfigPrimitives&) = delete;
  ConfigPrimitives& operator=(const ConfigPrimitives&) = delete;
  virtual ~ConfigPrimitives();

  void readStoredClockConfiguration(int32_t& referenceClockSource, int32_t& sampleClockType);
  void storeClockConfiguration(int32_t referenceClockSource, int32_t sampleClockType);
  bool isClockConfigured();
  void markClockConfigured(bool configured);
  bool isInitialized();
  void setInitialized();

  // Drives the phase DAC's second output; nothing is remembered.
  void writePhaseDacDirect(uint16_t code, uint32_t settlingCount);
  void setOffsetDacCode(uint32_t channel, uint16_t code);
  void setFrontEndAcDacCode(uint32_t channel, uint16_t code);
  void configureFrontEnd(const hsaiGroupB::ChannelSettings& settings, bool alternatePath);
  void configureLevelTranslator(const hsaiGroupB::ChannelSettings& settings);
  void configureChannelPrimitives(bool enabled, const hsaiGroupB::ChannelSettings& settings);
  // Programs the clock chip for the settings and waits for the onboard PLL when the clock is
  // internal; the outputs stay off when it does not lock.
  void applyClock(const hsaiGroupB::ClockSettings& settings);

  uint16_t readStatusWord();
  uint8_t readOverloads();
  void recoverOverloads();
  void initializeFrontEnds(uint32_t dcPowerTimeoutMs);

  std::vector<int32_t> getImpedanceKinds() { return settling_.getImpedanceKinds(); }
  std::vector<int32_t> getVerticalRanges() { return settling_.getVerticalRanges(); }
  std::vector<int32_t> getCouplings() { return settling_.getCouplings(); }

  // The primitives, for the commit facade.
  CPLDPrimitive& cpld() { return cpld_; }
  ADCPrimitive& adc() { return adc_; }
  VeskPrimitive& frontEnd(uint32_t channel) { return frontEnds_[channel]; }
  CalDACPrimitive& calDac() { return calDac_; }
  ClockingPrimitive& clocking() { return clocking_; }
  LevelTranslatorPrimitive& levelTranslator(uint32_t channel) { return levelTranslators_[channel]; }
  SettlingTimersPrimitive& settling() { return settling_; }
  PhaseDACPrimitive& phaseDac() { return phaseDac_; }
  EqualizationFilterPrimitive& equalization() { return equalization_; }
  DigitalCorrectionPrimitive& digitalCorrection() { return digitalCorrection_; }
  InterleavingOffsetCorrectionPrimitive& interleavingCorrection() { return interleavingCorrection_; }
  StatusPrimitive& status() { return status_; }

 private:
  using tRegister = moonriseRegMaps::RegisterMapEngine::tRegister;
  tRegister& publicRegister(uint32_t address) { return *publicRegisters_.findRegister(address); }
  tRegister& groupBRegister(uint32_t address) { return *groupBRegisters_.findRegister(address); }

  qvifw::ContextInterface* lowLevelContext_;
  CPLDPrimitive cpld_;
  ADCPrimitive adc_;
  std::array<VeskPrimitive, 2> frontEnds_;
  std::array<OffsetDACPrimitive, 2> offsetDacs_;
  CalDACPrimitive calDac_;
  qvifw::ContextInterface* publicContext_;
  qvifw::RegisterTarget publicTarget_;
  moonriseRegMaps::tRsPublicRegsWithOffset<0> publicRegisters_;
  ClockingPrimitive clocking_;
  std::array<LevelTranslatorPrimitive, 2> levelTranslators_;
  qvifw::ContextInterface* groupBContext_;
  qvifw::RegisterTarget groupBTarget_;
  moonriseRegMaps::tGroupBLVFpgaRegMapWithOffset<0> groupBRegisters_;
  // Constructed after the primitives above that keep a reference to it; they use it only later.
  SettlingTimersPrimitive settling_;
  PhaseDACPrimitive phaseDac_;
  EqualizationFilterPrimitive equalization_;
  DigitalCorrectionPrimitive digitalCorrection_;
  InterleavingOffsetCorrectionPrimitive interleavingCorrection_;
  StatusPrimitive status_;
};

}  // namespace qvmoonriseconfig
