/*
 * Converts interleaved signed sample codes of width 1, 2, 4 or 8 bytes into separate per-channel
 * destination arrays, applying one per-channel modifier to each code. The public entry points
 * validate pointers and ranges, then work out how many channels and whole frames fit. They then
 * pick either an unrolled kernel that handles every channel of a frame together or a general loop
 * that walks one channel at a time. Each channel's Converter is built once from its modifier and
 * then applied per sample. The byte-level dispatcher picks the sample type from a width, and the
 * macros at the end instantiate every supported source, destination and modifier combination.
 */
#include "qvsdo/fetch/SampleConversion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

namespace qvdatamanip {
namespace {

// Chunks from the FIFO start anywhere, so samples are read bytewise (a plain load on x86).
template <class S>
inline S load(const uint8_t* p) {
  // The memcpy gives the same bytes as the in-memory code, so the byte order is whatever the host
  // uses.
  S value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Primary template left undefined: a destination and modifier pair without a specialization below
// fails to compile.
template <class S, class T, class M>
struct Converter;

template <class S>
struct Converter<S, double, qvsdo::ScalingCoefficients> {
  // Gain and offset are copied once per channel, so the per-sample call reads only the converter's
  // own members.
  explicit Converter(const qvsdo::ScalingCoefficients& m) : gain(m.gain), offset(m.offset) {}
  // The code is widened to double before scaling, so a 64-bit code can lose low bits above 2^53.
  double operator()(S s) const { return static_cast<double>(s) * gain + offset; }
  double gain;
  double offset;
};

template <class S>
struct Converter<S, signed char, qvsdo::RightShiftModifier> {
  // Narrow codes are widened to int, 64-bit ones kept; the count is held inside the word so the
  // shift is always defined.
  using Word = std::conditional_t<(sizeof(S) < 8), int32_t, int64_t>;
  // 31 for codes of 1 to 4 bytes and 63 for 8-byte codes, the largest shift the word allows.
  static constexpr int32_t kMaxShift = static_cast<int32_t>(sizeof(Word) * 8 - 1);
  // A negative count becomes 0 and a too-large count becomes kMaxShift; with that count a 32-bit
  // word keeps only its sign bit, giving 0 or -1.
  explicit Converter(const qvsdo::RightShiftModifier& m) : shift(std::clamp(m.shift, 0, kMaxShift)) {}
  // Example: a 16-bit code of -300 shifted by 8 is -2 after the arithmetic shift, and -2 fits in
  // the signed char unchanged.
  signed char operator()(S s) const { return static_cast<signed char>(static_cast<Word>(s) >> shift); }
  int32_t shift;
};

// The modifier carries nothing, so the converter keeps no state.
template <class S>
struct Converter<S, short, StaticCastModifier> {
  explicit Converter(const StaticCastModifier&) {}
  // Example: a 32-bit code of 70000 keeps its low 16 bits, which read as 4464.
  short operator()(S s) const { return static_cast<short>(s); }
};

template <class S>
struct Converter<S, int, qvsdo::LeftShiftModifier> {
  // The low 32 bits of s << n depend only on the low 32 bits of s: shifting them unsigned keeps
  // negative codes and large counts defined.
  explicit Converter(const qvsdo::LeftShiftModifier& m)
      : shift(std::clamp(m.shift, 0, 31)), mask(m.shift > 31 ? 0u : ~0u) {}
  // Example: a 16-bit code of -1 with a shift of 16 gives -65536. A requested shift of 40 is
  // clamped to 31, but the zero mask makes the result 0.
  int operator()(S s) const { return static_cast<int>((static_cast<uint32_t>(s) << shift) & mask); }
  int32_t shift;
  // All ones for counts up to 31, including clamped negative ones; zero when the requested count
  // is past 31.
  uint32_t mask;
};

// All channels of a frame together, in one pass over the frames.
template <size_t C, class S, class T, class M>
void convertFrames(const uint8_t* source, uint64_t frames, T* const* destinations, uint64_t firstIndex,
                   const M* modifiers) {
  using Conv = Converter<S, T, M>;
  // The index pack expands at compile time, so each of the C destination pointers and converters
  // is set up once, before the frame loop.
  const auto make = [&]<size_t... K>(std::index_sequence<K...>) {
    return std::make_pair(std::array<T*, C>{(destinations[K] + firstIndex)...},
                          std::array<Conv, C>{Conv(modifiers[K])...});
  };
  const auto [out, conv] = make(std::make_index_sequence<C>{});
  for (uint64_t j = 0; j < frames; ++j) {
    // A frame is C consecutive codes, so frame j starts j x C x sizeof(S) bytes in.
    const uint8_t* frame = source + j * (C * sizeof(S));
    // Code k of frame j goes to element j of the k-th destination, already advanced by firstIndex.
    for (size_t k = 0; k < C; ++k) out[k][j] = conv[k](load<S>(frame + k * sizeof(S)));
  }
}

// Channel by channel, for any interleave step.
template <class S, class T, class M>
void convertChannels(const uint8_t* source, uint64_t frames, uint64_t step, uint64_t channels,
                     T* const* destinations, uint64_t firstIndex, const M* modifiers) {
  // Consecutive samples of one channel lie step codes apart, which may be more than the number of
  // channels written.
  const uint64_t stride = step * sizeof(S);
  for (uint64_t k = 0; k < channels; ++k) {
    const Converter<S, T, M> conv(modifiers[k]);
    T* out = destinations[k] + firstIndex;
    // Channel k's first code is the k-th code of the first frame.
    const uint8_t* in = source + k * sizeof(S);
    for (uint64_t j = 0; j < frames; ++j) out[j] = conv(load<S>(in + j * stride));
  }
}

// kGeneralOnly forces the channel-by-channel loop, so both paths can be run on the same input and
// compared.
template <bool kGeneralOnly, class S, class T, class M>
int32_t convert(const S* source, uint64_t sourceCount, uint64_t sourceStart, uint64_t step,
                T* const* destinations, uint64_t destinationCount, uint64_t firstDestination,
                uint64_t destinationLength, uint64_t firstIndex, const M* modifiers, uint64_t modifierCount,
                uint64_t& channels, uint64_t& samples) {
  // Both outputs read zero on every error return, because no early return writes them.
  channels = 0;
  samples = 0;
  // Only the top-level arrays are checked here; the individual destination buffers are checked
  // after the channel count is known.
  if (source == nullptr || destinations == nullptr || modifiers == nullptr) return kStatusNullPointer;
  if (sourceStart > sourceCount || firstDestination > destinationCount || firstIndex > destinationLength) {
    return kStatusStartOutOfRange;
  }
  // This check runs before the zero-step check, so a zero step with zero modifiers reaches the
  // kStatusZeroStep return.
  if (modifierCount < step) return kStatusTooFewModifiers;
  if (step == 0) return kStatusZeroStep;

  // Channels beyond the frame's step are never written. A step larger than the number of
  // destinations left leaves the extra codes of each frame unread.
  const uint64_t c = std::min(destinationCount - firstDestination, step);
  // Only whole frames count. Example: sourceCount 10, sourceStart 1, step 4 gives 9 / 4 = 2
  // frames, and the last code is dropped. Room left in the destinations can shorten this further.
  const uint64_t n = std::min(destinationLength - firstIndex, (sourceCount - sourceStart) / step);
  T* const* out = destinations + firstDestination;
  // A missing buffer is refused rather than written through.
  for (uint64_t k = 0; k < c; ++k) {
    // Only the c buffers about to be written are checked; later entries of the array may be null.
    if (out[k] == nullptr) return kStatusNullPointer;
  }
  // The offset is applied in bytes, so the kernels never form a possibly misaligned S pointer.
  const uint8_t* in = reinterpret_cast<const uint8_t*>(source) + sourceStart * sizeof(S);
  // The unrolled kernels assume every code of a frame is written, which holds only when c equals
  // step.
  const bool unrolled = !kGeneralOnly && c == step;
  if (unrolled && c == 1) {
    convertFrames<1, S>(in, n, out, firstIndex, modifiers);
  } else if (unrolled && c == 2) {
    convertFrames<2, S>(in, n, out, firstIndex, modifiers);
  } else if (unrolled && c == 4) {
    convertFrames<4, S>(in, n, out, firstIndex, modifiers);
  } else if (unrolled && c == 8) {
    convertFrames<8, S>(in, n, out, firstIndex, modifiers);
  } else {
    // This also covers groups of 3, 5, 6, 7 and more than 8 channels, and the case where fewer
    // destinations than step remain.
    convertChannels<S>(in, n, step, c, out, firstIndex, modifiers);
  }
  // The outputs are set only after the conversion has run.
  channels = c;
  samples = n;
  return 0;
}

template <class S, class T, class M>
int32_t convertFromBytes(const uint8_t* start, uint64_t count, ConversionBlock<T, M>& b) {
  // The start pointer already includes the byte offset, so the sample start passed on is 0.
  return convertInterleaved(reinterpret_cast<const S*>(start), count, 0, b.step, b.destinations,
                            b.destinationCount, b.firstDestination, b.destinationLength, b.firstIndex,
                            b.modifiers, b.modifierCount, b.channels, b.samples);
}

}  // namespace

template <class S, class T, class M>
int32_t convertInterleaved(const S* source, uint64_t sourceCount, uint64_t sourceStart, uint64_t step,
                           T* const* destinations, uint64_t destinationCount, uint64_t firstDestination,
                           uint64_t destinationLength, uint64_t firstIndex, const M* modifiers,
                           uint64_t modifierCount, uint64_t& channels, uint64_t& samples) {
  // Public entry: the unrolled kernels are used where the group size allows.
  return convert<false>(source, sourceCount, sourceStart, step, destinations, destinationCount,
                        firstDestination, destinationLength, firstIndex, modifiers, modifierCount, channels,
                        samples);
}

template <class S, class T, class M>
int32_t detail::convertInterleavedGeneral(const S* source, uint64_t sourceCount, uint64_t sourceStart,
                                          uint64_t step, T* const* destinations, uint64_t destinationCount,
                                          uint64_t firstDestination, uint64_t destinationLength,
                                          uint64_t firstIndex, const M* modifiers, uint64_t modifierCount,
                                          uint64_t& channels, uint64_t& samples) {
  // Same checks and results as convertInterleaved, always through convertChannels.
  return convert<true>(source, sourceCount, sourceStart, step, destinations, destinationCount,
                       firstDestination, destinationLength, firstIndex, modifiers, modifierCount, channels,
                       samples);
}

template <class T, class M>
int32_t convertInterleavedBySourceWidth(int32_t width, const uint8_t* data, uint64_t length, uint64_t offset,
                                        ConversionBlock<T, M>& block) {
  // Cleared first, so every failure below, including an unsupported width, leaves the counts at
  // zero.
  block.channels = 0;
  block.samples = 0;
  if (width != 1 && width != 2 && width != 4 && width != 8) return kStatusUnsupportedWidth;
  if (data == nullptr) return kStatusNullPointer;
  if (offset > length) return kStatusStartOutOfRange;
  const uint8_t* start = data + offset;
  // Trailing bytes that do not form a whole sample are ignored. Example: length 11, offset 1 and
  // width 4 give 10 / 4 = 2 samples.
  const uint64_t count = (length - offset) / static_cast<uint64_t>(width);
  switch (width) {
    case 1:
      return convertFromBytes<int8_t>(start, count, block);
    case 2:
      return convertFromBytes<int16_t>(start, count, block);
    case 4:
      return convertFromBytes<int32_t>(start, count, block);
    // Width 8 is the only value left after the check above.
    default:
      return convertFromBytes<int64_t>(start, count, block);
  }
}

// Explicitly instantiates both kernels for one source, destination and modifier triple, so callers
// in other files can link against them.
#define QV_CONVERSION_KERNEL(S, T, M)                                                                       \
  template int32_t convertInterleaved<S, T, M>(const S*, uint64_t, uint64_t, uint64_t, T* const*, uint64_t, \
                                               uint64_t, uint64_t, uint64_t, const M*, uint64_t, uint64_t&, \
                                               uint64_t&);                                                  \
  template int32_t detail::convertInterleavedGeneral<S, T, M>(                                              \
      const S*, uint64_t, uint64_t, uint64_t, T* const*, uint64_t, uint64_t, uint64_t, uint64_t, const M*,  \
      uint64_t, uint64_t&, uint64_t&);
// One destination and modifier pair across all four source widths, plus its byte-level dispatcher.
#define QV_CONVERSION_FAMILY(T, M)                                                                    \
  QV_CONVERSION_KERNEL(int8_t, T, M)                                                                  \
  QV_CONVERSION_KERNEL(int16_t, T, M)                                                                 \
  QV_CONVERSION_KERNEL(int32_t, T, M)                                                                 \
  QV_CONVERSION_KERNEL(int64_t, T, M)                                                                 \
  template int32_t convertInterleavedBySourceWidth<T, M>(int32_t, const uint8_t*, uint64_t, uint64_t, \
                                                         ConversionBlock<T, M>&);

// The four supported pairs; any other pair has no definition to link against.
QV_CONVERSION_FAMILY(double, qvsdo::ScalingCoefficients)
QV_CONVERSION_FAMILY(signed char, qvsdo::RightShiftModifier)
QV_CONVERSION_FAMILY(short, StaticCastModifier)
QV_CONVERSION_FAMILY(int, qvsdo::LeftShiftModifier)

#undef QV_CONVERSION_FAMILY
#undef QV_CONVERSION_KERNEL

}  // namespace qvdatamanip
