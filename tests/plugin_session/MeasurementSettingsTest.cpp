// The measurement settings of the 7391's plug-in session: whatever changes a setting between two
// measurements (a write, a reset, the engine's own reset, an import, a restore, the vertical range,
// the device) reaches the second one as a first load of the settings would give it; which changes
// keep the record measured; and that a size query changes nothing a later measurement reads.
// Imports and restores go through the plug-in's forwarders to the auxiliary library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ClassDriver.h"
#include "QvIviTestControl.h"
#include "TarvixSDI/tSDIBaseImpl.h"
#include "ivibinding/DriverAttributes.h"
#include "measurements/baseMeas.h"
#include "measurements/measSettings.h"
#include "measurements/measStatus.h"
#include "plugin/MeasurementObjects.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"
#include "qvmxlScopeElaborations/Elaborations.h"

QV_EXTERN_C ViStatus MakeMeAScope(ViSession vi, void*, ViInt32 productCode, ViBoolean);

namespace {

using qvmeas::measSettings;

constexpr ViInt32 kMaximum = 6;
constexpr ViStatus kMeasurementError = static_cast<ViStatus>(0xBFFA2002);
constexpr ViStatus kInvalidDocument = static_cast<ViStatus>(0xBFFA87B6);
constexpr ViAttr kChannelEnabled = 1250005;
constexpr ViAttr kVerticalRange = 1250001;
constexpr ViAttr kHysteresisPercent = 1150019;
constexpr ViAttr kArrayGain = 1150043;
// Channel 0's libraries: the primary and, of two channels, the secondary.
constexpr int32_t kPrimary = 0;
constexpr int32_t kSecondary = 2;

class MeasuringSession : public tarvixsdi::tSDIBaseImpl {
 public:
  using tSDIBaseImpl::tSDIBaseImpl;
  const measSettings& settings(int32_t library) const {
    return measurements_->libraries.at(static_cast<size_t>(library))->settings;
  }
  qvmeas::measLib& library(int32_t library) {
    return *measurements_->libraries.at(static_cast<size_t>(library));
  }
  const qvmeas::measArray& input(int32_t library) const {
    return *measurements_->arrays.at(static_cast<size_t>(library));
  }
};

// A per-channel measurement attribute, the field of the settings it is loaded into, and a value
// other than its default that still measures.
struct Setting {
  ViAttr id;
  double value;
  // The value as a configuration document writes it.
  const char* json;
  double measSettings::*real;
  int32_t measSettings::*integer;
};

const Setting kSettings[] = {
    {1150038, 20, "20.0", &measSettings::lowRef, nullptr},
    {1150039, 40, "40.0", &measSettings::midRef, nullptr},
    {1150040, 80, "80.0", &measSettings::highRef, nullptr},
    {1150045, 1, "1", nullptr, &measSettings::percentageMethod},
    {1150016, 0, "0", nullptr, &measSettings::refLevelUnits},
    {kHysteresisPercent, 5, "5.0", &measSettings::hysteresis, nullptr},
    {1150020, 128, "128", nullptr, &measSettings::lastAcqHistogramSize},
    {1150021, 64, "64", nullptr, &measSettings::voltageHistogramSize},
    {1150022, -5, "-5.0", &measSettings::voltageHistogramLow, nullptr},
    {1150023, 5, "5.0", &measSettings::voltageHistogramHigh, nullptr},
    {1150024, 32, "32", nullptr, &measSettings::timeHistogramSize},
    {1150025, -1, "-1.0", &measSettings::timeHistogramLowVolts, nullptr},
    {1150026, 1, "1.0", &measSettings::timeHistogramHighVolts, nullptr},
    {1150027, -0.001, "-0.001", &measSettings::timeHistogramLowTime, nullptr},
    {1150028, 0.001, "0.001", &measSettings::timeHistogramHighTime, nullptr},
    {1150029, 3, "3", nullptr, &measSettings::polyInterpolationOrder},
    {1150030, 4, "4.0", &measSettings::interpolationSamplingFactor, nullptr},
    {1150031, 200000, "200000.0", &measSettings::filterCutoffFreq, nullptr},
    {1150032, 300000, "300000.0", &measSettings::filterCenterFreq, nullptr},
    {1150041, 500, "500.0", &measSettings::filterWidth, nullptr},
    {1150033, 0.5, "0.5", &measSettings::filterRipple, nullptr},
    {1150034, 10, "10.0", &measSettings::filterTransientPercent, nullptr},
    {1150035, 1, "1", nullptr, &measSettings::filterType},
    {1150036, 4, "4", nullptr, &measSettings::filterOrder},
    {1150037, 31, "31", nullptr, &measSettings::filterTaps},
    {1150042, 409, "409", nullptr, &measSettings::firWindow},
    {1150044, 0.25, "0.25", &measSettings::arrayOffset, nullptr},
    {1150043, 3, "3.0", &measSettings::arrayGain, nullptr},
};

// Values that are there, all of them 0: a running result's empty state.
bool zeros(const std::vector<double>& values) {
  return !values.empty() && std::all_of(values.begin(), values.end(), [](double v) { return v == 0.0; });
}

std::string document(const std::string& attributes) {
  return std::string(R"({"formatVersion": 1, "oldestCompatibleFormatVersion": 1,)") +
         R"( "timeStamp": "2024-05-06T07:08:09", "session": {"channels": "", "optionString": ""},)" +
         R"( "generatedBy": {"name": "Tarvix7391_aux.dll", "version": "4.5.5f0"},)" +
         R"( "devices": [{"modelNumber": 29585}], "attributes": [)" + attributes + "]}";
}

std::string document(const Setting& s) {
  return document(R"({"id": )" + std::to_string(s.id) + R"(, "channel": "0", "value": )" + s.json + "}");
}

class MeasurementSettingsTest : public ::testing::Test {
 protected:
  MeasurementSettingsTest() {
    qvivi_test::resetAll();
    open();
  }
  ~MeasurementSettingsTest() override { close(); }

