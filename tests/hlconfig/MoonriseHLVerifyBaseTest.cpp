/*
 * Tests the verifier that turns user-level channel and clock requests into hardware settings,
 * using device capabilities and calibration data. Device holds editable factory, external and self
 * calibration records; tests edit a Device and then call verifier() to build over it. Success
 * cases check computed codes and coefficients against values traced from the sample calibration.
 * Failure cases pin code, constant, file, raising site, component and optionally ordered data.
 * Settings from computeChannelSettings feed the scaling and correction computations, and
 * ensureClockConfigured is driven against a mock commit interface that records its operations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "MockCommitInterface.h"
#include "RaisedError.h"
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"
#include "qvMoonriseCalData/MoonriseCalData.h"
#include "qvMoonriseHLConfig/MoonriseHLVerifyBase.h"
#include "support/CalRecordWriter.h"

namespace {

using hsaiGroupB::ChannelSettings;
using hsaiGroupB::ClockSettings;
using qvMoonriseCalData::tDeviceConfigurationKey;
using qvMoonriseHLConfig::MoonriseHLVerifyBase;
using qvtest::raised;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr const char* kFile = "qvMoonriseHLConfig/MoonriseHLVerifyBase";
constexpr const char* kDevCapsFile = "qvHsaiDevCaps/GroupB/GroupBDevCaps";
constexpr const char* kCalDataFile = "qvMoonriseCalData/MoonriseCalData";

// The raised error holds a signed int32, and every constant used here has its top bit set, so the
// cast makes them compare as the same negative values.
int32_t code(uint32_t value) { return static_cast<int32_t>(value); }

// A nullptr file is also used, in the calibration failure cases, to mean that only code and
// constant are compared.
struct Expected {
  uint32_t code;
  const char* constant;
  const char* file;
  int32_t line;
  const char* orderedData;  // nullptr: not compared
};

// ASSERT_TRUE returns at once when nothing was thrown, so no other field is compared against an
// empty result. Every error expected here carries the same component string.
void expectRaised(const qvtest::RaisedError& e, const Expected& x, const std::string& what) {
  ASSERT_TRUE(e.thrown) << what;
  EXPECT_EQ(e.code, code(x.code)) << what;
  EXPECT_EQ(e.constant, x.constant) << what;
  EXPECT_EQ(e.file, x.file) << what;
  EXPECT_EQ(e.line, x.line) << what;
  EXPECT_EQ(e.component, "qv7391API") << what;
  if (x.orderedData != nullptr) {
    EXPECT_EQ(e.orderedData, x.orderedData) << what;
  }
}

// The calibration parts as a device carries them; tests change them before building.
struct Device {
  qvMoonriseCalData::FactoryCalData factory = qvtest::sampleFactoryCalData();
  qvMoonriseCalData::ExternalCalData external = qvtest::sampleExternalCalData();
  qvMoonriseCalData::SelfCalData self = qvtest::sampleSelfCalData();

  // verifier() is const, so building never changes the Device. The capabilities are initialised
  // before they are handed to the verifier.
  MoonriseHLVerifyBase verifier() const {
    auto caps = std::make_shared<hsaiGroupB::Moonrise1GSpsDevCaps>();
    caps->initialize();
    auto cal = std::make_shared<qvMoonriseCalData::MoonriseCalData>(
        qvtest::archiveOf(factory), qvtest::archiveOf(external), qvtest::archiveOf(self));
    return MoonriseHLVerifyBase(caps, cal);
  }

  // Every entry is changed whatever its key, so within-limit and beyond-limit offset-DAC entries
  // alike get the same gain.
  void setOffsetDacGain(double gain) {
    for (auto& [key, entry] : external.dcCompensationAttenuation.offsetDacCalibration.entries)
      entry.gain = gain;
  }
  void setSelfCalGain(double gain) {
    for (auto& [key, entry] : self.gainAndOffset.entries) entry.gain = gain;
  }
};

class VerifyBase : public ::testing::Test {
 protected:
  // Each test gets a verifier over the unmodified sample calibration data.
  const MoonriseHLVerifyBase verify_ = Device().verifier();
};

// dividerKind and reservedValue are compared too, though clock() never sets them, so computed
// settings must leave them at the ClockSettings default.
void expectSameClock(const ClockSettings& actual, const ClockSettings& expected, const std::string& what) {
  EXPECT_EQ(actual.sampleClockType, expected.sampleClockType) << what;
  EXPECT_EQ(actual.referenceClockSource, expected.referenceClockSource) << what;
  EXPECT_EQ(actual.referenceClockRate, expected.referenceClockRate) << what;
  EXPECT_EQ(actual.externalSampleClockSource, expected.externalSampleClockSource) << what;
  EXPECT_EQ(actual.externalSampleClockRate, expected.externalSampleClockRate) << what;
  EXPECT_EQ(actual.dataClockRate, expected.dataClockRate) << what;
  EXPECT_EQ(actual.sampleClockRate, expected.sampleClockRate) << what;
  EXPECT_EQ(actual.phaseDacCode, expected.phaseDacCode) << what;
  EXPECT_EQ(actual.modeValue, expected.modeValue) << what;
  EXPECT_EQ(actual.settlingTime, expected.settlingTime) << what;
  EXPECT_EQ(actual.dividerKind, expected.dividerKind) << what;
  EXPECT_EQ(actual.reservedValue, expected.reservedValue) << what;
}

ClockSettings clock(int32_t type, int32_t source, double referenceRate, int32_t externalSource,
                    double externalRate, double dataRate, double sampleRate, uint32_t phaseDacCode,
                    uint32_t mode, uint32_t settling) {
  ClockSettings s;
  s.sampleClockType = type;
  s.referenceClockSource = source;
  s.referenceClockRate = referenceRate;
  s.externalSampleClockSource = externalSource;
  s.externalSampleClockRate = externalRate;
  s.dataClockRate = dataRate;
  s.sampleClockRate = sampleRate;
  s.phaseDacCode = phaseDacCode;
  s.modeValue = mode;
  s.settlingTime = settling;
  return s;
}

TEST(VerifyBaseConstruction, RefusesMissingCollaborators) {
  auto caps = std::make_shared<hsaiGroupB::Moonrise1GSpsDevCaps>();
  caps->initialize();
  const Expected fault{0xBFFA9178, "qvmxl::kErrorSoftwareFault", kFile, 44, ""};
  expectRaised(raised([&] { MoonriseHLVerifyBase(caps, nullptr); }), fault, "no calibration data");
  expectRaised(raised([&] { MoonriseHLVerifyBase(nullptr, nullptr); }), fault, "no capabilities");
}

// The arguments are channel, coupling, impedance, bandwidth, range and offset. Channel 1 AC at 1
// Mohm and 3e8 gives bandwidth type 1, and a 2 V request becomes range index 4.
TEST_F(VerifyBase, ChannelSettingsAtOneMegohm) {
  // Channel 1, AC, full bandwidth, 2 V asks for the 2.5 V range; +1 V offset.
  const ChannelSettings s = verify_.computeChannelSettings(1, 2, 2, 3e8, 2.0, 1.0);
  EXPECT_EQ(s.channel, 1u);
  EXPECT_EQ(s.coupling, 2);
  EXPECT_EQ(s.impedance, 2);
  EXPECT_EQ(s.bandwidthType, 1);
  EXPECT_EQ(s.verticalRange, 4);
  EXPECT_EQ(s.offsetBeyondRangeLimit, 0);
  // Offset-DAC gain 1004, offset 32764 for range 4: floor(-1 * 1004 + 32764).
  EXPECT_EQ(s.offsetDacCode, 31760);
  EXPECT_EQ(s.frontEndCode, 0);
  // Attenuation path 1 of channel 1.
  EXPECT_EQ(s.bandwidthCode, 0x25);
  EXPECT_EQ(s.acDacCode, 0x411);
  EXPECT_EQ(s.coreOffsets.coreOffsets, (std::array<int16_t, 4>{-4, 5, -300, 300}));
  ASSERT_EQ(s.equalizationFilter.coefficients.size(), 16u);
  EXPECT_DOUBLE_EQ(s.equalizationFilter.coefficients[0], 1.0 + 1 + 0.4 + 0.02);
  EXPECT_EQ(s.equalizationFilter.filterValue, 4.0f);
  EXPECT_EQ(s.interleavingOffsetCorrection.header, 0xA5A5u);
  EXPECT_EQ(s.interleavingOffsetCorrection.values, (std::array<double, 5>{1e-4, -2e-4, 0.5, -0.25, 0.125}));
  EXPECT_TRUE(s.retainedFlag);

  // Beyond the range's offset limit (10 V) the other offset-DAC entry applies: 32764 - 100.
  const ChannelSettings beyond = verify_.computeChannelSettings(0, 1, 2, 3e8, 2.5, 12.0);
  EXPECT_EQ(beyond.offsetBeyondRangeLimit, 1);
  // Taking 12 x 1004 = 12048 from the beyond-limit offset 32664 leaves code 20616. Channel 0's
  // attenuation path also changes the bandwidth and AC-DAC codes.
  EXPECT_EQ(beyond.offsetDacCode, 32664 - 12 * 1004);
  EXPECT_EQ(beyond.bandwidthCode, 0x21);
  EXPECT_EQ(beyond.acDacCode, 0x401);
}

TEST_F(VerifyBase, ChannelSettingsAtFiftyOhmAndDefaults) {
  struct Case {
    int32_t coupling, impedance;
    double range, offset;
    int32_t expectedCoupling, expectedImpedance, expectedRange;
    uint16_t offsetDacCode;
  };
  // At 50 ohm the offset DAC sits at 0x8000 for any accepted offset, negative zero included. 1.0 V
  // maps to range 3 and 5.0 V to range 5; 0.25 V at 1 Mohm maps to range 1.
  const Case cases[] = {
      // 50 ohm: mid-scale offset DAC and no limit flag, whatever the (bounded) offset.
      {1, 1, 1.0, 0.0, 1, 1, 3, 0x8000},
      {2, 1, 5.0, -0.0, 2, 1, 5, 0x8000},
      // 0 takes the defaults: DC and 1 Mohm; range 1 at channel 0 has gain 1001 and offset 32767.
      {0, 0, 0.25, 0.0, 1, 2, 1, 32767},
  };
  for (const Case& c : cases) {
    // The pointer difference gives the case index for the failure message.
    const std::string what = "case " + std::to_string(&c - cases);
    const ChannelSettings s =
        verify_.computeChannelSettings(0, c.coupling, c.impedance, 3e8, c.range, c.offset);
    EXPECT_EQ(s.coupling, c.expectedCoupling) << what;
    EXPECT_EQ(s.impedance, c.expectedImpedance) << what;
    EXPECT_EQ(s.verticalRange, c.expectedRange) << what;
    EXPECT_EQ(s.offsetBeyondRangeLimit, 0) << what;
    EXPECT_EQ(s.offsetDacCode, c.offsetDacCode) << what;
  }
}

// Each case makes one argument the first invalid one in the capabilities' order: channel,
// coupling, impedance, bandwidth, range, offset. Later arguments may also be bad without changing
// the error, as the NaN bandwidth behind the bad impedance shows. At 50 ohm, 10 V is refused as a
// range and 0.5 V as an offset for the 1 V range.
TEST(VerifyBaseChannelFailures, PassThroughInTheCapabilitiesOrder) {
  Device device;
  const MoonriseHLVerifyBase verify = device.verifier();
  struct Case {
    const char* what;
    std::function<void()> call;
    Expected expected;
  };
  const Case cases[] = {
      // The channel is checked first, so a bad coupling behind it goes unnoticed.
      {"channel 2",
       [&] { verify.computeChannelSettings(2, 9, 9, 1e8, 1.0, 0.0); },
       {0xBFFA8322, "hsaiDevCapsErrors::kErrorInvalidChannel", kDevCapsFile, 265, nullptr}},
      {"coupling",
       [&] { verify.computeChannelSettings(0, 3, 9, 1e8, 1.0, 0.0); },
       {0xBFFA8319, "hsaiDevCapsErrors::kErrorInvalidCouplingType", kDevCapsFile, 301, nullptr}},
      {"impedance",
       [&] { verify.computeChannelSettings(0, 1, 3, kNaN, 1.0, 0.0); },
       {0xBFFA8321, "hsaiDevCapsErrors::kErrorInvalidImpedance", kDevCapsFile, 284, nullptr}},
      {"bandwidth",
       [&] { verify.computeChannelSettings(0, 1, 2, 4e8, 1.0, 0.0); },
       {0xBFFA831F, "hsaiDevCapsErrors::kErrorInvalidBandwidthType", kDevCapsFile, 235, nullptr}},
      {"range",
       [&] { verify.computeChannelSettings(0, 1, 1, 1e8, 10.0, 0.0); },
       {0xBFFA8320, "hsaiDevCapsErrors::kErrorInvalidVerticalRange", kDevCapsFile, 375, nullptr}},
      {"offset",
       [&] { verify.computeChannelSettings(0, 1, 1, 1e8, 1.0, 0.5); },
       {0xBFFA8323, "hsaiDevCapsErrors::kErrorInvalidVerticalOffset", kDevCapsFile, 333, nullptr}},
  };
  for (const Case& c : cases) expectRaised(raised(c.call), c.expected, c.what);

  // The calibration data's own failures, in the order of the lookups.
  Device noBandwidthCode;
  // Both the factory bandwidth codes and the external AC-DAC codes are cleared, so whichever is
  // looked up first fails with not-found.
  noBandwidthCode.factory.bandwidthCodes.entries.clear();
  noBandwidthCode.external.dcCompensationAttenuation.acDacCodes.entries.clear();
  Device noOffsetDac;
  noOffsetDac.external.dcCompensationAttenuation.offsetDacCalibration.entries.clear();
  Device iocInvalid;
  iocInvalid.factory.interleavingOffsetCorrectionValid = false;
  // A gain of 1e6 at +1 V drives floor(-1e6 + offset) far below zero with the sample offsets, so
  // the offset-DAC code computation refuses it.
  Device hugeDacGain;
  hugeDacGain.setOffsetDacGain(1e6);
  // With the file left nullptr, the loop checks only code and constant, so the lookup's own
  // raising site is not pinned here.
  const Expected notFound{0xBFFA8313, "hsaiCalDataErrors::kErrorChannelConfigurationNotFound", nullptr, 0,
                          nullptr};
  const struct {
    const char* what;
    const Device& device;
    double offset;
    Expected expected;
  } calCases[] = {
      {"bandwidth code", noBandwidthCode, 0.0, notFound},
      {"offset DAC at 1 Mohm", noOffsetDac, 0.0, notFound},
      {"interleaving correction",
       iocInvalid,
       0.0,
       {0xBFFA8314, "hsaiCalDataErrors::kErrorIocDataInvalid", kCalDataFile, 203,
        "[\"IOC cal data invalid\"]"}},
      {"offset-DAC code", hugeDacGain, 1.0, {0xBFFA9178, "qvmxl::kErrorSoftwareFault", kFile, 363, ""}},
  };
  for (const auto& c : calCases) {
    const MoonriseHLVerifyBase v = c.device.verifier();
    const auto e = raised([&] { v.computeChannelSettings(0, 1, 2, 3e8, 1.0, c.offset); });
    ASSERT_TRUE(e.thrown) << c.what;
    EXPECT_EQ(e.code, code(c.expected.code)) << c.what;
    EXPECT_EQ(e.constant, c.expected.constant) << c.what;
    if (c.expected.file != nullptr) expectRaised(e, c.expected, c.what);
  }
  // 50 ohm asks nothing of the offset-DAC calibration.
  EXPECT_NO_THROW(noOffsetDac.verifier().computeChannelSettings(0, 1, 1, 3e8, 1.0, 0.0));
}

// computeOffsetDacCode takes floor(x * gain + offset) and accepts it only as a finite value in
// 0..65535; every refusal reports the same site. For example, x = -1, gain 2000, offset 32768
// gives 30768, while x = -0.5, gain 1, offset 0 floors to -1 and is refused.
TEST_F(VerifyBase, OffsetDacCode) {
  struct Case {
    double x, gain, offset;
    int32_t result;  // -1: refused
  };
  const Case cases[] = {
      {-1.0, 2000.0, 32768.0, 30768},  // +1 V requested at 1 Mohm
      {0.0, 2000.0, 32768.0, 32768},  {0.0, 0.0, 65535.99, 65535}, {0.0, 0.0, 0.0, 0},
      {-0.5, 1.0, 0.0, -1},  // floor gives -1
      {0.0, 0.0, 65536.0, -1},        {kNaN, 2000.0, 32768.0, -1}, {-1.0, kInf, 32768.0, -1},
      {-1.0, -kInf, 32768.0, -1},     {0.0, kInf, 32768.0, -1},  // 0 * inf is NaN
      {0.0, 2000.0, kNaN, -1},        {1e308, 1e308, 0.0, -1},
  };
  for (const Case& c : cases) {
    const std::string what = "case " + std::to_string(&c - cases);
    uint16_t result = 0;
    const auto e = raised([&] { result = verify_.computeOffsetDacCode(c.x, c.gain, c.offset); });
    if (c.result < 0) {
      expectRaised(e, {0xBFFA9178, "qvmxl::kErrorSoftwareFault", kFile, 363, ""}, what);
    } else {
      EXPECT_FALSE(e.thrown) << what;
      EXPECT_EQ(result, c.result) << what;
    }
  }
}

// The arguments are type, reference source, reference rate, external source and external rate.
// Source 2 replaces the passed rate with 1e7 and zeroes the external fields. Source 0 zeroes the
// reference rate and uses its own phase-DAC, mode and settling values. Type 1 zeroes the reference
// and keeps the external source and rate. All cases give data rate 1.25e8 and sample rate 1e9.
TEST_F(VerifyBase, ClockSettings) {
  const struct {
    const char* what;
    int32_t type, source;
    double referenceRate;
    int32_t externalSource;
    double externalRate;
    ClockSettings expected;
  } cases[] = {
      {"PXI clock ignores the rate", 0, 2, 12345.0, 1, 5e8,
       clock(0, 2, 1e7, 0, 0, 1.25e8, 1e9, 2048, 3000, 750000)},
      {"Clock In", 0, 1, 1e7, 0, 0, clock(0, 1, 1e7, 0, 0, 1.25e8, 1e9, 2048, 3000, 750000)},
      {"AUX 0/Clock In", 0, 3, 1e7, 0, 0, clock(0, 3, 1e7, 0, 0, 1.25e8, 1e9, 2048, 3000, 750000)},
      {"onboard timebase", 0, 0, 1e7, 0, 0, clock(0, 0, 0, 0, 0, 1.25e8, 1e9, 2071, 25, 10000)},
      {"external 1 GHz", 1, 2, 1e7, 1, 1e9, clock(1, 0, 0, 1, 1e9, 1.25e8, 1e9, 0, 1, 750000)},
  };
  for (const auto& c : cases) {
    expectSameClock(
        verify_.computeClockSettings(c.type, c.source, c.referenceRate, c.externalSource, c.externalRate),
        c.expected, c.what);
  }

  // Invalid timebase calibration fails only the onboard timebase, source 0; source 2 still
  // succeeds.
  Device noTimebase;
  noTimebase.external.timebase.timebaseValueValid = false;
  const MoonriseHLVerifyBase withoutTimebase = noTimebase.verifier();
  const struct {
    const char* what;
    std::function<void()> call;
    Expected expected;
  } failures[] = {
      // The capabilities' list refuses it before the table's own refusal could.
      {"source 4",
       [&] { verify_.computeClockSettings(0, 4, 1e7, 0, 0); },
       {0xBFFA831C, "hsaiDevCapsErrors::kErrorInvalidReferenceClockSource", kDevCapsFile, 482, nullptr}},
      {"reference rate",
       [&] { verify_.computeClockSettings(0, 1, 2e7, 0, 0); },
       {0xBFFA831B, "hsaiDevCapsErrors::kErrorInvalidReferenceClockRate", kDevCapsFile, 466, nullptr}},
      {"external source",
       [&] { verify_.computeClockSettings(1, 0, 0, 2, 1e9); },
       {0xBFFA831E, "hsaiDevCapsErrors::kErrorInvalidExternalSampleClockSource", kDevCapsFile, 429, nullptr}},
      {"external rate",
       [&] { verify_.computeClockSettings(1, 0, 0, 0, kNaN); },
       {0xBFFA831D, "hsaiDevCapsErrors::kErrorInvalidExternalSampleClockRate", kDevCapsFile, 412, nullptr}},
      {"no timebase calibration",
       [&] { withoutTimebase.computeClockSettings(0, 0, 0, 0, 0); },
       {0xBFFA8311, "hsaiCalDataErrors::kErrorTimebaseCalibrationInvalid", kCalDataFile, 216, nullptr}},
  };
  for (const auto& f : failures) expectRaised(raised(f.call), f.expected, f.what);
  // A reference source needs no timebase calibration.
  EXPECT_NO_THROW(withoutTimebase.computeClockSettings(0, 2, 0, 0, 0));
}

TEST_F(VerifyBase, ScalingAndDigitalCorrection) {
  // Self-calibration for range r: gain 1 + 0.001 r; offset -0.01 r (DC) or 0.02 r (AC), each -1/+1
  // beyond the range limit.
  const ChannelSettings dc50 = verify_.computeChannelSettings(0, 1, 1, 3e8, 1.0, 0.0);  // range 3, 1 V
  const ChannelSettings ac1M = verify_.computeChannelSettings(1, 2, 2, 3e8, 2.0, 1.0);  // range 4, 2.5 V
  const ChannelSettings dc1MBeyond = verify_.computeChannelSettings(0, 1, 2, 3e8, 2.5, 12.0);  // range 4
  // Calibrated scaling divides half the range by the self gain and subtracts the self offset
  // scaled the same way: range 3 at 1 V gives gain 0.5 / 1.003 and offset 0.03 * 0.5 / 1.003.
  // Uncalibrated scaling divides half the range by the range adjust and keeps the requested
  // offset, e.g. 1.25 / 0.25 = 5 with 12. Enabled correction has gain range adjust over self gain
  // and offset (residual / half range - self offset / self gain) times range adjust.
  struct Case {
    const char* what;
    const ChannelSettings& s;
    double offset, rangeAdjust;
    bool flag;
    double scalingGain, scalingOffset;        // flag = uncalibrated
    double correctionGain, correctionOffset;  // flag = correction enabled
  };
  const Case cases[] = {
      {"50 ohm DC calibrated / disabled", dc50, 0.0, 0.5, false, 0.5 / 1.003, 0.015 / 1.003, 1.0, 0.0},
      {"50 ohm DC uncalibrated / enabled", dc50, 0.0, 0.5, true, 1.0, 0.0, 0.5 / 1.003, 0.015 / 1.003},
      // The offset-DAC code produces all of the +1 V, so the residual is 0.
      {"1 Mohm AC calibrated / disabled", ac1M, 1.0, -1.0, false, 1.25 / 1.004, 1.0 - 0.1 / 1.004, 1.0, 0.0},
      {"1 Mohm AC uncalibrated / enabled", ac1M, 1.0, -1.0, true, -1.25, 1.0, -1.0 / 1.004, 0.08 / 1.004},
      // Code 20616 for 12 V with gain 1004 and offset 32664 leaves 12 + (20616 - 32664) / 1004 = 0.
      {"1 Mohm DC beyond the limit, enabled", dc1MBeyond, 12.0, 0.25, true, 1.25 / 0.25, 12.0, 0.25 / 1.004,
       (0.0 + 1.04 / 1.004) * 0.25},
  };
  for (const Case& c : cases) {
    const auto scaling = verify_.computeScalingCoefficients(c.s, c.offset, c.rangeAdjust, c.flag);
    EXPECT_DOUBLE_EQ(scaling.gain, c.scalingGain) << c.what;
    EXPECT_DOUBLE_EQ(scaling.offset, c.scalingOffset) << c.what;
    const auto correction = verify_.computeDigitalCorrectionSettings(c.s, c.offset, c.rangeAdjust, c.flag);
    EXPECT_DOUBLE_EQ(correction.gain, c.correctionGain) << c.what;
    EXPECT_DOUBLE_EQ(correction.offset, c.correctionOffset) << c.what;
    if (!c.flag) {
      EXPECT_EQ(correction.gain, 1.0) << c.what;
      EXPECT_EQ(correction.offset, 0.0) << c.what;
    }
  }
  // A residual the DAC code leaves over: 0.5 V more than it produces at 2.5 V enters as 2/V * 0.5.
  const auto partial = verify_.computeDigitalCorrectionSettings(ac1M, 1.5, 1.0, true);
  // (1.5 - 1.0) / 1.25 = 0.4, less 0.08 / 1.004, all times range adjust 1.
  EXPECT_DOUBLE_EQ(partial.offset, 0.4 - 0.08 / 1.004);
}

TEST(VerifyBaseCorrectionFailures, RangeAdjustAndCalibrationGains) {
  Device normal;
  const MoonriseHLVerifyBase verify = normal.verifier();
  const ChannelSettings ohm50 = verify.computeChannelSettings(0, 1, 1, 3e8, 1.0, 0.0);
  const ChannelSettings megohm = verify.computeChannelSettings(0, 1, 2, 3e8, 1.0, 0.0);

  Device zeroDacGain;
  zeroDacGain.setOffsetDacGain(0.0);
  Device negativeDacGain;
  negativeDacGain.setOffsetDacGain(-5.0);
  Device noOffsetDac;
  noOffsetDac.external.dcCompensationAttenuation.offsetDacCalibration.entries.clear();
  Device zeroSelfGain;
  zeroSelfGain.setSelfCalGain(0.0);
  Device infiniteSelfGain;
  infiniteSelfGain.setSelfCalGain(kInf);
  Device nanSelfGain;
  nanSelfGain.setSelfCalGain(kNaN);

  const Expected badRangeAdjust{0xBFFA8325, "hsaiDevCapsErrors::kErrorInvalidRangeAdjust", kDevCapsFile, 308,
                                "[\"Range Adjust must be between -1 and 1\"]"};
  // Zero passes the capabilities' -1..1 check and is refused later by the verifier itself, with
  // empty ordered data.
  const Expected zeroRangeAdjust{0xBFFA8325, "hsaiDevCapsErrors::kErrorInvalidRangeAdjust", kFile, 312, ""};
  const Expected dacGain{0xBFFA9178, "qvmxl::kErrorSoftwareFault", kFile, 356, ""};
  const Expected notFound{0xBFFA8313, "hsaiCalDataErrors::kErrorChannelConfigurationNotFound",
                          "qvMoonriseCalData/types/KeyedTable", 41, nullptr};
  const Expected selfGain{0xBFFA9178, "qvmxl::kErrorSoftwareFault", kFile, 314, ""};

  // Per case: scaling calibrated, scaling uncalibrated, correction disabled, correction enabled.
  struct Case {
    const char* what;
    const Device& device;
    const ChannelSettings& s;
    double rangeAdjust;
    const Expected* failures[4];  // nullptr: succeeds
  };
  // A range adjust above 1 or NaN fails all four calls in the capabilities. Zero fails only
  // uncalibrated scaling and enabled correction. A bad or missing offset-DAC gain fails only
  // enabled correction, and only at 1 Mohm. A self-calibration gain of 0, infinity or NaN fails
  // calibrated scaling and enabled correction.
  const Case cases[] = {
      {"range adjust above 1",
       normal,
       megohm,
       1.5,
       {&badRangeAdjust, &badRangeAdjust, &badRangeAdjust, &badRangeAdjust}},
      {"range adjust NaN",
       normal,
       ohm50,
       kNaN,
       {&badRangeAdjust, &badRangeAdjust, &badRangeAdjust, &badRangeAdjust}},
      {"range adjust 0", normal, megohm, 0.0, {nullptr, &zeroRangeAdjust, nullptr, &zeroRangeAdjust}},
      {"offset-DAC gain 0", zeroDacGain, megohm, 1.0, {nullptr, nullptr, nullptr, &dacGain}},
      {"offset-DAC gain negative", negativeDacGain, megohm, 1.0, {nullptr, nullptr, nullptr, &dacGain}},
      {"offset-DAC gain 0 at 50 ohm", zeroDacGain, ohm50, 1.0, {nullptr, nullptr, nullptr, nullptr}},
      // Disabled correction never asks the offset-DAC calibration.
      {"no offset-DAC calibration", noOffsetDac, megohm, 1.0, {nullptr, nullptr, nullptr, &notFound}},
      {"self-calibration gain 0", zeroSelfGain, ohm50, 1.0, {&selfGain, nullptr, nullptr, &selfGain}},
      {"self-calibration gain infinite",
       infiniteSelfGain,
       megohm,
       1.0,
       {&selfGain, nullptr, nullptr, &selfGain}},
      {"self-calibration gain NaN", nanSelfGain, ohm50, 1.0, {&selfGain, nullptr, nullptr, &selfGain}},
  };
  for (const Case& c : cases) {
    const MoonriseHLVerifyBase v = c.device.verifier();
    const std::function<void()> calls[4] = {
        [&] { v.computeScalingCoefficients(c.s, 0.0, c.rangeAdjust, false); },
        [&] { v.computeScalingCoefficients(c.s, 0.0, c.rangeAdjust, true); },
        [&] { v.computeDigitalCorrectionSettings(c.s, 0.0, c.rangeAdjust, false); },
        [&] { v.computeDigitalCorrectionSettings(c.s, 0.0, c.rangeAdjust, true); },
    };
    for (int i = 0; i < 4; ++i) {
      const std::string what = std::string(c.what) + ", call " + std::to_string(i);
      const auto e = raised(calls[i]);
      if (c.failures[i] == nullptr) {
        EXPECT_FALSE(e.thrown) << what << ": " << e.code;
      } else {
        expectRaised(e, *c.failures[i], what);
      }
    }
  }
}

TEST_F(VerifyBase, DeviceStatus) {
  // Warm-up is refused before DC power, and each refusal carries its own message as ordered data.
  const Expected warmUp{0xBFFA830E, "hsaiConfigErrors::kErrorDeviceInitialization", kFile, 235,
                        "[\"Warm-up not done\"]"};
  const Expected power{0xBFFA830C, "hsaiConfigErrors::kErrorDcPower", kFile, 238, "[\"DC power not good\"]"};
  struct Case {
    bool warmUpDone, dcPowerFault, otherFlags;
    const Expected* expected;
  };
  const Case cases[] = {
      {false, true, false, &warmUp},  // warm-up is looked at first
      {false, false, false, &warmUp}, {true, true, false, &power},
      {true, false, true, nullptr},  // overloads, unlocked clock and the unnamed bits are not checked here
      {true, false, false, nullptr},
  };
  for (const Case& c : cases) {
    hsaiGroupB::DeviceStatus status;
    status.warmUpDone = c.warmUpDone;
    status.dcPowerFault = c.dcPowerFault;
    status.overload.channel0 = status.overload.channel1 = c.otherFlags;
    status.sampleClockUnlocked = status.statusBit4 = status.statusBit5 = c.otherFlags;
    status.statusBit6 = status.statusBit8 = c.otherFlags;
    const auto e = raised([&] { verify_.checkDeviceStatus(status); });
    const std::string what = "case " + std::to_string(&c - cases);
    if (c.expected == nullptr) {
      EXPECT_FALSE(e.thrown) << what;
    } else {
      expectRaised(e, *c.expected, what);
    }
  }
}

// ensureClockConfigured always reads the clock configuration first and stops there when it is
// configured. Otherwise it applies computeClockSettings(0, 0, 0, 0, 0), whatever source and type
// the read returned.
TEST_F(VerifyBase, EnsureClockConfigured) {
  qvtest::MockCommitInterface configured;
  configured.clockConfigured = true;
  verify_.ensureClockConfigured(configured);
  EXPECT_EQ(configured.operations(), std::vector<std::string>{"readClockConfiguration"});

  // Whatever was configured before, an unconfigured clock gets the default: internal, no reference.
  qvtest::MockCommitInterface unconfigured;
  unconfigured.clockConfigured = false;
  unconfigured.referenceClockSource = 2;
  unconfigured.sampleClockType = 1;
  verify_.ensureClockConfigured(unconfigured);
  ASSERT_EQ(unconfigured.operations(),
            (std::vector<std::string>{"readClockConfiguration", "applyClockSettings"}));
  expectSameClock(unconfigured.calls()[1].recordAs<ClockSettings>(),
                  verify_.computeClockSettings(0, 0, 0, 0, 0), "default clock");

  // A failing read commits nothing; a failing commit reaches the caller.
  qvtest::MockCommitInterface failing;
  failing.clockConfigured = false;
  // A read failure propagates with its code and nothing is applied. After stopThrowing, a failure
  // from the apply also reaches the caller.
  failing.throwFrom("readClockConfiguration", code(0xBFFA830B));
  EXPECT_EQ(raised([&] { verify_.ensureClockConfigured(failing); }).code, code(0xBFFA830B));
  EXPECT_EQ(failing.operations(), std::vector<std::string>{"readClockConfiguration"});
  failing.stopThrowing();
  failing.throwFrom("applyClockSettings", code(0xBFFA8300));
  EXPECT_EQ(raised([&] { verify_.ensureClockConfigured(failing); }).code, code(0xBFFA8300));
}

// Non-finite and extreme values anywhere give a result or the library's exception, never undefined
// behaviour.
TEST_F(VerifyBase, ExtremeValuesThroughEveryComputation) {
  // The values are NaN, both infinities, both zeros, the largest finite magnitudes and the
  // smallest subnormal.
  const double values[] = {kNaN, kInf, -kInf, 0.0, -0.0, 1e308, -1e308, 5e-324};
  // Two valid settings, one at 50 ohm and one at 1 Mohm with an offset, feed the nested scaling
  // and correction checks.
  const ChannelSettings settings[] = {
      verify_.computeChannelSettings(0, 1, 1, 3e8, 1.0, 0.0),
      verify_.computeChannelSettings(1, 2, 2, 3e8, 2.0, 1.0),
  };
  for (const double v : values) {
    const std::vector<std::function<void()>> calls = {
        [&] { verify_.computeChannelSettings(0, 1, 2, v, 1.0, 0.0); },
        [&] { verify_.computeChannelSettings(0, 1, 2, 3e8, v, 0.0); },
        [&] { verify_.computeChannelSettings(0, 1, 2, 3e8, 1.0, v); },
        [&] { verify_.computeChannelSettings(0, 1, 1, v, v, v); },
        [&] { verify_.computeClockSettings(0, 1, v, 0, v); },
        [&] { verify_.computeClockSettings(0, 2, v, 0, v); },
        [&] { verify_.computeClockSettings(1, 0, v, 0, v); },
        [&] { verify_.computeOffsetDacCode(v, 2000.0, 32768.0); },
        [&] { verify_.computeOffsetDacCode(-1.0, v, 32768.0); },
        [&] { verify_.computeOffsetDacCode(1.0, 1.0, v); },
        [&] {
          for (const ChannelSettings& s : settings) {
            for (const bool flag : {false, true}) {
              // Each extreme value is also paired with the ordinary adjust 1.0 and offset 0.0, so
              // either argument is exercised on its own.
              for (const double adjust : {v, 1.0}) {
                for (const double offset : {v, 0.0}) {
                  const auto scaling = verify_.computeScalingCoefficients(s, offset, adjust, flag);
                  const auto correction = verify_.computeDigitalCorrectionSettings(s, offset, adjust, flag);
                  // Scaling gain must stay a number whenever the offset is not NaN, and disabled
                  // correction must keep gain 1 for any input.
                  if (!std::isnan(offset)) {
                    EXPECT_FALSE(std::isnan(scaling.gain));
                  }
                  if (!flag) {
                    EXPECT_EQ(correction.gain, 1.0);
                  }
                }
              }
            }
          }
        },
    };
    for (const auto& call : calls) {
      // Only qverr::Exception is swallowed; any other exception escapes the try and fails the
      // test.
      try {
        call();
      } catch (const qverr::Exception&) {
      }
    }
  }
}

}  // namespace
