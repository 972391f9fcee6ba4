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

uint64_t reverseBits(uint64_t v, int32_t bits) {
  uint64_t r = 0;
  for (int32_t b = 0; b < bits; ++b, v >>= 1) r = (r << 1) | (v & 1);
  return r;
}

void bitReverse(double* data, int32_t m) {
  const uint64_t n = uint64_t{1} << m;
  if (m < 2 * kTileBits + 1) {
    for (uint64_t i = 0; i < n; ++i) {
      const uint64_t j = reverseBits(i, m);
      if (i < j) std::swap(data[i], data[j]);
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
// per-stage table of small rotations (no trigonometry per butterfly, a few roundings of error).
void smallRotations(double e, int64_t size, Rotation* rot1, Rotation* rot3) {
  for (int64_t t = 0; t < size; ++t) {
    const double angle = static_cast<double>(t) * e;
    rot1[t] = {std::cos(angle), std::sin(angle)};
    rot3[t] = {std::cos(3 * angle), std::sin(3 * angle)};
  }
}

void chunkTwiddles(double e, int64_t j0, int64_t count, const Rotation* rot1, const Rotation* rot3,
                   Rotation* tw1, Rotation* tw3) {
  const double a = static_cast<double>(j0 - 1) * e;
  const Rotation base1{std::cos(a), std::sin(a)};
  const Rotation base3{std::cos(3 * a), std::sin(3 * a)};
  for (int64_t t = 0; t < count; ++t) {
    tw1[t] = base1 * rot1[t];
    tw3[t] = base3 * rot3[t];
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
// elements, so any order gives the same result.
void generalButterflies(double* data, int64_t nn, int64_t n2, int64_t j0, int64_t count, const Rotation* tw1,
                        const Rotation* tw3) {
  auto x1 = [data](int64_t i) -> double& { return data[i - 1]; };
  const int64_t n4 = n2 / 4;
  for (int64_t is = 0, id = 2 * n2; is < nn; is = 2 * id - n2, id *= 4) {
    for (int64_t i = is; i < nn; i += id) {
      for (int64_t t = 0; t < count; ++t) {
        const int64_t jj = j0 + t;
        const double cc1 = tw1[t].c, ss1 = tw1[t].s, cc3 = tw3[t].c, ss3 = tw3[t].s;
        const int64_t i1 = i + jj;
        const int64_t i2 = i1 + n4;
        const int64_t i3 = i2 + n4;
        const int64_t i4 = i3 + n4;
        const int64_t i5 = i + n4 - jj + 2;
        const int64_t i6 = i5 + n4;
        const int64_t i7 = i6 + n4;
        const int64_t i8 = i7 + n4;
        double t1 = x1(i3) * cc1 + x1(i7) * ss1;
        double t2 = x1(i7) * cc1 - x1(i3) * ss1;
        double t3 = x1(i4) * cc3 + x1(i8) * ss3;
        double t4 = x1(i8) * cc3 - x1(i4) * ss3;
        const double t5 = t1 + t3;
        const double t6 = t2 + t4;
        t3 = t1 - t3;
        t4 = t2 - t4;
        t2 = x1(i6) + t6;
        x1(i3) = t6 - x1(i6);
        x1(i8) = t2;
        t2 = x1(i2) - t3;
        x1(i7) = -x1(i2) - t3;
        x1(i4) = t2;
        t1 = x1(i1) + t5;
        x1(i6) = x1(i1) - t5;
        x1(i1) = t1;
        t1 = x1(i5) + t4;
        x1(i5) -= t4;
        x1(i2) = t1;
      }
    }
  }
}

// Stages of blocks up to 2^kBlockBits elements run subtree by subtree while the subtree stays in cache;
// their twiddles are computed once, as the larger stages compute theirs chunk by chunk.
constexpr int32_t kBlockBits = 12;
constexpr int64_t kBlockTwiddles = (int64_t{1} << (kBlockBits - 2)) - kBlockBits + 1;

struct BlockTwiddles {
  Rotation tw1[kBlockTwiddles];
  Rotation tw3[kBlockTwiddles];
  int64_t first[kBlockBits + 1] = {};  // a stage's first entry
};

void fillBlockTwiddles(BlockTwiddles& table, int32_t bits) {
  Rotation rot1[kChunk], rot3[kChunk];
  int64_t next = 0;
  for (int32_t stage = 3; stage <= bits; ++stage) {
    const int64_t n2 = int64_t{1} << stage;
    const int64_t n8 = n2 / 8;
    const double e = kTwoPi / static_cast<double>(n2);
    table.first[stage] = next;
    const int64_t general = n8 - 1;
    if (general <= 0) continue;
    smallRotations(e, general < kChunk ? general : kChunk, rot1, rot3);
    for (int64_t j0 = 2; j0 <= n8; j0 += kChunk) {
      const int64_t count = (n8 - j0 + 1) < kChunk ? (n8 - j0 + 1) : kChunk;
      chunkTwiddles(e, j0, count, rot1, rot3, table.tw1 + next, table.tw3 + next);
      next += count;
    }
  }
}

void blockStages(double* data, int64_t nn, int32_t bits, const BlockTwiddles& table) {
  lengthTwoButterflies(data, nn);
  for (int32_t stage = 2; stage <= bits; ++stage) {
    const int64_t n2 = int64_t{1} << stage;
    plainButterflies(data, nn, n2);
    const int64_t general = n2 / 8 - 1;
    if (general > 0) {
      generalButterflies(data, nn, n2, 2, general, table.tw1 + table.first[stage],
                         table.tw3 + table.first[stage]);
    }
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

  BlockTwiddles table;
  fillBlockTwiddles(table, m < kBlockBits ? m : kBlockBits);
  subtreeStages(data, nn, m, table);

  // L-shaped butterflies of the larger blocks, stage by stage; each general chunk is one pass over the
  // blocks with short contiguous runs.
  Rotation rot1[kChunk], rot3[kChunk], tw1[kChunk], tw3[kChunk];
  for (int32_t stage = kBlockBits + 1; stage <= m; ++stage) {
    const int64_t n2 = int64_t{1} << stage;
    const int64_t n8 = n2 / 8;
    const double e = kTwoPi / static_cast<double>(n2);
    plainButterflies(data, nn, n2);
    smallRotations(e, kChunk, rot1, rot3);
    for (int64_t j0 = 2; j0 <= n8; j0 += kChunk) {
      const int64_t count = (n8 - j0 + 1) < kChunk ? (n8 - j0 + 1) : kChunk;
      chunkTwiddles(e, j0, count, rot1, rot3, tw1, tw3);
      generalButterflies(data, nn, n2, j0, count, tw1, tw3);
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
