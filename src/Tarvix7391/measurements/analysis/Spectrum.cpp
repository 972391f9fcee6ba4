#include "measurements/analysis/Spectrum.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "measurements/analysis/AnalysisStatus.h"

namespace qvmeas {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kSqrtHalf = 0.7071067811865476;
constexpr int64_t kChunk = 64;

struct Rotation {
  double c;
  double s;
};

Rotation operator*(const Rotation& a, const Rotation& b) {
  return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s};
}

// Bit-reversal permutation. Large transforms go tile by tile: an index is (high, middle, low) with
// high and low of kTileBits bits, and its reverse (rev low, rev middle, rev high), so the elements of
// one middle value and of its reverse are exchanged as two tiles of 32 rows. The rows lie a power of two
// apart and would evict each other from the cache, so each tile is read row by row into a buffer and
// written back row by row from the other tile's buffer.
constexpr int32_t kTileBits = 5;

// The reverse of an index of `bits` bits, a byte at a time.
struct ByteReversals {
  uint8_t of[256];
  constexpr ByteReversals() : of() {
    for (int v = 0; v < 256; ++v) {
      for (int b = 0; b < 8; ++b) of[v] |= static_cast<uint8_t>(((v >> b) & 1) << (7 - b));
    }
  }
};
constexpr ByteReversals kByteReversals;

uint64_t reverseBits(uint64_t v, int32_t bits) {
  uint64_t r = 0;
  for (int32_t b = 0; b < bits; b += 8, v >>= 8) r = (r << 8) | kByteReversals.of[v & 0xFF];
  return r >> ((8 - bits % 8) % 8);
}

// Small transforms exchange the pairs of a list made at compile time: no index computed, no test per
// element. Pairs of m bits, for m up to kPairBits, start at first[m].
constexpr int32_t kPairBits = 2 * kTileBits;
constexpr int32_t kPairCount = 961;  // sum over m = 2 .. 10 of (2^m - 2^ceil(m / 2)) / 2

struct ReversalPairs {
  uint16_t first[kPairBits + 2];
  uint16_t pair[kPairCount][2];
  constexpr ReversalPairs() : first(), pair() {
    int32_t next = 0;
    for (int32_t m = 0; m <= kPairBits; ++m) {
      first[m] = static_cast<uint16_t>(next);
      for (uint32_t i = 0; i < (1u << m); ++i) {
        uint32_t j = 0;
        for (int32_t b = 0; b < m; ++b) j |= ((i >> b) & 1u) << (m - 1 - b);
        if (i < j) {
          pair[next][0] = static_cast<uint16_t>(i);
          pair[next][1] = static_cast<uint16_t>(j);
          ++next;
        }
      }
    }
    first[kPairBits + 1] = static_cast<uint16_t>(next);
  }
};
constexpr ReversalPairs kReversalPairs;
static_assert(kReversalPairs.first[kPairBits + 1] == kPairCount);

void bitReverse(double* data, int32_t m) {
  if (m <= kPairBits) {
    for (int32_t k = kReversalPairs.first[m]; k < kReversalPairs.first[m + 1]; ++k) {
      std::swap(data[kReversalPairs.pair[k][0]], data[kReversalPairs.pair[k][1]]);
    }
    return;
  }
  constexpr uint64_t tile = uint64_t{1} << kTileBits;
  uint64_t rev[tile];
  for (uint64_t v = 0; v < tile; ++v) rev[v] = reverseBits(v, kTileBits);
  const int32_t middleBits = m - 2 * kTileBits;
  const int32_t highShift = middleBits + kTileBits;
  double first[tile][tile], second[tile][tile];
  const auto load = [&](uint64_t mid, double(*buffer)[tile]) {
    for (uint64_t a = 0; a < tile; ++a) {
      std::memcpy(buffer[a], data + ((a << highShift) | (mid << kTileBits)), sizeof(buffer[a]));
    }
  };
  // Element (a, c) of one tile goes to (rev c, rev a) of the other.
  const auto store = [&](uint64_t mid, const double(*buffer)[tile]) {
    for (uint64_t a = 0; a < tile; ++a) {
      double* row = data + ((a << highShift) | (mid << kTileBits));
      for (uint64_t c = 0; c < tile; ++c) row[c] = buffer[rev[c]][rev[a]];
    }
  };
  for (uint64_t mid = 0; mid < (uint64_t{1} << middleBits); ++mid) {
    const uint64_t midReversed = reverseBits(mid, middleBits);
    if (midReversed < mid) continue;  // that pair of tiles was exchanged already
    load(mid, first);
    if (midReversed == mid) {
      store(mid, first);
      continue;
    }
    load(midReversed, second);
    store(mid, second);
    store(midReversed, first);
  }
}

