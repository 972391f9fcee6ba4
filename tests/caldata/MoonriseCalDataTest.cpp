/*
 * Tests MoonriseCalData, which reads the factory, external and self calibration archives at
 * construction and answers per-channel queries from them. Parts holds the sample records; a test
 * edits one field, and build() serializes all three and constructs the object. Queries take
 * ChannelSettings. Settings that checkChannelSettings rejects make the queries shown fail with the
 * same code. Constants guarded by a valid flag raise their own codes when the flag is false.
 * failureOf reduces a qverr::Exception to its code and JSON text, so cases can be tabulated.
 */
#include <gtest/gtest.h>

#include <boost/archive/archive_exception.hpp>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "errors/Exception.h"
#include "qvMoonriseCalData/MoonriseCalData.h"
#include "qvMoonriseCalData/iHsaiCalData.h"
#include "support/CalRecordWriter.h"

namespace {

using namespace qvMoonriseCalData;
using hsaiGroupB::ChannelSettings;
using K = tDeviceConfigurationKey;

struct Parts {
  FactoryCalData factory = qvtest::sampleFactoryCalData();
  ExternalCalData external = qvtest::sampleExternalCalData();
  SelfCalData self = qvtest::sampleSelfCalData();

  // Serializes the current records on each call, so edits made to a Parts before build() reach the
  // constructor.
  MoonriseCalData build() const {
    return MoonriseCalData(qvtest::archiveOf(factory), qvtest::archiveOf(external), qvtest::archiveOf(self));
  }
};

// The argument order is channel, coupling, impedance, range. offsetBeyondRangeLimit defaults to 0
// and bandwidthType to 1.
ChannelSettings settings(uint32_t channel, int32_t coupling, int32_t impedance, int32_t range,
                         int32_t beyond = 0, int32_t bandwidthType = 1) {
  ChannelSettings s;
  s.channel = channel;
  s.coupling = coupling;
  s.impedance = impedance;
  s.verticalRange = range;
  s.offsetBeyondRangeLimit = beyond;
  s.bandwidthType = bandwidthType;
  return s;
}

struct Failure {
  int32_t code = 0;
  std::string json;
};

// Returns code 0 and empty text when the call does not throw; exceptions of other types pass
// through.
Failure failureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const qverr::Exception& e) {
    return {e.code(), e.json()};
  }
  return {};
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class MoonriseCalDataTest : public ::testing::Test {
 protected:
  const MoonriseCalData calData = Parts().build();
};

TEST_F(MoonriseCalDataTest, ReadsTheThreeParts) {
  EXPECT_EQ(calData.factoryCalData().header.revisionInfo.revision, 3u);
  EXPECT_EQ(calData.externalCalData().header.revisionInfo.revision, 5u);
  EXPECT_EQ(calData.selfCalData().header.revisionInfo.revision, 3u);
  EXPECT_EQ(calData.externalCalData().text, "external");
}

TEST(MoonriseCalDataConstruction, FailuresPropagate) {
  const auto factory = qvtest::archiveOf(qvtest::sampleFactoryCalData());
  const auto external = qvtest::archiveOf(qvtest::sampleExternalCalData());
  const auto self = qvtest::archiveOf(qvtest::sampleSelfCalData());
  const std::vector<uint8_t> empty;
  // The factory part is read first.
  try {
    // Both the factory and external archives are empty, yet the error is the archive stream error
    // from the first read.
    MoonriseCalData calData(empty, empty, self);
    ADD_FAILURE();
  } catch (const boost::archive::archive_exception& e) {
    EXPECT_STREQ(e.what(), "input stream error");
  }
  // A self archive one byte short still fails as an archive exception, after the other two parts
  // read fine.
  EXPECT_THROW(MoonriseCalData(factory, external, std::vector<uint8_t>(self.begin(), self.end() - 1)),
               boost::archive::archive_exception);
  Parts tooNew;
  tooNew.self.header.revisionInfo.oldestCompatibleRevision = 4;
  // The same code that RevisionGates in CalRecordsTest expects when self data's oldest-compatible
  // revision exceeds 3.
  EXPECT_EQ(failureOf([&] { tooNew.build(); }).code, static_cast<int32_t>(0xBFFA902A));
  // Parts are not interchangeable: the external reader refuses a factory archive.
  EXPECT_THROW(MoonriseCalData(factory, factory, self), std::exception);
}

