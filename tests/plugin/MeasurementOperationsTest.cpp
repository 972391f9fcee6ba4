/*
 * Tests the plugin's measurement path: the TarvixSub_ and device_ calls fetch a channel's record
 * through the test device's FetchToDestination, run any processing chain on it, and measure it
 * with the measurement library objects held per channel. The fixture registers the engine
 * attributes the fetch reads, sets a 1000-sample single-record fetch and a 2 V range on both
 * channels, and gives the device one period of a sine. fetches() counts FetchToDestination entries
 * in the device log, which is how the tests tell a refetch from a reused record.
 */
#include <Tarvix7391.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "EngineCalls.h"
#include "EngineWrites.h"
#include "PluginSessionFixture.h"
#include "QvIviTestControl.h"
#include "ivibinding/DriverAttributes.h"
#include "measurements/measLib.h"
#include "plugin/FetchAttributes.h"
#include "plugin/MeasurementObjects.h"
#include "plugin/TarvixSub.h"
#include "plugin/WaveformInfo.h"

namespace {

using qvtest::EngineAttribute;
using namespace tarvixcommon;

// The statuses the measurement calls answer; the kFetch and kOther values are the attribute
// identifiers the tests write.
constexpr ViStatus kNullPointer = static_cast<ViStatus>(0xBFFA000F);
constexpr ViStatus kNotSupported = static_cast<ViStatus>(0xBFFA0011);
constexpr ViStatus kMeasurementError = static_cast<ViStatus>(0xBFFA2002);
constexpr ViStatus kInvalidMeasurement = static_cast<ViStatus>(0xBFFA4014);
constexpr ViStatus kRelativeToRefused = static_cast<ViStatus>(0xBFFA4017);
constexpr ViStatus kMultipleWaveforms = static_cast<ViStatus>(0xBFFA402B);
constexpr ViAttr kFetchMeasNumSamples = 1150081;
constexpr ViAttr kFetchRelativeTo = 1150077;
constexpr ViAttr kOtherChannel = 1150018;
// Measurement function numbers passed to the fetch calls.
constexpr int32_t kMaximum = 6;
constexpr int32_t kMinimum = 7;
constexpr int32_t kFftFrequency = 1008;
// The sample count written to kFetchMeasNumSamples, and the length a size-only request answers.
constexpr int32_t kRecordLength = 1000;
// The test device's samples are 1 ms apart: a 50 Hz sine has 20 samples per period.
constexpr double kSineHz = 50.0;
// The sine's peak, so the maximum measures 0.8 and the minimum -0.8.
constexpr double kAmplitude = 0.8;

class MeasurementOperationsTest : public qvtest::PluginSessionFixture {
 protected:
  MeasurementOperationsTest() {
    using E = EngineAttribute;
    // Each entry gives an identifier, the engine type and a flag. Only 1250001 is flagged, and it
    // is the one written per channel below.
    qvtest::addEngineAttributes(vi_, {{1250101, E::Int32, false},
                                      {kFetchRelativeTo, E::Int32, false},
                                      {TARVIX_ATTR_FETCH_OFFSET, E::Int64, false},
                                      {TARVIX_ATTR_FETCH_RECORD_NUMBER, E::Int64, false},
                                      {TARVIX_ATTR_FETCH_NUM_RECORDS, E::Int64, false},
                                      {kFetchMeasNumSamples, E::Int64, false},
                                      {1150001, E::Int64, false},
                                      {1250008, E::Int64, false},
                                      {1250010, E::Real64, false},
                                      {1250001, E::Real64, true}});
    device_->setChannelCount(2);
    EXPECT_EQ(device_->RegisterMeasurementAttributes(vi_), 0);
    EXPECT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, kFetchMeasNumSamples, 0, kRecordLength), 0);
    EXPECT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS, 0, 1), 0);
    EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, 1250010, 0, 1000.0), 0);
    // A 2 V range on both channels; hysteresis percentages are taken of this range.
    EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, "0", 1250001, 0, 2.0), 0);
    EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, "1", 1250001, 0, 2.0), 0);
    // kAmplitude·sin(2πk/20) for k = 0..19: one period in 20 values.
    for (int k = 0; k < 20; ++k) {
      device_->fetchValues.push_back(kAmplitude * std::sin(2.0 * std::numbers::pi * k / 20.0));
    }
  }
  // Counts FetchToDestination in the log since the last clearLog, so a test must clear the log to
  // count only from a given point.
  size_t fetches() const {
    const auto names = device_->names();
    return static_cast<size_t>(std::count(names.begin(), names.end(), "FetchToDestination"));
  }
  ViReal64 measure(ViConstString list, ViInt32 function, ViStatus expected = 0) {
    // Two slots, because a list may name two channels. The -99 start shows when a failing call
    // left the output untouched; only the first channel's value is returned.
    ViReal64 result[2] = {-99.0, -99.0};
    EXPECT_EQ(TarvixSub_FetchMeasurement(vi_, list, 1.0, function, result), expected) << function;
    return result[0];
  }
  void expectRecorded(ViStatus primary, int32_t message) {
    const ErrorInfo info = errorInfo();
    EXPECT_EQ(info.primary, primary);
    EXPECT_EQ(info.elaboration, elaboration(message));
  }
  std::string text(ViConstString channel, ViAttr id) {
    // Zero-filled, so a failing get yields an empty string; the get's status is not checked.
    ViChar buffer[256] = {};
    Ivi_GetAttributeViString(vi_, channel, id, 0, sizeof buffer, buffer);
    return buffer;
  }
  ViInt64 int64(ViAttr id) {
    ViInt64 value = 0;
    // Answers 0 if the get fails, since the status is ignored.
    Ivi_GetAttributeViInt64(vi_, nullptr, id, 0, &value);
    return value;
  }
};

