// The FPGA block that removes the offset mismatch between a channel's interleaved converter
// cores, with a per-channel enable that can be remembered across a temporary switch-off.
#pragma once

#include <cstdint>

#include "moonriseRegMaps/InterleavingOffsetCorrectionRegMap.h"
#include "qvifw/RegisterTarget.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw

namespace qvmoonriseconfig {

class SettlingTimersPrimitive;

class InterleavingOffsetCorrectionPrimitive {
 public:
  InterleavingOffsetCorrectionPrimitive(qvifw::InstructionTarget& bus,
                                        const qvifw::ContextInterface& groupBContext,
                                        SettlingTimersPrimitive& settling);
  InterleavingOffsetCorrectionPrimitive(const InterleavingOffsetCorrectionPrimitive&) = delete;
  InterleavingOffsetCorrectionPrimitive& operator=(const InterleavingOffsetCorrectionPrimitive&) = delete;

  // The unit-range words 2 to 4 come first, then the small-range words 0 and 1, each 18 bits.
  void setCorrection(uint8_t channel, uint32_t word2, uint32_t word3, uint32_t word4, uint32_t word0,
                     uint32_t word1, uint32_t header);
  void setEnabled(uint8_t channel, bool enabled, bool remember);
  // Channels 0 and 1 only.
  void getRememberedEnabled(uint8_t channel, uint8_t& enabled, uint8_t& valid) const;

 private:
  using tRegister = moonriseRegMaps::RegisterMapEngine::tRegister;
  tRegister& reg(uint32_t address) { return *map_.findRegister(address); }
  void selectChannel(uint8_t channel, nQVAPALS100::tStatus& status);

  struct Remembered {
    uint8_t enabled = 0;
    uint8_t valid = 0;
  };

  qvifw::ContextInterface* context_;
  qvifw::RegisterTarget target_;
  moonriseRegMaps::tInterleavingOffsetCorrectionRegMapWithOffset<0> map_;
  SettlingTimersPrimitive& settling_;
  Remembered remembered_[2];
};

}  // namespace qvmoonriseconfig