TEST_F(MoonriseCalDataTest, ChannelSettingsCheck) {
  struct Case {
    ChannelSettings s;
    bool valid;
  };
  // From the table: channels 0 and 1 pass, while 2 and 0xFFFFFFFF fail. Impedance 0, coupling 0
  // and range 0 fail. Impedance 1 accepts ranges 1 and 5 but not 6. With offsetBeyondRangeLimit
  // set, impedance 2 passes at ranges 4 and 9 but not at 1 or 3, and impedance 1 fails at range 4.
  const Case cases[] = {
      {settings(0, 1, 1, 1), true},     {settings(1, 2, 2, 9), true},
      {settings(2, 1, 2, 4), false},    {settings(0, 1, 0, 4), false},
      {settings(0, 0, 2, 4), false},    {settings(0, 1, 2, 0), false},
      {settings(0, 1, 1, 5), true},     {settings(0, 1, 1, 6), false},
      {settings(0, 1, 1, 4, 1), false}, {settings(0, 1, 2, 3, 1), false},
      {settings(0, 1, 2, 1, 1), false}, {settings(0, 2, 2, 4, 1), true},
      {settings(1, 1, 2, 9, 1), true},  {settings(0xFFFFFFFF, 1, 2, 4), false},
  };
  for (const Case& c : cases) {
    const Failure f = failureOf([&] { calData.checkChannelSettings(c.s); });
    // Every rejection carries the same code, with an ordered_data list holding one empty entry.
    EXPECT_EQ(f.code, c.valid ? 0 : static_cast<int32_t>(0xBFFA8313)) << "case " << &c - cases;
    if (!c.valid) {
      EXPECT_TRUE(contains(f.json, "\"hsaiCalDataErrors::kErrorChannelConfigurationNotFound\"")) << f.json;
      EXPECT_TRUE(contains(f.json, "\"ordered_data\":[\"\"]")) << f.json;
    }
  }
  // Every query checks first.
  const ChannelSettings channel2 = settings(2, 1, 2, 4);
  // Queries apply the same check, so a channel 2 request fails before any table is consulted.
  EXPECT_EQ(failureOf([&] { calData.getOffsetDacGainOffset(channel2); }).code,
            static_cast<int32_t>(0xBFFA8313));
  EXPECT_EQ(failureOf([&] { calData.getAdcCoreOffsets(channel2); }).code, static_cast<int32_t>(0xBFFA8313));
}

TEST_F(MoonriseCalDataTest, FrontEndCodesShareOneEntryPerAttenuationPath) {
  const auto& bw = calData.factoryCalData().bandwidthCodes;
  const auto& ac = calData.externalCalData().dcCompensationAttenuation.acDacCodes;
  for (int32_t range = 1; range <= 9; ++range) {
    const K key = K::forFrontEndCodes(settings(1, 1, 2, range));
    // Ranges 1–3 map to path 0, 4–6 to path 1 and 7–9 to path 2. For example, range 5 gives
    // (5−1)/3 = 1, so bandwidth code 0x25 and AC DAC code 0x411.
    const uint32_t path = static_cast<uint32_t>((range - 1) / 3);
    EXPECT_EQ(key, K(1, 0, 1, 0, 0, path));
    EXPECT_EQ(bw.getCode(key), 0x24 + path);
    EXPECT_EQ(ac.getCode(key), 0x410 + path);
  }
  // Range 10 lies outside the nine ranges, so no key can be formed and the call throws.
  EXPECT_THROW(K::forFrontEndCodes(settings(0, 1, 2, 10)), qverr::Exception);
}

