// Stands in for the converter's paged register accessor: records every access and the page
// selections it would make, and can fail or refuse like the real one.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "errors/ApalStatus.h"
#include "moonriseRegMaps/ADS54J40AccessorInterface.h"

namespace qvtest {

class FakePagedAccessor final : public moonriseRegMaps::ADS54J40AccessorInterface {
 public:
  struct Access {
    bool write;
    uint32_t pageKind;
    uint32_t reg;
    uint8_t value;
    bool operator==(const Access&) const = default;
  };

  // Page kinds are checked as the real accessor checks them; refused kinds throw.
  void write(uint32_t pageKind, uint32_t reg, uint8_t value, nQVAPALS100::tStatus& status) override;
  uint8_t read(uint32_t pageKind, uint32_t reg, nQVAPALS100::tStatus& status) override;

  std::vector<Access> accesses;
  std::vector<uint32_t> pageSelections;    // one entry per page switch
  std::map<uint32_t, uint8_t> readValues;  // by page kind << 12 | register; 0 when absent
  int32_t failCode = 0;                    // stored into the status by the access numbered failAt
  uint32_t failAt = 0;                     // 1-based; 0: never fail

 private:
  void access(bool write, uint32_t pageKind, uint32_t reg, uint8_t value, nQVAPALS100::tStatus& status);
  bool hasSelection_ = false;
  uint32_t selected_ = 0;
};

}  // namespace qvtest
