// The settling block's parameter values, as the board driver takes them from the capabilities.
#pragma once

#include <cstdint>

namespace qvmoonriseconfig {

// Passed through unchanged; their meaning inside the FPGA is the FPGA's business. p4 travels with
// the others but no register takes it.
struct SettlingParameters {
  uint32_t p0 = 0;
  uint32_t p1 = 0;
  uint32_t p2 = 0;
  uint32_t p3 = 0;
  uint32_t p4 = 0;
  uint32_t p5 = 0;
};

}  // namespace qvmoonriseconfig
