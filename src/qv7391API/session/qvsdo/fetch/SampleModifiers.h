// Per-channel modifiers of the integer fetch consumers; the double consumer scales with
// qvsdo::ScalingCoefficients instead.
#pragma once

#include <cstdint>

namespace qvsdo {

// Keeps the high bits of a code: 16-bit codes shifted by 8 give their high byte.
struct RightShiftModifier {
  int32_t shift = 0;
};

// Moves a code into the upper bits of a wider word: 16-bit codes shifted by 16.
struct LeftShiftModifier {
  int32_t shift = 0;
};

}  // namespace qvsdo

namespace qvdatamanip {

// Plain truncation to the destination width; carries nothing.
struct StaticCastModifier {};

}  // namespace qvdatamanip
