// Register instructions as contexts build them and the register bus executes them.
#pragma once

#include <cstdint>

namespace qvifw {

struct ReadInstruction {
  uint8_t targetId;
  uint64_t address;
};

struct WriteInstruction {
  uint8_t targetId;
  uint64_t address;
  uint64_t value;
};

}  // namespace qvifw
