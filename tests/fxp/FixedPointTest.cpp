/*
 * Checks the FXP fixed-point type against exact reference functions in fxporacle. The areas
 * covered are quantizing doubles into packed type words, scaling stored integers back to doubles,
 * exact conversion from a double to the shortest type, conversion between types under every
 * rounding and overflow mode, and exact ordering across any scales. Fixed tables pin edge values
 * such as half-LSB ties, NaN, infinities and subnormals. Seeded random sweeps compare each result
 * with the oracle and with FXP::checkInvariant. The FxpChecks fixture swaps in an assertion hook
 * that records each failed check in g_reports instead of stopping, so tests can assert exactly
 * which condition and message fired.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "FixedPoint/FXP.h"
#include "FixedPointOracle.h"

namespace {

constexpr uint32_t kCoefficient = 0x00011201;  // signed 18 bits, 1 integer bit
constexpr uint32_t kGain = 0x00021001;         // signed 16 bits, 2 integer bits
// The top half 0xFFF6 read as int16 is -10, so the LSB weighs 2^(-10-18) = 2^-28 and the largest
// value is 131071 * 2^-28, just under 2^-11.
constexpr uint32_t kSmallOffset = 0xFFF61201;  // signed 18 bits, -10 integer bits
constexpr uint32_t kSubSample = 0x00052001;    // signed 32 bits, 5 integer bits
constexpr double kInf = std::numeric_limits<double>::infinity();

// Expresses a value as an integer times a power of two. The raw bits are read as signed or
// unsigned according to the type, and the exponent is il - wl, the weight of the least significant
// bit. For example, 3 in a 2-bit unsigned word with il 0 is 3 * 2^-2 = 0.75.
fxporacle::Exact exactOf(const FXP& v) {
  const FXP::Bits b = v.bits();
  return {v.isSigned() ? fxporacle::i128{b.s} : fxporacle::i128{b.u},
          int64_t{v.integerWordLength()} - v.wordLength()};
}

// Random bits that satisfy the invariant of the given type.
uint64_t bitsInRange(uint64_t random, int wl, bool isSigned) {
  // A 64-bit word uses every bit, and 1 << 64 would be undefined, so the random word is returned
  // as it is.
  if (wl == 64) return random;
  const uint64_t mask = (uint64_t{1} << wl) - 1;
  uint64_t bits = random & mask;
  // Sign-extends when the field's top bit is set. For example, wl 4 with field 0b1010 gives
  // 0xFFFFFFFFFFFFFFFA, that is -6.
  if (isSigned && (bits >> (wl - 1)) != 0) bits |= ~mask;
  return bits;
}

struct Report {
  std::string condition;
  std::string message;
};
// Filled by the hook that FxpChecks installs. Each check test clears it before acting, so its size
// counts the reports raised by one action.
std::vector<Report> g_reports;

class FxpChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reports.clear();
    // setAssertionHook returns the hook it replaces, and TearDown reinstalls it. The lambda
    // captures nothing, which is why the reports go to the global g_reports.
    previous_ =
        FXP::setAssertionHook([](const char* file, int32_t, const char* condition, const char* message) {
          EXPECT_STREQ(file, "FXP");
          g_reports.push_back({condition, message});
        });
  }
  void TearDown() override { FXP::setAssertionHook(previous_); }
  // Stays nullptr until SetUp stores the hook that was active before the test.
  FXP::AssertionHook previous_ = nullptr;
};

TEST(QuantizeDouble, HardwareTypeWords) {
  struct Case {
    uint32_t type;
    double x;
    int64_t integer;
    double value;
  } cases[] = {
      {kCoefficient, 0.5, 65536, 0.5},
      {kCoefficient, 0.3, 39322, 0.3000030517578125},
      {kCoefficient, -0.3, -39322, -0.3000030517578125},
      {kCoefficient, -1.0, -131072, -1.0},
      {kCoefficient, 1.0, 131071, 0.99999237060546875},
      {kCoefficient, std::ldexp(1, -18), 1, std::ldexp(1, -17)},  // half an LSB rounds up
      {kCoefficient, -std::ldexp(1, -18), 0, 0.0},                // minus half rounds toward +inf
      {kCoefficient, std::ldexp(3, -18), 2, std::ldexp(2, -17)},  // 1.5 LSB
      {kCoefficient, -std::ldexp(3, -18), -1, -std::ldexp(1, -17)},
      {kCoefficient, std::nan(""), 0, 0.0},
      {kCoefficient, kInf, 131071, 0.99999237060546875},
      {kCoefficient, -kInf, -131072, -1.0},
      {kCoefficient, -0.0, 0, 0.0},
      {kCoefficient, 4.9e-324, 0, 0.0},
      {kGain, 1.0, 16384, 1.0},
      {kGain, 1.25, 20480, 1.25},
      {kGain, -2.5, -32768, -2.0},
      {kGain, 1e300, 32767, 1.99993896484375},
      {kSmallOffset, 0.000244140625, 65536, 0.000244140625},
      {kSmallOffset, 0.001, 131071, 0.00048827752470970154},
      {kSmallOffset, -0.001, -131072, -0.00048828125},
      {kSubSample, 15.999999999, 2147483647, 16 - std::ldexp(1, -27)},
      {0x00004000, 0.75, int64_t(0xC000000000000000), 0.75},  // unsigned 64 bits: stored zero-extended
      {0x00004000, -0.5, 0, 0.0},
  };
  // For example, 0.3 with kCoefficient is 0.3 * 2^17 = 39321.6 LSBs, which rounds to 39322 and
  // reads back as 39322 / 131072 = 0.3000030517578125.
  for (const Case& c : cases) {
    FXP::Stored stored;
    // The value starts as junk, so each case proves that quantizeDouble writes it.
    double value = 1234.5;
    FXP::quantizeDouble(c.x, c.type, stored, value);
    EXPECT_EQ(stored.integer, c.integer) << std::hex << c.type << " " << c.x;
    EXPECT_EQ(stored.typeWord, c.type);
    EXPECT_EQ(value, c.value) << std::hex << c.type << " " << c.x;
    // asDouble of the stored pair must reproduce exactly the value that quantizeDouble reported
    // alongside it.
    EXPECT_EQ(FXP::asDouble(stored), value);
  }
  // What the caller writes to an 18-bit register field.
  FXP::Stored stored;
  double value;
  FXP::quantizeDouble(-1.0, kCoefficient, stored, value);
  // -1.0 is stored as -131072 (-0x20000) sign-extended over 64 bits. Masking to the 18-bit field
  // leaves only the field's sign bit.
  EXPECT_EQ(static_cast<uint64_t>(stored.integer) & 0x3FFFF, 0x20000u);
}

TEST(QuantizeDouble, MatchesExactRoundingOverRandomTypesAndValues) {
  std::mt19937_64 rng(7391);
  for (int i = 0; i < 20000; ++i) {
    // Word lengths are 1..64 and integer lengths are -80..80, so negative integer lengths are
    // included.
    const int wl = 1 + static_cast<int>(rng() % 64);
    const int il = static_cast<int>(rng() % 161) - 80;
    const bool isSigned = rng() % 2;
    // Packs signedness in bit 0, the word length in bits 8-15 and the integer length as a 16-bit
    // two's-complement field in bits 16-31.
    const uint32_t type = uint32_t(isSigned) | uint32_t(wl) << 8 | uint32_t(uint16_t(int16_t(il))) << 16;
    // Values near the type's LSB and range, with full-length significands.
    const double x = std::ldexp(double(int64_t(rng())), il - 63 - int(rng() % (wl + 12)) + 6);
    FXP::Stored stored;
    double value;
    FXP::quantizeDouble(x, type, stored, value);
    // ASSERT stops at the first mismatch, so one bad type does not produce thousands of repeated
    // failures.
    ASSERT_EQ(stored.integer, fxporacle::quantize(x, wl, il, isSigned)) << std::hex << type << " " << x;
  }
}

TEST(AsDouble, ScalesTheIntegerByTheType) {
  struct Case {
    int64_t integer;
    uint32_t type;
    double value;
  } cases[] = {
      {134217728, kSubSample, 1.0},
      {-2147483648, kSubSample, -16.0},
      {-134217728, kSubSample, -1.0},
      {-1, 0x00004000, 1.0},                  // unsigned: 2^64 - 1 over 2^64, rounded
      {-1, 0x00004001, -std::ldexp(1, -64)},  // the same bits, signed
      {0, 0x7FFF0101, 0.0},                   // zero stays zero at any scale
      {3, 0x7FFF0101, kInf},
      {1, 0xFBCF0101, std::ldexp(1, -1074)},                 // il - wl = -1074: the smallest subnormal
      {int64_t(1) << 62, 0xFC044001, std::ldexp(1, -1022)},  // 2^62 * 2^-1084, not flushed to 0
  };
  // The last two cases need results that the scale factor alone could not give: 2^-1084 by itself
  // is below the smallest double, yet 2^62 times it must come out as 2^-1022.
  for (const Case& c : cases) {
    EXPECT_EQ(FXP::asDouble({c.integer, c.type}), c.value) << c.integer << " " << std::hex << c.type;
  }
}

TEST(FromDouble, ExactAndShortest) {
  struct Case {
    double x;
    int32_t wl, il;
    bool isSigned;
    uint64_t bits;
  } cases[] = {
      {1.0, 1, 1, false, 1},
      {0.75, 2, 0, false, 3},
      {-1.0, 1, 1, true, ~uint64_t{0}},
      {-0.75, 3, 1, true, uint64_t(-3)},
      {0.0, 1, 1, true, 0},
      {-0.0, 1, 1, true, 0},
      {std::nan(""), 1, 1, false, 0},
      {kInf, 64, 32767, false, ~uint64_t{0}},
      {-kInf, 64, 32767, true, uint64_t{1} << 63},
      {4.9e-324, 1, -1073, false, 1},
      {1 - std::ldexp(1, -53), 53, 0, false, (uint64_t{1} << 53) - 1},
      {-(1 - std::ldexp(1, -53)), 54, 1, true, uint64_t(-((int64_t{1} << 53) - 1))},
  };
  // fromDouble keeps only the significand's bits, with exponent il - wl, and it is unsigned for
  // non-negative input. For example, 0.75 = 3 * 2^-2 gives wl 2, il 0, bits 3. Zeros give a signed
  // one-bit zero, NaN gives an unsigned one, and the infinities give 64-bit words at il 32767.
  for (const Case& c : cases) {
    const FXP v = FXP::fromDouble(c.x);
    EXPECT_EQ(v.wordLength(), c.wl) << c.x;
    EXPECT_EQ(v.integerWordLength(), c.il) << c.x;
    EXPECT_EQ(v.isSigned(), c.isSigned) << c.x;
    EXPECT_EQ(v.bits().u, c.bits) << c.x;
    EXPECT_TRUE(FXP::checkInvariant(v)) << c.x;
  }
  std::mt19937_64 rng(1);
  for (int i = 0; i < 5000; ++i) {
    const double x = std::bit_cast<double>(rng());
    // Random bit patterns reach every exponent, including subnormals. Non-finite values and zeros
    // are left to the table above.
    if (!std::isfinite(x) || x == 0) continue;
    const FXP v = FXP::fromDouble(x);
    ASSERT_TRUE(FXP::checkInvariant(v)) << x;
    // A compare result of 0 means the FXP equals x exactly, not merely to double precision.
    ASSERT_EQ(fxporacle::compare(exactOf(v), fxporacle::ofDouble(x)), 0) << x;
  }
}

TEST(Convert, RoundingAndOverflowModes) {
  const FXP twoAndHalf = FXP::fromDouble(2.5);
  const FXP minusTwoAndHalf = FXP::fromDouble(-2.5);
  const FXP threeAndHalf = FXP::fromDouble(3.5);
  // In a target with wl 8 and il 8 the LSB is 1, so 2.5 lies exactly on a tie. Half-up gives 3,
  // half-even gives 2, and truncate floors 2.5 to 2 and -2.5 to -3. For an unsigned 4/4 target,
  // -2.5 floors to -3 and wraps to 16 - 3 = 13.
  struct Case {
    const FXP* source;
    int32_t wl, il;
    bool isSigned;
    int32_t overflow, quantization;
    int64_t bits;
  } cases[] = {
      {&twoAndHalf, 8, 8, true, FXP::kSaturate, FXP::kRoundHalfUp, 3},
      {&twoAndHalf, 8, 8, true, FXP::kSaturate, FXP::kRoundHalfEven, 2},
      {&twoAndHalf, 8, 8, true, FXP::kSaturate, FXP::kShouldntQuantize, 2},
      {&threeAndHalf, 8, 8, true, FXP::kSaturate, FXP::kRoundHalfEven, 4},
      {&twoAndHalf, 8, 8, true, FXP::kSaturate, FXP::kTruncate, 2},
      {&twoAndHalf, 8, 8, true, FXP::kSaturate, FXP::kRoundTowardZero, 2},
      {&twoAndHalf, 8, 8, true, FXP::kSaturate, FXP::kRoundTowardPosInf, 3},
      {&minusTwoAndHalf, 8, 8, true, FXP::kSaturate, FXP::kRoundHalfUp, -2},
      {&minusTwoAndHalf, 8, 8, true, FXP::kSaturate, FXP::kRoundHalfEven, -2},
      {&minusTwoAndHalf, 8, 8, true, FXP::kSaturate, FXP::kTruncate, -3},
      {&minusTwoAndHalf, 8, 8, true, FXP::kSaturate, FXP::kRoundTowardZero, -2},
      {&minusTwoAndHalf, 8, 8, true, FXP::kSaturate, FXP::kRoundTowardNegInf, -3},
      {&minusTwoAndHalf, 8, 8, true, FXP::kSaturate, FXP::kRoundTowardPosInf, -2},
      // 2.5 is 10 LSBs of a signed 4-bit type with two integer bits: saturates, or wraps to -6.
      {&twoAndHalf, 4, 2, true, FXP::kSaturate, FXP::kRoundHalfUp, 7},
      {&twoAndHalf, 4, 2, true, FXP::kShouldntOverflow, FXP::kRoundHalfUp, 7},
      {&twoAndHalf, 4, 2, true, FXP::kWrap, FXP::kRoundHalfUp, -6},
      {&minusTwoAndHalf, 4, 4, false, FXP::kSaturate, FXP::kRoundHalfUp, 0},
      {&minusTwoAndHalf, 4, 4, false, FXP::kWrap, FXP::kRoundTowardNegInf, 13},
      // A whole word below half the target's LSB.
      {&twoAndHalf, 8, -60, true, FXP::kSaturate, FXP::kRoundHalfUp, 127},
      {&twoAndHalf, 8, 80, false, FXP::kSaturate, FXP::kRoundHalfUp, 0},
      {&twoAndHalf, 8, 80, false, FXP::kSaturate, FXP::kRoundTowardPosInf, 1},
      {&minusTwoAndHalf, 8, 80, true, FXP::kSaturate, FXP::kRoundTowardNegInf, -1},
      {&minusTwoAndHalf, 8, 80, true, FXP::kSaturate, FXP::kRoundTowardPosInf, 0},
  };
  // bits is the expected raw word read as signed. Type fields must come back exactly as requested.
  for (const Case& c : cases) {
    const FXP r = FXP::convert(*c.source, c.wl, c.il, c.isSigned, c.overflow, c.quantization);
    EXPECT_EQ(r.bits().s, c.bits) << c.wl << "/" << c.il << " o" << c.overflow << " q" << c.quantization;
    EXPECT_EQ(r.wordLength(), c.wl);
    EXPECT_EQ(r.integerWordLength(), c.il);
    EXPECT_EQ(r.isSigned(), c.isSigned);
  }
}

// Sources and targets of every word length, scales up to 70 bits apart, every mode; 64-bit words often.
TEST(Convert, MatchesExactReferenceOverRandomSweep) {
  std::mt19937_64 rng(20261212);
  // A quarter of draws give 64, a quarter give 1..4, and half give 1..64, so the widest and
  // narrowest words are both frequent.
  auto wordLength = [&] {
    const uint64_t r = rng() % 4;
    return r == 0 ? 64 : (r == 1 ? 1 + int(rng() % 4) : 1 + int(rng() % 64));
  };
  for (int i = 0; i < 40000; ++i) {
    const int wlS = wordLength();
    const int ilS = int(rng() % 201) - 100;
    const bool signedS = rng() % 2;
    // Shifting right by a random 0..63 gives raw patterns of every length instead of mostly
    // full-width ones.
    const FXP source(wlS, ilS, signedS, bitsInRange(rng() >> (rng() % 64), wlS, signedS));
    const int wlT = wordLength();
    const int ilT = ilS + int(rng() % 141) - 70;
    const bool signedT = rng() % 2;
    // Overflow modes 0..2 and quantization modes 0..6 are the valid ones. The checks test below
    // shows that 3 and 7 are rejected.
    const int overflow = int(rng() % 3);
    const int quantization = int(rng() % 7);
    const FXP r = FXP::convert(source, wlT, ilT, signedT, overflow, quantization);
    const uint64_t expected =
        fxporacle::convert(exactOf(source), {wlT, ilT, signedT}, overflow, quantization);
    ASSERT_EQ(r.bits().u, expected) << "source " << wlS << "/" << ilS << (signedS ? "s " : "u ") << std::hex
                                    << source.bits().u << std::dec << " target " << wlT << "/" << ilT
                                    << (signedT ? "s" : "u") << " o" << overflow << " q" << quantization;
    // Every converted result must also satisfy the type's range invariant.
    ASSERT_TRUE(FXP::checkInvariant(r));
  }
}

TEST(Compare, ExactAcrossAnyScales) {
  const FXP one(1, 1, false, 1);
  const FXP oneWide(64, 1, false, uint64_t{1} << 63);
  const FXP minusOne(1, 1, true, ~uint64_t{0});
  const FXP zeroUnsigned(1, 1, false, 0);
  const FXP zeroSigned(64, -500, true, 0);
  const FXP big(1, 101, false, 1);                       // 2^100
  const FXP justBelowBig(64, 100, false, ~uint64_t{0});  // (2^64 - 1) * 2^36
  const FXP tiny(64, -2000, false, 1);
  const FXP negativeTiny(64, -2000, true, ~uint64_t{0});
  // The infinities become 64-bit words at il 32767, which must order above or below every finite
  // value in the table.
  const FXP plusInf = FXP::fromDouble(kInf);
  const FXP minusInf = FXP::fromDouble(-kInf);
  struct Case {
    const FXP* a;
    const FXP* b;
    int order;
  } cases[] = {
      {&one, &oneWide, 0},        {&one, &minusOne, 1},     {&zeroUnsigned, &zeroSigned, 0},
      {&big, &justBelowBig, 1},   {&tiny, &zeroSigned, 1},  {&negativeTiny, &zeroUnsigned, -1},
      {&negativeTiny, &tiny, -1}, {&plusInf, &big, 1},      {&minusInf, &negativeTiny, -1},
      {&minusInf, &minusInf, 0},  {&plusInf, &minusInf, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FXP::compare(*c.a, *c.b), c.order);
    EXPECT_EQ(FXP::compare(*c.b, *c.a), -c.order);
  }

  // Random pairs, many of them with their top bits at the same weight, where the order is decided bit by bit.
  std::mt19937_64 rng(99);
  // Counts the significant bits of the magnitude. Negative values are negated through unsigned
  // arithmetic, so the most negative 64-bit word gives 64 rather than overflowing.
  auto length = [](const FXP& v) {
    const uint64_t m = v.isSigned() && v.bits().s < 0 ? 0 - v.bits().u : v.bits().u;
    return 64 - std::countl_zero(m);
  };
  for (int i = 0; i < 20000; ++i) {
    const int wlA = 1 + int(rng() % 64);
    const bool sA = rng() % 2;
    const int ilA = int(rng() % 301) - 150;
    const FXP a(wlA, ilA, sA, bitsInRange(rng() >> (rng() % 64), wlA, sA));
    const int choice = int(rng() % 4);
    FXP b = a;
    if (choice == 0) {
      // The raw bits moved to the top of a 64-bit word with the same il keep their value. A
      // negative value keeps its sign bit at bit 63, so compare must give 0.
      b = FXP(64, ilA, sA, a.bits().u << (64 - wlA));  // the same value in the widest word
    } else {
      const int wlB = 1 + int(rng() % 64);
      const bool sB = rng() % 2;
      const FXP bits(wlB, 0, sB, bitsInRange(rng() >> (rng() % 64), wlB, sB));
      const int delta = choice == 1 ? int(rng() % 161) - 80 : int(rng() % 5) - 2;
      // Places b's top significant bit at a weight differing from a's by exactly delta, since a's
      // top bit weighs 2^(ilA - wlA + length(a) - 1). With delta in -2..2 the order often depends
      // on lower bits.
      const int ilB = (ilA - wlA) + (length(a) - length(bits)) + delta + wlB;
      b = FXP(wlB, ilB, sB, bits.bits().u);
    }
    ASSERT_EQ(FXP::compare(a, b), fxporacle::compare(exactOf(a), exactOf(b)));
    ASSERT_EQ(FXP::compare(b, a), fxporacle::compare(exactOf(b), exactOf(a)));
  }
}

TEST(MaxValue, TopOfTheType) {
  EXPECT_EQ(FXP::maxValue(FXP(18, 1, true, 5)).bits().s, 131071);
  EXPECT_EQ(FXP::maxValue(FXP(64, 0, true, 5)).bits().s, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(FXP::maxValue(FXP(64, 0, false, 5)).bits().u, ~uint64_t{0});
  EXPECT_EQ(FXP::maxValue(FXP(1, 0, false, 0)).bits().u, 1u);
  // A one-bit signed word holds only -1 and 0, so its maximum is 0 and its minimum raw bits are
  // -1.
  EXPECT_EQ(FXP::maxValue(FXP(1, 0, true, 0)).bits().s, 0);
  EXPECT_EQ(FXP(1, 0, true, 0).minValueBits(), -1);
}

TEST_F(FxpChecks, EachFailedCheckReportsItsConditionAndMessage) {
  const FXP twoAndHalf = FXP::fromDouble(2.5);
  // Each action must raise exactly one report. The constructor itself reports a word length of 0,
  // but a length of 65 and out-of-range values are reported only by checkInvariant.
  struct Case {
    const char* what;
    void (*action)(const FXP&);
    const char* condition;
    const char* message;
  } cases[] = {
      {"word length 0", [](const FXP&) { FXP(0, 0, true, 0); }, "m_wl >= 1", "Wordlenth out of range"},
      {"word length 65", [](const FXP&) { FXP::checkInvariant(FXP(65, 0, true, 0)); },
       "!(m_wl <= 0 || kMaxWordLength < m_wl)", "Wordlength out of range"},
      {"signed out of range", [](const FXP&) { FXP::checkInvariant(FXP(8, 0, true, 200)); },
       "!(m_bits.s < sBits(minValueBits()) || sBits(maxValueBits()) < m_bits.s)", "Value out of range"},
      {"unsigned out of range", [](const FXP&) { FXP::checkInvariant(FXP(8, 0, false, 256)); },
       "maxValueBits() >= m_bits.u", "Value out of range"},
      {"bits lost", [](const FXP& v) { FXP::convert(v, 8, 8, true, FXP::kSaturate, FXP::kShouldntQuantize); },
       "that.m_bits.u == 0", "Quantization possible though caller didn't think so."},
      {"overflow", [](const FXP& v) { FXP::convert(v, 4, 2, true, FXP::kShouldntOverflow, FXP::kTruncate); },
       "oMode != kShouldntOverflow", "Overflow possible though caller didn't think so."},
      {"quantization mode 7", [](const FXP& v) { FXP::convert(v, 8, 8, true, FXP::kSaturate, 7); }, "false",
       "Unexpected Quantization Mode"},
      {"overflow mode 3", [](const FXP& v) { FXP::convert(v, 8, 8, true, 3, FXP::kTruncate); }, "false",
       "Unexpected Overflow Mode"},
  };
  for (const Case& c : cases) {
    g_reports.clear();
    c.action(twoAndHalf);
    ASSERT_EQ(g_reports.size(), 1u) << c.what;
    EXPECT_EQ(g_reports[0].condition, c.condition) << c.what;
    EXPECT_EQ(g_reports[0].message, c.message) << c.what;
  }

  g_reports.clear();
  // 2.5 in a signed 8/4 type is 40 LSBs of 2^-4 and lies below 8, so neither the overflow nor the
  // quantization check fires.
  FXP::convert(twoAndHalf, 8, 4, true, FXP::kShouldntOverflow, FXP::kShouldntQuantize);
  // 1 << 63 is the most negative signed 64-bit value, which is still in range.
  FXP::checkInvariant(FXP(64, 0, true, uint64_t{1} << 63));
  EXPECT_TRUE(g_reports.empty());
}

// A type word whose word length is outside 1..64 gives 0 instead of shifting past the word.
TEST_F(FxpChecks, TypeWordsWithImpossibleWordLengthsGiveZero) {
  struct Case {
    uint32_t type;
    const char* message;
  } cases[] = {{0x00010001, "Wordlenth out of range"},
               {0x00014101, "Wordlength out of range"},
               {0x0001FF00, "Wordlength out of range"}};
  // The cases have word lengths 0, 65 (0x41) and 255 (0xFF). The first trips the lower bound and
  // the others the upper one.
  for (const Case& c : cases) {
    g_reports.clear();
    // Both outputs start non-zero, so the test sees each one overwritten with 0.
    FXP::Stored stored{99, 0};
    double value = 1;
    FXP::quantizeDouble(0.75, c.type, stored, value);
    EXPECT_EQ(stored.integer, 0);
    EXPECT_EQ(value, 0.0);
    ASSERT_FALSE(g_reports.empty()) << std::hex << c.type;
    EXPECT_EQ(g_reports[0].message, std::string(c.message));
  }
}

}  // namespace
