// Filters block: bandwidth-limit, high-pass and trigger-path selections of the channel that the
// channel-select register addresses, and the per-channel update strobe.
#pragma once

#include <cstdint>

#include "moonriseScopeDefaultFpga_cpp_regmap/FiltersSubsystem.h"
#include "qvifw/RegisterTarget.h"

namespace moonriseScopeDefaultFpga {

// Owns its own RegisterTarget over the given bus and context, plus a register map constructed from
// that target's address. Copying is deleted.
class FiltersSubsystem {
 public:
  using Map = FiltersSubsystem_regmap::tFiltersSubsystemWithOffset<0>;

  FiltersSubsystem(qvifw::InstructionTarget* bus, qvifw::ContextInterface* context);
  virtual ~FiltersSubsystem();
  FiltersSubsystem(const FiltersSubsystem&) = delete;
  FiltersSubsystem& operator=(const FiltersSubsystem&) = delete;

  void setBandwidthFilter(uint8_t channel, uint8_t code);
  uint8_t getBandwidthFilter(uint8_t channel);
  void setHighPassFilter(uint8_t channel, uint8_t code);
  uint8_t getHighPassFilter(uint8_t channel);
  void setTriggerFilter(uint8_t channel, uint8_t code);
  uint8_t getTriggerFilter(uint8_t channel);
  void strobeFilterUpdate(uint8_t channel);

  // Raw map access skips the channel select that every filter accessor performs first.
  Map& map() { return map_; }

 private:
  // Writes the channel to the channel-select register and throws if the write fails.
  void select(uint8_t channel, nQVAPALS100::tStatus& status);
  void setSelection(uint32_t index, uint8_t channel, uint8_t code);
  uint8_t getSelection(uint32_t index, uint8_t channel);

  // Must stay declared before map_, which is constructed from its address.
  qvifw::RegisterTarget target_;
  Map map_;
};

}  // namespace moonriseScopeDefaultFpga
