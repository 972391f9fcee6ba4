// Unsigned arithmetic that stops at 0 or at the largest value instead of wrapping: counts from the
// block and from callers must never wrap into huge or tiny positions.
#pragma once

#include <cstdint>
#include <limits>

namespace qvmrecacq::saturating {

inline uint64_t minus(uint64_t a, uint64_t b) { return a > b ? a - b : 0; }

inline uint64_t plus(uint64_t a, uint64_t b) {
  uint64_t r = 0;
  return __builtin_add_overflow(a, b, &r) ? std::numeric_limits<uint64_t>::max() : r;
}

inline uint64_t times(uint64_t a, uint64_t b) {
  uint64_t r = 0;
  return __builtin_mul_overflow(a, b, &r) ? std::numeric_limits<uint64_t>::max() : r;
}

}  // namespace qvmrecacq::saturating
