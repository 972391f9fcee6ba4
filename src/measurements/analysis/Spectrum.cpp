#include "measurements/analysis/Spectrum.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The general butterflies j = j0 .. j0 + count - 1 of each L-shaped block of size n2; they touch disjoint
// elements, so any order gives the same result. Two neighbours run at once where the processor has
// vectors of two doubles: the same operations on each, so the same results to the bit. Of the eight
// elements of butterfly j, the first four (p1..p4) move up with j and the last four (p5..p8) down.
void generalButterflies(double* data, int64_t nn, int64_t n2, int64_t j0, int64_t count, const TwiddleRun& tw) {
  const int64_t n4 = n2 / 4;
  // Locals, so that no store through data can be taken to change them.
  const double* const c1 = tw.c1;
  const double* const s1 = tw.s1;
  const double* const c3 = tw.c3;
  const double* const s3 = tw.s3;
  for (int64_t is = 0, id = 2 * n2; is < nn; is = 2 * id - n2, id *= 4) {
    for (int64_t i = is; i < nn; i += id) {
      double* const p1 = data + i + j0 - 1;
      double* const p2 = p1 + n4;
      double* const p3 = p2 + n4;
      double* const p4 = p3 + n4;
      double* const p5 = data + i + n4 - j0 + 1;
      double* const p6 = p5 + n4;
      double* const p7 = p6 + n4;
      double* const p8 = p7 + n4;
      int64_t t = 0;
#ifdef __SSE2__
      const __m128d sign = _mm_set1_pd(-0.0);
      const auto loadDown = [](const double* p) {
        const __m128d v = _mm_loadu_pd(p - 1);
        return _mm_shuffle_pd(v, v, 1);
      };
      const auto storeDown = [](double* p, __m128d v) { _mm_storeu_pd(p - 1, _mm_shuffle_pd(v, v, 1)); };
      for (; t + 1 < count; t += 2) {
        const __m128d cc1 = _mm_loadu_pd(c1 + t), ss1 = _mm_loadu_pd(s1 + t);
        const __m128d cc3 = _mm_loadu_pd(c3 + t), ss3 = _mm_loadu_pd(s3 + t);
        const __m128d x1 = _mm_loadu_pd(p1 + t), x2 = _mm_loadu_pd(p2 + t);
        const __m128d x3 = _mm_loadu_pd(p3 + t), x4 = _mm_loadu_pd(p4 + t);
        const __m128d x5 = loadDown(p5 - t), x6 = loadDown(p6 - t);
        const __m128d x7 = loadDown(p7 - t), x8 = loadDown(p8 - t);
        const __m128d t1 = _mm_add_pd(_mm_mul_pd(x3, cc1), _mm_mul_pd(x7, ss1));
        const __m128d t2 = _mm_sub_pd(_mm_mul_pd(x7, cc1), _mm_mul_pd(x3, ss1));
        const __m128d u3 = _mm_add_pd(_mm_mul_pd(x4, cc3), _mm_mul_pd(x8, ss3));
        const __m128d u4 = _mm_sub_pd(_mm_mul_pd(x8, cc3), _mm_mul_pd(x4, ss3));
        const __m128d t5 = _mm_add_pd(t1, u3);
        const __m128d t6 = _mm_add_pd(t2, u4);
        const __m128d t3 = _mm_sub_pd(t1, u3);
        const __m128d t4 = _mm_sub_pd(t2, u4);
        _mm_storeu_pd(p3 + t, _mm_sub_pd(t6, x6));
        storeDown(p8 - t, _mm_add_pd(x6, t6));
        storeDown(p7 - t, _mm_sub_pd(_mm_xor_pd(x2, sign), t3));
        _mm_storeu_pd(p4 + t, _mm_sub_pd(x2, t3));
        storeDown(p6 - t, _mm_sub_pd(x1, t5));
        _mm_storeu_pd(p1 + t, _mm_add_pd(x1, t5));
        storeDown(p5 - t, _mm_sub_pd(x5, t4));
        _mm_storeu_pd(p2 + t, _mm_add_pd(x5, t4));
      }
#endif
      for (; t < count; ++t) {
        const double cc1 = c1[t], ss1 = s1[t], cc3 = c3[t], ss3 = s3[t];
        const double x1 = p1[t], x2 = p2[t], x3 = p3[t], x4 = p4[t];
        const double x5 = p5[-t], x6 = p6[-t], x7 = p7[-t], x8 = p8[-t];
        const double t1 = x3 * cc1 + x7 * ss1;
        const double t2 = x7 * cc1 - x3 * ss1;
        const double u3 = x4 * cc3 + x8 * ss3;
        const double u4 = x8 * cc3 - x4 * ss3;
        const double t5 = t1 + u3;
        const double t6 = t2 + u4;
        const double t3 = t1 - u3;
        const double t4 = t2 - u4;
        p3[t] = t6 - x6;
        p8[-t] = x6 + t6;
        p7[-t] = -x2 - t3;
        p4[t] = x2 - t3;
        p6[-t] = x1 - t5;
        p1[t] = x1 + t5;
        p5[-t] = x5 - t4;
        p2[t] = x5 + t4;
      }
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
    Rotation rot1[kChunk], rot3[kChunk];
    int64_t next = 0;
    for (int32_t stage = 3; stage <= kBlockBits; ++stage) {
      const int64_t n2 = int64_t{1} << stage;
      const int64_t n8 = n2 / 8;
      const double e = kTwoPi / static_cast<double>(n2);
      made.first[stage] = next;
      const int64_t general = n8 - 1;
      if (general <= 0) continue;
      smallRotations(e, general < kChunk ? general : kChunk, rot1, rot3);
      for (int64_t j0 = 2; j0 <= n8; j0 += kChunk) {
        const int64_t count = (n8 - j0 + 1) < kChunk ? (n8 - j0 + 1) : kChunk;
        chunkTwiddles(e, j0, count, rot1, rot3, Twiddles<double>{made.c1, made.s1, made.c3, made.s3} + next);
        next += count;
      }
    }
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
  for (int32_t stage = kBlockBits + 1; stage <= m; ++stage) {
    const int64_t n2 = int64_t{1} << stage;
    const int64_t n8 = n2 / 8;
    const double e = kTwoPi / static_cast<double>(n2);
    plainButterflies(data, nn, n2);
    smallRotations(e, kChunk, rot1, rot3);
    for (int64_t j0 = 2; j0 <= n8; j0 += kChunk) {
      const int64_t count = (n8 - j0 + 1) < kChunk ? (n8 - j0 + 1) : kChunk;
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
