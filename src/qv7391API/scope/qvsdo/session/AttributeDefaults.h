// Device-dependent defaults of the session's attributes, filled from the device capabilities
// before the attribute set is built. Every field must be present when the set reads it.
#pragma once

#include <cstdint>
#include <optional>

namespace qvsdo {

struct AttributeDefaults {
  std::optional<double> inputImpedance;
  std::optional<double> verticalRange;
  std::optional<int32_t> binarySampleWidth;
  std::optional<int32_t> resolution;
  std::optional<double> timebaseRate;
  std::optional<double> sampleRate;
  std::optional<double> risRate;
  std::optional<bool> offsetCorrection;
};

}  // namespace qvsdo