  // A new simulated session with channel 0 enabled and acquiring: its samples are those of every
  // new session.
  void open() {
    EXPECT_EQ(driver_.open("Simulate=1,DriverSetup=Noise:0", 0), 0);
    vi_ = driver_.session();
    EXPECT_EQ(MakeMeAScope(vi_, nullptr, 0x7391, 0), 0);
    delete static_cast<tarvixcommon::cTarvixBase*>(anchorAddress());
    std::unique_ptr<tarvixsdi::tSDI> client = std::make_unique<tarvixsdi::tSDI>();
    session_ = new MeasuringSession(client);
    EXPECT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, tarvixcommon::kOptionDriver,
                                     static_cast<tarvixcommon::cTarvixBase*>(session_)),
              0);
    EXPECT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi_), 0) << driver_.errorInfo().elaboration;
    EXPECT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "0", kChannelEnabled, 1), 0);
    EXPECT_EQ(TarvixSub_Commit(vi_), 0);
    EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
  }
  void close() {
    TarvixSub_IviClose(vi_);
    driver_.close();
  }

  void* anchorAddress() const {
    ViAddr object = nullptr;
    Ivi_GetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, 0, &object);
    return object;
  }
  // Channel 0's maximum, which loads its settings.
  void measure() {
    ViReal64 result = 0.0;
    ASSERT_EQ(TarvixSub_FetchMeasurement(vi_, "0", 5.0, kMaximum, &result), 0)
        << driver_.errorInfo().elaboration;
  }
  double range() {
    ViReal64 volts = 0.0;
    EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "0", kVerticalRange, &volts), 0);
    return volts;
  }
  ViStatus set(const Setting& s, double value) {
    return s.integer != nullptr ? TarvixSub_SetAttributeViInt32(vi_, "0", s.id, static_cast<ViInt32>(value))
                                : TarvixSub_SetAttributeViReal64(vi_, "0", s.id, value);
  }
  // Both libraries of channel 0 hold `loaded` with the setting's field at `value` (the
  // hysteresis in volts of the channel's range), and nothing else changed.
  void expectLoaded(const Setting& s, const measSettings& loaded, double value, const char* after) {
    measSettings expected = loaded;
    if (s.integer != nullptr) {
      expected.*s.integer = static_cast<int32_t>(value);
    } else {
      expected.*s.real = s.id == kHysteresisPercent ? value * 0.01 * range() : value;
    }
    for (int32_t library : {kPrimary, kSecondary}) {
      EXPECT_TRUE(session_->settings(library).equals(expected))
          << s.id << " after " << after << ", library " << library;
    }
  }
  ViStatus import(const std::string& text) {
    return TarvixSub_ImportAttributeConfigurationBuffer(vi_, static_cast<ViInt32>(text.size() + 1),
                                                        text.c_str());
  }

  // Channel 0's array measurement `function`, as many values as it holds.
  std::vector<ViReal64> fetchArray(ViInt32 function) {
    std::vector<ViReal64> values(4096, -99.0);
    TarvixSub_WaveformInfo info{};
    EXPECT_EQ(TarvixSub_FetchArrayMeasurement(vi_, "0", 5.0, function, static_cast<ViInt32>(values.size()),
                                              values.data(), &info),
              0)
        << driver_.errorInfo().elaboration;
    values.resize(static_cast<size_t>(std::max(info.actualSamples, 0)));
    return values;
  }

  classdriver::ClassDriver driver_;
  ViSession vi_ = 0;
  MeasuringSession* session_ = nullptr;
};

TEST_F(MeasurementSettingsTest, EveryChangeOfASettingReachesTheNextMeasurement) {
  measure();
  const measSettings defaults = session_->settings(kPrimary);
  for (const Setting& s : kSettings) {
    const double initial = s.integer != nullptr ? defaults.*s.integer : defaults.*s.real;
    measure();
    ASSERT_EQ(set(s, s.value), 0) << s.id;
    measure();
    expectLoaded(s, defaults, s.value, "a write");

    ASSERT_EQ(TarvixSub_ResetAttribute(vi_, "0", s.id), 0) << s.id;
    measure();
    expectLoaded(s, defaults, s.id == kHysteresisPercent ? 2 : initial, "a reset");

    // The engine's own reset, which a class driver may call, runs no callback of the driver's.
    ASSERT_EQ(set(s, s.value), 0) << s.id;
    measure();
    ASSERT_EQ(Ivi_ResetAttribute(vi_, "0", s.id), 0) << s.id;
    measure();
    expectLoaded(s, defaults, s.id == kHysteresisPercent ? 2 : initial, "the engine's reset");

    ASSERT_EQ(import(document(s)), 0) << s.id << " " << driver_.errorInfo().elaboration;
    measure();
    expectLoaded(s, defaults, s.value, "an import");

    ASSERT_EQ(TarvixSub_SaveAttributes(vi_), 0) << s.id << " " << driver_.errorInfo().elaboration;
    ASSERT_EQ(TarvixSub_ResetAttribute(vi_, "0", s.id), 0);
    measure();
    ASSERT_EQ(TarvixSub_RestoreAttributes(vi_), 0) << s.id << " " << driver_.errorInfo().elaboration;
    measure();
    expectLoaded(s, defaults, s.value, "a restore");

    ASSERT_EQ(TarvixSub_ResetAttribute(vi_, "0", s.id), 0);
  }
}

TEST_F(MeasurementSettingsTest, ChangesOfTheSessionReachTheNextMeasurement) {
  struct Case {
    const char* what;
    std::function<ViStatus()> change;
    bool fails;
  };
  const Case cases[] = {
      {"the vertical range", [&] { return TarvixSub_SetAttributeViReal64(vi_, "0", kVerticalRange, 5.0); },
       false},
      {"a reset", [&] { return TarvixSub_reset(vi_); }, false},
      {"a reset of the device", [&] { return TarvixSub_ResetDevice(vi_); }, false},
      {"a self-calibration", [&] { return TarvixSub_CalSelfCalibrate(vi_, "", 0); }, false},
      // The import resets everything and fails; the configuration before it comes back.
      {"an import that fails",
       [&] {
         return import(document(R"({"id": 1150043, "channel": "0", "value": 5.0}, {"id": 7, "value": 1})"));
       },
       true},
  };
  auto real = [&](ViAttr id) {
    ViReal64 value = 0.0;
    EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "0", id, &value), 0) << id;
    return value;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "0", kArrayGain, 3.0), 0);
    measure();
    const ViStatus changed = c.change();
    ASSERT_EQ(changed < 0, c.fails) << changed << " " << driver_.errorInfo().elaboration;
    measure();
    for (int32_t library : {kPrimary, kSecondary}) {
      EXPECT_EQ(session_->settings(library).arrayGain, real(kArrayGain));
      EXPECT_EQ(session_->settings(library).hysteresis, real(kHysteresisPercent) * 0.01 * range());
    }
  }
}

