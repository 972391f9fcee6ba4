// Fetch channel-select block: tells the fetch path which channel slots to deliver.
#pragma once

#include <cstdint>

#include "moonriseScopeDefaultFpga_cpp_regmap/FetchChannelSelectSubsystem.h"
#include "qvifw/RegisterTarget.h"

namespace moonriseScopeDefaultFpga {

// Owns the register target its map points into, so it cannot be copied and must outlive every use
// of map().
class FetchChannelSelectSubsystem {
 public:
  using Map = FetchChannelSelectSubsystem_regmap::tFetchChannelSelectSubsystemWithOffset<0>;

  FetchChannelSelectSubsystem(qvifw::InstructionTarget* bus, qvifw::ContextInterface* context);
  virtual ~FetchChannelSelectSubsystem();
  FetchChannelSelectSubsystem(const FetchChannelSelectSubsystem&) = delete;
  FetchChannelSelectSubsystem& operator=(const FetchChannelSelectSubsystem&) = delete;

  void selectChannels(uint32_t deviceChannelCount, uint32_t enabledChannelMask,
                      uint32_t requestedChannelMask);

  Map& map() { return map_; }

 private:
  // Declared before map_ so it is built first, because the map keeps its address.
  qvifw::RegisterTarget target_;
  Map map_;
};

}  // namespace moonriseScopeDefaultFpga
