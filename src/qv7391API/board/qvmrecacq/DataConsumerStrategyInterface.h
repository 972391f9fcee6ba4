// The acquisition engine's view of whoever takes the fetched sample bytes.
#pragma once

#include <cstdint>

namespace qvmrecacq {

class DataConsumerStrategyInterface {
 public:
  virtual ~DataConsumerStrategyInterface() = default;

  // One chunk of interleaved samples; they start `offset` bytes into it (the engine passes 0).
  // Returns the samples written per channel.
  virtual uint64_t consume(const uint8_t* data, uint64_t length, uint64_t offset) = 0;
};

}  // namespace qvmrecacq