// A measurement keeps the record it measured until an acquisition is initiated or it asks for
// another record, offset or sample count. After a reset, a reset of every attribute or of the
// device, a self-calibration, an import, a restore or a new vertical range, nothing is acquired and
// a fetch fails, while the measurement answers from that record with the settings held now; a
// clear of the statistics keeps it too, with or without a chain. A chain rewrites the record it runs on: a change of the chain, or of the settings of a channel
// that has one, needs the record as fetched, and the measurement then fails as the fetch does.
TEST_F(MeasurementSettingsTest, AMeasurementKeepsItsRecordUntilTheNextAcquisition) {
  constexpr ViAttr kMidRef = 1150039;
  struct Case {
    const char* what;
    std::function<ViStatus()> change;
    // The chain channel 0 has while it is measured before the change.
    ViInt32 step = 0;
    bool kept = true;
  };
  auto newRange = [&] { return TarvixSub_SetAttributeViReal64(vi_, "0", kVerticalRange, 5.0); };
  // A new range, which loses the record, and then `then`.
  auto newRangeThen = [&](std::function<ViStatus()> then) {
    return [=] {
      const ViStatus changed = newRange();
      return changed < 0 ? changed : then();
    };
  };
  auto clearStatistics = [&] {
    return TarvixSub_ClearWaveformMeasurementStats(vi_, "0", TARVIX_VAL_ALL_MEASUREMENTS);
  };
  const Case cases[] = {
      // Before anything is saved, a restore is refused; it loses the record as a restore does.
      {"a refused restore, then a clear of a chain's statistics",
       [&] {
         EXPECT_EQ(TarvixSub_RestoreAttributes(vi_), kInvalidDocument);
         driver_.errorInfo();
         return clearStatistics();
       },
       TARVIX_VAL_HANNING_WINDOW},
      {"a self-calibration, then a clear of an array average step",
       [&] {
         const ViStatus calibrated = TarvixSub_CalSelfCalibrate(vi_, "", 0);
         return calibrated < 0 ? calibrated : clearStatistics();
       },
       TARVIX_VAL_ARRAY_AVERAGE},
      {"a reset", [&] { return TarvixSub_reset(vi_); }},
      {"a reset of every attribute", [&] { return TarvixSub_ResetAllAttributes(vi_); }},
      {"a reset of the device", [&] { return TarvixSub_ResetDevice(vi_); }},
      {"a self-calibration", [&] { return TarvixSub_CalSelfCalibrate(vi_, "", 0); }},
      {"an import", [&] { return import(document(R"({"id": 1150039, "channel": "0", "value": 45.0})")); }},
      {"a restore",
       [&] {
         const ViStatus saved = TarvixSub_SaveAttributes(vi_);
         if (saved < 0) return saved;
         EXPECT_EQ(TarvixSub_SetAttributeViReal64(vi_, "0", kMidRef, 60.0), 0);
         return TarvixSub_RestoreAttributes(vi_);
       }},
      {"the vertical range", newRange},
      {"a clear of an empty chain",
       newRangeThen([&] { return TarvixSub_ClearWaveformProcessing(vi_, "0"); })},
      {"a chain's self-calibration", [&] { return TarvixSub_CalSelfCalibrate(vi_, "", 0); },
       TARVIX_VAL_HANNING_WINDOW},
      {"a step added",
       newRangeThen([&] { return TarvixSub_AddWaveformProcessing(vi_, "0", TARVIX_VAL_ARRAY_GAIN); }), 0,
       false},
      {"a chain cleared", newRangeThen([&] { return TarvixSub_ClearWaveformProcessing(vi_, "0"); }),
       TARVIX_VAL_HANNING_WINDOW, false},
      {"the vertical range of a chain's channel", newRange, TARVIX_VAL_HANNING_WINDOW, false},
      {"the vertical range of the channel a chain's step reads",
       [&] { return TarvixSub_SetAttributeViReal64(vi_, "1", kVerticalRange, 5.0); },
       TARVIX_VAL_SUBTRACT_CHANNELS, false},
  };
  std::vector<ViReal64> samples(1000);
  TarvixSub_WaveformInfo info{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(TarvixSub_ClearWaveformProcessing(vi_, "0"), 0);
    if (c.step != 0) {
      ASSERT_EQ(TarvixSub_AddWaveformProcessing(vi_, "0", c.step), 0);
    }
    for (const char* channel : {"0", "1"}) {
      ASSERT_EQ(TarvixSub_SetAttributeViBoolean(vi_, channel, kChannelEnabled, 1), 0);
      ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, channel, kVerticalRange, 2.0), 0);
    }
    ASSERT_EQ(TarvixSub_Commit(vi_), 0);
    ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "0", kMidRef, 40.0), 0);
    ViReal64 before = 0.0;
    ASSERT_EQ(TarvixSub_FetchMeasurement(vi_, "0", 5.0, kMaximum, &before), 0);
    ASSERT_EQ(c.change(), 0) << driver_.errorInfo().elaboration;
    const ViStatus gone = TarvixSub_Fetch(vi_, "0", 0.0, 1000, samples.data(), &info);
    EXPECT_LT(gone, 0);
    ViReal64 after = 0.0;
    const ViStatus measured = TarvixSub_FetchMeasurement(vi_, "0", 5.0, kMaximum, &after);
    if (c.kept) {
      EXPECT_EQ(measured, 0) << driver_.errorInfo().elaboration;
      EXPECT_EQ(after, before);
      ViReal64 held = 0.0;
      ASSERT_EQ(TarvixSub_GetAttributeViReal64(vi_, "0", kMidRef, &held), 0);
      EXPECT_EQ(session_->settings(kPrimary).midRef, held);
    } else {
      EXPECT_EQ(measured, gone);
    }
  }
}