TEST_F(MeasurementOperationsTest, RefetchesOnlyWhenTheDataChanged) {
  // Changing the function alone reuses the fetched record, so two measurements make a single
  // fetch.
  measure("0", kMaximum);
  measure("0", kMinimum);
  EXPECT_EQ(fetches(), 1u);
  // A new acquisition makes the next measurement fetch again.
  EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
  measure("0", kMaximum);
  EXPECT_EQ(fetches(), 2u);
  struct Change {
    ViAttr id;
    ViInt64 value;
  };
  // Each change costs exactly one refetch, and the repeat measurement after it reuses that record.
  for (const Change& change : {Change{TARVIX_ATTR_FETCH_RECORD_NUMBER, 1},
                               Change{TARVIX_ATTR_FETCH_OFFSET, 10}, Change{kFetchMeasNumSamples, 500}}) {
    const size_t before = fetches();
    ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, change.id, 0, change.value), 0);
    measure("0", kMaximum);
    EXPECT_EQ(fetches(), before + 1) << change.id;
    measure("0", kMaximum);
    EXPECT_EQ(fetches(), before + 1) << change.id;
  }
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, kFetchRelativeTo, 0, 477), 0);
  measure("0", kMaximum);
  // 6 = 2 before the loop, plus 3 changes, plus this relative-to change.
  EXPECT_EQ(fetches(), 6u);
  // The other channel has data of its own.
  measure("1", kMaximum);
  EXPECT_EQ(fetches(), 7u);
}

TEST_F(MeasurementOperationsTest, RefusesFunctionsChannelsAndSettings) {
  // Function 4001 is refused as invalid with message 3219, and so is 1014 through the array call.
  measure("0", 4001, kInvalidMeasurement);
  expectRecorded(kInvalidMeasurement, 3219);
  ViReal64 wave[8];
  tWaveformInfo info[2];
  EXPECT_EQ(device_->FetchArrayMeasurement(vi_, "0", 1.0, 1014, 8, wave, info), kInvalidMeasurement);
  expectRecorded(kInvalidMeasurement, 3219);

  // With three records requested, relative-to 481 and 388 are refused before any fetch. The
  // caller's record count (3) and record number (0) are left as they were.
  ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS, 0, 3), 0);
  for (ViInt32 relativeTo : {481, 388}) {
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, kFetchRelativeTo, 0, relativeTo), 0);
    measure("0", kMaximum, kRelativeToRefused);
    EXPECT_EQ(errorInfo().primary, kRelativeToRefused);
    EXPECT_EQ(int64(TARVIX_ATTR_FETCH_NUM_RECORDS), 3);
    EXPECT_EQ(int64(TARVIX_ATTR_FETCH_RECORD_NUMBER), 0);
  }
  EXPECT_EQ(fetches(), 0u);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, kFetchRelativeTo, 0, 0), 0);

  // A value of 1002 for 1250101 makes measurement unsupported, with message 3198. It is reset to 0
  // so that the later steps are unaffected.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, 1250101, 0, 1002), 0);
  measure("0", kMaximum, kNotSupported);
  expectRecorded(kNotSupported, 3198);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, 1250101, 0, 0), 0);

  // With a single channel, the scalar forms of 1014 and 1018 are refused as invalid.
  device_->setChannelCount(1);
  for (ViInt32 function : {1014, 1018}) measure("0", function, kInvalidMeasurement);
}

TEST(MeasurementStatus, LibraryStatusesBecomeOneErrorWithTheirExplanation) {
  // Pairs of library status and expected message number. The mapping is not in numeric order (6
  // gives 3008 and 7 gives 3006), and statuses outside it, such as 13, 50 and 999, share message
  // 3037.
  const std::pair<uint32_t, int32_t> table[] = {
      {0, 3000},  {1, 3001},  {2, 3002},  {3, 3003},  {4, 3004},  {5, 3005},  {6, 3008},  {7, 3006},
      {8, 3007},  {9, 3009},  {10, 3010}, {11, 3011}, {12, 3012}, {15, 3013}, {16, 3014}, {49, 3015},
      {20, 3016}, {21, 3017}, {26, 3018}, {30, 3019}, {31, 3020}, {32, 3021}, {33, 3022}, {34, 3023},
      {35, 3024}, {36, 3025}, {37, 3026}, {39, 3027}, {40, 3028}, {41, 3029}, {42, 3030}, {43, 3031},
      {44, 3032}, {45, 3033}, {46, 3034}, {47, 3035}, {48, 3036}, {13, 3037}, {50, 3037}, {999, 3037},
  };
  for (const auto& [status, message] : table) EXPECT_EQ(measurementStatusMessage(status), message) << status;
}

