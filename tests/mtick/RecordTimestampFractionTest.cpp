/*
 * Tests free functions that turn a record time in seconds into a reduced numerator and denominator
 * counted in timestamp-clock units. They also cover the binary GCD used for the reduction, the
 * units and times that are refused, and the rounding of an offset into whole samples. When a call
 * is refused, the output fraction keeps its earlier value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RaisedError.h"
#include "qvsdo/mtick/RecordTimestampFraction.h"

namespace {

using qvsdo::TimestampUnit;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(RecordTimestampFraction, KeepsTheTimeInUnitsOfTheTimestampClock) {
  uint64_t num = 0, den = 0;
  // 1.5e-6 s at 125e6 Hz is 187.5 ticks, which reduces to 375/2; converting back gives the time
  // negated.
  ASSERT_TRUE(qvsdo::makeTimestampFraction(1.5e-6, TimestampUnit{1, 125000000.0}, num, den));
  EXPECT_EQ(num, 375u);
  EXPECT_EQ(den, 2u);
  EXPECT_DOUBLE_EQ(qvsdo::timestampFractionToOffset(num, den, TimestampUnit{1, 125000000.0}), -1.5e-6);

  // A time of zero gives 0/1, so the denominator never comes out as zero.
  ASSERT_TRUE(qvsdo::makeTimestampFraction(0.0, TimestampUnit{}, num, den));
  EXPECT_EQ(num, 0u);
  EXPECT_EQ(den, 1u);

  // Above 2^63 femtoseconds the numerator keeps its value instead of wrapping.
  ASSERT_TRUE(qvsdo::makeTimestampFraction(16000.0, TimestampUnit{1, 1e15}, num, den));
  EXPECT_EQ(num, 16000000000000000000ull);
  EXPECT_EQ(den, 1u);
}

TEST(RecordTimestampFraction, GcdOfTheBinaryAlgorithm) {
  struct Case {
    uint64_t a, b, gcd;
  };
  // The cases cover gcd(0,0)=0, a zero on either side, powers of two, UINT64_MAX (a multiple of
  // 5), coprime values, and 1.5e9 with 8e6, which reduces to 375/2.
  for (const Case& c :
       {Case{0, 0, 0}, Case{0, 7, 7}, Case{9, 0, 9}, Case{12, 18, 6}, Case{1500000000, 8000000, 4000000},
        Case{1ull << 63, 1ull << 40, 1ull << 40}, Case{18446744073709551615ull, 5, 5}, Case{17, 13, 1}}) {
    EXPECT_EQ(qvsdo::binaryGcd(c.a, c.b), c.gcd) << c.a << " " << c.b;
    EXPECT_EQ(qvsdo::binaryGcd(c.b, c.a), c.gcd) << c.a << " " << c.b;
  }
}

TEST(RecordTimestampFraction, AUnitWithoutADenominatorGivesNoFraction) {
  // Refused units are a zero multiplier and frequencies that are zero, negative, NaN, infinite, or
  // as extreme as 1e16 and 1e-5; a refusal returns false and leaves the outputs untouched.
  for (const TimestampUnit& unit :
       {TimestampUnit{0, 125e6}, TimestampUnit{1, 0.0}, TimestampUnit{1, -125e6}, TimestampUnit{1, kNaN},
        TimestampUnit{1, kInf}, TimestampUnit{1, 1e16}, TimestampUnit{1, 1e-5}}) {
    uint64_t num = 11, den = 12;
    EXPECT_FALSE(qvsdo::makeTimestampFraction(1.5e-6, unit, num, den))
        << unit.multiplier << " " << unit.frequency;
    EXPECT_EQ(num, 11u);
    EXPECT_EQ(den, 12u);
  }
}

TEST(RecordTimestampFraction, ARecordTimeWithoutAnUnsignedFormIsRefused) {
  // Negative, NaN and infinite times, and 18447 s with the default unit, raise -52003 with a
  // "qvsdo_debug" member instead of returning false.
  for (const double t : {-1e-9, kNaN, kInf, -kInf, 18447.0}) {
    uint64_t num = 11, den = 12;
    const qvtest::RaisedError e =
        qvtest::raised([&] { qvsdo::makeTimestampFraction(t, TimestampUnit{}, num, den); });
    EXPECT_EQ(e.code, -52003) << t;
    EXPECT_NE(e.json.find("\"qvsdo_debug\""), std::string::npos);
    EXPECT_EQ(num, 11u);
    EXPECT_EQ(den, 12u);
  }
}

TEST(RecordTimestampFraction, RecordShiftRoundsUpToWholeSamples) {
  // The shift is the ceiling of offset times rate: -187.5 becomes -187 and 0.125 becomes 1.
  EXPECT_EQ(qvsdo::recordShiftSamples(-1.5e-6, 1e9), -1500);
  EXPECT_EQ(qvsdo::recordShiftSamples(-1.5e-6, 125e6), -187);
  EXPECT_EQ(qvsdo::recordShiftSamples(1.0e-9, 125e6), 1);
  EXPECT_EQ(qvsdo::recordShiftSamples(0.0, 125e6), 0);
  // A NaN or infinite input, or a product of ±1e20 that no sample count can hold, raises -52003.
  for (const auto& [offset, rate] : {std::pair{-1.5e-6, kNaN}, std::pair{kNaN, 1e9}, std::pair{1e10, 1e10},
                                     std::pair{-1e10, 1e10}, std::pair{1.0, kInf}}) {
    EXPECT_EQ(qvtest::raised([&] { qvsdo::recordShiftSamples(offset, rate); }).code, -52003)
        << offset << " " << rate;
  }
}

}  // namespace