// What every channel's next measurements read after a size query is what they read without one,
// whatever the channels' chains, the steps' running results or the record the query names.
TEST_F(MeasurementSettingsTest, ASizeQueryLeavesEveryMeasurementAsItWas) {
  constexpr ViInt32 kMinimum = 7;
  constexpr ViInt32 kPoints = 1000;
  struct Case {
    const char* what;
    // From a new session's first acquisition to just before the size query.
    std::function<void()> setup;
    ViInt32 sizeOf;
    // The channel of a size-only array request; null for the size query over every channel, which
    // stops at channel 0 when that answers.
    const char* asked;
    // After the size query or its place.
    std::function<void()> after;
    // The size-only request's: 0 asks without data, any other fetches the record first.
    ViReal64 timeout = 0.0;
  };
  auto measureMaximum = [&](ViConstString channel) {
    ViReal64 value = 0.0;
    ASSERT_EQ(TarvixSub_FetchMeasurement(vi_, channel, 5.0, kMaximum, &value), 0)
        << driver_.errorInfo().elaboration;
  };
  auto chain = [&](ViConstString channel, ViInt32 step) {
    ASSERT_EQ(TarvixSub_AddWaveformProcessing(vi_, channel, step), 0) << driver_.errorInfo().elaboration;
  };
  // The other channel measured, which makes its record current, then a new acquisition.
  auto twoChannelStep = [&](ViConstString chained, ViConstString other, ViInt32 step) {
    return [=, this] {
      measureMaximum(other);
      chain(chained, step);
      ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    };
  };
  auto offset = [&](ViInt64 samples) {
    ASSERT_EQ(TarvixSub_SetAttributeViInt64(vi_, nullptr, TARVIX_ATTR_FETCH_OFFSET, samples), 0);
  };
  auto nothing = [] {};
  const Case cases[] = {
      {"channel 0 subtracts channel 1", twoChannelStep("0", "1", TARVIX_VAL_SUBTRACT_CHANNELS),
       TARVIX_VAL_PREPROCESSED_WAVEFORM, nullptr, nothing},
      {"channel 1 subtracts channel 0", twoChannelStep("1", "0", TARVIX_VAL_SUBTRACT_CHANNELS),
       TARVIX_VAL_PREPROCESSED_WAVEFORM, "1", nothing},
      {"channel 0 multiplies by channel 1, a spectrum's size",
       twoChannelStep("0", "1", TARVIX_VAL_MULTIPLY_CHANNELS), TARVIX_VAL_AMPLITUDE_SPECTRUM, nullptr,
       nothing},
      {"channel 1 divides by channel 0", twoChannelStep("1", "0", TARVIX_VAL_DIVIDE_CHANNELS),
       TARVIX_VAL_PREPROCESSED_WAVEFORM, "1", nothing},
      {"a step that averages the records it is given",
       [&] {
         chain("0", TARVIX_VAL_ARRAY_AVERAGE);
         ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
       },
       TARVIX_VAL_PREPROCESSED_WAVEFORM, nullptr, nothing},
      {"a request with data, on a step that counts the samples it is given",
       [&] {
         chain("0", TARVIX_VAL_VOLTAGE_HISTOGRAM);
         ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
       },
       TARVIX_VAL_PREPROCESSED_WAVEFORM, "0", nothing, 5.0},
      {"a query at another offset than the record measured",
       [&] {
         measureMaximum("0");
         offset(10);
       },
       TARVIX_VAL_PREPROCESSED_WAVEFORM, nullptr, [&] { offset(0); }},
  };
  struct Reading {
    ViStatus status;
    std::vector<ViReal64> values;
  };
  // Each channel's processed record and its extremes, in that order.
  auto readAll = [&] {
    std::vector<Reading> readings;
    for (const char* channel : {"0", "1"}) {
      Reading wave{0, std::vector<ViReal64>(kPoints, -99.0)};
      TarvixSub_WaveformInfo info{};
      wave.status = TarvixSub_FetchArrayMeasurement(vi_, channel, 5.0, TARVIX_VAL_PREPROCESSED_WAVEFORM,
                                                    kPoints, wave.values.data(), &info);
      wave.values.resize(static_cast<size_t>(std::max(info.actualSamples, 0)));
      readings.push_back(wave);
      for (ViInt32 function : {kMaximum, kMinimum}) {
        Reading scalar{0, {-99.0}};
        scalar.status = TarvixSub_FetchMeasurement(vi_, channel, 5.0, function, scalar.values.data());
        readings.push_back(scalar);
      }
    }
    return readings;
  };
  // On a new session each time: the simulated samples of an acquisition depend on those before.
  auto run = [&](const Case& c, bool query) {
    close();
    open();
    EXPECT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "1", kChannelEnabled, 1), 0);
    EXPECT_EQ(TarvixSub_Commit(vi_), 0);
    EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    c.setup();
    if (query) {
      TarvixSub_WaveformInfo info{};
      ViInt32& size = info.actualSamples;
      EXPECT_EQ(c.asked == nullptr
                    ? TarvixSub_ActualMeasWfmSize(vi_, c.sizeOf, &size)
                    : TarvixSub_FetchArrayMeasurement(vi_, c.asked, c.timeout, c.sizeOf, 0, nullptr, &info),
                0)
          << driver_.errorInfo().elaboration;
      EXPECT_GT(size, 0);
    }
    c.after();
    return readAll();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Reading> without = run(c, false);
    const std::vector<Reading> with = run(c, true);
    ASSERT_EQ(with.size(), without.size());
    for (size_t i = 0; i < without.size(); ++i) {
      SCOPED_TRACE("reading " + std::to_string(i));
      ASSERT_EQ(without[i].status, 0) << "a session without the query measures";
      EXPECT_EQ(with[i].status, without[i].status);
      EXPECT_EQ(with[i].values, without[i].values);
    }
  }
}

// A chain whose step cannot make a record (settings it keeps that a measurement refuses, a step
// that fails after another has rewritten the record) makes every measurement of the channel fail
// with the step's status, the first and every later one, and none reads a record that is not there.
TEST_F(MeasurementSettingsTest, AChainThatCannotMakeARecordFailsEveryMeasurement) {
  constexpr ViStatus kMeasurementFailed = static_cast<ViStatus>(0xBFFA2002);
  struct Case {
    const char* what;
    // Before the acquisition.
    std::function<void()> setup;
    // The library status every measurement answers.
    uint32_t status;
  };
  // A step added while a setting is `value`, which is then set back.
  auto stepWith = [&](ViAttr id, ViInt32 value, ViInt32 step) {
    return [=, this] {
      ViInt32 before = 0;
      ASSERT_EQ(TarvixSub_GetAttributeViInt32(vi_, "0", id, &before), 0);
      ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "0", id, value), 0);
      ASSERT_EQ(TarvixSub_AddWaveformProcessing(vi_, "0", step), 0) << driver_.errorInfo().elaboration;
      ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "0", id, before), 0);
    };
  };
  const Case cases[] = {
      {"an accumulating histogram added with no bins",
       stepWith(TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_SIZE, 0, TARVIX_VAL_VOLTAGE_HISTOGRAM), 39},
      {"a last-acquisition histogram added with no bins",
       stepWith(TARVIX_ATTR_MEAS_LAST_ACQ_HISTOGRAM_SIZE, 0, TARVIX_VAL_LAST_ACQ_HISTOGRAM), 39},
      {"a filter of a spectrum, whose frequencies it does not have",
       [&] {
         ASSERT_EQ(TarvixSub_ConfigureHorizontalTiming(vi_, 1.0e8, 2000, 50.0, 1, 1), 0);
         ASSERT_EQ(TarvixSub_AddWaveformProcessing(vi_, "0", TARVIX_VAL_AMPLITUDE_SPECTRUM), 0);
         ASSERT_EQ(TarvixSub_AddWaveformProcessing(vi_, "0", TARVIX_VAL_FIR_FILTER), 0);
       },
       33},
  };
  std::vector<ViReal64> samples(20000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    close();
    open();
    c.setup();
    ASSERT_EQ(TarvixSub_Commit(vi_), 0) << driver_.errorInfo().elaboration;
    ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    qvhtl::String expected;
    qvmxlScopeElaborations::getElaboration(vi_, tarvixcommon::measurementStatusMessage(c.status), expected);
    // Scalar measurements first: the second one read an empty record before.
    for (const bool scalar : {true, true, false, false, true}) {
      SCOPED_TRACE(scalar ? "a scalar measurement" : "an array measurement");
      TarvixSub_WaveformInfo info{};
      info.actualSamples = -1;
      ViReal64 maximum = -1.0;
      EXPECT_EQ(scalar ? TarvixSub_FetchMeasurement(vi_, "0", 5.0, kMaximum, &maximum)
                       : TarvixSub_FetchArrayMeasurement(vi_, "0", 5.0, TARVIX_VAL_PREPROCESSED_WAVEFORM,
                                                         static_cast<ViInt32>(samples.size()), samples.data(),
                                                         &info),
                kMeasurementFailed);
      EXPECT_EQ(driver_.errorInfo().elaboration, expected.view());
      EXPECT_EQ(scalar ? maximum : info.actualSamples, 0);
    }
  }
}

