/*
 * Tests the plugin's fetch operations on a test device session: the device's generic fetch, read
 * and multi-fetch entries, the exported waveform fetches, the helper that sets an attribute unless
 * the user set it, and the write and read callbacks of the acquisition start time. The fixture
 * registers the channel-enabled, acquisition-type and three fetch-position attributes these
 * operations touch. Results are checked through the outputs, the device's call log and name
 * queries, the IVI error info, and the recorded IVI calls.
 */
#include <Tarvix7391.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PluginSessionFixture.h"
#include "QvIviTestControl.h"
#include "plugin/APIAttributeDecorators.h"
#include "plugin/FetchAttributes.h"
#include "plugin/TarvixSub.h"
#include "plugin/WaveformInfo.h"

namespace {

using namespace tarvixcommon;

constexpr ViStatus kNullPointer = static_cast<ViStatus>(0xBFFA000F);
constexpr ViStatus kUnknownChannel = static_cast<ViStatus>(0xBFFA0020);
constexpr ViStatus kMultipleWaveforms = static_cast<ViStatus>(0xBFFA402B);
constexpr ViStatus kMultipleChannels = static_cast<ViStatus>(0xBFFA4036);

class FetchOperationsTest : public qvtest::PluginSessionFixture {
 protected:
  // Only attributes that every test's operations use are registered here; tests that need
  // horizontal or trigger attributes add them themselves.
  FetchOperationsTest() {
    EXPECT_EQ(Ivi_AddRepeatedAttributeViBoolean(vi_, "Channel", TARVIX_ATTR_CHANNEL_ENABLED, "ENABLED", 0, 0,
                                                nullptr, nullptr),
              0);
    EXPECT_EQ(Ivi_AddAttributeViInt32(vi_, TARVIX_ATTR_ACQUISITION_TYPE, "ACQUISITION_TYPE", 0, 0, nullptr,
                                      nullptr, nullptr),
              0);
    for (ViAttr id :
         {TARVIX_ATTR_FETCH_OFFSET, TARVIX_ATTR_FETCH_RECORD_NUMBER, TARVIX_ATTR_FETCH_NUM_RECORDS}) {
      EXPECT_EQ(Ivi_AddAttributeViInt64(vi_, id, "FETCH", 0, 0, nullptr, nullptr, nullptr), 0);
    }
  }

