// The layout of the six FPGA personality blocks below the board: each on one target at a base of
// its own, (id - 2000) << 8.
#pragma once

#include <cstdint>
#include <vector>

#include "ContextTree.h"

namespace qvtest {

inline constexpr uint8_t kPersonalityTarget = 1;

inline uint64_t personalityBase(uint16_t subsystemId) { return uint64_t{subsystemId - 2000u} << 8; }

inline Block personalityBlock(uint16_t subsystemId, uint16_t version = 1, uint16_t oldest = 0,
                              uint8_t target = kPersonalityTarget) {
  return {subsystemId, 0, version, oldest, {}, target, personalityBase(subsystemId)};
}

// Decimation 2001, trigger 2002, fetch channel select 2003, datapath control 2004, filters 2005 and
// probe compensation 2006.
inline std::vector<Block> personalityBlocks(uint8_t target = kPersonalityTarget) {
  std::vector<Block> blocks;
  for (uint16_t id = 2001; id <= 2006; ++id) blocks.push_back(personalityBlock(id, 1, 0, target));
  return blocks;
}

}  // namespace qvtest