// Recorded over a warning, never over an error already recorded.
TEST_F(MeasurementOperationsTest, LibraryStatusIsRecordedUnlessAnErrorIs) {
  // A recorded warning is replaced: the answer and the record become kMeasurementError with status
  // 6's message, 3008.
  Ivi_SetErrorInfo(vi_, 0, static_cast<ViStatus>(0x3FFA1111), 0, "warning");
  EXPECT_EQ(reportMeasurementStatus(vi_, 6), kMeasurementError);
  expectRecorded(kMeasurementError, 3008);
  // An error already recorded is kept. The call still answers kMeasurementError, but the record
  // keeps the earlier primary and its text.
  Ivi_SetErrorInfo(vi_, 0, static_cast<ViStatus>(0xBFFA1111), 0, "unread");
  EXPECT_EQ(reportMeasurementStatus(vi_, 6), kMeasurementError);
  const ErrorInfo info = errorInfo();
  EXPECT_EQ(info.primary, static_cast<ViStatus>(0xBFFA1111));
  EXPECT_EQ(info.elaboration, "unread");
}

TEST_F(MeasurementOperationsTest, SettingsComeFromTheChannelsAttributes) {
  // Allocates the library objects first, since LoadMeasurementSettings fills their settings.
  ASSERT_EQ(device_->AllocateMeasurementObjects(), 0);
  ASSERT_EQ(Ivi_SetAttributeViString(vi_, "1", kOtherChannel, 0, "1"), 0);
  // Channel 1 names itself as the other channel. The load writes "0" back and points library 1's
  // otherChannel at library 0.
  EXPECT_EQ(device_->LoadMeasurementSettings(vi_, "1"), 0);
  EXPECT_EQ(text("1", kOtherChannel), "0");
  EXPECT_EQ(device_->library(1).settings.otherChannel, &device_->library(0));
  // 2 % of a 2 V range, in volts.
  EXPECT_DOUBLE_EQ(device_->library(1).settings.hysteresis, 0.04);
  EXPECT_DOUBLE_EQ(device_->library(3).settings.hysteresis, 0.04);

  // One write of 1250608 reaches 1150038 on both channels.
  ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, 1250608, 1, 20.0), 0);
  for (const char* channel : {"0", "1"}) {
    ViReal64 level = 0.0;
    EXPECT_EQ(Ivi_GetAttributeViReal64(vi_, channel, 1150038, 0, &level), 0);
    EXPECT_EQ(level, 20.0) << channel;
  }
}

TEST_F(MeasurementOperationsTest, SettingsChangedBetweenTwoMeasurementsReachTheSecond) {
  // Libraries 0 and 2 both hold channel 0's settings, so every check runs on each.
  const auto both = [this](auto check) {
    for (int32_t library : {0, 2}) check(device_->library(library).settings);
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"a channel naming itself as the other is corrected again",
       [&] { ASSERT_EQ(Ivi_SetAttributeViString(vi_, "0", kOtherChannel, 0, "0"), 0); },
       [&] { EXPECT_EQ(text("0", kOtherChannel), "1"); }},
      {"the vertical range, which no measurement attribute notes",
       [&] { ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "0", 1250001, 0, 5.0), 0); },
       [&] { both([](const qvmeas::measSettings& s) { EXPECT_EQ(s.hysteresis, 2 * 0.01 * 5.0); }); }},
      {"the sign of a zero, which comparing values would miss",
       [&] { ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "0", 1150044, 0, -0.0), 0); },
       [&] { both([](const qvmeas::measSettings& s) { EXPECT_TRUE(std::signbit(s.arrayOffset)); }); }},
      {"reference levels set for every channel",
       [&] { ASSERT_EQ(TarvixSub_ConfigureRefLevels(vi_, 20.0, 40.0, 80.0), 0); },
       [&] {
         both([](const qvmeas::measSettings& s) {
           EXPECT_EQ(s.lowRef, 20.0);
           EXPECT_EQ(s.midRef, 40.0);
           EXPECT_EQ(s.highRef, 80.0);
         });
       }},
      {"a write while the session object is away",
       [&] {
         // The class pointer is cleared for the write and put back afterwards; the check shows
         // that the write still reaches the settings.
         ASSERT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, kOptionDriver, nullptr),
                   0);
         ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "0", 1150043, 0, 3.0), 0);
         ASSERT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, kOptionDriver,
                                          static_cast<cTarvixBase*>(device_)),
                   0);
       },
       [&] { both([](const qvmeas::measSettings& s) { EXPECT_EQ(s.arrayGain, 3.0); }); }},
  };
  // A zero the engine holds: an engine that compared the next write with it would drop the -0.
  ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "0", 1150044, 0, 0.0), 0);
  // Each case measures, changes a setting, measures again and then checks the library's settings.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    measure("0", kMaximum);
    c.change();
    measure("0", kMaximum);
    c.check();
  }
  // A single fetch over all five cases: a settings change re-measures the held record instead of
  // fetching a new one.
  EXPECT_EQ(fetches(), 1u);
}

