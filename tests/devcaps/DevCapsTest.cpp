/*
 * Tests for a GroupB device-capabilities object. They cover its fixed model values, the tables
 * filled by initialize(), the list and range validators, conversions from physical values to table
 * keys, and the exact error each refusal raises. The DevCaps fixture initializes one object for
 * each test. expectFailures runs each call through raised(), which captures the thrown error's
 * code, constant name, file, line, component and ordered-data JSON, and compares them field by
 * field. Free-standing tests cover the phase-DAC clock check, the name tables and an object that
 * was never initialized.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "RaisedError.h"
#include "qvHsaiDevCaps/GroupB/DevCapsNames.h"
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"

namespace {

using qvtest::raised;
// Every comparison with NaN is false, so a bound check written as "reject when outside" would let
// NaN through; the tests below expect each validator to refuse it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The constructor calls initialize(), so every TEST_F starts with filled tables; the uninitialized
// case builds its own object.
class DevCaps : public ::testing::Test {
 protected:
  DevCaps() { caps_.initialize(); }

  // `what` labels the case in failure messages. `call` receives the fixture object as a const
  // GroupBDevCaps&. `code` is unsigned and is cast to int32_t before it is compared with the
  // captured code.
  struct Failure {
    const char* what;
    std::function<void(const hsaiGroupB::GroupBDevCaps&)> call;
    uint32_t code;
    const char* constant;
    int32_t line;
    const char* orderedData;
  };

  // ASSERT_TRUE returns from this function, so a call that does not throw ends the loop and the
  // remaining cases are not checked. The file and component are the same for every case.
  void expectFailures(std::initializer_list<Failure> failures) const {
    for (const Failure& f : failures) {
      const auto e = raised([&] { f.call(caps_); });
      ASSERT_TRUE(e.thrown) << f.what;
      EXPECT_EQ(e.code, static_cast<int32_t>(f.code)) << f.what;
      EXPECT_EQ(e.constant, f.constant) << f.what;
      EXPECT_EQ(e.file, "qvHsaiDevCaps/GroupB/GroupBDevCaps") << f.what;
      EXPECT_EQ(e.line, f.line) << f.what;
      EXPECT_EQ(e.component, "qv7391API") << f.what;
      EXPECT_EQ(e.orderedData, f.orderedData) << f.what;
    }
  }

  // gtest builds a new fixture for each TEST_F, so no test sees another's calls to initialize().
  hsaiGroupB::Moonrise1GSpsDevCaps caps_;
};

// Read through the hsaiCommon::BaseDevCaps interface, as a caller holding only a base reference
// sees them. getSettlingParameter3 is keyed: 1 gives 50000 and 2 gives 100000, while keys 0 and 3
// raise.
TEST_F(DevCaps, ModelAnswers) {
  const hsaiCommon::BaseDevCaps& base = caps_;
  EXPECT_EQ(base.getNumberOfChannels(), 2);
  EXPECT_EQ(base.getResolution(), 14);
  EXPECT_EQ(base.getSampleRate(), 1e9);
  EXPECT_EQ(base.getMaximumSampleRate(), 1e9);
  EXPECT_EQ(base.getDataClockRate(), 1.25e8);
  EXPECT_EQ(base.getOverloadRecoveryDelay(), 10);
  EXPECT_EQ(base.getDcPowerTimeout(), 100);
  EXPECT_EQ(base.getPhaseDacSettlingTime(), 750000);
  EXPECT_EQ(base.getSettlingParameter0(), 100000);
  EXPECT_EQ(base.getSettlingParameter1(), 75000);
  EXPECT_EQ(base.getSettlingParameter2(), 1);
  EXPECT_EQ(base.getSettlingParameter3(1), 50000);
  EXPECT_EQ(base.getSettlingParameter3(2), 100000);
  EXPECT_EQ(base.getTdcClockPeriod(), 4e-9);
  EXPECT_EQ(base.getPhaseAdjustmentPeriod(), 1e-9);
  EXPECT_EQ(base.getModelConstantA(), 7);
  EXPECT_EQ(base.getModelConstantB(), 50);
  // Read directly by the clock verification and the board driver.
  EXPECT_EQ(caps_.noReferenceSettlingTime, 10000);
  EXPECT_EQ(caps_.referencePhaseDacCode, 2048);
  EXPECT_EQ(caps_.noReferenceModeValue, 25);
  EXPECT_EQ(caps_.referenceModeValue, 3000);
  EXPECT_EQ(caps_.externalClockModeValue, 1);
  EXPECT_EQ(caps_.settlingParameter5, 50000);
  EXPECT_EQ(caps_.calDacSettlingTime, 500000);
  EXPECT_EQ(caps_.coarseStepMultiplier, 2);
  EXPECT_EQ(caps_.frontEndCode, 0);
}

// The vertical ranges are keyed 1 to 9, and the largest key maps to 100 V. Each maximum bandwidth
// equals its table entry at key 1. For example, key 4 (2.5 V) gives 250 - 1.25 = 248.75, and key 9
// gives 250 - 50 = 200.
TEST_F(DevCaps, TablesAgreeWithEachOther) {
  ASSERT_EQ(caps_.verticalRanges.size(), 9u);
  EXPECT_EQ(caps_.verticalRanges.rbegin()->second, 100.0);
  EXPECT_EQ(caps_.maximumBandwidth50Ohm, caps_.bandwidths50Ohm.at(1));
  EXPECT_EQ(caps_.maximumBandwidth1MOhm, caps_.bandwidths1MOhm.at(1));
  // From 2.5 V up the 1 Mohm offset bound is 250 V minus half the range.
  for (int32_t range = 4; range <= 9; ++range) {
    EXPECT_EQ(caps_.maximumOffsets1MOhm.at(range), 250.0 - caps_.verticalRanges.at(range) / 2) << range;
    EXPECT_EQ(caps_.minimumOffsets1MOhm.at(range), -caps_.maximumOffsets1MOhm.at(range)) << range;
  }
}

// A second initialize() must not append to the tables, so the coupling list stays {1, 2} and there
// are still 5 DAC code pairs.
TEST_F(DevCaps, InitializeTwiceLeavesTheSameTables) {
  caps_.initialize();
  EXPECT_EQ(caps_.validCouplings, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(caps_.dacCodePairs.size(), 5u);
}

// Impedance 1 (50 ohm) allows ranges only up to 5 V, while 2 and even 7 get all nine.
// getBandwidthForType(type, impedance) gives the full bandwidth for types 0 and 1 (4e8 at 50 ohm,
// 3e8 at 1 Mohm) and 1.5e8 for type 3. getOffsetLimit(table, key) at table 1, key 4 returns
// 248.75, which matches the 250 - 2.5 / 2 rule.
TEST_F(DevCaps, ListsAndLookups) {
  EXPECT_EQ(caps_.getValidVerticalRanges(1), (std::vector<double>{0.25, 0.5, 1, 2.5, 5}));
  const std::vector<double> all{0.25, 0.5, 1, 2.5, 5, 10, 25, 50, 100};
  EXPECT_EQ(caps_.getValidVerticalRanges(2), all);
  EXPECT_EQ(caps_.getValidVerticalRanges(7), all);
  EXPECT_EQ(caps_.getValidCouplings(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(caps_.getValidImpedances(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(caps_.getBandwidthTypes(), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(caps_.getBandwidthForType(0, 1), 4e8);
  EXPECT_EQ(caps_.getBandwidthForType(1, 2), 3e8);
  EXPECT_EQ(caps_.getBandwidthForType(3, 1), 1.5e8);
  EXPECT_EQ(caps_.getBandwidthForType(3, 2), 1.5e8);
  EXPECT_EQ(caps_.getFullBandwidth(1), 4e8);
  EXPECT_EQ(caps_.getFullBandwidth(2), 3e8);
  EXPECT_EQ(caps_.getFullBandwidth(0), 3e8);  // 0 asks for the default impedance, 1 Mohm
  EXPECT_EQ(caps_.getOffsetLimit(0, 2), 5);
  EXPECT_EQ(caps_.getOffsetLimit(0, 9), 25);
  EXPECT_EQ(caps_.getOffsetLimit(1, 4), 248.75);
  EXPECT_EQ(caps_.getMaximumRangeForPath(0), 3);
  EXPECT_EQ(caps_.getMaximumRangeForPath(1), 6);
  EXPECT_EQ(caps_.getMaximumRangeForPath(2), 9);
  EXPECT_EQ(caps_.getBinaryChoices(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(caps_.getChoicesOfTwo(1), (std::vector<int32_t>{0}));
  EXPECT_EQ(caps_.getChoicesOfTwo(0), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(caps_.getChoicesOfThree(1), (std::vector<int32_t>{0}));
  EXPECT_EQ(caps_.getChoicesOfThree(5), (std::vector<int32_t>{0, 1, 2}));
}

// Each case uses a key the tables lack. An unknown range key (10) and an unknown impedance (7)
// report the same location, apart from the per-table checks. Selector 2 is absent from the
// bandwidth types {3, 1}, so it raises a bandwidth-type error instead. Paths -1 and 3 report the
// same location, so one check guards both ends.
TEST_F(DevCaps, LookupsRefuseUnknownKeys) {
  using C = const hsaiGroupB::GroupBDevCaps&;
  const char* invalidValue = "hsaiConfigErrors::kErrorInvalidValue";
  expectFailures({
      {"offset limit of range 0", [](C c) { c.getOffsetLimit(0, 0); }, 0xBFFA8306, invalidValue, 510,
       R"([""])"},
      {"table 1 of range 2", [](C c) { c.getOffsetLimit(1, 2); }, 0xBFFA8306, invalidValue, 517, R"([""])"},
      {"table 2", [](C c) { c.getOffsetLimit(2, 5); }, 0xBFFA8306, invalidValue, 527, R"([""])"},
      {"range 10", [](C c) { c.getOffsetLimit(0, 10); }, 0xBFFA8306, invalidValue, 18, R"([""])"},
      {"bandwidth selector 2", [](C c) { c.getBandwidthForType(2, 1); }, 0xBFFA831F,
       "hsaiDevCapsErrors::kErrorInvalidBandwidthType", 501, R"([""])"},
      {"bandwidth at impedance 7", [](C c) { c.getBandwidthForType(1, 7); }, 0xBFFA8306, invalidValue, 18,
       R"([""])"},
      {"full bandwidth at impedance 3", [](C c) { c.getFullBandwidth(3); }, 0xBFFA8321,
       "hsaiDevCapsErrors::kErrorInvalidImpedance", 284, R"(["Valid Impedances: ","50 ohm, 1M ohm, "])"},
      {"settling key 0", [](C c) { c.getSettlingParameter3(0); }, 0xBFFA8306, invalidValue, 95, R"([""])"},
      {"settling key 3", [](C c) { c.getSettlingParameter3(3); }, 0xBFFA8306, invalidValue, 95, R"([""])"},
      {"path 3", [](C c) { c.getMaximumRangeForPath(3); }, 0xBFFA8306, invalidValue, 542, R"([""])"},
      {"path -1", [](C c) { c.getMaximumRangeForPath(-1); }, 0xBFFA8306, invalidValue, 542, R"([""])"},
  });
}

// Impedance 0 turns into 2 (1 Mohm) and coupling 0 into 1; values that are listed come back
// unchanged.
TEST_F(DevCaps, ListValidatorsAcceptListedValuesAndDefaults) {
  EXPECT_EQ(caps_.validateImpedance(0), 2);
  EXPECT_EQ(caps_.validateCoupling(0), 1);
  EXPECT_EQ(caps_.validateImpedance(1), 1);
  EXPECT_EQ(caps_.validateCoupling(2), 2);
  EXPECT_EQ(caps_.validateExternalSampleClockSource(1), 1);
  EXPECT_EQ(caps_.validateExportedClock(2), 2);
  EXPECT_EQ(caps_.validateOutputTerminal(0), 0);
  EXPECT_EQ(caps_.validateReferenceClockSource(3), 3);
}

// Each message lists the name of every allowed value, each followed by ", ", so the lists show
// exactly what the model accepts.
TEST_F(DevCaps, ListValidatorsNameTheAllowedValues) {
  using C = const hsaiGroupB::GroupBDevCaps&;
  expectFailures({
      {"impedance 3", [](C c) { c.validateImpedance(3); }, 0xBFFA8321,
       "hsaiDevCapsErrors::kErrorInvalidImpedance", 284, R"(["Valid Impedances: ","50 ohm, 1M ohm, "])"},
      {"coupling -1", [](C c) { c.validateCoupling(-1); }, 0xBFFA8319,
       "hsaiDevCapsErrors::kErrorInvalidCouplingType", 301, R"(["Valid Couplings: ","DC, AC, "])"},
      // The PXIe_DStarA input is named but this model has no AUX source.
      {"external source 2", [](C c) { c.validateExternalSampleClockSource(2); }, 0xBFFA831E,
       "hsaiDevCapsErrors::kErrorInvalidExternalSampleClockSource", 429,
       R"(["Valid External Clock Sources: ","Clock In, PXIe_DStarA, "])"},
      // The name table knows the ADC clock, the model does not export it.
      {"exported clock 1", [](C c) { c.validateExportedClock(1); }, 0xBFFA831A,
       "hsaiDevCapsErrors::kErrorInvalidExportedClock", 443,
       R"(["Valid Exported Clocks: ","None, PLL Reference Clock, "])"},
      {"output terminal 3", [](C c) { c.validateOutputTerminal(3); }, 0xBFFA8324,
       "hsaiDevCapsErrors::kErrorInvalidOutputTerminal", 457,
       R"(["Valid Output Terminals: ","Do Not Export, Clock Out, AUX 0/Clock Out, "])"},
      {"reference source 4", [](C c) { c.validateReferenceClockSource(4); }, 0xBFFA831C,
       "hsaiDevCapsErrors::kErrorInvalidReferenceClockSource", 482,
       R"(["Valid Reference Clocks: ","None, Clock In, PXI Clock, AUX 0/Clock In, "])"},
  });
}

// The bounds are inclusive: 4e8 at 50 ohm, 0 at 1 Mohm, ±1 for range adjust, and 0 and 100 V for
// range. The external and reference clock rates each have equal minimum and maximum, so only 1e9
// and 1e7 pass.
TEST_F(DevCaps, RangeValidatorsIncludeTheirEnds) {
  EXPECT_EQ(caps_.validateChannel(1), 1u);
  EXPECT_EQ(caps_.validateBandwidth(4e8, 1), 4e8);
  EXPECT_EQ(caps_.validateBandwidth(0, 2), 0);
  EXPECT_EQ(caps_.validateRangeAdjust(-1), -1);
  EXPECT_EQ(caps_.validateRangeAdjust(1), 1);
  EXPECT_EQ(caps_.validateVerticalRange(5, 1), 5);
  EXPECT_EQ(caps_.validateVerticalRange(0, 2), 0);
  EXPECT_EQ(caps_.validateVerticalRange(100, 2), 100);
  EXPECT_EQ(caps_.validateSettlingTimeout(0), 0);
  EXPECT_EQ(caps_.validateExternalSampleClockRate(1e9), 1e9);
  EXPECT_EQ(caps_.validateReferenceClockRate(1e7), 1e7);
}

// Each message quotes the limit that was broken. Channel 0xFFFFFFFF fails like 2, with no
// wraparound. The bandwidth ceiling is the impedance's full bandwidth, so +inf fails at 1 Mohm.
// Impedance 0 is not defaulted in validateBandwidth and raises invalid-value. Because the
// clock-rate bounds are equal, even 1e6 is refused.
TEST_F(DevCaps, RangeValidatorsRefuseWithTheirLimits) {
  using C = const hsaiGroupB::GroupBDevCaps&;
  const char* range = "hsaiDevCapsErrors::kErrorInvalidVerticalRange";
  const char* range50 = R"(["The vertical range for 50 ohm impedance must be between 0V and ",5,"V."])";
  const char* range1M = R"(["The vertical range for 1M ohm impedance must be between 0V and ",100,"V."])";
  const char* external = R"(["External clock rate must be between ",1000000000,"Hz and ",1000000000,"Hz."])";
  const char* reference = R"(["Reference clock rate must be between ",10000000,"Hz and ",10000000,"Hz."])";
  const char* adjust = R"(["Range Adjust must be between -1 and 1"])";
  expectFailures({
      {"channel 2", [](C c) { c.validateChannel(2); }, 0xBFFA8322, "hsaiDevCapsErrors::kErrorInvalidChannel",
       265, R"(["Channel number must be between ",0," and ",1])"},
      {"channel 2^32-1", [](C c) { c.validateChannel(0xFFFFFFFFu); }, 0xBFFA8322,
       "hsaiDevCapsErrors::kErrorInvalidChannel", 265, R"(["Channel number must be between ",0," and ",1])"},
      {"bandwidth above 50 ohm", [](C c) { c.validateBandwidth(4e8 + 1, 1); }, 0xBFFA831F,
       "hsaiDevCapsErrors::kErrorInvalidBandwidthType", 235,
       R"(["Minimum bandwidth must be less than ",400000000])"},
      {"bandwidth above 1 Mohm", [](C c) { c.validateBandwidth(kInf, 2); }, 0xBFFA831F,
       "hsaiDevCapsErrors::kErrorInvalidBandwidthType", 235,
       R"(["Minimum bandwidth must be less than ",300000000])"},
      {"bandwidth at impedance 0", [](C c) { c.validateBandwidth(1e8, 0); }, 0xBFFA8306,
       "hsaiConfigErrors::kErrorInvalidValue", 231, R"(["invalid impedance"])"},
      {"range adjust 1.5", [](C c) { c.validateRangeAdjust(1.5); }, 0xBFFA8325,
       "hsaiDevCapsErrors::kErrorInvalidRangeAdjust", 308, adjust},
      {"range adjust NaN", [](C c) { c.validateRangeAdjust(kNaN); }, 0xBFFA8325,
       "hsaiDevCapsErrors::kErrorInvalidRangeAdjust", 308, adjust},
      {"range 5.1 at 50 ohm", [](C c) { c.validateVerticalRange(5.1, 1); }, 0xBFFA8320, range, 375, range50},
      {"range -0.1 at 50 ohm", [](C c) { c.validateVerticalRange(-0.1, 1); }, 0xBFFA8320, range, 375,
       range50},
      {"range 150 at 1 Mohm", [](C c) { c.validateVerticalRange(150, 2); }, 0xBFFA8320, range, 381, range1M},
      {"range NaN at 1 Mohm", [](C c) { c.validateVerticalRange(kNaN, 2); }, 0xBFFA8320, range, 381, range1M},
      {"range at impedance 3", [](C c) { c.validateVerticalRange(50, 3); }, 0xBFFA8320, range, 385,
       R"(["An invalid impedance was passed into this function"])"},
      {"settling timeout -1", [](C c) { c.validateSettlingTimeout(-1); }, 0xBFFA8306,
       "hsaiConfigErrors::kErrorInvalidValue", 316, R"(["Invalid timeout value for Wait Until Settled"])"},
      {"external rate 1e9+1", [](C c) { c.validateExternalSampleClockRate(1e9 + 1); }, 0xBFFA831D,
       "hsaiDevCapsErrors::kErrorInvalidExternalSampleClockRate", 412, external},
      {"external rate NaN", [](C c) { c.validateExternalSampleClockRate(kNaN); }, 0xBFFA831D,
       "hsaiDevCapsErrors::kErrorInvalidExternalSampleClockRate", 412, external},
      {"reference rate 1e6", [](C c) { c.validateReferenceClockRate(1e6); }, 0xBFFA831B,
       "hsaiDevCapsErrors::kErrorInvalidReferenceClockRate", 466, reference},
  });
}

// The offset bound depends on impedance and range. At 50 ohm only 0 is allowed, hence the 0 to 0
// message. At 1 Mohm the 1 V range allows ±5, 2.5 V allows ±248.75 and 100 V allows ±200.
TEST_F(DevCaps, VerticalOffsetFollowsImpedanceAndRange) {
  EXPECT_EQ(caps_.validateVerticalOffset(0, 1, 1), 0);
  EXPECT_EQ(caps_.validateVerticalOffset(-5, 1, 2), -5);
  EXPECT_EQ(caps_.validateVerticalOffset(248.75, 2.5, 2), 248.75);
  EXPECT_EQ(caps_.validateVerticalOffset(-200, 100, 2), -200);
  // A range between two table entries takes the larger one's bounds.
  EXPECT_EQ(caps_.validateVerticalOffset(5, 0.3, 2), 5);

  using C = const hsaiGroupB::GroupBDevCaps&;
  const char* offset = "hsaiDevCapsErrors::kErrorInvalidVerticalOffset";
  const char* at50 = R"(["The vertical offset for 50 ohm impedance must be between ",0," V and ",0," V."])";
  expectFailures({
      {"0.1 V at 50 ohm", [](C c) { c.validateVerticalOffset(0.1, 1, 1); }, 0xBFFA8323, offset, 333, at50},
      {"NaN at 50 ohm", [](C c) { c.validateVerticalOffset(kNaN, 1, 1); }, 0xBFFA8323, offset, 333, at50},
      {"200.5 V in the 100 V range", [](C c) { c.validateVerticalOffset(200.5, 100, 2); }, 0xBFFA8323, offset,
       341, R"(["The vertical offset for 1M ohm impedance must be between ",-200," V and ",200," V."])"},
      {"-5.5 V in the 1 V range", [](C c) { c.validateVerticalOffset(-5.5, 1, 2); }, 0xBFFA8323, offset, 341,
       R"(["The vertical offset for 1M ohm impedance must be between ",-5," V and ",5," V."])"},
      {"NaN at 1 Mohm", [](C c) { c.validateVerticalOffset(kNaN, 2.5, 2); }, 0xBFFA8323, offset, 341,
       R"(["The vertical offset for 1M ohm impedance must be between ",-248.75," V and ",248.75," V."])"},
      // The range is checked first, so a bad impedance is a range error.
      {"impedance 3", [](C c) { c.validateVerticalOffset(0, 1, 3); }, 0xBFFA8320,
       "hsaiDevCapsErrors::kErrorInvalidVerticalRange", 385,
       R"(["An invalid impedance was passed into this function"])"},
      {"range 10 at 50 ohm", [](C c) { c.validateVerticalOffset(0, 10, 1); }, 0xBFFA8320,
       "hsaiDevCapsErrors::kErrorInvalidVerticalRange", 375,
       R"(["The vertical range for 50 ohm impedance must be between 0V and ",5,"V."])"},
  });
}

// From the cases, type 0 reaches up to 1.5e8 (the 150 MHz filter) at either impedance, and type 1
// reaches the full bandwidth. For example, 1.5e8 + 1e-6 at 1 Mohm already needs type 1. Zero and
// -inf fall to type 0. With impedance 3 the message's list of names is empty, while a bandwidth
// beyond 4e8 or NaN lists both types.
TEST_F(DevCaps, BandwidthToTypeTakesTheNarrowestFilterThatReaches) {
  struct Case {
    double bandwidth;
    int32_t impedance;
    int32_t type;
  } const cases[] = {
      {1e8, 1, 0}, {1.5e8, 2, 0}, {1.5e8 + 1e-6, 2, 1}, {4e8, 1, 1}, {0, 1, 0}, {-kInf, 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(caps_.bandwidthToType(c.bandwidth, c.impedance), c.type) << c.bandwidth << " " << c.impedance;
  }

  using C = const hsaiGroupB::GroupBDevCaps&;
  const char* type = "hsaiDevCapsErrors::kErrorInvalidBandwidthType";
  expectFailures({
      {"impedance 3", [](C c) { c.bandwidthToType(1e8, 3); }, 0xBFFA831F, type, 257,
       R"(["Valid Bandwidthds: ",""])"},
      {"beyond 50 ohm", [](C c) { c.bandwidthToType(4e8 + 1e-6, 1); }, 0xBFFA831F, type, 257,
       R"(["Valid Bandwidthds: ","150 MHz, Full Bandwidth, "])"},
      {"NaN", [](C c) { c.bandwidthToType(kNaN, 2); }, 0xBFFA831F, type, 257,
       R"(["Valid Bandwidthds: ","150 MHz, Full Bandwidth, "])"},
  });
}

// The result is the smallest range key whose volts reach the input, with a tolerance above 5e-9
// and below 1e-7. So 0.25 + 5e-9 stays at key 1 while 0.25 + 1e-7 moves to key 2, and 100 + 5e-9
// maps to 9 while 100 + 1e-7 is refused. Zero and negative inputs map to key 1.
TEST_F(DevCaps, VerticalRangeToEnumTakesTheNextLargerRange) {
  struct Case {
    double volts;
    int32_t range;
  } const cases[] = {
      {0.3, 2}, {-1, 1}, {0, 1}, {0.25, 1}, {0.25 + 5e-9, 1}, {0.25 + 1e-7, 2}, {2.5, 4}, {100 + 5e-9, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(caps_.verticalRangeToEnum(c.volts), c.range) << c.volts;

  using C = const hsaiGroupB::GroupBDevCaps&;
  const char* message = R"(["Vertical Range must be between 0V and ",100," V."])";
  expectFailures({
      {"150 V", [](C c) { c.verticalRangeToEnum(150); }, 0xBFFA8320,
       "hsaiDevCapsErrors::kErrorInvalidVerticalRange", 403, message},
      {"100 V + 1e-7", [](C c) { c.verticalRangeToEnum(100 + 1e-7); }, 0xBFFA8320,
       "hsaiDevCapsErrors::kErrorInvalidVerticalRange", 403, message},
      {"NaN", [](C c) { c.verticalRangeToEnum(kNaN); }, 0xBFFA8320,
       "hsaiDevCapsErrors::kErrorInvalidVerticalRange", 403, message},
  });
}

// The limit uses the same small tolerance: 5 + 5e-9 at key 3 and -10 - 5e-9 at key 4 are not
// beyond, but 10 + 1e-7 at key 6 is. A value exactly at the limit, such as 25 at key 9, is within
// it. Key 0 raises the invalid-value code.
TEST_F(DevCaps, OffsetBeyondRangeLimitAllowsTheTolerance) {
  struct Case {
    double offset;
    int32_t range;
    bool beyond;
  } const cases[] = {
      {5 + 5e-9, 3, false}, {5.1, 3, true},         {-11, 5, true},       {25, 9, false},
      {-10, 4, false},      {-10 - 5e-9, 4, false}, {10 + 1e-7, 6, true}, {0, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(caps_.isOffsetBeyondRangeLimit(c.offset, c.range), c.beyond) << c.offset << " " << c.range;
  }
  const auto e = raised([&] { caps_.isOffsetBeyondRangeLimit(0, 0); });
  EXPECT_EQ(e.code, static_cast<int32_t>(0xBFFA8306));
  EXPECT_EQ(e.line, 18);
}

// The check passes in the three cases with reference source 1, 2 or 3, sample clock type 0 and
// configured true. Reference 0, clock type 1 or configured false each raise the same error.
// ASSERT_EQ stops the loop at the first case that disagrees.
TEST(PhaseDacClockConfiguration, NeedsOnboardClockWithAnOutsideReference) {
  struct Case {
    int32_t referenceSource;
    int32_t sampleClockType;
    bool configured;
    bool passes;
  } const cases[] = {
      {2, 0, true, true},  {1, 0, true, true},  {3, 0, true, true},
      {0, 0, true, false}, {1, 1, true, false}, {1, 0, false, false},
  };
  for (const Case& c : cases) {
    const auto e = raised([&] {
      hsaiGroupB::checkPhaseDacClockConfiguration(c.referenceSource, c.sampleClockType, c.configured);
    });
    ASSERT_EQ(e.thrown, !c.passes) << c.referenceSource << " " << c.sampleClockType << " " << c.configured;
    if (c.passes) continue;
    EXPECT_EQ(e.code, static_cast<int32_t>(0xBFFA835B));
    EXPECT_EQ(e.constant, "hsaiConfigErrors::kErrorInvalidClockConfigForPhaseDac");
    EXPECT_EQ(e.file, "qvHsaiDevCaps/GroupB/GroupBDevCaps");
    EXPECT_EQ(e.line, 195);
    EXPECT_EQ(
        e.orderedData,
        R"(["Must be configured for onboard sample clock with external or PXI reference clock in order to )"
        R"(use phase DAC"])");
  }
}

// Values outside a name table give an empty C string rather than raising. INT32_MIN is written as
// -2147483647 - 1 because the literal 2147483648 does not fit in int32_t. The table still names
// source 2 and exported clock 1, which the validators above refuse.
TEST(DevCapsNames, UnknownValuesHaveNoName) {
  EXPECT_STREQ(hsaiGroupB::couplingName(0), "");
  EXPECT_STREQ(hsaiGroupB::impedanceName(3), "");
  EXPECT_STREQ(hsaiGroupB::bandwidthTypeName(-1), "");
  EXPECT_STREQ(hsaiGroupB::externalSampleClockSourceName(3), "");
  EXPECT_STREQ(hsaiGroupB::referenceClockSourceName(4), "");
  EXPECT_STREQ(hsaiGroupB::exportedClockName(3), "");
  EXPECT_STREQ(hsaiGroupB::outputTerminalName(-2147483647 - 1), "");
  EXPECT_STREQ(hsaiGroupB::externalSampleClockSourceName(2), "AUX 0/Clock In");
  EXPECT_STREQ(hsaiGroupB::exportedClockName(1), "ADC Clock");
}

// Without initialize() the lookups and validators raise, yet getValidVerticalRanges(2) returns an
// empty list without raising.
TEST(DevCapsBeforeInitialize, FailsInsteadOfReadingEmptyTables) {
  const hsaiGroupB::Moonrise1GSpsDevCaps caps;
  EXPECT_TRUE(raised([&] { caps.verticalRangeToEnum(1); }).thrown);
  EXPECT_TRUE(raised([&] { caps.validateImpedance(1); }).thrown);
  EXPECT_TRUE(raised([&] { caps.getFullBandwidth(1); }).thrown);
  EXPECT_TRUE(caps.getValidVerticalRanges(2).empty());
}

}  // namespace