// Twiddles cos and sin of (j - 1) e and 3 (j - 1) e for j = j0 .. j0 + count - 1: one exact angle times a
// per-stage table of small rotations (no trigonometry per butterfly, a few roundings of error). They are
// kept by component, so that the twiddles of two neighbouring butterflies load as one pair.
template <class Value>
struct Twiddles {
  Value* c1;
  Value* s1;
  Value* c3;
  Value* s3;

  Twiddles operator+(int64_t k) const { return {c1 + k, s1 + k, c3 + k, s3 + k}; }
};
using TwiddleRun = Twiddles<const double>;

void smallRotations(double e, int64_t size, Rotation* rot1, Rotation* rot3) {
  for (int64_t t = 0; t < size; ++t) {
    const double angle = static_cast<double>(t) * e;
    rot1[t] = {std::cos(angle), std::sin(angle)};
    rot3[t] = {std::cos(3 * angle), std::sin(3 * angle)};
  }
}

void chunkTwiddles(double e, int64_t j0, int64_t count, const Rotation* rot1, const Rotation* rot3,
                   const Twiddles<double>& tw) {
  const double a = static_cast<double>(j0 - 1) * e;
  const Rotation base1{std::cos(a), std::sin(a)};
  const Rotation base3{std::cos(3 * a), std::sin(3 * a)};
  for (int64_t t = 0; t < count; ++t) {
    const Rotation r1 = base1 * rot1[t];
    const Rotation r3 = base3 * rot3[t];
    tw.c1[t] = r1.c;
    tw.s1[t] = r1.s;
    tw.c3[t] = r3.c;
    tw.s3[t] = r3.s;
  }
}

// The general butterflies of a stage of n2 / 8 = n8 come in chunks of kChunk, j0 = 2, 2 + kChunk, ...
int64_t chunkLength(int64_t n8, int64_t j0) { return (n8 - j0 + 1) < kChunk ? (n8 - j0 + 1) : kChunk; }

// The twiddles of every general butterfly of one stage (j = 2 .. n8), chunk by chunk from one table of
// small rotations, into `out`; returns how many.
int64_t stageTwiddles(int32_t stage, const Twiddles<double>& out) {
  const int64_t n2 = int64_t{1} << stage;
  const int64_t n8 = n2 / 8;
  const int64_t general = n8 - 1;
  if (general <= 0) return 0;
  const double e = kTwoPi / static_cast<double>(n2);
  Rotation rot1[kChunk], rot3[kChunk];
  smallRotations(e, general < kChunk ? general : kChunk, rot1, rot3);
  for (int64_t j0 = 2; j0 <= n8; j0 += kChunk)
    chunkTwiddles(e, j0, chunkLength(n8, j0), rot1, rot3, out + (j0 - 2));
  return general;
}

// The index arithmetic below keeps the algorithm's one-based form; x1(i) addresses data[i - 1]. Each
// function runs one stage over the nn elements at data.
void lengthTwoButterflies(double* data, int64_t nn) {
  auto x1 = [data](int64_t i) -> double& { return data[i - 1]; };
  for (int64_t is = 1, id = 4; is < nn; is = 2 * id - 1, id *= 4) {
    for (int64_t i0 = is; i0 <= nn; i0 += id) {
      const double r1 = x1(i0);
      x1(i0) = r1 + x1(i0 + 1);
      x1(i0 + 1) = r1 - x1(i0 + 1);
    }
  }
}

// The butterflies at angles 0 and pi/4 of each L-shaped block of size n2.
void plainButterflies(double* data, int64_t nn, int64_t n2) {
  auto x1 = [data](int64_t i) -> double& { return data[i - 1]; };
  const int64_t n4 = n2 / 4;
  const int64_t n8 = n2 / 8;
  for (int64_t is = 0, id = 2 * n2; is < nn; is = 2 * id - n2, id *= 4) {
    for (int64_t i = is; i < nn; i += id) {
      int64_t i1 = i + 1;
      int64_t i2 = i1 + n4;
      int64_t i3 = i2 + n4;
      int64_t i4 = i3 + n4;
      double t1 = x1(i4) + x1(i3);
      x1(i4) -= x1(i3);
      x1(i3) = x1(i1) - t1;
      x1(i1) += t1;
      if (n4 == 1) continue;
      i1 += n8;
      i2 += n8;
      i3 += n8;
      i4 += n8;
      t1 = (x1(i3) + x1(i4)) * kSqrtHalf;
      const double t2 = (x1(i3) - x1(i4)) * kSqrtHalf;
      x1(i4) = x1(i2) - t1;
      x1(i3) = -x1(i2) - t1;
      x1(i2) = x1(i1) - t2;
      x1(i1) += t2;
    }
  }
}

