// The converter's paged registers: selects a page kind through the converter's own page
// registers and the FPGA's SPI access mode, only when it differs from the one selected last.
#pragma once

#include <cstdint>

#include "moonriseRegMaps/ADS54J40AccessorInterface.h"
#include "qvifw/RegisterTarget.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw

namespace qvmoonriseconfig {

class ADS54J40MemoryAccessor final : public moonriseRegMaps::ADS54J40AccessorInterface {
 public:
  static constexpr uint32_t kNoPageKind = 255;

  ADS54J40MemoryAccessor(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext);
  ADS54J40MemoryAccessor(const ADS54J40MemoryAccessor&) = delete;
  ADS54J40MemoryAccessor& operator=(const ADS54J40MemoryAccessor&) = delete;
  ~ADS54J40MemoryAccessor() = default;

  // Bus failures land in `status`; an unknown page kind throws before any access.
  void write(uint32_t pageKind, uint32_t reg, uint8_t value, nQVAPALS100::tStatus& status) override;
  uint8_t read(uint32_t pageKind, uint32_t reg, nQVAPALS100::tStatus& status) override;

  uint32_t selectedPageKind() const { return selected_; }

 private:
  uint32_t selected_ = kNoPageKind;  // one memory for reads and writes
  qvifw::RegisterTarget target_;
  qvifw::RegisterTarget modeTarget_;
};

}  // namespace qvmoonriseconfig
