/*
 * Lists set bit positions lowest first; mask 0b1010 gives channels 1 and 3.
 */
#include "qvsdo/session/ChannelList.h"

namespace qvsdo {

std::vector<uint32_t> channelMaskToList(uint32_t mask) {
  std::vector<uint32_t> channels;
  for (uint32_t n = 0; n < 32; ++n) {
    if ((mask >> n) & 1u) channels.push_back(n);
  }
  return channels;
}

}  // namespace qvsdo
