#include "FixedPoint/FXP.h"

#include <atomic>
#include <bit>
#include <cmath>

namespace {

std::atomic<FXP::AssertionHook> g_hook{nullptr};

void check(bool ok, int32_t line, const char* condition, const char* message) {
  if (ok) return;
  if (FXP::AssertionHook hook = g_hook.load(std::memory_order_acquire)) hook("FXP", line, condition, message);
}

bool validWordLength(int32_t wl) { return wl >= 1 && wl <= FXP::kMaxWordLength; }

// A value as integer times 2^exponent; the exponent is the weight of the least significant bit.
struct Scaled {
  FXP::Bits bits;
  bool isSigned;
  int64_t exponent;
};

Scaled scaledOf(const FXP& v) {
  return Scaled{v.bits(), v.isSigned(),
                static_cast<int64_t>(v.integerWordLength()) - static_cast<int64_t>(v.wordLength())};
}

int signOf(const Scaled& v) {
  if (v.isSigned && v.bits.s < 0) return -1;
  return v.bits.u == 0 ? 0 : 1;
}

// Exact order, whatever the two scales: compares bit positions first, so no shift can overflow.
int compareScaled(const Scaled& a, const Scaled& b) {
  const int sa = signOf(a);
  const int sb = signOf(b);
  if (sa != sb) return sa < sb ? -1 : 1;
  if (sa == 0) return 0;
  uint64_t ma = sa < 0 ? 0 - a.bits.u : a.bits.u;
  uint64_t mb = sb < 0 ? 0 - b.bits.u : b.bits.u;
  const int64_t topA = (64 - std::countl_zero(ma)) + a.exponent;
  const int64_t topB = (64 - std::countl_zero(mb)) + b.exponent;
  int order;
  if (topA != topB) {
    order = topA < topB ? -1 : 1;
  } else {
    // Same top bit: the exponents differ by less than 64 and the shifted one keeps its length.
    const int64_t d = a.exponent - b.exponent;
    if (d > 0) ma <<= d;
    if (d < 0) mb <<= -d;
    order = ma < mb ? -1 : (ma > mb ? 1 : 0);
  }
  return sa < 0 ? -order : order;
}

uint64_t maxBits(int32_t wl, bool isSigned) {
  if (!validWordLength(wl)) return 0;
  const int shift = isSigned ? wl - 1 : wl;
  return shift >= 64 ? ~uint64_t{0} : (uint64_t{1} << shift) - 1;
}

int64_t minBits(int32_t wl, bool isSigned) {
  if (!isSigned || !validWordLength(wl)) return 0;
  return static_cast<int64_t>(~uint64_t{0} << (wl - 1));
}

uint64_t lowBits(uint64_t bits, int32_t wl, bool isSigned) {
  if (wl >= 64) return bits;
  const uint64_t mask = (uint64_t{1} << wl) - 1;
  bits &= mask;
  if (isSigned && (bits >> (wl - 1)) != 0) bits |= ~mask;
  return bits;
}

}  // namespace

FXP::AssertionHook FXP::setAssertionHook(AssertionHook hook) { return g_hook.exchange(hook); }

FXP::FXP(int32_t wordLength, int32_t integerWordLength, bool isSigned, uint64_t bits)
    : m_wl(wordLength), m_il(integerWordLength), m_signed(isSigned) {
  m_bits.u = bits;
  check(m_wl >= 1, 118, "m_wl >= 1", "Wordlenth out of range");
}

int64_t FXP::minValueBits() const { return minBits(m_wl, m_signed); }

uint64_t FXP::maxValueBits() const { return maxBits(m_wl, m_signed); }

FXP FXP::maxValue(const FXP& value) {
  return FXP(value.m_wl, value.m_il, value.m_signed, value.maxValueBits());
}