  // The outputs of the single-value operations, set to junk first.
  struct Outputs {
    // Every output starts at 99, so a test can tell which outputs an operation wrote, for example
    // zeroed on refusal.
    ViInt32 actual = 99;
    ViReal64 absoluteX = 99, relativeX = 99, dx = 99, gain = 99, offset = 99;
  };
  // Routes all six outputs of YQGenericFetch into o and always asks for scaled data.
  ViStatus genericFetch(ViConstString list, ViInt32 samples, void* data, Outputs& o) {
    return device_->YQGenericFetch(vi_, list, 1.0, samples, kFetchScaled, &o.actual, &o.absoluteX,
                                   &o.relativeX, &o.dx, &o.gain, &o.offset, data);
  }
  // The start time's object, in the device's map as registration puts it there.
  tAPIAttributeComposite<tAPIAttributeR64>* addStartTime() {
    // The object is registered with AddAPIAttribute before it is returned, so the callbacks can
    // find it and tests can check requested() afterwards.
    auto* object =
        new tAPIAttributeComposite<tAPIAttributeR64>(vi_, TARVIX_ATTR_ACQUISITION_START_TIME, nullptr);
    EXPECT_EQ(device_->AddAPIAttribute(vi_, object), 0);
    return object;
  }
  bool enabled(const char* channel) {
    ViBoolean value = 0;
    // The status is ignored; a failed read leaves value at 0, which counts as disabled.
    Ivi_GetAttributeViBoolean(vi_, channel, TARVIX_ATTR_CHANNEL_ENABLED, 0, &value);
    return value != 0;
  }
  std::string fetchTimeout() {
    for (const std::string& entry : device_->log()) {
      // rfind at position 0 is a prefix test; the text between the second and third commas is
      // returned, so "FetchToDestination(a,b,1.5,c)" gives "1.5", and "none" means no fetch was
      // logged.
      if (entry.rfind("FetchToDestination(", 0) == 0) {
        const size_t first = entry.find(',', entry.find(',') + 1);
        return entry.substr(first + 1, entry.find(',', first + 1) - first - 1);
      }
    }
    return "none";
  }
};

TEST_F(FetchOperationsTest, GenericFetchChecksOutputsInOrder) {
  // Each pass nulls one of the six outputs in parameter order; the elaboration index is 3059 plus
  // that position, and the empty log after the loop shows that no refusal reached the device.
  for (int missing = 0; missing < 6; ++missing) {
    Outputs o;
    void* outputs[] = {&o.actual, &o.absoluteX, &o.relativeX, &o.dx, &o.gain, &o.offset};
    outputs[missing] = nullptr;
    double data[4];
    EXPECT_EQ(device_->YQGenericFetch(vi_, "0", 1.0, 4, kFetchScaled, static_cast<ViInt32*>(outputs[0]),
                                      static_cast<ViReal64*>(outputs[1]), static_cast<ViReal64*>(outputs[2]),
                                      static_cast<ViReal64*>(outputs[3]), static_cast<ViReal64*>(outputs[4]),
                                      static_cast<ViReal64*>(outputs[5]), data),
              kNullPointer);
    const ErrorInfo info = errorInfo();
    EXPECT_EQ(info.primary, kNullPointer);
    EXPECT_EQ(info.elaboration, elaboration(3059 + missing)) << missing;
  }
  EXPECT_TRUE(device_->log().empty());
}

TEST_F(FetchOperationsTest, GenericFetchDataAndListChecks) {
  Outputs o;
  // Zero samples need no data buffer; 3 samples with a null buffer are refused.
  EXPECT_EQ(genericFetch("0", 0, nullptr, o), 0);
  EXPECT_EQ(genericFetch("0", 3, nullptr, o), kNullPointer);
  EXPECT_EQ(errorInfo().elaboration, elaboration(3065));
  double data[4];
  // A null list and a whitespace-only list are both refused as an unknown channel.
  for (const char* list : {static_cast<const char*>(nullptr), " \t"}) {
    EXPECT_EQ(genericFetch(list, 4, data, o), kUnknownChannel);
    EXPECT_EQ(errorInfo().elaboration, elaboration(3066));
  }
  EXPECT_EQ(genericFetch("1", 4, data, o), 0);
  EXPECT_EQ(o.actual, 4);
  EXPECT_EQ(o.relativeX, -0.5);
  EXPECT_EQ(o.gain, 0.5);
  EXPECT_EQ(data[3], 3.0);
}

TEST_F(FetchOperationsTest, GenericFetchRefusesTwoWaveformsWithZeroOutputs) {
  double data[8];
  // Acquisition type 0 refuses two channels with kMultipleChannels and type 1002 with
  // kMultipleWaveforms; either way the junk outputs are zeroed.
  for (const auto& [type, refused] : {std::pair{0, kMultipleChannels}, std::pair{1002, kMultipleWaveforms}}) {
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, TARVIX_ATTR_ACQUISITION_TYPE, 0, type), 0);
    Outputs o;
    EXPECT_EQ(genericFetch("0,1", 4, data, o), refused);
    EXPECT_EQ(errorInfo().primary, refused);
    EXPECT_EQ(o.actual, 0);
    EXPECT_EQ(o.absoluteX, 0.0);
    EXPECT_EQ(o.gain, 0.0);
    EXPECT_EQ(o.offset, 0.0);
  }
}

TEST_F(FetchOperationsTest, GenericReadRefusesTwoChannelsBeforeTouchingThem) {
  Outputs o;
  double data[8];
  // Two channels are refused before either is enabled: the only device name queried is
  // ActualNumWfms.
  EXPECT_EQ(device_->YQGenericRead(vi_, "0,1", 1.0, 4, kFetchScaled, &o.actual, &o.absoluteX, &o.relativeX,
                                   &o.dx, &o.gain, &o.offset, data),
            kMultipleWaveforms);
  EXPECT_EQ(errorInfo().primary, kMultipleWaveforms);
  EXPECT_EQ(o.actual, 0);
  EXPECT_FALSE(enabled("0"));
  EXPECT_FALSE(enabled("1"));
  EXPECT_EQ(device_->names(), std::vector<std::string>{"ActualNumWfms"});

  // A single-channel read enables its channel before fetching.
  EXPECT_EQ(device_->YQGenericRead(vi_, "1", 1.0, 4, kFetchScaled, &o.actual, &o.absoluteX, &o.relativeX,
                                   &o.dx, &o.gain, &o.offset, data),
            0);
  EXPECT_TRUE(enabled("1"));
  EXPECT_EQ(o.actual, 4);
}

