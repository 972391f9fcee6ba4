// The bus and a subsystem's context: the road of every register map's traffic.
#pragma once

#include <cstdint>

namespace nQVAPALS100 {
struct tStatus;
}

namespace qvifw {

class InstructionTarget;
class ContextInterface;

struct RegisterTarget {
  static constexpr uint32_t kTimeoutMs = 1000;

  InstructionTarget* bus = nullptr;
  ContextInterface* context = nullptr;
  uint8_t flag = 0;                      // set by every builder, read by nothing
  uint8_t wait = 0;                      // passed to every bus write
  uint32_t writeTimeoutMs = kTimeoutMs;  // only the settling-timer map honours it

  uint8_t readU8(uint32_t address, nQVAPALS100::tStatus& status) const;
  uint32_t readU32(uint32_t address, nQVAPALS100::tStatus& status) const;
  uint64_t readU64(uint32_t address, nQVAPALS100::tStatus& status) const;
  // For maps whose register addresses are byte addresses.
  uint32_t readU32ByteAddressed(uint32_t address, nQVAPALS100::tStatus& status) const;
  void write(uint32_t address, uint64_t value, nQVAPALS100::tStatus& status) const;
};

}  // namespace qvifw
