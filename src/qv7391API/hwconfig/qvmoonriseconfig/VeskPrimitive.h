// A channel's Vesk front-end amplifier: coupling, attenuation, bandwidth trim, gain, its AC DAC
// and the overload reset in one 24-bit word; a new AC DAC code is settled once.
#pragma once

#include <cstdint>

#include "moonriseRegMaps/VESKb071212RegMap.h"
#include "qvifw/RegisterTarget.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw
namespace hsaiGroupB {
struct ChannelSettings;
}

namespace qvmoonriseconfig {

class CPLDPrimitive;
class SettlingTimersPrimitive;

class VeskPrimitive {
 public:
  VeskPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext,
                uint8_t channel, CPLDPrimitive& cpld, SettlingTimersPrimitive& settling);
  VeskPrimitive(const VeskPrimitive&) = delete;
  VeskPrimitive& operator=(const VeskPrimitive&) = delete;

  void configure(const hsaiGroupB::ChannelSettings& settings, bool alternatePath);
  // The caller selects the device; a failed write is thrown at once and settles nothing.
  void writeWord(uint8_t gainCode, bool highImpedance, bool dcCoupling, uint8_t bandwidthTrim,
                 uint16_t acDacCode, uint8_t attenuationCode);
  // These two leave the front end selected.
  void writeAcDacCode(uint16_t code);
  void pulseOverloadReset();
  void clearHighImpedanceSelect();

 private:
  void selectFrontEnd();
  void settleIfNew(uint16_t acDacCode);

  uint8_t channel_;
  qvifw::ContextInterface* context_;
  qvifw::RegisterTarget target_;
  moonriseRegMaps::tVESKb071212RegMapWithOffset<0> map_;
  CPLDPrimitive& cpld_;
  SettlingTimersPrimitive& settling_;
  uint16_t lastSettledCode_ = 0;
  bool lastCodeValid_ = false;
};

}  // namespace qvmoonriseconfig