// A result that rests on both channels (a two-channel function, or a chain with a two-channel step)
// follows a change of either channel's settings or processing, whether or not that channel's data
// is current: it is what a measurement of a new acquisition of the same samples gives.
TEST_F(MeasurementOperationsTest, TwoChannelResultsFollowBothChannels) {
  struct Case {
    const char* what;
    const char* measured;
    std::vector<ViInt32> functions;
    std::function<void()> setup;
    std::function<void()> change;
    std::function<void()> undo;
  };
  // Writes a real-valued attribute and fails the case if the write is refused.
  auto real = [&](ViConstString channel, ViAttr id, ViReal64 value) {
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, channel, id, 0, value), 0) << id;
  };
  const std::vector<ViInt32> delays{TARVIX_VAL_TIME_DELAY, TARVIX_VAL_PHASE_DELAY};
  auto nothing = [] {};
  auto windowed = [&] { ASSERT_EQ(device_->AddWaveformProcessing(vi_, "0", TARVIX_VAL_HANNING_WINDOW), 0); };
  const Case cases[] = {
      {"the other channel's mid reference", "1", delays, nothing,
       [&] { real("0", TARVIX_ATTR_MEAS_CHAN_MID_REF_LEVEL, 70.0); },
       [&] { real("0", TARVIX_ATTR_MEAS_CHAN_MID_REF_LEVEL, 50.0); }},
      {"the other channel's reference units", "1", delays, nothing,
       [&] { ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "0", TARVIX_ATTR_MEAS_REF_LEVEL_UNITS, 0, 0), 0); },
       [&] { ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "0", TARVIX_ATTR_MEAS_REF_LEVEL_UNITS, 0, 1), 0); }},
      // 60 % of the 2 V range is more than the sine's 0.8 V: no crossing.
      {"the other channel's hysteresis", "0", delays, nothing,
       [&] { real("1", TARVIX_ATTR_MEAS_HYSTERESIS_PERCENT, 60.0); },
       [&] { real("1", TARVIX_ATTR_MEAS_HYSTERESIS_PERCENT, 2.0); }},
      // Levels of both channels: channel 0's sine is windowed, so its crossings move otherwise
      // than channel 1's.
      {"reference levels of every channel", "1", delays, windowed,
       [&] { ASSERT_EQ(TarvixSub_ConfigureRefLevels(vi_, 20.0, 70.0, 80.0), 0); },
       [&] {
         ASSERT_EQ(TarvixSub_ConfigureRefLevels(vi_, 10.0, 50.0, 90.0), 0);
         ASSERT_EQ(device_->ClearWaveformProcessing(vi_, "0"), 0);
       }},
      {"the session-wide mid reference", "1", delays, windowed,
       [&] { real(nullptr, TARVIX_ATTR_MEAS_MID_REF, 70.0); },
       [&] {
         real(nullptr, TARVIX_ATTR_MEAS_MID_REF, 50.0);
         ASSERT_EQ(device_->ClearWaveformProcessing(vi_, "0"), 0);
       }},
      {"the other channel's processing", "1", delays, nothing,
       [&] { ASSERT_EQ(device_->AddWaveformProcessing(vi_, "0", TARVIX_VAL_DERIVATIVE), 0); },
       [&] { ASSERT_EQ(device_->ClearWaveformProcessing(vi_, "0"), 0); }},
      {"the processing of the channel this one's chain adds",
       "1",
       {kMaximum},
       [&] { ASSERT_EQ(device_->AddWaveformProcessing(vi_, "1", TARVIX_VAL_ADD_CHANNELS), 0); },
       [&] {
         real("0", TARVIX_ATTR_MEAS_ARRAY_GAIN, 3.0);
         ASSERT_EQ(device_->AddWaveformProcessing(vi_, "0", TARVIX_VAL_ARRAY_GAIN), 0);
       },
       [&] {
         ASSERT_EQ(device_->ClearWaveformProcessing(vi_, "0,1"), 0);
         real("0", TARVIX_ATTR_MEAS_ARRAY_GAIN, 1.0);
       }},
  };
  struct Result {
    ViStatus status;
    ViReal64 value;
  };
  // Collects status and value per function, so that a refusal and a value can both be compared.
  auto measureAll = [&](const Case& c) {
    std::vector<Result> results;
    for (ViInt32 function : c.functions) {
      Result r{0, -99.0};
      r.status = TarvixSub_FetchMeasurement(vi_, c.measured, 1.0, function, &r.value);
      results.push_back(r);
    }
    return results;
  };
  // Each case starts from a fresh acquisition. It checks that a repeat with nothing changed
  // fetches nothing, then applies the change. The result right after the change must equal the
  // result after a new acquisition, and must differ from the result before; otherwise the case
  // would prove nothing. undo restores the state for the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    c.setup();
    const std::vector<Result> before = measureAll(c);
    device_->clearLog();
    measureAll(c);
    EXPECT_EQ(fetches(), 0u) << "nothing changed";
    c.change();
    const std::vector<Result> after = measureAll(c);
    ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    const std::vector<Result> fresh = measureAll(c);
    bool changed = false;
    for (size_t i = 0; i < fresh.size(); ++i) {
      EXPECT_EQ(after[i].status, fresh[i].status) << c.functions[i];
      EXPECT_EQ(after[i].value, fresh[i].value) << c.functions[i];
      changed = changed || before[i].status != fresh[i].status || before[i].value != fresh[i].value;
    }
    EXPECT_TRUE(changed) << "the change makes no difference to a new measurement";
    c.undo();
  }
}