// A histogram size below 0 is no size. Where it is set (a typed set or check, whatever the range
// check; the engine's own set or check while the range check is on; an import) it is refused with
// 0xBFFA0010, recorded, and changes nothing: the value, the user's mark, the next document. 0 and 1
// are taken, and a step added with 0 fails every measurement of the channel with the size's status.
// The engine's own set with the range check off takes any size: a step that keeps one below 1 fails
// as the measurement would, and sizes nothing from it. With the chain cleared the channel measures.
TEST_F(MeasurementSettingsTest, AHistogramSizeBelowOneSizesNothing) {
  constexpr ViStatus kRefused = static_cast<ViStatus>(0xBFFA0010);
  constexpr ViStatus kMeasurementFailed = static_cast<ViStatus>(0xBFFA2002);
  const struct {
    ViAttr id;
    ViInt32 step;
  } histograms[] = {
      {TARVIX_ATTR_MEAS_LAST_ACQ_HISTOGRAM_SIZE, TARVIX_VAL_LAST_ACQ_HISTOGRAM},
      {TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_SIZE, TARVIX_VAL_VOLTAGE_HISTOGRAM},
      {TARVIX_ATTR_MEAS_TIME_HISTOGRAM_SIZE, TARVIX_VAL_TIME_HISTOGRAM},
  };
  auto rangeCheck = [&](bool on) {
    ASSERT_EQ(Ivi_SetAttributeViBoolean(vi_, nullptr, qvivi::kAttrRangeCheck, 0, on ? 1 : 0), 0);
  };
  const struct {
    const char* what;
    std::function<ViStatus(ViAttr, ViInt32)> set;
    bool checked = true;
  } roads[] = {
      {"a typed set", [&](ViAttr id, ViInt32 v) { return TarvixSub_SetAttributeViInt32(vi_, "0", id, v); }},
      {"a typed set unchecked",
       [&](ViAttr id, ViInt32 v) { return TarvixSub_SetAttributeViInt32(vi_, "0", id, v); }, false},
      {"a typed check",
       [&](ViAttr id, ViInt32 v) { return TarvixSub_CheckAttributeViInt32(vi_, "0", id, v); }},
      {"a typed check unchecked",
       [&](ViAttr id, ViInt32 v) { return TarvixSub_CheckAttributeViInt32(vi_, "0", id, v); }, false},
      {"the engine's set", [&](ViAttr id, ViInt32 v) { return Ivi_SetAttributeViInt32(vi_, "0", id, 0, v); }},
      {"the engine's check",
       [&](ViAttr id, ViInt32 v) { return Ivi_CheckAttributeViInt32(vi_, "0", id, 0, v); }},
      {"an import",
       [&](ViAttr id, ViInt32 v) {
         return import(document(R"({"id": )" + std::to_string(id) + R"(, "channel": "0", "value": )" +
                                std::to_string(v) + "}"));
       }},
  };
  auto exported = [&] {
    const ViStatus size = TarvixSub_ExportAttributeConfigurationBuffer(vi_, 0, nullptr);
    std::string text(static_cast<size_t>(std::max(size, 1)), '\0');
    EXPECT_EQ(TarvixSub_ExportAttributeConfigurationBuffer(vi_, size, text.data()), 0);
    text.resize(text.find('\0'));
    // Without its time stamp.
    const size_t stamp = text.find("\"timeStamp\"");
    if (stamp != std::string::npos) text.erase(stamp, text.find(',', stamp) - stamp);
    return text;
  };
  auto state = [&](ViAttr id) {
    ViInt32 value = 0;
    ViBoolean marked = 0;
    EXPECT_EQ(TarvixSub_GetAttributeViInt32(vi_, "0", id, &value), 0);
    EXPECT_EQ(TarvixSub_AttributeWasSetByUser(vi_, "0", id, &marked), 0);
    return std::to_string(value) + (marked != 0 ? " (the user's)\n" : "\n") + exported();
  };
  auto maximum = [&] {
    ViReal64 value = 0.0;
    return TarvixSub_FetchMeasurement(vi_, "0", 5.0, kMaximum, &value);
  };
  qvhtl::String noBins;
  qvmxlScopeElaborations::getElaboration(vi_, tarvixcommon::measurementStatusMessage(39), noBins);
  ASSERT_EQ(maximum(), 0);
  qvmeas::measLib& library = session_->library(kPrimary);
  for (const auto& h : histograms) {
    auto bins = [&]() -> const qvmeas::measArray& {
      return static_cast<qvmeas::baseArrayMeas*>(library.engine.table.find(static_cast<uint32_t>(h.step)))
          ->resultArray();
    };
    for (const ViInt32 size : {std::numeric_limits<ViInt32>::min(), -16, -3, -1, 0, 1}) {
      SCOPED_TRACE(::testing::Message() << h.id << " = " << size);
      ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "0", h.id, 100), 0);
      if (size < 0) {
        const std::string before = state(h.id);
        for (const auto& road : roads) {
          SCOPED_TRACE(road.what);
          rangeCheck(road.checked);
          ASSERT_EQ(Ivi_ClearErrorInfo(vi_), 0);
          EXPECT_EQ(road.set(h.id, size), kRefused);
          EXPECT_EQ(driver_.errorInfo().primary, kRefused);
          rangeCheck(true);
          EXPECT_EQ(state(h.id), before);
        }
      }

      // A step added after the set keeps what the set left, the size reset or not.
      ASSERT_EQ(TarvixSub_ClearWaveformProcessing(vi_, "0"), 0);
      EXPECT_EQ(TarvixSub_SetAttributeViInt32(vi_, "0", h.id, size), size < 0 ? kRefused : 0);
      ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
      ASSERT_EQ(TarvixSub_AddWaveformProcessing(vi_, "0", h.step), 0) << driver_.errorInfo().elaboration;
      ASSERT_EQ(TarvixSub_ResetAttribute(vi_, "0", h.id), 0);
      EXPECT_EQ(maximum(), size == 0 ? kMeasurementFailed : 0) << driver_.errorInfo().elaboration;

      // The same where the engine's own set took the size.
      ASSERT_EQ(TarvixSub_ClearWaveformProcessing(vi_, "0"), 0);
      rangeCheck(false);
      EXPECT_EQ(Ivi_SetAttributeViInt32(vi_, "0", h.id, 0, size), 0);
      rangeCheck(true);
      ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
      ASSERT_EQ(TarvixSub_AddWaveformProcessing(vi_, "0", h.step), 0) << driver_.errorInfo().elaboration;
      ASSERT_EQ(TarvixSub_ResetAttribute(vi_, "0", h.id), 0);
      const uint32_t madeBins = bins().capacity;
      ASSERT_EQ(Ivi_ClearErrorInfo(vi_), 0);
      if (size < 1) {
        EXPECT_EQ(maximum(), kMeasurementFailed);
        EXPECT_EQ(driver_.errorInfo().elaboration, noBins.view());
        // Nothing but the record: no bins, no room for the step's result.
        ViInt32 length = 0;
        ASSERT_EQ(TarvixSub_ActualRecordLength(vi_, &length), 0);
        EXPECT_LE(session_->input(kPrimary).capacity, static_cast<uint32_t>(length));
        EXPECT_EQ(bins().capacity, madeBins);
        EXPECT_EQ(library.engine.output.capacity, 0u);
      } else {
        EXPECT_EQ(maximum(), 0) << driver_.errorInfo().elaboration;
      }

      ASSERT_EQ(TarvixSub_ClearWaveformProcessing(vi_, "0"), 0);
      EXPECT_EQ(maximum(), 0) << driver_.errorInfo().elaboration;
    }
    ASSERT_EQ(TarvixSub_ResetAttribute(vi_, "0", h.id), 0);
  }
}