TEST_F(MoonriseCalDataTest, LookupsByChannelSettings) {
  const auto range1 = calData.getOffsetDacGainOffset(settings(0, 1, 2, 1));
  const auto range2 = calData.getOffsetDacGainOffset(settings(0, 1, 2, 2));
  EXPECT_EQ(range1.gain, 1001.0);
  EXPECT_EQ(range2.gain, 1002.0);
  EXPECT_EQ(calData.getOffsetDacGainOffset(settings(0, 1, 2, 4, 1)).offset, 32768.0 - 4 - 100.0);

  const auto dc = calData.getSelfCalGainOffset(settings(1, 1, 2, 7, 1));
  const auto ac = calData.getSelfCalGainOffset(settings(1, 2, 2, 7, 1));
  // AC and DC share a gain but take different offsets for the same channel and range.
  EXPECT_EQ(dc.gain, ac.gain);
  EXPECT_EQ(dc.offset, -0.07 - 1);
  EXPECT_EQ(ac.offset, 0.14 + 1);

  const auto filter = calData.getEqualizationFilter(settings(1, 1, 1, 3));
  ASSERT_EQ(filter.coefficients.size(), 16u);
  EXPECT_EQ(filter.coefficients[0], 1.0 + 1 + 0.3 + 0.01);
  EXPECT_EQ(filter.filterValue, 3.0f);
  // bandwidthType 0 fails with the channel-settings code, but its JSON lacks ordered_data, unlike
  // a checkChannelSettings rejection.
  const Failure narrow = failureOf([&] { calData.getEqualizationFilter(settings(1, 1, 1, 3, 0, 0)); });
  EXPECT_EQ(narrow.code, static_cast<int32_t>(0xBFFA8313));
  EXPECT_FALSE(contains(narrow.json, "ordered_data")) << narrow.json;

  const auto cores = calData.getAdcCoreOffsets(settings(1, 2, 2, 9));
  EXPECT_EQ(cores.coreOffsets, (std::array<int16_t, 4>{-4, 5, -300, 300}));
}

TEST(MoonriseCalDataValidity, InvalidConstantsFailWithTheirCodes) {
  Parts parts;
  parts.factory.interleavingOffsetCorrectionValid = false;
  parts.external.timebase.timebaseValueValid = false;
  parts.self.tdcCoefficientsValid = false;
  parts.self.phaseCoefficientsValid = false;
  // Each valid flag is cleared, so every guarded getter below must raise its own code.
  const MoonriseCalData invalid = parts.build();
  const MoonriseCalData valid = Parts().build();

  EXPECT_EQ(valid.getInterleavingOffsetCorrection().values[2], 0.5);
  EXPECT_EQ(valid.getInterleavingOffsetCorrection().header, 0xA5A5u);
  EXPECT_EQ(valid.getTimebaseCalibrationValue(), 2071);
  EXPECT_EQ(valid.getTdcCoefficients().size(), 3u);

  const Failure ioc = failureOf([&] { invalid.getInterleavingOffsetCorrection(); });
  EXPECT_EQ(ioc.code, static_cast<int32_t>(0xBFFA8314));
  EXPECT_TRUE(contains(ioc.json, "\"ordered_data\":[\"IOC cal data invalid\"]")) << ioc.json;
  EXPECT_EQ(failureOf([&] { invalid.getTimebaseCalibration(); }).code, static_cast<int32_t>(0xBFFA8311));
  EXPECT_EQ(failureOf([&] { invalid.getTimebaseCalibrationValue(); }).code, static_cast<int32_t>(0xBFFA8311));
  EXPECT_EQ(failureOf([&] { invalid.getTdcPolynomialValue(1, 1.0); }).code, static_cast<int32_t>(0xBFFA830F));
  EXPECT_EQ(failureOf([&] { invalid.getPhaseCoefficients(); }).code, static_cast<int32_t>(0xBFFA8310));
  // applied starts at 99 so the check below shows the requested phase was stored even though the
  // call failed.
  double applied = 99.0;
  EXPECT_EQ(failureOf([&] { invalid.getPhaseDacCode(0.0, 0.25, 1.0, &applied); }).code,
            static_cast<int32_t>(0xBFFA8310));
  EXPECT_EQ(applied, 0.25);
}

TEST(MoonriseCalDataPolynomials, TdcValue) {
  const MoonriseCalData calData = Parts().build();
  const hsaiCommon::iHsaiCalData& asInterface = calData;
  // The call goes through the iHsaiCalData interface, so the override is exercised.
  EXPECT_EQ(asInterface.getTdcPolynomialValue(2, 0.5), 6.0);
  EXPECT_EQ(MoonriseCalData::evaluatePolynomial({}, 123.0), 0.0);
  Parts empty;
  empty.self.tdcCoefficients.clear();
  // With no coefficients the result is 0 even for extreme arguments.
  EXPECT_EQ(empty.build().getTdcPolynomialValue(0xFFFFFFFF, 1e9), 0.0);
}

