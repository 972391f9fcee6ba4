// The FPGA's settling-timer block: the settling count after an analog change, the wait for it,
// the device's settling parameters and each channel's front-end configuration.
#pragma once

#include <cstdint>
#include <vector>

#include "moonriseRegMaps/GroupBSettlingRegMap.h"
#include "qvifw/RegisterTarget.h"
#include "qvmoonriseconfig/SettlingParameters.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw
namespace hsaiGroupB {
struct ChannelConfiguration;
}

namespace qvmoonriseconfig {

class SettlingTimersPrimitive {
 public:
  static constexpr uint32_t kWriteTimeoutMs = 5000;

  SettlingTimersPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& groupBContext);
  SettlingTimersPrimitive(const SettlingTimersPrimitive&) = delete;
  SettlingTimersPrimitive& operator=(const SettlingTimersPrimitive&) = delete;

  void setSettlingTime(uint32_t count);
  void waitForSettling(uint32_t timeoutMs);
  void setSettlingParameters(const SettlingParameters& parameters);
  void configureChannel(const hsaiGroupB::ChannelConfiguration& settings);
  // After a correction load: bit 9 of channel 0's register travels with its next write.
  void markCorrectionLoaded();

  // Channel 0 first, read fresh from the block.
  std::vector<int32_t> getImpedanceKinds();
  std::vector<int32_t> getVerticalRanges();
  std::vector<int32_t> getCouplings();

 private:
  using tRegister = moonriseRegMaps::RegisterMapEngine::tRegister;
  tRegister& reg(uint32_t address) { return *map_.findRegister(address); }
  // Refreshes both channel registers and applies `decode` to each.
  template <class Decode>
  std::vector<int32_t> readChannels(Decode decode);

  qvifw::ContextInterface* context_;
  qvifw::RegisterTarget target_;
  moonriseRegMaps::tGroupBSettlingRegMapWithOffset<0> map_;
};

}  // namespace qvmoonriseconfig
