// What the equalization filter's map offers beyond the common model: the coefficient data port
// fed with one channel's complete set of sixteen words.
#pragma once

#include <array>
#include <cstdint>

#include "moonriseRegMaps/TargetRegisterMap.h"

namespace moonriseRegMaps {

class EqualizationFilterRegMapOperations : public TargetRegisterMap {
 public:
  static constexpr uint32_t kCoefficientCount = 16;
  static constexpr uint32_t kDataPortField = 0x00000002;

  // Sends the words through the data port in the filter's load order (15, 11, 7, 3, 14, ...),
  // each masked to 18 bits; stops at the first failure. A fixed-size set, so a short one
  // cannot be read past its end.
  void writeCoefficientWords(const std::array<uint64_t, kCoefficientCount>& words, tStatus& status);

 protected:
  using TargetRegisterMap::TargetRegisterMap;
};

}  // namespace moonriseRegMaps