// Vectors of two and four doubles: the compiler maps each operation to the processor's vectors (two
// SSE2 halves for four lanes, one AVX register in the AVX clone below). Each lane gets the same IEEE
// operations in the same order as the scalar code, so the results are the same to the bit. The helpers
// pass vectors by reference only: a vector argument or result by value has a different ABI with and
// without AVX.
using Lanes2 = double __attribute__((vector_size(16)));
using Lanes4 = double __attribute__((vector_size(32)));

template <class V>
[[gnu::always_inline]] inline void loadUp(V& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}

template <class V>
[[gnu::always_inline]] inline void storeUp(double* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

template <class V>
[[gnu::always_inline]] inline void reverse(V& v) {
  if constexpr (sizeof(V) == sizeof(Lanes4)) {
    v = __builtin_shufflevector(v, v, 3, 2, 1, 0);
  } else if constexpr (sizeof(V) == sizeof(Lanes2)) {
    v = __builtin_shufflevector(v, v, 1, 0);
  }
}

// Lane k holds the element k below p.
template <class V>
[[gnu::always_inline]] inline void loadDown(V& v, const double* p) {
  loadUp(v, p + 1 - static_cast<int64_t>(sizeof(V) / sizeof(double)));
  reverse(v);
}

template <class V>
[[gnu::always_inline]] inline void storeDown(double* p, const V& v) {
  V r = v;
  reverse(r);
  storeUp(p + 1 - static_cast<int64_t>(sizeof(V) / sizeof(double)), r);
}

// The eight elements of butterfly j of a block: the first four (p1..p4) move up with j, the last four
// (p5..p8) down.
struct ButterflyRun {
  double* p1;
  double* p2;
  double* p3;
  double* p4;
  double* p5;
  double* p6;
  double* p7;
  double* p8;
};

// The butterflies t .. t + lanes - 1 of the run, one per lane (a double is one lane).
template <class V>
[[gnu::always_inline]] inline void butterflies(const ButterflyRun& r, const TwiddleRun& tw, int64_t t) {
  V cc1, ss1, cc3, ss3, x1, x2, x3, x4, x5, x6, x7, x8;
  loadUp(cc1, tw.c1 + t);
  loadUp(ss1, tw.s1 + t);
  loadUp(cc3, tw.c3 + t);
  loadUp(ss3, tw.s3 + t);
  loadUp(x1, r.p1 + t);
  loadUp(x2, r.p2 + t);
  loadUp(x3, r.p3 + t);
  loadUp(x4, r.p4 + t);
  loadDown(x5, r.p5 - t);
  loadDown(x6, r.p6 - t);
  loadDown(x7, r.p7 - t);
  loadDown(x8, r.p8 - t);
  const V t1 = x3 * cc1 + x7 * ss1;
  const V t2 = x7 * cc1 - x3 * ss1;
  const V u3 = x4 * cc3 + x8 * ss3;
  const V u4 = x8 * cc3 - x4 * ss3;
  const V t5 = t1 + u3;
  const V t6 = t2 + u4;
  const V t3 = t1 - u3;
  const V t4 = t2 - u4;
  storeUp(r.p3 + t, t6 - x6);
  storeDown(r.p8 - t, x6 + t6);
  storeDown(r.p7 - t, -x2 - t3);
  storeUp(r.p4 + t, x2 - t3);
  storeDown(r.p6 - t, x1 - t5);
  storeUp(r.p1 + t, x1 + t5);
  storeDown(r.p5 - t, x5 - t4);
  storeUp(r.p2 + t, x5 + t4);
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QV_SPECTRUM_CLONES __attribute__((target_clones("avx", "default")))
#else
#define QV_SPECTRUM_CLONES
#endif

// The general butterflies j = j0 .. j0 + count - 1 of each L-shaped block of size n2; they touch disjoint
// elements, so any order and any grouping gives the same result.
QV_SPECTRUM_CLONES
void generalButterflies(double* data, int64_t nn, int64_t n2, int64_t j0, int64_t count,
                        const TwiddleRun& tw) {
  const int64_t n4 = n2 / 4;
  // A copy, so that no store through data can be taken to change the twiddle pointers.
  const TwiddleRun twiddles = tw;
  for (int64_t is = 0, id = 2 * n2; is < nn; is = 2 * id - n2, id *= 4) {
    for (int64_t i = is; i < nn; i += id) {
      ButterflyRun r;
      r.p1 = data + i + j0 - 1;
      r.p2 = r.p1 + n4;
      r.p3 = r.p2 + n4;
      r.p4 = r.p3 + n4;
      r.p5 = data + i + n4 - j0 + 1;
      r.p6 = r.p5 + n4;
      r.p7 = r.p6 + n4;
      r.p8 = r.p7 + n4;
      int64_t t = 0;
      for (; t + 3 < count; t += 4) butterflies<Lanes4>(r, twiddles, t);
      for (; t + 1 < count; t += 2) butterflies<Lanes2>(r, twiddles, t);
      for (; t < count; ++t) butterflies<double>(r, twiddles, t);
    }
  }
}

// Stages of blocks up to 2^kBlockBits elements run subtree by subtree while the subtree stays in cache;
// their twiddles are computed once, as the larger stages compute theirs chunk by chunk.
constexpr int32_t kBlockBits = 12;
constexpr int64_t kBlockTwiddles = (int64_t{1} << (kBlockBits - 2)) - kBlockBits + 1;

struct BlockTwiddles {
  double c1[kBlockTwiddles];
  double s1[kBlockTwiddles];
  double c3[kBlockTwiddles];
  double s3[kBlockTwiddles];
  int64_t first[kBlockBits + 1] = {};  // a stage's first entry

  TwiddleRun stage(int32_t s) const { return TwiddleRun{c1, s1, c3, s3} + first[s]; }
};

// The table depends on nothing but the stage, so the process makes it once, for every size.
const BlockTwiddles& blockTwiddles() {
  static const BlockTwiddles table = [] {
    BlockTwiddles made;
    const Twiddles<double> out{made.c1, made.s1, made.c3, made.s3};
    int64_t next = 0;
    for (int32_t stage = 3; stage <= kBlockBits; ++stage) {
      made.first[stage] = next;
      next += stageTwiddles(stage, out + next);
    }
    return made;
  }();
  return table;
}

// The stages above 2^kBlockBits up to 2^kKeptBits keep theirs too, once a transform that large has run
// (512 KiB, made once by the same chunked rotations); when that memory is not to be had, they make
// them per chunk, as the larger stages do.
constexpr int32_t kKeptBits = 16;

struct KeptTwiddles {
  double* c1 = nullptr;
  double* s1 = nullptr;
  double* c3 = nullptr;
  double* s3 = nullptr;
  int64_t first[kKeptBits + 1] = {};

  TwiddleRun stage(int32_t s) const { return TwiddleRun{c1, s1, c3, s3} + first[s]; }
};

const KeptTwiddles& keptTwiddles() {
  static const KeptTwiddles table = [] {
    KeptTwiddles made;
    int64_t total = 0;
    for (int32_t stage = kBlockBits + 1; stage <= kKeptBits; ++stage)
      total += (int64_t{1} << (stage - 3)) - 1;
    // Kept for the life of the process.
    auto* all = static_cast<double*>(std::malloc(sizeof(double) * 4 * static_cast<size_t>(total)));
    if (all == nullptr) return made;
    const Twiddles<double> out{all, all + total, all + 2 * total, all + 3 * total};
    int64_t next = 0;
    for (int32_t stage = kBlockBits + 1; stage <= kKeptBits; ++stage) {
      made.first[stage] = next;
      next += stageTwiddles(stage, out + next);
    }
    made.c1 = out.c1;
    made.s1 = out.s1;
    made.c3 = out.c3;
    made.s3 = out.s3;
    return made;
  }();
  return table;
}

void blockStages(double* data, int64_t nn, int32_t bits, const BlockTwiddles& table) {
  lengthTwoButterflies(data, nn);
  for (int32_t stage = 2; stage <= bits; ++stage) {
    const int64_t n2 = int64_t{1} << stage;
    plainButterflies(data, nn, n2);
    const int64_t general = n2 / 8 - 1;
    if (general > 0) generalButterflies(data, nn, n2, 2, general, table.stage(stage));
  }
}

// The split-radix tree: a transform of 2^bits is one of half that size and two of a quarter.
void subtreeStages(double* data, int64_t size, int32_t bits, const BlockTwiddles& table) {
  if (bits <= kBlockBits) {
    blockStages(data, size, bits, table);
    return;
  }
  subtreeStages(data, size / 2, bits - 1, table);
  subtreeStages(data + size / 2, size / 4, bits - 2, table);
  subtreeStages(data + 3 * size / 4, size / 4, bits - 2, table);
}

}  // namespace

// Split-radix transform for real input (Sorensen, Jones, Heideman and Burrus).
void realFft(double* data, int32_t n, int32_t m) {
  if (n <= 1) return;
  const int64_t nn = n;

  bitReverse(data, m);

  subtreeStages(data, nn, m, blockTwiddles());

  // L-shaped butterflies of the larger blocks, stage by stage; each general chunk is one pass over the
  // blocks with short contiguous runs.
  Rotation rot1[kChunk], rot3[kChunk];
  double c1[kChunk], s1[kChunk], c3[kChunk], s3[kChunk];
  const Twiddles<double> tw{c1, s1, c3, s3};
  const KeptTwiddles* kept = m > kBlockBits ? &keptTwiddles() : nullptr;
  for (int32_t stage = kBlockBits + 1; stage <= m; ++stage) {
    const int64_t n2 = int64_t{1} << stage;
    const int64_t n8 = n2 / 8;
    const double e = kTwoPi / static_cast<double>(n2);
    plainButterflies(data, nn, n2);
    if (stage <= kKeptBits && kept->c1 != nullptr) {
      const TwiddleRun run = kept->stage(stage);
      for (int64_t j0 = 2; j0 <= n8; j0 += kChunk) {
        generalButterflies(data, nn, n2, j0, chunkLength(n8, j0), run + (j0 - 2));
      }
      continue;
    }
    smallRotations(e, kChunk, rot1, rot3);
    for (int64_t j0 = 2; j0 <= n8; j0 += kChunk) {
      const int64_t count = chunkLength(n8, j0);
      chunkTwiddles(e, j0, count, rot1, rot3, tw);
      generalButterflies(data, nn, n2, j0, count, TwiddleRun{c1, s1, c3, s3});
    }
  }
}

int32_t ampPhaseSpectrum(const double* x, int32_t n, int32_t divisor, int32_t, double dt, double* amplitude,
                         double* phase, double* df) {
  if (n <= 0) return kAnalysisSamplesNotPositive;
  if ((n & (n - 1)) != 0) return kAnalysisSamplesNotPowerOfTwo;
  auto* work = static_cast<double*>(std::malloc(sizeof(double) * static_cast<size_t>(n)));
  if (work == nullptr) return kAnalysisOutOfMemory;
  std::memcpy(work, x, sizeof(double) * static_cast<size_t>(n));
  int32_t m = 0;
  for (int32_t k = n; k > 1; k /= 2) ++m;
  realFft(work, n, m);

  const double d = static_cast<double>(divisor);
  amplitude[0] = std::fabs(work[0]) / d;
  phase[0] = work[0] < 0.0 ? kPi : 0.0;
  const double scale = std::sqrt(2.0) / d;
  for (int32_t k = 1; k < n / 2; ++k) {
    const double re = work[k];
    const double im = work[n - k];
    amplitude[k] = std::sqrt(re * re + im * im) * scale;
    phase[k] = std::atan2(im, re);
  }
  unwrapPhase(phase, n / 2);
  *df = 1.0 / (static_cast<double>(n) * dt);
  std::free(work);
  return kAnalysisSuccess;
}

int32_t unwrapPhase(double* p, int32_t n) {
  if (n <= 0) return kAnalysisSamplesNotPositive;
  if (n == 2) return kAnalysisSuccess;
  double offset = 0.0;
  for (int32_t i = 1; i < n; ++i) {
    const double d = p[i] + offset - p[i - 1];
    if (d > kPi) {
      offset -= kTwoPi;
    } else if (d < -kPi) {
      offset += kTwoPi;
    }
    p[i] += offset;
  }
  return kAnalysisSuccess;
}

}  // namespace qvmeas