// A processing chain rewrites its channel's record: after a change of the channel's settings the
// chain runs on the record as fetched, as after a new acquisition, not on its own output.
TEST_F(MeasurementOperationsTest, AChainRunsOnTheFetchedRecordAfterASettingsChange) {
  // If the window were run again on its own output, the RMS would drop.
  ASSERT_EQ(device_->AddWaveformProcessing(vi_, "0", TARVIX_VAL_HANNING_WINDOW), 0);
  const ViReal64 rms = measure("0", TARVIX_VAL_VOLTAGE_RMS);
  const ViReal64 width = measure("0", TARVIX_VAL_WIDTH_POS);
  ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "0", TARVIX_ATTR_MEAS_CHAN_MID_REF_LEVEL, 0, 70.0), 0);
  // A size query between measures no data of the record's length; the record comes back after it.
  ViInt32 size = 0;
  // Asks for the size between two measurements of the changed settings.
  ASSERT_EQ(device_->ActualMeasWfmSize(vi_, TARVIX_VAL_PREPROCESSED_WAVEFORM, &size), 0);
  // An unchanged RMS shows the window was applied once, to the fetched record. The width moves
  // with the 70 % mid reference.
  EXPECT_EQ(measure("0", TARVIX_VAL_VOLTAGE_RMS), rms);
  const ViReal64 atSeventy = measure("0", TARVIX_VAL_WIDTH_POS);
  EXPECT_NE(atSeventy, width);
  // Two fetches in all up to this point.
  EXPECT_EQ(fetches(), 2u);
  ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
  // A new acquisition gives the same width and RMS, so the results after the change were already
  // those of fresh data.
  EXPECT_EQ(measure("0", TARVIX_VAL_WIDTH_POS), atSeventy);
  EXPECT_EQ(measure("0", TARVIX_VAL_VOLTAGE_RMS), rms);
}

// A clear of the statistics keeps the record its channel's chain made, also where the chain holds
// an array average: what the other channel measures on that record (the time delay, a chain that
// adds it, a list of both channels) answers as before the clear, and nothing is fetched again.
TEST_F(MeasurementOperationsTest, AClearKeepsTheRecordTheOtherChannelReads) {
  ASSERT_EQ(device_->AddWaveformProcessing(vi_, "0", TARVIX_VAL_ARRAY_AVERAGE), 0);
  ASSERT_EQ(device_->AddWaveformProcessing(vi_, "1", TARVIX_VAL_ADD_CHANNELS), 0);
  // Statuses are stored as reals next to the values, so one vector comparison covers both.
  auto measureAll = [&] {
    ViReal64 delay = -99.0;
    ViReal64 maxima[2] = {-99.0, -99.0};
    const ViStatus delayed = TarvixSub_FetchMeasurement(vi_, "1", 1.0, TARVIX_VAL_TIME_DELAY, &delay);
    const ViStatus measured = TarvixSub_FetchMeasurement(vi_, "0,1", 1.0, kMaximum, maxima);
    return std::vector<ViReal64>{static_cast<ViReal64>(delayed), delay, static_cast<ViReal64>(measured),
                                 maxima[0], maxima[1]};
  };
  const std::vector<ViReal64> before = measureAll();
  ASSERT_EQ(before[0], 0.0);
  ASSERT_EQ(before[2], 0.0);
  // Clearing channel 0 alone, and then both channels, leaves every answer as it was and fetches
  // nothing.
  for (ViConstString list : {"0", "0,1"}) {
    SCOPED_TRACE(list);
    device_->clearLog();
    ASSERT_EQ(device_->ClearWaveformMeasurementStats(vi_, list, TARVIX_VAL_ALL_MEASUREMENTS), 0);
    EXPECT_EQ(measureAll(), before);
    EXPECT_EQ(fetches(), 0u);
  }
}

TEST_F(MeasurementOperationsTest, AFailedLoadOfTheSettingsIsNotKept) {
  // Channel 1 is measured once successfully before its other channel is set to a channel that does
  // not exist.
  measure("1", kMaximum);
  ASSERT_EQ(Ivi_SetAttributeViString(vi_, "1", kOtherChannel, 0, "7"), 0);
  ViReal64 result = 0.0;
  const ViStatus first = TarvixSub_FetchMeasurement(vi_, "1", 1.0, kMaximum, &result);
  EXPECT_LT(first, 0);
  // The second call fails the same way, so the failed load was not kept as a valid state.
  EXPECT_EQ(TarvixSub_FetchMeasurement(vi_, "1", 1.0, kMaximum, &result), first);
  ASSERT_EQ(Ivi_SetAttributeViString(vi_, "1", kOtherChannel, 0, "0"), 0);
  // Once the other channel is valid again, the full amplitude is measured.
  EXPECT_NEAR(measure("1", kMaximum), kAmplitude, 1e-9);
}

TEST_F(MeasurementOperationsTest, CompositeLevelWithoutSessionObject) {
  ASSERT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, kOptionDriver, nullptr), 0);
  // Without the session object, the composite write answers kErrorInvalidSession. The pointer is
  // put back afterwards for the rest of the fixture.
  EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, 1250609, 1, 20.0), kErrorInvalidSession);
  ASSERT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, kOptionDriver,
                                   static_cast<cTarvixBase*>(device_)),
            0);
}

