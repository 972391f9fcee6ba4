// Linear corrections y = x * gain + offset.
#pragma once

namespace hsaiCommon {

struct GainOffset {
  virtual ~GainOffset() = default;

  double gain = 0.0;
  double offset = 0.0;
};

// Turn a sample into volts.
struct ScalingCoefficients : GainOffset {};

// What the FPGA's digital-correction block applies to one channel's samples.
struct DigitalCorrectionSettings : GainOffset {};

}  // namespace hsaiCommon