TEST_F(FetchOperationsTest, MultiFetchCopiesEveryRecordAlsoAfterAFailure) {
  ViInt32 actual[2] = {7, 7};
  ViReal64 absoluteX[2], relativeX[2], dx[2], gain[2], offset[2];
  double data[8];
  // Each channel's record follows the last one in data, so channel 1 starts at data[4] for 4
  // samples.
  EXPECT_EQ(device_->YQGenericMultiFetch(vi_, "0,1", 1.0, 4, kFetchScaled, actual, absoluteX, relativeX, dx,
                                         gain, offset, data, 0),
            0);
  EXPECT_EQ(actual[1], 4);
  EXPECT_EQ(relativeX[1], 0.5);
  EXPECT_EQ(data[4], 100.0);

  // With FetchToDestination scripted to fail with -5, that status is returned and every actual
  // count is zeroed, overwriting the 7s.
  device_->script("FetchToDestination", -5);
  actual[0] = actual[1] = 7;
  EXPECT_EQ(device_->YQGenericMultiFetch(vi_, "0,1", 1.0, 4, kFetchScaled, actual, absoluteX, relativeX, dx,
                                         gain, offset, data, 0),
            -5);
  EXPECT_EQ(actual[0], 0);
  EXPECT_EQ(actual[1], 0);

  // A null data buffer passes when the flag allows it.
  device_->script("FetchToDestination", 0);
  // A last argument of 1 lets data be null; with 0 the same call is refused.
  EXPECT_EQ(device_->YQGenericMultiFetch(vi_, "0", 1.0, 4, kFetchScaled, actual, absoluteX, relativeX, dx,
                                         gain, offset, nullptr, 1),
            0);
  EXPECT_EQ(device_->YQGenericMultiFetch(vi_, "0", 1.0, 4, kFetchScaled, actual, absoluteX, relativeX, dx,
                                         gain, offset, nullptr, 0),
            kNullPointer);
}

TEST_F(FetchOperationsTest, FetchMultiWaveformSetsThePositionThenFetches) {
  double data[8] = {};
  ViInt32 actual[2] = {};
  ViReal64 initialX[2], dx[2];
  // Three int64 attributes are set in this order, with the 7 and the 3 from the arguments, and
  // then a record count of 1, which the num-records attribute reads back.
  EXPECT_EQ(TarvixSub_FetchMultiWaveform(vi_, "0,1", 3, 7, 4, data, actual, initialX, dx), 0);
  std::vector<std::string> sets;
  for (const auto& record : qvivi_test::calls()) {
    if (record.call == qvivi_test::Call::Ivi_SetAttributeViInt64) sets.push_back(record.arguments);
  }
  const std::string vi = std::to_string(vi_);
  EXPECT_EQ(sets, (std::vector<std::string>{vi + ",null,1150078,0,7", vi + ",null,1150079,0,3",
                                            vi + ",null,1150080,0,1"}));
  EXPECT_EQ(actual[0], 4);
  EXPECT_EQ(actual[1], 4);
  EXPECT_EQ(initialX[1], 0.5);
  EXPECT_EQ(data[5], 101.0);
  ViInt64 records = 0;
  ASSERT_EQ(Ivi_GetAttributeViInt64(vi_, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS, 0, &records), 0);
  EXPECT_EQ(records, 1);

  device_->clearLog();
  // When the first set fails, its status is returned and nothing is fetched, as the empty log
  // shows.
  qvivi_test::setNextResult(qvivi_test::Call::Ivi_SetAttributeViInt64, -9);
  EXPECT_EQ(TarvixSub_FetchMultiWaveform(vi_, "0,1", 3, 7, 4, data, actual, initialX, dx), -9);
  EXPECT_TRUE(device_->log().empty());
}