bool FXP::checkInvariant(const FXP& value) {
  const bool wlOk = !(value.m_wl <= 0 || kMaxWordLength < value.m_wl);
  check(wlOk, 214, "!(m_wl <= 0 || kMaxWordLength < m_wl)", "Wordlength out of range");
  if (!wlOk) return false;
  bool valueOk;
  if (value.m_signed) {
    valueOk = !(value.m_bits.s < value.minValueBits() ||
                static_cast<int64_t>(value.maxValueBits()) < value.m_bits.s);
    check(valueOk, 217, "!(m_bits.s < sBits(minValueBits()) || sBits(maxValueBits()) < m_bits.s)",
          "Value out of range");
  } else {
    valueOk = value.maxValueBits() >= value.m_bits.u;
    check(valueOk, 221, "maxValueBits() >= m_bits.u", "Value out of range");
  }
  return valueOk;
}

int FXP::compare(const FXP& a, const FXP& b) { return compareScaled(scaledOf(a), scaledOf(b)); }

FXP FXP::fromDouble(double x) {
  if (std::isnan(x)) return FXP(1, 1, false, 0);
  if (std::isinf(x)) {
    return x > 0 ? FXP(64, 32767, false, ~uint64_t{0}) : FXP(64, 32767, true, uint64_t{1} << 63);
  }
  if (x == 0) return FXP(1, 1, true, 0);

  // Significand at the top of a 64-bit word: x = word * 2^-64 * 2^exponent, word's top bit set.
  const uint64_t raw = std::bit_cast<uint64_t>(x);
  const int biased = static_cast<int>((raw >> 52) & 0x7FF);
  const uint64_t mantissa = raw & ((uint64_t{1} << 52) - 1);
  uint64_t word;
  int32_t exponent;
  if (biased != 0) {
    word = (mantissa | (uint64_t{1} << 52)) << 11;
    exponent = biased - 1022;
  } else {
    const int lz = std::countl_zero(mantissa);
    word = mantissa << lz;
    exponent = -1010 - lz;
  }
  const int z = std::countr_zero(word);
  const int32_t wl = 64 - z;
  const uint64_t bits = word >> z;
  if (x > 0) return FXP(wl, exponent, false, bits);
  // Negating needs one more bit for the sign, except for a power of two (bits 1 becomes -1 in one bit).
  if (bits == 1) return FXP(wl, exponent, true, 0 - bits);
  return FXP(wl + 1, exponent + 1, true, 0 - bits);
}

