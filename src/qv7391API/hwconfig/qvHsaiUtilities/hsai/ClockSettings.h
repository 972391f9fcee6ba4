// The family-independent part of a clock configuration.
#pragma once

#include <cstdint>

namespace hsaiCommon {

struct ClockSettings {
  virtual ~ClockSettings() = default;

  int32_t sampleClockType = 0;  // 0 internal, 1 external
  int32_t referenceClockSource = 0;
  double referenceClockRate = 0.0;  // Hz
  int32_t externalSampleClockSource = 0;
  double externalSampleClockRate = 0.0;  // Hz
  double dataClockRate = 0.0;            // Hz
  double sampleClockRate = 0.0;          // Hz
};

}  // namespace hsaiCommon
