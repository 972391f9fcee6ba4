// The AD5623 phase DAC that tunes the onboard timebase, with the code and the timebase
// adjustment it leaves in the board-group registers for later sessions.
#pragma once

#include <cstdint>

#include "moonriseRegMaps/AD5623.h"
#include "moonriseRegMaps/GroupBLVFpgaRegMap.h"
#include "qvifw/RegisterTarget.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw

namespace qvmoonriseconfig {

class CPLDPrimitive;
class SettlingTimersPrimitive;

class PhaseDACPrimitive {
 public:
  enum Command : uint32_t { kWriteAndUpdate = 3, kPowerDown = 4, kReset = 5, kInternalReference = 7 };

  PhaseDACPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext,
                    CPLDPrimitive& cpld, SettlingTimersPrimitive& settling,
                    moonriseRegMaps::tGroupBLVFpgaRegMapWithOffset<0>& groupB);
  PhaseDACPrimitive(const PhaseDACPrimitive&) = delete;
  PhaseDACPrimitive& operator=(const PhaseDACPrimitive&) = delete;

  // The caller selects the SPI device; a word equal to the last one sent is not sent again.
  void writeCommand(uint32_t data, uint32_t address, uint32_t command, uint32_t optionBit1,
                    uint32_t optionBit0);
  void initialize();
  void writeCode(uint16_t code, uint32_t settlingDuration, bool remember);
  void readStoredCode(uint16_t& code, bool& valid);
  double readStoredAdjustment();
  void writeStoredAdjustment(double seconds);

 private:
  qvifw::ContextInterface* context_;
  CPLDPrimitive& cpld_;
  SettlingTimersPrimitive& settling_;
  qvifw::RegisterTarget target_;
  moonriseRegMaps::tAD5623WithOffset<0> map_;
  moonriseRegMaps::tGroupBLVFpgaRegMapWithOffset<0>& groupB_;
};

}  // namespace qvmoonriseconfig
