// Where the next fetch relative to the read pointer continues, per channel.
#pragma once

#include <cstdint>
#include <optional>

namespace qvsdo {

struct ChannelReadPointer {
  std::optional<uint64_t> record;  // absent until the channel's first read-pointer fetch
  uint64_t position = 0;           // next sample of that record

  void reset() {
    record.reset();
    position = 0;
  }
};

}  // namespace qvsdo
