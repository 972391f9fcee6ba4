// The FPGA's digital gain and offset correction and the per-channel enable of the data path,
// addressed through a channel select.
#pragma once

#include <cstdint>

#include "moonriseRegMaps/DigitalCorrectionRegMap.h"
#include "qvifw/RegisterTarget.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw

namespace qvmoonriseconfig {

class DigitalCorrectionPrimitive {
 public:
  DigitalCorrectionPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& groupBContext);
  DigitalCorrectionPrimitive(const DigitalCorrectionPrimitive&) = delete;
  DigitalCorrectionPrimitive& operator=(const DigitalCorrectionPrimitive&) = delete;

  // The words come converted: gain 16-bit fixed point, offset 18-bit fixed point.
  void setGainOffset(uint8_t channel, uint16_t gainWord, uint32_t offsetWord);
  void setChannelEnabled(uint8_t channel, bool enabled);
  // Bit n set when channel n is enabled, as the block reports it.
  uint8_t readEnabledChannels();

 private:
  using tRegister = moonriseRegMaps::RegisterMapEngine::tRegister;
  tRegister& reg(uint32_t address) { return *map_.findRegister(address); }
  void selectChannel(uint8_t channel, nQVAPALS100::tStatus& status);

  qvifw::ContextInterface* context_;
  qvifw::RegisterTarget target_;
  moonriseRegMaps::tDigitalCorrectionRegMapWithOffset<0> map_;
};

}  // namespace qvmoonriseconfig
