// Channel bit sets (bit n = channel n) turned into channel numbers.
#pragma once

#include <cstdint>
#include <vector>

namespace qvsdo {

// The channel numbers of the set bits, ascending.
std::vector<uint32_t> channelMaskToList(uint32_t mask);

}  // namespace qvsdo
