/*
 * Maps a status code first by fixed pairs, then by ranges of its magnitude into the IVI error or
 * warning base. Unmapping reverses only the ranges.
 */
#include "qvmxl/StatusCodeMapping.h"

namespace {

constexpr int64_t kIviErrorBase = static_cast<int32_t>(0xBFFA0000u);
constexpr int64_t kIviWarningBase = 0x3FFA0000;

struct FixedPair {
  int32_t from;
  int32_t to;
};

struct Range {
  int64_t lowest;
  int64_t highest;
  int64_t base;
};

// The acquisition engine's time-out becomes the scope class's "maximum time exceeded".
constexpr FixedPair kFixedPairs[] = {{static_cast<int32_t>(0xBFFA8117u), static_cast<int32_t>(0xBFFA2003u)}};
// The platform layer's codes.
constexpr Range kRanges[] = {{52000, 52256, 0x9400}};

}  // namespace

namespace qvmxl {

int32_t mapStatusCode(int32_t code) {
  for (const FixedPair& pair : kFixedPairs) {
    if (code == pair.from) return pair.to;
  }
  // Widened to 64 bits, so negating the most negative int32 cannot overflow.
  const int64_t magnitude = code < 0 ? -static_cast<int64_t>(code) : code;
  for (const Range& range : kRanges) {
    if (magnitude < range.lowest || magnitude > range.highest) continue;
    // Example: -52010 has magnitude 52010 and offset 0x9400 + 10 = 0x940A, giving 0xBFFA940A.
    // +52010 gives 0x3FFA940A instead. Codes outside every range pass through unchanged.
    const int64_t offset = range.base + (magnitude - range.lowest);
    return static_cast<int32_t>((code < 0 ? kIviErrorBase : kIviWarningBase) + offset);
  }
  return code;
}

int32_t unmapStatusCode(int32_t code) {
  for (const Range& range : kRanges) {
    const int64_t span = range.highest - range.lowest;
    const int64_t fromError = code - (kIviErrorBase + range.base);
    // Example: 0xBFFA940A lies 10 past the error base plus 0x9400, so it returns -52010.
    if (fromError >= 0 && fromError <= span) return static_cast<int32_t>(-(range.lowest + fromError));
    const int64_t fromWarning = code - (kIviWarningBase + range.base);
    if (fromWarning >= 0 && fromWarning <= span) return static_cast<int32_t>(range.lowest + fromWarning);
  }
  return code;
}

}  // namespace qvmxl

int32_t qvmxl_unmapErrorCode(int32_t code) { return qvmxl::unmapStatusCode(code); }