// Running results (the accumulating histograms, the array average, a measurement's statistics) take
// each acquired record once: a second measurement of a record, after a change that makes the
// channel measure or run its chain again on it, leaves them as one measurement of it does.
TEST_F(MeasurementSettingsTest, RunningResultsTakeEachRecordOnce) {
  constexpr ViAttr kMidRef = 1150039;
  struct Case {
    const char* what;
    // Before the first acquisition.
    std::function<void()> setup;
    // Between two measurements of the same record; before the first where a record is measured once.
    std::function<void()> between;
    std::function<std::vector<double>()> read;
    // Whether the measurement after `between` reads the same in both: not where measuring again
    // is all that happens between, as a statistics' count then counts what was measured before.
    bool firstAlike = true;
  };
  auto chain = [&](ViInt32 step) {
    return [=, this] { ASSERT_EQ(TarvixSub_AddWaveformProcessing(vi_, "0", step), 0); };
  };
  auto newMidRef = [&] { ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "0", kMidRef, 40.0), 0); };
  auto nothing = [] {};
  auto scalar = [&](ViInt32 function) {
    return [=, this] {
      ViReal64 value = -1.0;
      EXPECT_EQ(TarvixSub_FetchMeasurement(vi_, "0", 5.0, function, &value), 0)
          << driver_.errorInfo().elaboration;
      return std::vector<double>{value};
    };
  };
  auto array = [&](ViInt32 function) { return [=, this] { return fetchArray(function); }; };
  // The count and mean of the maximum's statistics of every record to fetch.
  auto statistics = [&] {
    ViInt32 waveforms = 0;
    EXPECT_EQ(TarvixSub_ActualNumWfms(vi_, "0", &waveforms), 0);
    const auto n = static_cast<size_t>(std::max(waveforms, 1));
    std::vector<ViReal64> value(n), mean(n), stdev(n), min(n), max(n);
    std::vector<ViInt32> count(n);
    EXPECT_EQ(TarvixSub_FetchMeasurementStats(vi_, "0", 5.0, kMaximum, value.data(), mean.data(),
                                              stdev.data(), min.data(), max.data(), count.data()),
              0)
        << driver_.errorInfo().elaboration;
    std::vector<double> reading;
    for (size_t i = 0; i < n; ++i) reading.insert(reading.end(), {static_cast<double>(count[i]), mean[i]});
    return reading;
  };
  const Case cases[] = {
      {"an accumulating histogram's hits, a mid reference between", nothing, newMidRef,
       scalar(TARVIX_VAL_VOLTAGE_HISTOGRAM_HITS)},
      {"an accumulating histogram's bins, a mid reference between", nothing, newMidRef,
       array(TARVIX_VAL_VOLTAGE_HISTOGRAM)},
      {"a chained accumulating histogram, a mid reference between", chain(TARVIX_VAL_VOLTAGE_HISTOGRAM),
       newMidRef, array(TARVIX_VAL_PREPROCESSED_WAVEFORM)},
      {"a chained average, a step added between", chain(TARVIX_VAL_ARRAY_AVERAGE),
       chain(TARVIX_VAL_ARRAY_GAIN), array(TARVIX_VAL_PREPROCESSED_WAVEFORM)},
      {"a chained average, a mid reference between", chain(TARVIX_VAL_ARRAY_AVERAGE), newMidRef,
       array(TARVIX_VAL_PREPROCESSED_WAVEFORM)},
      {"a maximum's statistics, a mid reference between", nothing, newMidRef, statistics},
      {"statistics of two records, measured twice",
       [&] {
         ASSERT_EQ(TarvixSub_SetAttributeViInt64(vi_, nullptr, TARVIX_ATTR_HORZ_NUM_RECORDS, 2), 0);
         ASSERT_EQ(TarvixSub_SetAttributeViInt64(vi_, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS, -1), 0);
       },
       nothing, statistics, false},
  };
  // Two acquisitions on a new session: the first record measured twice, or once after `between`,
  // then the second record.
  auto run = [&](const Case& c, bool twice) {
    close();
    open();
    c.setup();
    EXPECT_EQ(TarvixSub_Commit(vi_), 0) << driver_.errorInfo().elaboration;
    EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    if (twice) c.read();
    c.between();
    std::vector<std::vector<double>> readings{c.read()};
    EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    readings.push_back(c.read());
    return readings;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto once = run(c, false);
    ASSERT_FALSE(once[1].empty());
    const auto twice = run(c, true);
    if (c.firstAlike) {
      EXPECT_EQ(twice[0], once[0]);
    }
    EXPECT_EQ(twice[1], once[1]);
  }
}

