// The board's sample clock: the LMK04828 clock chip, the CPLD's routing of the chosen clock
// input, and the FPGA side (data-clock PLL, transceivers and the JESD link from the converter).
//
// synchronizeJesdLink may wait long before it gives up: up to 20 attempts, each of up to
// 500 + 500 + 10 + 250 + 2500 + 450 + 20 ms, all of it polling on the caller's thread.
#pragma once

#include <cstdint>
#include <memory>

#include "moonriseRegMaps/Lmk04828RegMap.h"
#include "moonriseRegMaps/RsPublicRegs.h"
#include "qvifw/RegisterTarget.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw
namespace hsaiGroupB {
struct ClockSettings;
}

namespace qvmoonriseconfig {

class CPLDPrimitive;

class ClockingPrimitive {
 public:
  using PublicRegisters = moonriseRegMaps::tRsPublicRegsWithOffset<0>;

  ClockingPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext,
                    CPLDPrimitive& cpld, PublicRegisters& publicRegisters);
  ClockingPrimitive(const ClockingPrimitive&) = delete;
  ClockingPrimitive& operator=(const ClockingPrimitive&) = delete;
  ~ClockingPrimitive();

  // Resets the chip and programs it for the mode the settings ask for.
  void configureClocks(const hsaiGroupB::ClockSettings& settings);
  void routeClockSource(int32_t sampleClockType, int32_t referenceClockSource,
                        int32_t externalSampleClockSource);
  void setOutputsEnabled(bool enabled);
  void setOutputPairPower(bool pair1, bool pair2, bool powerDown);
  void synchronizeOutputDividers();
  void disableOutputs();
  void finalizeOutputs();
  void stepDigitalDelay(uint16_t count);
  // Both return false once the link is synchronized and throw otherwise.
  bool synchronizeJesdLink();
  bool resynchronizeJesdLink();

 private:
  using ChipMap = moonriseRegMaps::tLmk04828RegMapWithOffset<0>;
  using tRegister = moonriseRegMaps::RegisterMapEngine::tRegister;

  tRegister& chip(uint32_t number) { return *chipMap_->findRegister(number * 4); }
  tRegister& board(uint32_t address) { return *publicRegisters_.findRegister(address); }
  void selectClockChip();

  // Steps of a full configuration, in their order.
  void resetChip();
  void configureOutputPairs(uint8_t pair0Divider, uint8_t pair2Divider, uint8_t outputSource,
                            uint8_t pair3Format);
  void configureDistributionSource(uint8_t source);
  void configureSysref(uint16_t sysrefDivider, bool pll1Feedback, bool vcoPowerDown, bool pll1PowerDown);
  void configureSyncAndDelays();
  void configureInputs(bool input0Enabled, uint8_t input1Routing, bool input1Selected);
  void configurePll1(uint16_t n);
  static uint8_t dividerCode(uint32_t dividerKind);
  void configurePll2(uint8_t code, bool pll2PrescalerPowerDown, bool pll2PowerDown);

  // Link steps; each returns true on failure.
  bool resetLink();
  void restartDataClockPll();
  bool startLink();
  bool bringUpTransceivers(bool linkRequest);
  bool checkLinkSynchronized(bool quick);

  qvifw::ContextInterface* context_;
  qvifw::RegisterTarget target_;
  std::unique_ptr<ChipMap> chipMap_;
  CPLDPrimitive& cpld_;
  PublicRegisters& publicRegisters_;
};

}  // namespace qvmoonriseconfig