TEST_F(MeasurementOperationsTest, SampleCountFromTheRecordLengthAndSizeWithoutFetch) {
  // With -1 samples, the count comes from 1250008, and the fetch logged last carries 300.
  ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, kFetchMeasNumSamples, 0, -1), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, 1250008, 0, 300), 0);
  measure("0", kMaximum);
  EXPECT_NE(device_->log().back().find(",300,8,"), std::string::npos) << device_->log().back();

  device_->clearLog();
  ViInt32 size = -1;
  // The size query answers 300 from the settings without fetching.
  EXPECT_EQ(device_->ActualMeasWfmSize(vi_, 4000, &size), 0);
  EXPECT_EQ(size, 300);
  EXPECT_EQ(fetches(), 0u);
  // An empty record fails in the library on every channel: success, with the last size.
  ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, 1250008, 0, 0), 0);
  size = -1;
  EXPECT_EQ(device_->ActualMeasWfmSize(vi_, 4000, &size), 0);
  EXPECT_EQ(size, 0);
  // The failed empty record leaves the caller's record count at 1.
  EXPECT_EQ(int64(TARVIX_ATTR_FETCH_NUM_RECORDS), 1);
}

// A size-only request measures no array: after the overshoot, whose histogram has an axis of its
// own, it answers the length with no initial x or increment, with data fetched or without.
TEST_F(MeasurementOperationsTest, ASizeOnlyRequestAnswersNoAxis) {
  // Both timeouts are tried, so that the answer is the same with data fetched and without.
  for (ViReal64 timeout : {0.0, 1.0}) {
    SCOPED_TRACE(timeout);
    ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    measure("0", TARVIX_VAL_OVERSHOOT);
    tWaveformInfo info{};
    // Starting at -1 shows that the call itself wrote the zeros.
    info.relativeInitialX = info.xIncrement = -1.0;
    ASSERT_EQ(device_->FetchArrayMeasurement(vi_, "0", timeout, TARVIX_VAL_PREPROCESSED_WAVEFORM, 0, nullptr,
                                             &info),
              0);
    EXPECT_EQ(info.actualSamples, kRecordLength);
    EXPECT_EQ(info.relativeInitialX, 0.0);
    EXPECT_EQ(info.xIncrement, 0.0);
  }
}

TEST_F(MeasurementOperationsTest, OutputChecksOfTheGraphicalForms) {
  ViReal64 r[6] = {};
  ViInt32 count = 0;
  // Each of the six outputs is nulled in turn. They are parameters 5 to 10, with messages 3204
  // down to 3199. Positions 9 and 10 get secondary 0, and their text adds message 3232 and the
  // position.
  for (int missing = 0; missing < 6; ++missing) {
    void* outputs[] = {&r[0], &r[1], &r[2], &r[3], &r[4], &count};
    outputs[missing] = nullptr;
    EXPECT_EQ(device_->YQSingleFetchMeasurementStats(
                  vi_, "0", 1.0, kMaximum, static_cast<ViReal64*>(outputs[0]), static_cast<ViReal64*>(outputs[1]),
                  static_cast<ViReal64*>(outputs[2]), static_cast<ViReal64*>(outputs[3]),
                  static_cast<ViReal64*>(outputs[4]), static_cast<ViInt32*>(outputs[5])),
              kNullPointer);
    // The outputs are parameters 5 to 10; the engine has a status for the first eight positions only.
    const ViInt32 position = 5 + missing;
    const ErrorInfo info = errorInfo();
    EXPECT_EQ(info.primary, kNullPointer);
    EXPECT_EQ(info.secondary, position <= 8 ? Ivi_ParamPositionError(position) : 0) << position;
    EXPECT_EQ(info.elaboration, position <= 8 ? elaboration(3204 - missing)
                                              : elaboration(3204 - missing) + "\n" + elaboration(3232) + " " +
                                                    std::to_string(position));
  }
  // This statistics form takes one waveform only, so a two-channel list is refused.
  EXPECT_EQ(device_->YQSingleFetchMeasurementStats(vi_, "0,1", 1.0, kMaximum, &r[0], &r[1], &r[2], &r[3], &r[4],
                                                   &count),
            kMultipleWaveforms);
  EXPECT_EQ(errorInfo().primary, kMultipleWaveforms);
  EXPECT_EQ(device_->YQSingleFetchMeasurementStats(vi_, "0", 1.0, kMaximum, &r[0], &r[1], &r[2], &r[3], &r[4],
                                                   &count),
            0);
  EXPECT_NEAR(r[0], kAmplitude, 1e-9);
  EXPECT_EQ(count, 1);

  ViInt32 actual[2];
  ViReal64 x[2], rx[2], dx[2], gain[2], offset[2], wave[16];
  // An array size of -1 is answered with kNullPointer and message 3175.
  EXPECT_EQ(device_->YQGenericMultiFetchArrayMeasurement(vi_, "0", 1.0, 4000, -1, actual, x, rx, dx, gain, offset,
                                                         wave),
            kNullPointer);
  expectRecorded(kNullPointer, 3175);
}