// After a clear of the statistics every running result counts the records acquired after it, each
// once, whatever the channel's chain: until the next acquisition the record held is still measured
// (the maximum answers as before) but counted by nothing (the maximum's statistics hold no value,
// the accumulating histogram no hits, the array average no record, and its size is what its fetch
// gives); after it every running result reads what it reads where the record before was never
// measured.
TEST_F(MeasurementSettingsTest, AfterAClearRunningResultsCountOnlyTheRecordsAcquiredAfterIt) {
  const struct {
    const char* what;
    std::vector<ViInt32> steps;
  } chains[] = {
      {"no chain", {}},
      {"a gain step", {TARVIX_VAL_ARRAY_GAIN}},
      {"a Hanning window", {TARVIX_VAL_HANNING_WINDOW}},
      {"an accumulating voltage histogram step", {TARVIX_VAL_VOLTAGE_HISTOGRAM}},
      {"an accumulating time histogram step", {TARVIX_VAL_TIME_HISTOGRAM, TARVIX_VAL_AMPLITUDE_SPECTRUM}},
      {"an array average step", {TARVIX_VAL_ARRAY_AVERAGE, TARVIX_VAL_DERIVATIVE}},
  };
  // A scalar's status and value.
  auto scalar = [&](ViInt32 function) {
    ViReal64 value = -1.0;
    const ViStatus status = TarvixSub_FetchMeasurement(vi_, "0", 5.0, function, &value);
    if (status != 0) driver_.errorInfo();
    return std::vector<double>{static_cast<double>(status), value};
  };
  // The maximum's status, value, and its statistics' count and mean.
  auto maximum = [&] {
    ViReal64 value = 0.0, mean = 0.0, stdev = 0.0, min = 0.0, max = 0.0;
    ViInt32 count = -1;
    const ViStatus status =
        TarvixSub_FetchMeasurementStats(vi_, "0", 5.0, kMaximum, &value, &mean, &stdev, &min, &max, &count);
    return std::vector<double>{static_cast<double>(status), value, static_cast<double>(count), mean};
  };
  auto all = [&] {
    return std::vector<std::vector<double>>{maximum(),
                                            scalar(TARVIX_VAL_VOLTAGE_HISTOGRAM_HITS),
                                            scalar(TARVIX_VAL_VOLTAGE_HISTOGRAM_NEW_HITS),
                                            fetchArray(TARVIX_VAL_VOLTAGE_HISTOGRAM),
                                            fetchArray(TARVIX_VAL_ARRAY_AVERAGE)};
  };
  for (const auto& c : chains) {
    SCOPED_TRACE(c.what);
    // Two acquisitions, the first measured and cleared, or not measured at all.
    auto run = [&](bool cleared) {
      close();
      open();
      for (ViInt32 step : c.steps) EXPECT_EQ(TarvixSub_AddWaveformProcessing(vi_, "0", step), 0);
      EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
      if (cleared) {
        const std::vector<double> before = maximum();
        all();
        EXPECT_EQ(TarvixSub_ClearWaveformMeasurementStats(vi_, "0", TARVIX_VAL_ALL_MEASUREMENTS), 0);
        const std::vector<double> held = maximum();
        EXPECT_EQ(held[0], 0.0) << driver_.errorInfo().elaboration;
        EXPECT_EQ(held[1], before[1]);
        EXPECT_EQ(held[2], 0.0);
        EXPECT_EQ(scalar(TARVIX_VAL_VOLTAGE_HISTOGRAM_HITS)[0], static_cast<double>(kMeasurementError));
        EXPECT_EQ(scalar(TARVIX_VAL_VOLTAGE_HISTOGRAM_NEW_HITS), (std::vector<double>{0.0, 0.0}));
        EXPECT_TRUE(zeros(fetchArray(TARVIX_VAL_VOLTAGE_HISTOGRAM)));
        const std::vector<double> average = fetchArray(TARVIX_VAL_ARRAY_AVERAGE);
        EXPECT_TRUE(zeros(average));
        ViInt32 size = -1;
        EXPECT_EQ(TarvixSub_ActualMeasWfmSize(vi_, TARVIX_VAL_ARRAY_AVERAGE, &size), 0);
        EXPECT_EQ(size, static_cast<ViInt32>(average.size()));
      }
      EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
      return all();
    };
    EXPECT_EQ(run(true), run(false));
  }
}