TEST(MoonriseCalDataPolynomials, PhaseDacCode) {
  const MoonriseCalData calData = Parts().build();  // phase polynomial 2048 + 1000 w
  struct Case {
    double current, requested, period;
    uint32_t code;
    double applied;
  };
  // Worked cases: requested 0.25 gives 2048 + 1000 × 0.25 = 2298. Requested 1.5 with period 1 is
  // applied as 0.5, giving 2548. Requested 0.75 with period 2 stays 0.75, giving 2798. The second
  // case's 1673 equals 2048 + 1000 × (−0.375).
  const Case cases[] = {
      {0.0, 0.25, 1.0, 2298, 0.25}, {0.375, 0.25, 1.0, 1673, -0.75}, {0.0, 0.5, 1.0, 2548, 0.5},
      {0.0, -0.5, 1.0, 1548, -0.5}, {0.0, 1.5, 1.0, 2548, 0.5},      {0.0, 0.0, 1.0, 2048, 0.0},
      {0.0, 0.75, 2.0, 2798, 0.75},
  };
  for (const Case& c : cases) {
    double applied = 99.0;
    EXPECT_EQ(calData.getPhaseDacCode(c.current, c.requested, c.period, &applied), c.code)
        << "case " << &c - cases;
    EXPECT_EQ(applied, c.applied) << "case " << &c - cases;
  }
  // A null applied pointer is accepted and the code is unchanged.
  EXPECT_EQ(calData.getPhaseDacCode(0.0, 0.25, 1.0, nullptr), 2298u);
}

TEST(MoonriseCalDataPolynomials, PhaseDacCodeOutOfRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<double> coefficients;
    double requested, period;
    int32_t code;  // 0: succeeds with `result`
    uint32_t result;
  };
  // Constant polynomials probe the conversion to uint32_t. Results below 0, above 4294967295, NaN
  // or infinite fail with the same code. 4294967295.0 passes exactly, and 0.99 truncates to 0. A
  // NaN request or a zero period fails as well.
  const Case cases[] = {
      {{-0.5}, 0.25, 1.0, static_cast<int32_t>(0xBFFA9178), 0},
      {{4294967295.9}, 0.25, 1.0, static_cast<int32_t>(0xBFFA9178), 0},
      {{4294967295.0}, 0.25, 1.0, 0, 4294967295u},
      {{0.0}, 0.25, 1.0, 0, 0},
      {{0.99}, 0.25, 1.0, 0, 0},
      {{nan}, 0.25, 1.0, static_cast<int32_t>(0xBFFA9178), 0},
      {{2048.0, 1000.0}, nan, 1.0, static_cast<int32_t>(0xBFFA9178), 0},
      {{2048.0, 1000.0}, 0.25, 0.0, static_cast<int32_t>(0xBFFA9178), 0},
      {{std::numeric_limits<double>::infinity()}, 0.25, 1.0, static_cast<int32_t>(0xBFFA9178), 0},
  };
  for (const Case& c : cases) {
    Parts parts;
    parts.self.phaseCoefficients = c.coefficients;
    const MoonriseCalData calData = parts.build();
    double applied = 99.0;
    uint32_t result = 7;
    const Failure f =
        failureOf([&] { result = calData.getPhaseDacCode(0.0, c.requested, 1.0 * c.period, &applied); });
    EXPECT_EQ(f.code, c.code) << "case " << &c - cases;
    if (c.code == 0) {
      EXPECT_EQ(result, c.result) << "case " << &c - cases;
    } else {
      // Every failure here reports the software-fault constant.
      EXPECT_TRUE(contains(f.json, "\"qvmxl::kErrorSoftwareFault\"")) << f.json;
    }
    // Stored before the polynomial is consulted.
    if (!std::isnan(c.requested) && c.period != 0.0) {
      EXPECT_EQ(applied, 0.25) << "case " << &c - cases;
    }
  }
}

}  // namespace