TEST_F(MeasurementOperationsTest, ProcessingAndStatistics) {
  // Function 4012 marks libraries 0 and 2 as using the other channel and gives a non-empty chain;
  // clearing channel 0 undoes both.
  EXPECT_EQ(device_->AddWaveformProcessing(vi_, "0", 4012), 0);
  EXPECT_EQ(device_->library(0).usesOtherChannel, 1);
  EXPECT_EQ(device_->library(2).usesOtherChannel, 1);
  EXPECT_GT(device_->library(0).engine.chainLength(), 0u);
  EXPECT_EQ(device_->ClearWaveformProcessing(vi_, "0"), 0);
  for (int i : {0, 2}) {
    EXPECT_EQ(device_->library(i).usesOtherChannel, 0);
    EXPECT_EQ(device_->library(i).engine.chainLength(), 0u);
  }
  // Function 3999 is refused as a processing step.
  EXPECT_EQ(device_->AddWaveformProcessing(vi_, "0", 3999), kInvalidMeasurement);

  ViReal64 r = 0, mean = 0, sd = 0, mn = 0, mx = 0;
  ViInt32 count = 0;
  // Three acquisitions give a count of 3. After the clear, one acquisition gives a count of 1.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    ASSERT_EQ(device_->FetchMeasurementStats(vi_, "0", 1.0, kMaximum, &r, &mean, &sd, &mn, &mx, &count), 0);
  }
  EXPECT_EQ(count, 3);
  EXPECT_EQ(device_->ClearWaveformMeasurementStats(vi_, "0,1", 10000), 0);
  ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
  ASSERT_EQ(device_->FetchMeasurementStats(vi_, "0", 1.0, kMaximum, &r, &mean, &sd, &mn, &mx, &count), 0);
  EXPECT_EQ(count, 1);
}

TEST_F(MeasurementOperationsTest, MeasuresTheKnownWaveforms) {
  // 1000 samples at 1 kS/s give 1 Hz bins, so the peak is found within 1 Hz of 50 Hz.
  EXPECT_NEAR(measure("0", kMaximum), kAmplitude, 1e-9);
  EXPECT_NEAR(measure("0", kMinimum), -kAmplitude, 1e-9);
  // 1000 samples at 1 kS/s: bins 1 Hz apart.
  EXPECT_NEAR(measure("0", kFftFrequency), kSineHz, 1.0);
  // Eight values give exact extremes of 1.0 and -0.5. Channel 1 reads the same values, so its
  // maximum is 1.0 too.
  device_->fetchValues = {1.0, 1.0, 1.0, 1.0, -0.5, -0.5, -0.5, -0.5};
  ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
  EXPECT_EQ(measure("0", kMaximum), 1.0);
  EXPECT_EQ(measure("0", kMinimum), -0.5);
  ViReal64 both[2];
  EXPECT_EQ(device_->FetchMeasurement(vi_, "0,1", 1.0, kMaximum, both), 0);
  EXPECT_EQ(both[1], 1.0);
}

// Each record of each channel is fetched on its own, and the caller's record number and number
// of records come back, whether the number names the records or asks for all from the first.
TEST_F(MeasurementOperationsTest, EveryRecordOfEveryChannelIsMeasured) {
  struct Case {
    const char* form;
    std::function<ViStatus()> measure;
  };
  ViReal64 results[6] = {};
  ViReal64 stats[5][6] = {};
  ViInt32 counts[6] = {};
  std::vector<ViReal64> wave(6 * 20);
  tWaveformInfo info[6];
  const Case cases[] = {
      {"scalar", [&] { return TarvixSub_FetchMeasurement(vi_, "0,1", 1.0, kMaximum, results); }},
      {"statistics",
       [&] {
         return device_->FetchMeasurementStats(vi_, "0,1", 1.0, kMaximum, results, stats[0], stats[1],
                                               stats[2], stats[3], counts);
       }},
      {"array", [&] { return device_->FetchArrayMeasurement(vi_, "0,1", 1.0, 4000, 20, wave.data(), info); }},
  };
  // The device holds 3 records and the horizontal count is 5. Starting at record 2, "all" (-1)
  // covers records 2, 3 and 4, the same three as an explicit 3.
  device_->fetchRecords = 3;
  ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, TARVIX_ATTR_HORZ_NUM_RECORDS, 0, 5), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, TARVIX_ATTR_FETCH_RECORD_NUMBER, 0, 2), 0);
  for (const Case& c : cases) {
    for (ViInt64 records : {ViInt64{3}, ViInt64{-1}}) {
      SCOPED_TRACE(std::string(c.form) + " of " + std::to_string(records) + " records");
      ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS, 0, records), 0);
      device_->clearLog();
      std::fill(std::begin(results), std::end(results), -99.0);
      ASSERT_EQ(c.measure(), 0);
      // 6 fetches = 2 channels × 3 records. The six result slots are filled per channel and
      // record, each with the sine's peak.
      EXPECT_EQ(fetches(), 6u);
      // The caller's record number and record count are written back after the fetches.
      EXPECT_EQ(int64(TARVIX_ATTR_FETCH_RECORD_NUMBER), 2);
      EXPECT_EQ(int64(TARVIX_ATTR_FETCH_NUM_RECORDS), records);
      // Only the scalar and statistics forms fill `results`; the array form is checked by its
      // status and fetch count.
      if (c.form != std::string("array")) {
        for (ViReal64 result : results) EXPECT_NEAR(result, kAmplitude, 1e-9);
      }
    }
  }
}