// After a clear a running step (an accumulating histogram, the array average) holds no record until
// one acquired after it enters the step. Whatever runs the chain again on the record held before
// then (a setting changed, the records of the acquisition measured again, a running step added,
// behind another step or before one) finds nothing to pass on: what reads the chain's output fails
// as a channel without a waveform, while the step's own result answers its empty state, zeros. The
// next acquisition makes every measurement answer what a session answers that never measured the
// record before it. Without the clear the same changes answer what they answered before them.
TEST_F(MeasurementSettingsTest, AfterAClearARunningStepWithoutARecordMakesNone) {
  constexpr ViAttr kMidRef = 1150039;
  struct Case {
    const char* what;
    // Before the first measurement, then after the clear.
    std::vector<ViInt32> chain;
    std::vector<ViInt32> added;
    bool newMidRef;
    ViInt64 records;
    // The running step whose own result is read.
    ViInt32 step;
    bool cleared = true;
  };
  const Case cases[] = {
      {"a mid reference changed, an array average step",
       {TARVIX_VAL_ARRAY_AVERAGE},
       {},
       true,
       1,
       TARVIX_VAL_ARRAY_AVERAGE},
      {"a mid reference changed, a voltage histogram step",
       {TARVIX_VAL_VOLTAGE_HISTOGRAM},
       {},
       true,
       1,
       TARVIX_VAL_VOLTAGE_HISTOGRAM},
      {"a mid reference changed, a time histogram step",
       {TARVIX_VAL_TIME_HISTOGRAM},
       {},
       true,
       1,
       TARVIX_VAL_TIME_HISTOGRAM},
      {"two records measured again, an array average step",
       {TARVIX_VAL_ARRAY_AVERAGE},
       {},
       false,
       2,
       TARVIX_VAL_ARRAY_AVERAGE},
      {"an array average step added", {}, {TARVIX_VAL_ARRAY_AVERAGE}, false, 1, TARVIX_VAL_ARRAY_AVERAGE},
      {"a voltage histogram step added",
       {},
       {TARVIX_VAL_VOLTAGE_HISTOGRAM},
       false,
       1,
       TARVIX_VAL_VOLTAGE_HISTOGRAM},
      {"a time histogram step added", {}, {TARVIX_VAL_TIME_HISTOGRAM}, false, 1, TARVIX_VAL_TIME_HISTOGRAM},
      {"an array average step added behind a gain step",
       {TARVIX_VAL_ARRAY_GAIN},
       {TARVIX_VAL_ARRAY_AVERAGE},
       false,
       1,
       TARVIX_VAL_ARRAY_AVERAGE},
      {"a gain step added behind an array average step",
       {TARVIX_VAL_ARRAY_AVERAGE},
       {TARVIX_VAL_ARRAY_GAIN},
       false,
       1,
       TARVIX_VAL_ARRAY_AVERAGE},
      {"a mid reference changed, an array average step, no clear",
       {TARVIX_VAL_ARRAY_AVERAGE},
       {},
       true,
       1,
       TARVIX_VAL_ARRAY_AVERAGE,
       false},
      {"an array average step added, no clear",
       {},
       {TARVIX_VAL_ARRAY_AVERAGE},
       false,
       1,
       TARVIX_VAL_ARRAY_AVERAGE,
       false},
  };
  struct Reading {
    ViStatus status;
    std::string elaboration;
    std::vector<double> values;
    bool operator==(const Reading&) const = default;
  };
  auto waveforms = [&] {
    ViInt32 n = 0;
    EXPECT_EQ(TarvixSub_ActualNumWfms(vi_, "0", &n), 0);
    return static_cast<size_t>(std::max(n, 1));
  };
  auto scalar = [&](ViInt32 function) {
    Reading r{0, "", std::vector<double>(waveforms(), -99.0)};
    r.status = TarvixSub_FetchMeasurement(vi_, "0", 5.0, function, r.values.data());
    if (r.status != 0) r.elaboration = driver_.errorInfo().elaboration;
    return r;
  };
  // Every record's array, one after the other.
  auto array = [&](ViInt32 function) {
    constexpr ViInt32 kRoom = 4096;
    const size_t n = waveforms();
    std::vector<ViReal64> values(n * kRoom, -99.0);
    std::vector<TarvixSub_WaveformInfo> info(n);
    Reading r{
        TarvixSub_FetchArrayMeasurement(vi_, "0", 5.0, function, kRoom, values.data(), info.data()), "", {}};
    if (r.status != 0) r.elaboration = driver_.errorInfo().elaboration;
    for (size_t i = 0; i < n; ++i) {
      const auto begin = values.begin() + static_cast<std::ptrdiff_t>(i * kRoom);
      r.values.insert(r.values.end(), begin, begin + std::clamp(info[i].actualSamples, 0, kRoom));
    }
    return r;
  };
  // What reads the chain's output, then the step's own result.
  auto readAll = [&](const Case& c) {
    return std::vector<Reading>{scalar(kMaximum), scalar(TARVIX_VAL_FFT_FREQUENCY),
                                array(TARVIX_VAL_PREPROCESSED_WAVEFORM), array(c.step)};
  };
  auto setup = [&](const Case& c) {
    close();
    open();
    if (c.records > 1) {
      ASSERT_EQ(TarvixSub_SetAttributeViInt64(vi_, nullptr, TARVIX_ATTR_HORZ_NUM_RECORDS, c.records), 0);
      ASSERT_EQ(TarvixSub_SetAttributeViInt64(vi_, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS, -1), 0);
      ASSERT_EQ(TarvixSub_Commit(vi_), 0) << driver_.errorInfo().elaboration;
      ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    }
    for (ViInt32 step : c.chain) ASSERT_EQ(TarvixSub_AddWaveformProcessing(vi_, "0", step), 0);
  };
  auto change = [&](const Case& c) {
    for (ViInt32 step : c.added) ASSERT_EQ(TarvixSub_AddWaveformProcessing(vi_, "0", step), 0);
    if (c.newMidRef) {
      ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "0", kMidRef, 40.0), 0);
    }
  };
  qvhtl::String noWaveform;
  qvmxlScopeElaborations::getElaboration(vi_, tarvixcommon::measurementStatusMessage(qvmeas::kMeasNoWaveform),
                                         noWaveform);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setup(c);
    const std::vector<Reading> before = readAll(c);
    ASSERT_EQ(before[0].status, 0) << before[0].elaboration;
    if (c.cleared) {
      ASSERT_EQ(TarvixSub_ClearWaveformMeasurementStats(vi_, "0", TARVIX_VAL_ALL_MEASUREMENTS), 0);
    }
    change(c);
    const std::vector<Reading> after = readAll(c);
    if (!c.cleared) {
      EXPECT_EQ(after, before);
      continue;
    }
    for (size_t i = 0; i + 1 < after.size(); ++i) {
      SCOPED_TRACE("reading " + std::to_string(i));
      EXPECT_EQ(after[i].status, kMeasurementError);
      EXPECT_EQ(after[i].elaboration, noWaveform.view());
    }
    const Reading& own = after.back();
    EXPECT_EQ(own.status, 0) << own.elaboration;
    EXPECT_TRUE(zeros(own.values));

    ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    const std::vector<Reading> next = readAll(c);
    setup(c);
    change(c);
    ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    const std::vector<Reading> unmeasured = readAll(c);
    EXPECT_EQ(next, unmeasured);
    EXPECT_EQ(next[0].status, 0) << next[0].elaboration;
  }
}

// After a dB step the record holds -inf where the spectrum had an empty bin (the simulated sine
// at noise 0 has one): the spectrum of that record has no largest bin, so the FFT frequency fails
// as the FFT amplitude does, while the minimum is the record's -inf.
TEST_F(MeasurementSettingsTest, TheFftOfARecordWithoutALargestBinFailsAlike) {
  ASSERT_EQ(TarvixSub_AddWaveformProcessing(vi_, "0", TARVIX_VAL_AMPLITUDE_SPECTRUM_DB), 0);
  ViReal64 value = 0.0;
  ASSERT_EQ(TarvixSub_FetchMeasurement(vi_, "0", 5.0, TARVIX_VAL_VOLTAGE_MIN, &value), 0)
      << driver_.errorInfo().elaboration;
  EXPECT_EQ(value, -std::numeric_limits<double>::infinity());
  for (ViInt32 function : {TARVIX_VAL_FFT_AMPLITUDE, TARVIX_VAL_FFT_FREQUENCY}) {
    EXPECT_EQ(TarvixSub_FetchMeasurement(vi_, "0", 5.0, function, &value), kMeasurementError) << function;
  }
}

}  // namespace
