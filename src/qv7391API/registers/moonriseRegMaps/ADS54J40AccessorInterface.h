// The converter's paged register accessor as its register map sees it: the map hands over the
// page kind (address bits 15..12) and the register (bits 11..0); the accessor switches pages.
#pragma once

#include <cstdint>

namespace nQVAPALS100 {
struct tStatus;
}

namespace moonriseRegMaps {

class ADS54J40AccessorInterface {
 public:
  virtual void write(uint32_t pageKind, uint32_t reg, uint8_t value, nQVAPALS100::tStatus& status) = 0;
  virtual uint8_t read(uint32_t pageKind, uint32_t reg, nQVAPALS100::tStatus& status) = 0;

 protected:
  ~ADS54J40AccessorInterface() = default;
};

}  // namespace moonriseRegMaps