// A step may evaluate other measurements on the record it is given (the histogram its extremes,
// the phase spectrum and the dB conversion the amplitude spectrum): every measurement after the
// chain answers for the record the step made, what a library given the processed record answers,
// at each acquisition, and the statistics take one value per acquisition, the processed record's.
TEST_F(MeasurementOperationsTest, MeasurementsAfterAStepAnswerForTheRecordItMade) {
  const ViInt32 steps[] = {TARVIX_VAL_LAST_ACQ_HISTOGRAM, TARVIX_VAL_PHASE_SPECTRUM,
                           TARVIX_VAL_AMPLITUDE_SPECTRUM, TARVIX_VAL_AMPLITUDE_SPECTRUM_DB,
                           TARVIX_VAL_VOLTAGE_HISTOGRAM};
  const ViInt32 scalars[] = {kMaximum,
                             kMinimum,
                             TARVIX_VAL_VOLTAGE_PEAK_TO_PEAK,
                             TARVIX_VAL_VOLTAGE_AVERAGE,
                             TARVIX_VAL_VOLTAGE_RMS,
                             TARVIX_VAL_VOLTAGE_HIGH,
                             TARVIX_VAL_VOLTAGE_LOW,
                             TARVIX_VAL_AMPLITUDE,
                             kFftFrequency,
                             TARVIX_VAL_FFT_AMPLITUDE};
  // Repeated every 23 samples: no bin of the spectrum is empty, so its dB values are finite.
  auto sine = [](double amplitude, double offset) {
    std::vector<double> x(23);
    for (size_t k = 0; k < x.size(); ++k) {
      x[k] = offset + amplitude * std::sin(2.0 * std::numbers::pi * static_cast<double>(k) / 23.0);
    }
    return x;
  };
  for (ViInt32 step : steps) {
    SCOPED_TRACE(step);
    // Processing and statistics are cleared per step, so that each step's statistics count only
    // its own two acquisitions.
    ASSERT_EQ(device_->ClearWaveformProcessing(vi_, "0"), 0);
    ASSERT_EQ(device_->ClearWaveformMeasurementStats(vi_, "0", TARVIX_VAL_ALL_MEASUREMENTS), 0);
    ASSERT_EQ(TarvixSub_AddWaveformProcessing(vi_, "0", step), 0);
    // Given each processed record in turn.
    qvmeas::measArray input;
    // A separate library fed the processed record; its accumulated statistics are compared with
    // the plugin's.
    qvmeas::measLib direct(&input);
    for (const auto& values : {sine(kAmplitude, 0.2), sine(0.5, -0.1)}) {
      device_->fetchValues = values;
      ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
      std::vector<ViReal64> measured;
      for (ViInt32 function : scalars) measured.push_back(measure("0", function));
      std::vector<ViReal64> processed(kRecordLength);
      TarvixSub_WaveformInfo info{};
      ASSERT_EQ(TarvixSub_FetchArrayMeasurement(vi_, "0", 1.0, TARVIX_VAL_PREPROCESSED_WAVEFORM,
                                                kRecordLength, processed.data(), &info),
                0);
      const auto n = static_cast<uint32_t>(info.actualSamples);
      // reserve answers 0 on success; the processed samples, their count and their axis are then
      // copied into the direct library's input.
      ASSERT_EQ(input.reserve(n), 0u);
      std::copy(processed.begin(), processed.begin() + n, input.data);
      input.count = n;
      input.xIncrement = info.xIncrement;
      input.initialX = info.relativeInitialX;
      // Copies channel 0's settings, and markDirty makes the direct library measure the new input
      // instead of reusing earlier results.
      direct.settings = device_->library(0).settings;
      direct.markDirty();
      for (size_t i = 0; i < std::size(scalars); ++i) {
        const ViInt32 function = scalars[i];
        double value = 0, mean = 0, stdev = 0, min = 0, max = 0;
        uint32_t count = 0;
        ASSERT_EQ(direct.fetchScalarStats(function, &value, &mean, &stdev, &min, &max, &count), 0u)
            << function;
        // Exact equality: the plugin measures the record that the step produced.
        EXPECT_EQ(measured[i], value) << function;
        ViReal64 r = 0, m = 0, sd = 0, lo = 0, hi = 0;
        ViInt32 inStats = 0;
        ASSERT_EQ(TarvixSub_FetchMeasurementStats(vi_, "0", 1.0, function, &r, &m, &sd, &lo, &hi, &inStats),
                  0);
        EXPECT_EQ(r, value) << function;
        EXPECT_EQ(m, mean) << function;
        EXPECT_EQ(sd, stdev) << function;
        EXPECT_EQ(lo, min) << function;
        EXPECT_EQ(hi, max) << function;
        EXPECT_EQ(inStats, static_cast<ViInt32>(count)) << function;
      }
    }
  }
}

TEST_F(MeasurementOperationsTest, StatsRestoreTheRecordNumberOnEveryExit) {
  ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, TARVIX_ATTR_FETCH_RECORD_NUMBER, 0, 2), 0);
  ViReal64 r = 0, mean = 0, sd = 0, mn = 0, mx = 0;
  ViInt32 count = 0;
  // The fetch fails, and the record number set to 2 must still be restored on this error exit.
  device_->script("FetchToDestination", static_cast<ViStatus>(0xBFFA2001));
  EXPECT_EQ(device_->FetchMeasurementStats(vi_, "0", 1.0, kMaximum, &r, &mean, &sd, &mn, &mx, &count),
            static_cast<ViStatus>(0xBFFA2001));
  EXPECT_EQ(int64(TARVIX_ATTR_FETCH_RECORD_NUMBER), 2);
}

}  // namespace
