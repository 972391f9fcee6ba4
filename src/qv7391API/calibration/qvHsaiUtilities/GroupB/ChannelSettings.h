// One channel's configuration, from verification to commit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace hsaiGroupB {

// DC offsets of the converter's four interleaved cores, core 0 first.
struct AdcCoreOffsets {
  virtual ~AdcCoreOffsets() = default;

  std::array<int16_t, 4> coreOffsets{};
};

struct EqualizationFilter {
  virtual ~EqualizationFilter() = default;

  // The filter hardware takes exactly 16 taps.
  std::vector<double> coefficients = std::vector<double>(16, 0.0);
  float filterValue = 0.0f;
};

struct InterleavingOffsetCorrectionConfiguration {
  virtual ~InterleavingOffsetCorrectionConfiguration() = default;

  uint32_t header = 0;
  std::array<double, 5> values{};
};

struct ChannelConfiguration {
  virtual ~ChannelConfiguration() = default;

  uint32_t channel = 0;
  int32_t coupling = 0;  // 0 until chosen
  int32_t impedance = 0;
  int32_t bandwidthType = 1;  // full bandwidth
  int32_t verticalRange = 0;
  int32_t offsetBeyondRangeLimit = 0;
};

struct ChannelSettings : ChannelConfiguration {
  uint8_t frontEndCode = 0;
  uint16_t acDacCode = 0;
  uint8_t bandwidthCode = 0;
  uint16_t offsetDacCode = 0x8000;  // mid-scale: no offset
  AdcCoreOffsets coreOffsets;
  EqualizationFilter equalizationFilter;
  InterleavingOffsetCorrectionConfiguration interleavingOffsetCorrection;
  bool retainedFlag = true;
};

}  // namespace hsaiGroupB