TEST_F(FetchOperationsTest, ReadWaveformTimeoutKeepsFractionsAndNoLimit) {
  // Milliseconds become seconds with fractions kept, 1500 as 1.5, while -1 passes on as -1, not
  // -0.001.
  for (const auto& [milliseconds, seconds] :
       {std::pair{1500, "1.5"}, std::pair{2500, "2.5"}, std::pair{-1, "-1"}}) {
    device_->clearLog();
    double data[4];
    ViInt32 actual = 0;
    ViReal64 initialX = 0, dx = 0;
    EXPECT_EQ(TarvixSub_ReadWaveform(vi_, "0", 4, milliseconds, data, &actual, &initialX, &dx), 0);
    EXPECT_EQ(fetchTimeout(), seconds) << milliseconds;
    EXPECT_EQ(actual, 4);
  }
  // ReadWaveform also enables the channel it reads.
  EXPECT_TRUE(enabled("0"));
}

TEST_F(FetchOperationsTest, BinaryWaveformReturnsGainAndOffset) {
  int16_t data[4] = {};
  ViInt32 actual = 0;
  ViReal64 initialX = 0, dx = 0, gain = 0, offset = 0;
  // The binary waveform passes the device's gain 0.5 and offset 0.25 through unscaled.
  EXPECT_EQ(TarvixSub_FetchBinary16Waveform(vi_, "1", 2, 4, data, &actual, &initialX, &dx, &gain, &offset),
            0);
  EXPECT_EQ(gain, 0.5);
  EXPECT_EQ(offset, 0.25);
  EXPECT_EQ(data[3], 3);
}

TEST_F(FetchOperationsTest, SetUnlessUserSet) {
  ASSERT_EQ(Ivi_AddAttributeViInt32(vi_, 1150200, "COUNT", 0, 0, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_AddAttributeViInt64(vi_, 1150201, "COUNT64", 0, 0, nullptr, nullptr, nullptr), 0);
  // The helper writes without marking the attribute as set by the user, and the int64 form keeps
  // all bits of 2^40.
  EXPECT_EQ(setAttributeIfNotSetByUser(vi_, "", 1150200, ViInt32{9}), 0);
  EXPECT_EQ(setAttributeIfNotSetByUser(vi_, "", 1150201, ViInt64{1} << 40), 0);
  EXPECT_FALSE(Ivi_AttributeWasSetByUser(vi_, "", 1150200));
  ViInt64 wide = 0;
  ASSERT_EQ(Ivi_GetAttributeViInt64(vi_, nullptr, 1150201, 0, &wide), 0);
  EXPECT_EQ(wide, ViInt64{1} << 40);

  // The flag 1 marks this write as the user's, so the helper then leaves the 5 in place.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", 1150200, 1, 5), 0);  // as the user sets it
  EXPECT_EQ(setAttributeIfNotSetByUser(vi_, "", 1150200, ViInt32{7}), 0);
  ViInt32 value = 0;
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi_, nullptr, 1150200, 0, &value), 0);
  EXPECT_EQ(value, 5);
}

