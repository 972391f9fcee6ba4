// The FPGA's 16-tap equalization filter: loads one channel's coefficient words and switches the
// block's channel selection.
#pragma once

#include <array>
#include <cstdint>

#include "moonriseRegMaps/EqualizationFilterRegMap.h"
#include "qvifw/RegisterTarget.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw

namespace qvmoonriseconfig {

class EqualizationFilterPrimitive {
 public:
  using Words = std::array<uint64_t, moonriseRegMaps::EqualizationFilterRegMapOperations::kCoefficientCount>;

  EqualizationFilterPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& groupBContext);
  EqualizationFilterPrimitive(const EqualizationFilterPrimitive&) = delete;
  EqualizationFilterPrimitive& operator=(const EqualizationFilterPrimitive&) = delete;

  // Sends all sixteen words whatever `count` says; mask 0 only clears the selection.
  void loadCoefficients(const Words& words, uint8_t count, uint8_t channelMask);
  void clearChannelSelect();

 private:
  using tRegister = moonriseRegMaps::RegisterMapEngine::tRegister;
  tRegister& reg(uint32_t address) { return *map_.findRegister(address); }
  void selectChannels(uint8_t mask, nQVAPALS100::tStatus& status);

  qvifw::ContextInterface* context_;
  qvifw::RegisterTarget target_;
  moonriseRegMaps::tEqualizationFilterRegMapWithOffset<0> map_;
};

}  // namespace qvmoonriseconfig
