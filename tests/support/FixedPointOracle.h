// Exact reference for fixed-point conversions: rationals with a power-of-two denominator in 128 bits.
// Used by the fixed-point tests and by the fuzz target, which abort on any difference.
#pragma once

#include <cmath>
#include <cstdint>

namespace fxporacle {

using i128 = __int128;

// A value integer * 2^exponent; the integer is the full mathematical one (an unsigned 64-bit value fits).
struct Exact {
  i128 integer = 0;
  int64_t exponent = 0;
};

struct Target {
  int32_t wordLength;
  int32_t integerWordLength;
  bool isSigned;
};

inline i128 pow2(int k) { return i128{1} << k; }

inline i128 floorDiv(i128 n, i128 d) {  // d > 0
  i128 q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}

inline i128 targetMin(const Target& t) { return t.isSigned ? -pow2(t.wordLength - 1) : 0; }
inline i128 targetMax(const Target& t) {
  return t.isSigned ? pow2(t.wordLength - 1) - 1 : pow2(t.wordLength) - 1;
}

// Rounds v / LSB(target) by the mode (the mode numbers of FXP), then applies the overflow mode.
// Returns the result's 64 bits, sign-extended for a signed target.
inline uint64_t convert(const Exact& v, const Target& t, int overflowMode, int quantizationMode) {
  const int64_t lsb = int64_t{t.integerWordLength} - t.wordLength;
  const int64_t shift = v.exponent - lsb;  // q = integer * 2^shift
  bool huge = false;                       // |q| >= 2^64, so it saturates, and wraps to 0
  i128 q = 0;
  if (v.integer == 0) {
    q = 0;
  } else if (shift >= 0) {
    if (shift >= 64) {
      huge = true;
    } else {
      q = v.integer * pow2(static_cast<int>(shift));
    }
  } else if (shift < -120) {
    // |q| < 2^-56: every rounding gives -1, 0 or 1.
    const bool neg = v.integer < 0;
    switch (quantizationMode) {
      case 1:
      case 5:
        q = neg ? -1 : 0;
        break;
      case 6:
        q = neg ? 0 : 1;
        break;
      case 4:
        q = 0;
        break;
      default:
        q = 0;
        break;
    }
  } else {
    const i128 d = pow2(static_cast<int>(-shift));
    const i128 fl = floorDiv(v.integer, d);
    const i128 rest = v.integer - fl * d;  // 0 <= rest < d
    switch (quantizationMode) {
      case 1:
      case 5:
        q = fl;
        break;
      case 6:
        q = fl + (rest != 0);
        break;
      case 4:
        q = v.integer < 0 ? fl + (rest != 0) : fl;
        break;
      case 2:
        q = floorDiv(2 * v.integer + d, 2 * d);
        break;
      default:  // 0 and 3: nearest, ties to even
        if (2 * rest > d || (2 * rest == d && (fl & 1) != 0))
          q = fl + 1;
        else
          q = fl;
        break;
    }
  }
  if (overflowMode == 1) {
    if (huge) return 0;
    const uint64_t low = static_cast<uint64_t>(q);
    if (t.wordLength == 64) return low;
    const uint64_t mask = (uint64_t{1} << t.wordLength) - 1;
    uint64_t bits = low & mask;
    if (t.isSigned && (bits >> (t.wordLength - 1)) != 0) bits |= ~mask;
    return bits;
  }
  if (huge) q = v.integer < 0 ? targetMin(t) : targetMax(t);
  if (q < targetMin(t)) q = targetMin(t);
  if (q > targetMax(t)) q = targetMax(t);
  return static_cast<uint64_t>(q);
}

inline int compare(const Exact& a, const Exact& b) {
  const int sa = (a.integer > 0) - (a.integer < 0);
  const int sb = (b.integer > 0) - (b.integer < 0);
  if (sa != sb || sa == 0) return sa < sb ? -1 : (sa > sb ? 1 : 0);
  const int64_t d = a.exponent - b.exponent;
  if (d >= 64) return sa;  // |a| >= 2^ea > |b|
  if (d <= -64) return -sa;
  const i128 x = d > 0 ? a.integer * pow2(static_cast<int>(d)) : a.integer;
  const i128 y = d < 0 ? b.integer * pow2(static_cast<int>(-d)) : b.integer;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// A finite double as an exact odd-or-zero integer times a power of two.
inline Exact ofDouble(double x) {
  if (x == 0) return {};
  int e = 0;
  const double f = std::frexp(x, &e);
  Exact v{static_cast<i128>(static_cast<int64_t>(std::ldexp(f, 53))), e - 53};
  while ((v.integer & 1) == 0) {
    v.integer /= 2;
    ++v.exponent;
  }
  return v;
}

// The stored integer that quantizing x to a type word must give (round half up, saturate).
inline int64_t quantize(double x, int32_t wordLength, int32_t integerWordLength, bool isSigned) {
  const Target t{wordLength, integerWordLength, isSigned};
  if (std::isnan(x)) return 0;
  if (std::isinf(x)) return static_cast<int64_t>(static_cast<uint64_t>(x > 0 ? targetMax(t) : targetMin(t)));
  return static_cast<int64_t>(convert(ofDouble(x), t, 2, 2));
}

}  // namespace fxporacle
