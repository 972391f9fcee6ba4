/*
 * Feeds one filter channel's sixteen coefficient words through a single data-port field, one
 * set-and-commit per word, in a fixed interleaved order.
 */
#include "moonriseRegMaps/EqualizationFilterRegMapOperations.h"

namespace moonriseRegMaps {

void EqualizationFilterRegMapOperations::writeCoefficientWords(
    const std::array<uint64_t, kCoefficientCount>& words, tStatus& status) {
  static constexpr uint8_t kLoadOrder[kCoefficientCount] = {15, 11, 7, 3, 14, 10, 6, 2,
                                                            13, 9,  5, 1, 12, 8,  4, 0};
  for (uint8_t index : kLoadOrder) {
    // A failed write leaves the later words unsent.
    if (status.isError()) return;
    setFieldAndCommit(kDataPortField, words[index], 0, status);
  }
}

}  // namespace moonriseRegMaps
