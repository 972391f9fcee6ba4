/*
 * Checks the default values and copy behaviour of the group-B channel and clock setting records,
 * and the vertical-range and clock-byte conversion helpers. It also checks the error each helper
 * raises for input outside its table. Every refusal goes through raised, which captures whether
 * the call threw and, separately, the code, error constant, source file and line, component and
 * ordered-data text, so each field is compared on its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "RaisedError.h"
#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvHsaiUtilities/GroupB/ClockSettings.h"
#include "qvHsaiUtilities/GroupB/Enum2BasicTypeConversion.h"
#include "qvHsaiUtilities/GroupB/MoonriseUtilities.h"
#include "qvHsaiUtilities/hsai/BasicType2EnumConversion.h"
#include "qvHsaiUtilities/hsai/Enum2BasicTypeConversion.h"

namespace {

using qvtest::raised;
// Held as int32_t because the raised codes are compared as signed values; the hex literal exceeds
// INT32_MAX, so the cast wraps it to a negative number.
constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA8306);

// Pins the values a new record must start with; changing any initializer in ChannelSettings shows
// up here.
TEST(ChannelSettings, DefaultsAreTheUncommittedChannel) {
  const hsaiGroupB::ChannelSettings s;
  EXPECT_EQ(s.channel, 0u);
  EXPECT_EQ(s.coupling, 0);
  EXPECT_EQ(s.impedance, 0);
  EXPECT_EQ(s.bandwidthType, 1);
  EXPECT_EQ(s.verticalRange, 0);
  EXPECT_EQ(s.offsetBeyondRangeLimit, 0);
  EXPECT_EQ(s.offsetDacCode, 0x8000);
  // Comparing with a whole vector checks the size as well as the values: the filter must start
  // with exactly 16 zero coefficients.
  EXPECT_EQ(s.equalizationFilter.coefficients, std::vector<double>(16, 0.0));
  for (int16_t core : s.coreOffsets.coreOffsets) EXPECT_EQ(core, 0);
  for (double v : s.interleavingOffsetCorrection.values) EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(s.retainedFlag);
}

// A copy must own its coefficient vector: writing into and growing the copy's filter must leave
// the original's 16 zeros untouched, while the channel and core offsets carry over.
TEST(ChannelSettings, CopyOwnsItsCoefficients) {
  hsaiGroupB::ChannelSettings first;
  first.channel = 1;
  first.coreOffsets.coreOffsets[2] = -7;
  hsaiGroupB::ChannelSettings copy = first;
  copy.equalizationFilter.coefficients[3] = 0.5;
  copy.equalizationFilter.coefficients.push_back(1.0);
  EXPECT_EQ(first.equalizationFilter.coefficients, std::vector<double>(16, 0.0));
  EXPECT_EQ(copy.channel, 1u);
  EXPECT_EQ(copy.coreOffsets.coreOffsets[2], -7);
}

// The inherited fields are read back through a hsaiCommon::ClockSettings reference to the copy, so
// the base part is checked as the base type sees it, while phaseDacCode is read from the derived
// type.
TEST(ClockSettings, CopiesThroughTheFamilyRecord) {
  hsaiGroupB::ClockSettings s;
  s.sampleClockType = 1;
  s.externalSampleClockRate = 1e9;
  s.phaseDacCode = 2048;
  hsaiGroupB::ClockSettings copy = s;
  const hsaiCommon::ClockSettings& base = copy;
  EXPECT_EQ(base.sampleClockType, 1);
  EXPECT_EQ(base.externalSampleClockRate, 1e9);
  EXPECT_EQ(copy.phaseDacCode, 2048u);
}

// Ranges 1 to 9 map to volts from 0.25 to 100 and to three attenuation paths of three ranges each;
// for example, range 4 gives 2.5 V on path 1. Each path's code equals the path number.
TEST(RangeConversions, VoltsAndPathsOfEveryRange) {
  const double volts[] = {0.25, 0.5, 1, 2.5, 5, 10, 25, 50, 100};
  const int32_t paths[] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
  for (int32_t range = 1; range <= 9; ++range) {
    EXPECT_EQ(hsaiGroupB::verticalRangeToVolts(range), volts[range - 1]) << range;
    EXPECT_EQ(hsaiGroupB::verticalRangeToAttenuationPath(range), paths[range - 1]) << range;
  }
  for (int32_t path = 0; path <= 2; ++path) EXPECT_EQ(hsaiGroupB::attenuationPathToCode(path), path);
}

// Each helper refuses an index just past either end of its table with the same invalid-value error
// and the same vertical-range message, including the path-to-code helper; only the raising file
// and line differ between helpers.
TEST(RangeConversions, RefuseValuesOutsideTheirTables) {
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* file;
    int32_t line;
  };
  const char* utilities = "qvHsaiUtilities/GroupB/MoonriseUtilities";
  const Case cases[] = {
      {"volts of range 0", [] { hsaiGroupB::verticalRangeToVolts(0); }, utilities, 49},
      {"volts of range 10", [] { hsaiGroupB::verticalRangeToVolts(10); }, utilities, 49},
      {"path of range -1", [] { hsaiGroupB::verticalRangeToAttenuationPath(-1); }, utilities, 70},
      {"path of range 10", [] { hsaiGroupB::verticalRangeToAttenuationPath(10); }, utilities, 70},
      {"code of path 3", [] { hsaiGroupB::attenuationPathToCode(3); },
       "qvHsaiUtilities/GroupB/Enum2BasicTypeConversion", 85},
      {"code of path -1", [] { hsaiGroupB::attenuationPathToCode(-1); },
       "qvHsaiUtilities/GroupB/Enum2BasicTypeConversion", 85},
  };
  for (const Case& c : cases) {
    // ASSERT_TRUE ends the test on a missing throw, so the field checks below never read a result
    // from a call that returned normally.
    const auto e = raised(c.call);
    ASSERT_TRUE(e.thrown) << c.what;
    EXPECT_EQ(e.code, kInvalidValue) << c.what;
    EXPECT_EQ(e.constant, "hsaiConfigErrors::kErrorInvalidValue") << c.what;
    EXPECT_EQ(e.file, c.file) << c.what;
    EXPECT_EQ(e.line, c.line) << c.what;
    EXPECT_EQ(e.component, "qv7391API") << c.what;
    // The ordered data is compared as JSON text: a one-element array holding the message string.
    EXPECT_EQ(e.orderedData, R"(["Invalid Vertical Range Setting"])") << c.what;
  }
}

// Each valid reference clock source (0 to 3) and clock type (0 or 1) must survive a trip to a byte
// and back unchanged.
TEST(ClockByteConversions, RoundTripEveryValidValue) {
  for (int32_t source = 0; source <= 3; ++source) {
    EXPECT_EQ(hsaiCommon::referenceClockSourceFromByte(hsaiCommon::referenceClockSourceToByte(source)),
              source);
  }
  for (int32_t type = 0; type <= 1; ++type) {
    EXPECT_EQ(hsaiCommon::clockTypeFromByte(hsaiCommon::clockTypeToByte(type)), type);
  }
}

// Out-of-range values are refused in both directions, both just past the end and far beyond it
// (255, 260, -1); each carries a message naming the setting.
TEST(ClockByteConversions, RefuseUnknownValues) {
  struct Case {
    std::function<void()> call;
    const char* file;
    int32_t line;
    const char* text;
  };
  const char* fromByte = "qvHsaiUtilities/hsai/BasicType2EnumConversion";
  const char* toByte = "qvHsaiUtilities/hsai/Enum2BasicTypeConversion";
  const Case cases[] = {
      {[] { hsaiCommon::referenceClockSourceFromByte(4); }, fromByte, 106, "Invalid Reference Clock Source"},
      {[] { hsaiCommon::referenceClockSourceFromByte(255); }, fromByte, 106,
       "Invalid Reference Clock Source"},
      {[] { hsaiCommon::clockTypeFromByte(2); }, fromByte, 166, "Invalid Clock Type"},
      {[] { hsaiCommon::referenceClockSourceToByte(-1); }, toByte, 106, "Invalid Reference Clock Source"},
      {[] { hsaiCommon::referenceClockSourceToByte(260); }, toByte, 106, "Invalid Reference Clock Source"},
      {[] { hsaiCommon::clockTypeToByte(2); }, toByte, 152, "Invalid Clock Type"},
  };
  for (const Case& c : cases) {
    const auto e = raised(c.call);
    ASSERT_TRUE(e.thrown) << c.file << ":" << c.line;
    EXPECT_EQ(e.code, kInvalidValue);
    EXPECT_EQ(e.constant, "hsaiConfigErrors::kErrorInvalidValue");
    EXPECT_EQ(e.file, c.file);
    EXPECT_EQ(e.line, c.line);
    // Built with std::string because c.text is a plain char pointer; the expected text for the
    // last case is ["Invalid Clock Type"].
    EXPECT_EQ(e.orderedData, std::string("[\"") + c.text + "\"]");
  }
}

}  // namespace
