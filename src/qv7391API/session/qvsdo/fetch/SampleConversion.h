// Deinterleaving conversion of signed little-endian sample codes into per-channel destination
// buffers: one kernel per source width and destination type, one dispatcher per destination type.
#pragma once

#include <cstdint>

#include "qvsdo/FetchParameters.h"
#include "qvsdo/fetch/SampleModifiers.h"

namespace qvdatamanip {

inline constexpr int32_t kStatusStartOutOfRange = static_cast<int32_t>(0xBFFA8601);
inline constexpr int32_t kStatusTooFewModifiers = static_cast<int32_t>(0xBFFA8602);
inline constexpr int32_t kStatusNullPointer = static_cast<int32_t>(0xBFFA8604);
inline constexpr int32_t kStatusUnsupportedWidth = static_cast<int32_t>(0xBFFA8607);
inline constexpr int32_t kStatusZeroStep = static_cast<int32_t>(0xBFFA8611);

// Instances: S in {int8_t, int16_t, int32_t, int64_t} (source widths 1, 2, 4, 8) with
//   T double      / M qvsdo::ScalingCoefficients  code x gain + offset
//   T signed char / M qvsdo::RightShiftModifier   code >> shift (arithmetic), low 8 bits
//   T short       / M StaticCastModifier          low 16 bits
//   T int         / M qvsdo::LeftShiftModifier    code << shift, low 32 bits
// Shift counts below 0 count as 0; counts past the word width give the sign (right) or 0 (left).
//
// Sample j x step + k of `source` (counted from `sourceStart`) goes to
// destinations[firstDestination + k][firstIndex + j] with modifiers[k]. `source` needs no
// alignment. Returns 0 or one of the statuses above; `channels` and `samples` tell what was
// written per frame and per channel.
template <class S, class T, class M>
int32_t convertInterleaved(const S* source, uint64_t sourceCount, uint64_t sourceStart, uint64_t step,
                           T* const* destinations, uint64_t destinationCount, uint64_t firstDestination,
                           uint64_t destinationLength, uint64_t firstIndex, const M* modifiers,
                           uint64_t modifierCount, uint64_t& channels, uint64_t& samples);

namespace detail {
// The same checks and results, always through the channel-by-channel loop that serves group
// sizes without an unrolled case; the unrolled cases are checked against it.
template <class S, class T, class M>
int32_t convertInterleavedGeneral(const S* source, uint64_t sourceCount, uint64_t sourceStart, uint64_t step,
                                  T* const* destinations, uint64_t destinationCount,
                                  uint64_t firstDestination, uint64_t destinationLength, uint64_t firstIndex,
                                  const M* modifiers, uint64_t modifierCount, uint64_t& channels,
                                  uint64_t& samples);
}  // namespace detail

// Everything but the source: where the samples go and how they are modified. The dispatcher
// fills `channels` and `samples`.
template <class T, class M>
struct ConversionBlock {
  uint64_t step = 0;
  T* const* destinations = nullptr;
  uint64_t destinationCount = 0;
  uint64_t firstDestination = 0;
  uint64_t destinationLength = 0;
  uint64_t firstIndex = 0;
  const M* modifiers = nullptr;
  uint64_t modifierCount = 0;
  uint64_t channels = 0;
  uint64_t samples = 0;
};

// Converts the whole samples of data[offset, length) for a source width of 1, 2, 4 or 8 bytes.
template <class T, class M>
int32_t convertInterleavedBySourceWidth(int32_t width, const uint8_t* data, uint64_t length, uint64_t offset,
                                        ConversionBlock<T, M>& block);

}  // namespace qvdatamanip
