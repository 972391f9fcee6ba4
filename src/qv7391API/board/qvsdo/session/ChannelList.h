// Channel bit sets (bit n = channel n) turned into channel numbers, and such a list as one usage
// entry of an error description.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "errors/Json.h"

namespace qvsdo {

// The channel numbers of the set bits, ascending.
std::vector<uint32_t> channelMaskToList(uint32_t mask);

// Refers to the list, which must outlive it.
struct ChannelListUsage {
  ChannelListUsage(const char* usageName, std::span<const uint32_t> channelList)
      : name(usageName), channels(channelList) {}
  const char* name;
  std::span<const uint32_t> channels;
};

}  // namespace qvsdo

inline qverr_JsonCursor& qverr_JsonCursor::addUInt32ListUsage(const qvsdo::ChannelListUsage& usage) {
  return addUInt32ListUsage(usage.name, usage.channels);
}