TEST_F(FetchOperationsTest, AcquisitionStartTimeCallbacks) {
  ASSERT_EQ(
      Ivi_AddAttributeViBoolean(vi_, TARVIX_ATTR_USE_SPEC_INITIAL_X, "USE_SPEC", 0, 0, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_AddAttributeViReal64(vi_, TARVIX_ATTR_HORZ_TIME_PER_RECORD, "TPR", 0.01, 0, nullptr, nullptr,
                                     nullptr, 0),
            0);
  ASSERT_EQ(Ivi_AddAttributeViReal64(vi_, TARVIX_ATTR_TRIGGER_DELAY_TIME, "DELAY", 1.0, 0, nullptr, nullptr,
                                     nullptr, 0),
            0);
  ASSERT_EQ(Ivi_AddAttributeViReal64(vi_, TARVIX_ATTR_HORZ_RECORD_REF_POSITION, "REF", 50.0, 0, nullptr,
                                     nullptr, nullptr, 0),
            0);
  ASSERT_EQ(Ivi_AddAttributeViInt64(vi_, TARVIX_ATTR_HORZ_MIN_NUM_PTS, "POINTS", 1000, 0, nullptr, nullptr,
                                    nullptr),
            0);
  // The device takes a longer record than the points asked for.
  ASSERT_EQ(Ivi_AddAttributeViInt64(vi_, TARVIX_ATTR_HORZ_RECORD_LENGTH, "LENGTH", 1111, 0, nullptr, nullptr,
                                    nullptr),
            0);
  ASSERT_EQ(Ivi_AddAttributeViReal64(vi_, TARVIX_ATTR_HORZ_SAMPLE_RATE, "RATE", 1e6, 0, nullptr, nullptr,
                                     nullptr, 0),
            0);
  // Returns -1 when the attribute cannot be read.
  const auto read = [&](ViAttr id) {
    ViReal64 value = -1;
    Ivi_GetAttributeViReal64(vi_, nullptr, id, 0, &value);
    return value;
  };
  auto* startTime = addStartTime();

  // A start before the trigger is the position's share of the record the device takes, 1111 samples
  // at 1e6 S/s, not of the time per record asked for.
  ASSERT_EQ(acquisitionStartTimeWriteCallback(vi_, 0, "", TARVIX_ATTR_ACQUISITION_START_TIME, -1.111e-4), 0);
  EXPECT_EQ(startTime->requested(), -1.111e-4);
  EXPECT_DOUBLE_EQ(read(TARVIX_ATTR_HORZ_RECORD_REF_POSITION), 10.0);
  EXPECT_EQ(read(TARVIX_ATTR_TRIGGER_DELAY_TIME), 0.0);
  ViBoolean useSpec = 0;
  Ivi_GetAttributeViBoolean(vi_, nullptr, TARVIX_ATTR_USE_SPEC_INITIAL_X, 0, &useSpec);
  EXPECT_TRUE(useSpec);

  // A start after the trigger becomes the delay, with a reference position of 0.
  ASSERT_EQ(acquisitionStartTimeWriteCallback(vi_, 0, "", TARVIX_ATTR_ACQUISITION_START_TIME, 0.002), 0);
  EXPECT_EQ(read(TARVIX_ATTR_TRIGGER_DELAY_TIME), 0.002);
  EXPECT_EQ(read(TARVIX_ATTR_HORZ_RECORD_REF_POSITION), 0.0);
  EXPECT_EQ(startTime->requested(), 0.002);

  // The reference position is changed behind the start time, so the read callback must derive the
  // start from the delay and position.
  ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, TARVIX_ATTR_HORZ_RECORD_REF_POSITION, 0, 20.0), 0);
  ViReal64 start = 0;
  ASSERT_EQ(acquisitionStartTimeReadCallback(vi_, 0, "", TARVIX_ATTR_ACQUISITION_START_TIME, &start), 0);
  // The samples before the trigger are the position's share of the record, 222.2, truncated.
  EXPECT_DOUBLE_EQ(start, 0.002 - 222 / 1e6);
}

// Only a start before the trigger needs the record the device takes: a start at the trigger or after
// it is written where reading that fails, and the value last asked for is kept only from a write
// that went through.
TEST_F(FetchOperationsTest, StartTimeAtOrAfterTheTriggerNeedsNoTimePerRecord) {
  ASSERT_EQ(
      Ivi_AddAttributeViBoolean(vi_, TARVIX_ATTR_USE_SPEC_INITIAL_X, "USE_SPEC", 0, 0, nullptr, nullptr), 0);
  for (ViAttr id : {TARVIX_ATTR_TRIGGER_DELAY_TIME, TARVIX_ATTR_HORZ_RECORD_REF_POSITION}) {
    ASSERT_EQ(Ivi_AddAttributeViReal64(vi_, id, "PART", 50.0, 0, nullptr, nullptr, nullptr, 0), 0);
  }
  auto* startTime = addStartTime();
  // Zero, minus zero and positive starts need only the delay and reference position registered
  // here; requested() keeps the sign of zero.
  for (ViReal64 start : {0.0, -0.0, 0.002}) {
    EXPECT_EQ(acquisitionStartTimeWriteCallback(vi_, 0, "", TARVIX_ATTR_ACQUISITION_START_TIME, start), 0)
        << start;
    EXPECT_EQ(std::signbit(startTime->requested()), std::signbit(start));
    EXPECT_EQ(startTime->requested(), start);
  }
  // A negative start needs record length and rate, which are not registered, so the write fails
  // with this status and requested() keeps the last value that went through, 0.002.
  EXPECT_EQ(acquisitionStartTimeWriteCallback(vi_, 0, "", TARVIX_ATTR_ACQUISITION_START_TIME, -0.001),
            static_cast<ViStatus>(0xBFFA000C));
  EXPECT_EQ(startTime->requested(), 0.002);
}

}  // namespace
