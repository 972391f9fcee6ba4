// Datapath control block: enabled channels packed into channel slots, the acquisition strobe and
// a 64-bit counter.
#pragma once

#include <cstdint>

#include "moonriseScopeDefaultFpga_cpp_regmap/DatapathControlSubsystem.h"
#include "qvifw/RegisterTarget.h"

namespace moonriseScopeDefaultFpga {

// Enabled channels rounded up to a power of two, in 8 bits; no channel gives 0.
uint8_t channelSlotCount(uint32_t channelMask);

class DatapathControlSubsystem {
 public:
  using Map = DatapathControlSubsystem_regmap::tDatapathControlSubsystemWithOffset<0>;

  DatapathControlSubsystem(qvifw::InstructionTarget* bus, qvifw::ContextInterface* context);
  virtual ~DatapathControlSubsystem();
  DatapathControlSubsystem(const DatapathControlSubsystem&) = delete;
  DatapathControlSubsystem& operator=(const DatapathControlSubsystem&) = delete;

  void setEnabledChannels(uint32_t channelMask);
  uint16_t readEnabledChannels();
  void pulseStrobe();
  uint64_t readCounter64();

  Map& map() { return map_; }

 private:
  qvifw::RegisterTarget target_;
  Map map_;
};

}  // namespace moonriseScopeDefaultFpga