FXP FXP::convert(const FXP& source, int32_t wordLength, int32_t integerWordLength, bool isSigned,
                 int32_t overflowMode, int32_t quantizationMode) {
  if (!validWordLength(wordLength)) {
    // Nothing sound can be computed for such a type; the constructor and the invariant report it.
    FXP result(wordLength, integerWordLength, isSigned, 0);
    if (wordLength >= 1) checkInvariant(result);
    return result;
  }
  const Scaled s = scaledOf(source);
  const bool negative = signOf(s) < 0;
  const int64_t targetExponent = static_cast<int64_t>(integerWordLength) - wordLength;

  int32_t qMode = quantizationMode;
  if (qMode == kTruncate) qMode = kRoundTowardNegInf;
  if (qMode == kRoundTowardZero) qMode = negative ? kRoundTowardPosInf : kRoundTowardNegInf;

  // Intermediate: the value at the target's scale, before the overflow rule.
  Scaled intermediate = s;
  uint64_t shifted;
  const int64_t k = targetExponent - s.exponent;
  if (k <= 0) {
    shifted = k <= -64 ? 0 : s.bits.u << -k;
  } else {
    // source = floor * 2^k + rest, 0 <= rest < 2^k; rest is compared with half a target LSB.
    int64_t floorBits;
    uint64_t rest;
    int restVsHalf;
    if (k < 64) {
      floorBits = s.isSigned ? (s.bits.s >> k) : static_cast<int64_t>(s.bits.u >> k);
      rest = s.bits.u & ((uint64_t{1} << k) - 1);
      const uint64_t half = uint64_t{1} << (k - 1);
      restVsHalf = rest < half ? -1 : (rest > half ? 1 : 0);
    } else {
      floorBits = negative ? -1 : 0;
      rest = s.bits.u;  // for a negative source 2^64 + source, taken modulo 2^64
      if (k == 64) {
        const uint64_t half = uint64_t{1} << 63;
        restVsHalf = rest < half ? -1 : (rest > half ? 1 : 0);
      } else {
        // Half a target LSB is 2^63 source LSBs or more: only a negative source reaches past it.
        restVsHalf = negative ? 1 : -1;
      }
    }
    const bool inexact = rest != 0;
    bool up = false;
    switch (qMode) {
      case kShouldntQuantize:
        check(!inexact, 437, "that.m_bits.u == 0", "Quantization possible though caller didn't think so.");
        [[fallthrough]];
      case kRoundHalfEven:
        up = restVsHalf > 0 || (restVsHalf == 0 && (floorBits & 1) != 0);
        break;
      case kRoundHalfUp:
        up = restVsHalf >= 0;
        break;
      case kRoundTowardNegInf:
        break;
      case kRoundTowardPosInf:
        up = inexact;
        break;
      default:
        check(false, 462, "false", "Unexpected Quantization Mode");
        break;
    }
    // floor + 1 cannot overflow: k >= 1 leaves at least one bit of headroom.
    intermediate.bits.u = static_cast<uint64_t>(floorBits) + (up ? 1 : 0);
    intermediate.exponent = targetExponent;
    shifted = intermediate.bits.u;
  }

  uint64_t bits;
  int32_t oMode = overflowMode;
  if (oMode != kShouldntOverflow && oMode != kWrap && oMode != kSaturate) {
    check(false, 521, "false", "Unexpected Overflow Mode");
    oMode = kSaturate;
  }
  if (oMode == kWrap) {
    bits = lowBits(shifted, wordLength, isSigned);
  } else {
    const Scaled lowest{{minBits(wordLength, isSigned)}, true, targetExponent};
    Scaled highest;
    highest.bits.u = maxBits(wordLength, isSigned);
    highest.isSigned = false;
    highest.exponent = targetExponent;
    if (compareScaled(intermediate, lowest) < 0) {
      check(oMode != kShouldntOverflow, 503, "oMode != kShouldntOverflow",
            "Overflow possible though caller didn't think so.");
      bits = lowest.bits.u;
    } else if (compareScaled(intermediate, highest) > 0) {
      check(oMode != kShouldntOverflow, 503, "oMode != kShouldntOverflow",
            "Overflow possible though caller didn't think so.");
      bits = highest.bits.u;
    } else {
      bits = shifted;
    }
  }
  FXP result(wordLength, integerWordLength, isSigned, bits);
  checkInvariant(result);
  return result;
}

double FXP::asDouble(const Stored& fixedPoint) {
  const Type type = decodeType(fixedPoint.typeWord);
  const double integer = type.isSigned ? static_cast<double>(fixedPoint.integer)
                                       : static_cast<double>(static_cast<uint64_t>(fixedPoint.integer));
  const int32_t exponent = type.integerWordLength - type.wordLength;
  // A normal power of two, made from its bits, scales with one correctly rounded multiplication:
  // the same result as ldexp at a fraction of its cost. Other exponents keep ldexp, which also
  // leaves a zero a zero however large the exponent.
  if (exponent >= -1022 && exponent <= 1023) {
    return integer * std::bit_cast<double>(static_cast<uint64_t>(exponent + 1023) << 52);
  }
  return std::ldexp(integer, exponent);
}

void FXP::quantizeDouble(double x, uint32_t typeWord, Stored& fixedPoint, double& quantized) {
  const Type type = decodeType(typeWord);
  const FXP result =
      convert(fromDouble(x), type.wordLength, type.integerWordLength, type.isSigned, kSaturate, kRoundHalfUp);
  fixedPoint.integer = result.m_bits.s;
  fixedPoint.typeWord = typeWord;
  quantized = asDouble(fixedPoint);
}
