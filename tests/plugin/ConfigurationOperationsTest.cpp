/*
 * Tests the configuration operations of cTarvixBasicImpl, reached through device_, against an
 * engine that logs every call. The constructor registers the attributes those operations write and
 * then marks the log. mark() moves the start point, so writes() reports only writes made since,
 * each as channel, attribute id, a number after the slash, and value. expectRecorded compares the
 * recorded primary status, secondary status and elaboration. refuseCall makes the engine refuse a
 * later call of one kind. The tests check which writes happen, in what order, where a refused
 * write stops the operation, and which parameter the record names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "EngineWrites.h"
#include "PluginSessionFixture.h"
#include "QvIviTestControl.h"
#include "plugin/ConfigurationSteps.h"

namespace {

using qvtest::EngineAttribute;
using Call = qvivi_test::Call;

// Statuses compared with both the returned status and errorInfo().primary.
constexpr ViStatus kInvalidValue = static_cast<ViStatus>(0xBFFA0010);
constexpr ViStatus kNullPointer = static_cast<ViStatus>(0xBFFA000F);
constexpr ViStatus kInternal = static_cast<ViStatus>(0xBFFA4001);
constexpr ViStatus kUnknownChannel = static_cast<ViStatus>(0xBFFA0020);
constexpr ViStatus kEngineError = static_cast<ViStatus>(0xBFFA1234);
constexpr ViStatus kEngineWarning = static_cast<ViStatus>(0x3FFA1234);

class ConfigurationOperationsTest : public qvtest::PluginSessionFixture {
 protected:
  ConfigurationOperationsTest() {
    using E = EngineAttribute;
    // 1150098 starts as "VAL_NO_SOURCE", which the export tests replace rather than join.
    qvtest::addEngineAttributes(vi_, {{1250005, E::Boolean, true},
                                      {1250004, E::Real64, true},
                                      {1250001, E::Real64, true},
                                      {1250002, E::Real64, true},
                                      {1250003, E::Int32, true},
                                      {1250103, E::Real64, true},
                                      {1250006, E::Real64, true},
                                      {1250012, E::Int32, false},
                                      {1250013, E::String, false},
                                      {1250014, E::Int32, false},
                                      {1250015, E::Real64, false},
                                      {1250016, E::Real64, false},
                                      {1250017, E::Real64, false},
                                      {1250018, E::Int32, false},
                                      {1150006, E::Real64, false},
                                      {1150012, E::Int32, false},
                                      {1150013, E::Real64, false},
                                      {1150014, E::Real64, false},
                                      {1150093, E::Boolean, false},
                                      {1250201, E::Int32, false},
                                      {1250204, E::Int32, false},
                                      {1250205, E::Int32, false},
                                      {1250206, E::Int32, false},
                                      {1150067, E::Boolean, false},
                                      {1250009, E::Int64, false},
                                      {1150009, E::Real64, false},
                                      {1250011, E::Real64, false},
                                      {1150001, E::Int64, false},
                                      {1150004, E::Boolean, false},
                                      {1250109, E::Real64, false},
                                      {1250008, E::Int64, false},
                                      {1250010, E::Real64, false},
                                      {1150002, E::String, false},
                                      {1150003, E::String, false},
                                      {1150007, E::String, false},
                                      {1150077, E::Int32, false},
                                      {1150080, E::Int64, false},
                                      {1150272, E::Int32, false},
                                      {1150119, E::Boolean, false},
                                      {1150120, E::Boolean, false},
                                      {1150068, E::Boolean, false},
                                      {1150122, E::Int32, false},
                                      {1150098, E::String, false, "VAL_NO_SOURCE"},
                                      {1150091, E::String, false},
                                      {1100119, E::Real64, false}});
    // Registration is not reported by writes().
    mark();
  }
  // Writes from here on are the ones `writes` reports.
  void mark() { from_ = qvivi_test::calls().size(); }
  std::vector<std::string> writes() const { return qvtest::engineWrites(from_); }
  // The read's status is ignored, so a failed read gives an empty string from the zeroed buffer.
  std::string text(ViAttr id) {
    ViChar buffer[256] = {};
    Ivi_GetAttributeViString(vi_, nullptr, id, 0, sizeof buffer, buffer);
    return buffer;
  }
  // A position beyond the engine's eight is named in the elaboration, with no secondary status.
  void expectRecorded(ViStatus primary, int32_t message, ViInt32 position) {
    const ErrorInfo info = errorInfo();
    EXPECT_EQ(info.primary, primary);
    // Positions 1 to 8 become the secondary status, and 0 means no parameter is named. For
    // position 9, the secondary is 0 and the elaboration is message, newline, elaboration(3232), a
    // space and "9".
    EXPECT_EQ(info.secondary, position != 0 && position <= 8 ? Ivi_ParamPositionError(position) : 0);
    EXPECT_EQ(info.elaboration, position <= 8 ? elaboration(message)
                                              : elaboration(message) + "\n" + elaboration(3232) + " " +
                                                    std::to_string(position));
  }
  // Calls made through this reference dispatch virtually; a call qualified with cTarvixBasicImpl::
  // runs the base implementation itself.
  tarvixcommon::cTarvixBasicImpl& generic() { return *device_; }
  // The engine refuses the `nth` call of this kind from now on.
  static void refuseCall(Call call, int nth) {
    // For nth 1 the very next call of that kind is refused. For nth 2, a hook runs after the next
    // call and arms the refusal for the one after it, so the second call fails.
    if (nth <= 1) {
      qvivi_test::setNextResult(call, kEngineError);
    } else {
      qvivi_test::setAfterNextCall(call, [call, nth] { refuseCall(call, nth - 1); });
    }
  }

  size_t from_ = 0;
};

TEST_F(ConfigurationOperationsTest, VerticalWritesInOrderAndStopsAtAFailingWrite) {
  EXPECT_EQ(generic().ConfigureVertical(vi_, "0", 2.0, 0.5, 1, 10.0, ViBoolean{1}), 0);
  EXPECT_EQ(writes(),
            (std::vector<std::string>{"\"0\" 1250005/1=1", "\"0\" 1250004/1=10", "\"0\" 1250001/1=2",
                                      "\"0\" 1250002/1=0.5", "\"0\" 1250003/1=1"}));
  // written is the number of writes that succeed before the refused one.
  struct Case {
    Call call;
    int32_t message;
    ViInt32 position;
    size_t written;
  };
  for (const Case& c :
       {Case{Call::Ivi_SetAttributeViBoolean, 3160, 7, 0}, Case{Call::Ivi_SetAttributeViReal64, 3161, 6, 1},
        Case{Call::Ivi_SetAttributeViInt32, 3164, 5, 4}}) {
    mark();
    qvivi_test::setNextResult(c.call, kEngineError);
    EXPECT_EQ(generic().ConfigureChannel(vi_, "0", 2.0, 0.5, 1, 10.0, ViBoolean{1}), kEngineError);
    expectRecorded(kEngineError, c.message, c.position);
    // The refused write is logged too, hence the +1, and nothing follows it.
    EXPECT_EQ(writes().size(), c.written + 1) << c.message;
  }
}

TEST_F(ConfigurationOperationsTest, ChannelCharacteristicsPerListedChannel) {
  // Channels are handled in list order, two writes each.
  EXPECT_EQ(generic().ConfigureChanCharacteristics(vi_, "1,0", 50.0, 2e8), 0);
  EXPECT_EQ(writes(), (std::vector<std::string>{"\"1\" 1250103/0=50", "\"1\" 1250006/0=200000000",
                                                "\"0\" 1250103/0=50", "\"0\" 1250006/0=200000000"}));
  mark();
  // The unknown "7" stops the whole list before channel "0" is written.
  EXPECT_LT(generic().ConfigureChanCharacteristics(vi_, "0,7", 50.0, 2e8), 0);
  EXPECT_TRUE(writes().empty());
}

TEST_F(ConfigurationOperationsTest, AcquisitionRecordConfiguresHorizontalThenStartTime) {
  EXPECT_EQ(generic().ConfigureAcquisitionRecord(vi_, 0.001, 1000, 2e-6), 0);
  // The 1000000 is 1000 points / 0.001 s; the start time is written as the double nearest 2e-6.
  EXPECT_EQ(writes(), (std::vector<std::string>{
                          "null 1150067/0=0", "null 1250009/0=1000", "null 1150009/0=1000000",
                          "null 1250011/0=0", "null 1150001/0=1", "null 1250109/0=1.9999999999999999e-06"}));
  mark();
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViInt64, kEngineError);
  EXPECT_EQ(generic().ConfigureHorizontal(vi_, 0.001, 1000, 50.0), kEngineError);
  // The first Int64 write carries the 1000 points, the third argument.
  expectRecorded(kEngineError, 3083, 3);
}

TEST_F(ConfigurationOperationsTest, HorizontalTimingKeepsTheFirstWarning) {
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViBoolean, kEngineWarning);
  // The warning from the first write does not stop the later ones; it is returned at the end.
  EXPECT_EQ(generic().ConfigureHorizontalTiming(vi_, 1e6, 1000, 10.0, 3, ViBoolean{1}), kEngineWarning);
  EXPECT_EQ(writes().front(), "null 1150004/1=1");
  EXPECT_EQ(writes().back(), "null 1150001/0=3");
}

TEST_F(ConfigurationOperationsTest, NumberOfRecords) {
  // Mode 2 is refused as kInternal, with the record naming the third argument.
  EXPECT_EQ(generic().ConfigureNumberOfRecords(vi_, "0", 2, 5), kInternal);
  expectRecorded(kInternal, 3087, 3);
  EXPECT_TRUE(writes().empty());
  // The attributes are the session's: the list names channels the session has, and no write names one.
  EXPECT_EQ(generic().ConfigureNumberOfRecords(vi_, "0,7", 1, 5), kUnknownChannel);
  EXPECT_EQ(errorInfo().primary, kUnknownChannel);
  EXPECT_TRUE(writes().empty());

  EXPECT_EQ(generic().ConfigureNumberOfRecords(vi_, "0", 0, 5), 0);
  // Two of the writes use an empty channel and 4 after the slash.
  EXPECT_EQ(writes(), (std::vector<std::string>{"null 1150119/0=0", "null 1150068/0=1", "\"\" 1150080/4=1",
                                                "\"\" 1150272/4=1"}));
  // A value the user set stays.
  ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, 1150080, 1, 7), 0);
  mark();
  EXPECT_EQ(generic().ConfigureNumberOfRecords(vi_, "0", 0, 5), 0);
  EXPECT_EQ(writes(), (std::vector<std::string>{"null 1150119/0=0", "null 1150068/0=1", "\"\" 1150272/4=1"}));

  mark();
  const ViInt64 many = 5'000'000'000;
  // 5e9 fits the 64-bit attribute and is written unchanged.
  EXPECT_EQ(generic().ConfigureNumberOfRecords(vi_, "0", 1, many), 0);
  EXPECT_EQ(writes(),
            (std::vector<std::string>{"null 1150001/0=5000000000", "null 1150119/0=1", "\"\" 1150272/4=0"}));
}

TEST_F(ConfigurationOperationsTest, NumberOfSamples) {
  EXPECT_EQ(generic().cTarvixBasicImpl::ConfigureNumberOfSamples(vi_, "0", 1, 4096), 0);
  EXPECT_EQ(writes(), (std::vector<std::string>{"null 1150122/0=4096", "null 1150120/0=1", "\"\" 1250012/4=6",
                                                "\"\" 1150077/4=477"}));
  mark();
  EXPECT_EQ(generic().cTarvixBasicImpl::ConfigureNumberOfSamples(vi_, "0", 0, 4096), 0);
  EXPECT_EQ(writes(),
            (std::vector<std::string>{"null 1150120/0=0", "\"\" 1250012/4=1004", "\"\" 1150077/4=388"}));
  // A count the engine's 32 bits cannot hold is refused before any write.
  for (ViInt64 count : {ViInt64{1} << 32, ViInt64{std::numeric_limits<ViInt32>::min()} - 1}) {
    mark();
    EXPECT_EQ(generic().cTarvixBasicImpl::ConfigureNumberOfSamples(vi_, "0", 1, count), kInvalidValue);
    EXPECT_EQ(errorInfo().secondary, Ivi_ParamPositionError(4));
    EXPECT_TRUE(writes().empty());
  }
  // Mode -1 is refused as kInternal.
  EXPECT_EQ(generic().cTarvixBasicImpl::ConfigureNumberOfSamples(vi_, "0", -1, 1), kInternal);
}

TEST_F(ConfigurationOperationsTest, TriggerSourceRules) {
  // 1002 with "VAL_IMMEDIATE" is refused with 3167 and no parameter named.
  EXPECT_EQ(generic().ConfigureTriggerSource(vi_, "VAL_IMMEDIATE", 1002, 0.0, 0.0),
            tarvixcommon::kErrorImmediateDigitalTrigger);
  expectRecorded(tarvixcommon::kErrorImmediateDigitalTrigger, 3167, 0);
  EXPECT_TRUE(writes().empty());
  EXPECT_EQ(generic().ConfigureTriggerSource(vi_, "VAL_IMMEDIATE", 6, 0.0, 0.0), 0);

  mark();
  // Holdoff and delay both nonzero are refused, but only after the trigger type and source have
  // been written.
  EXPECT_EQ(generic().ConfigureTriggerEdge(vi_, "0", 0.5, 1, 1, 1e-6, 1e-6),
            tarvixcommon::kErrorHoldoffAndDelay);
  EXPECT_EQ(errorInfo().primary, tarvixcommon::kErrorHoldoffAndDelay);
  EXPECT_EQ(writes(), (std::vector<std::string>{"null 1250012/0=1", "null 1250013/0=\"0\""}));

  mark();
  EXPECT_EQ(generic().ConfigureTriggerHysteresis(vi_, "1", 0.5, 0.1, 1, 2, 0.0, 1e-6), 0);
  EXPECT_EQ(writes(), (std::vector<std::string>{"null 1250012/0=1001", "null 1250013/0=\"1\"",
                                                "null 1250015/0=9.9999999999999995e-07", "null 1250016/0=0",
                                                "null 1250017/0=0.5", "null 1250018/0=1",
                                                "null 1150006/0=0.10000000000000001", "null 1250014/0=2"}));
}

TEST_F(ConfigurationOperationsTest, ElaboratedTriggerStepsRecordTheFirstWarning) {
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViInt32, kEngineWarning);
  // A warning from the first Int32 write is recorded with 3143, and all three writes still happen.
  EXPECT_EQ(generic().ConfigureEdgeTrigger(vi_, 0.5, 1, 0), kEngineWarning);
  expectRecorded(kEngineWarning, 3143, 0);
  EXPECT_EQ(writes().size(), 3u);

  mark();
  // 1004 writes the software trigger source name and the holdoff.
  EXPECT_EQ(generic().ConfigureTrigger(vi_, 1004, 1e-3), 0);
  EXPECT_EQ(writes(), (std::vector<std::string>{"null 1250012/0=1004", "null 1250013/0=\"VAL_SW_TRIG_FUNC\"",
                                                "null 1250016/0=0.001"}));
}

// An argument no setting can hold (one that is not finite, a horizontal value the device resolves no
// record from, trigger window levels out of order) is refused before the operation's first write,
// named by its step's elaboration and its position in the call; a composite refuses a later part's
// argument before its first part writes.
TEST_F(ConfigurationOperationsTest, AnArgumentNoSettingCanHoldIsRefusedBeforeAnyWrite) {
  // Every row expects kInvalidValue, its message and its position, with no write.
  const ViReal64 nan = std::nan(""), inf = HUGE_VAL;
  auto& g = generic();
  const struct {
    const char* what;
    std::function<ViStatus()> call;
    int32_t message;  // 0 for none
    ViInt32 position;
  } rows[] = {
      {"vertical, probe attenuation", [&] { return g.ConfigureVertical(vi_, "0", 2.0, 0.5, 1, nan, 1); },
       3161, 6},
      {"channel, offset", [&] { return g.ConfigureChannel(vi_, "0", 2.0, -inf, 1, 10.0, 1); }, 3163, 4},
      {"channel characteristics", [&] { return g.ConfigureChanCharacteristics(vi_, "0,1", 50.0, nan); }, 3159,
       4},
      {"horizontal, infinite time", [&] { return g.ConfigureHorizontal(vi_, inf, 1000, 50.0); }, 3234, 2},
      {"multi horizontal, no time", [&] { return g.ConfigureMultiHorizontal(vi_, 0.0, 1000, 50.0, 1); }, 3234,
       2},
      // The rate made of a time per record so short that it is not finite is the time per record's.
      {"horizontal, a time per record of no rate",
       [&] { return g.ConfigureHorizontal(vi_, 1e-320, 1000, 50.0); }, 3234, 2},
      {"horizontal rate, no points", [&] { return g.ConfigureHorizontalRate(vi_, 1e6, 0, 50.0); }, 3083, 3},
      {"horizontal rate, beyond the record", [&] { return g.ConfigureHorizontalRate(vi_, 1e6, 1000, 100.5); },
       3084, 4},
      {"multi horizontal rate, no records",
       [&] { return g.ConfigureMultiHorizontalRate(vi_, 1e6, 1000, 50.0, 0); }, 3085, 5},
      {"horizontal timing, negative rate",
       [&] { return g.ConfigureHorizontalTiming(vi_, -1e6, 1000, 50.0, 1, 1); }, 3233, 2},
      {"number of records, none", [&] { return g.ConfigureNumberOfRecords(vi_, "0", 1, 0); }, 3085, 4},
      {"number of samples, beyond 32 bits",
       [&] { return g.cTarvixBasicImpl::ConfigureNumberOfSamples(vi_, "0", 1, ViInt64{1} << 32); }, 3235, 4},
      {"acquisition record, start time", [&] { return g.ConfigureAcquisitionRecord(vi_, 1e-3, 1000, nan); },
       3086, 4},
      {"clock delay", [&] { return g.cTarvixBasicImpl::AdjustSampleClockRelativeDelay(vi_, inf); }, 3133, 2},
      {"trigger source, holdoff", [&] { return g.ConfigureTriggerSource(vi_, "0", 1, 0.0, nan); }, 3150, 5},
      {"trigger, holdoff", [&] { return g.ConfigureTrigger(vi_, 1, -inf); }, 3150, 3},
      {"edge trigger source, level", [&] { return g.ConfigureEdgeTriggerSource(vi_, "0", nan, 1); }, 3148, 3},
      {"hysteresis trigger", [&] { return g.ConfigureHysteresisTrigger(vi_, 0.5, inf, 1, 1); }, 3147, 3},
      {"window trigger, equal levels", [&] { return g.ConfigureWindowTrigger(vi_, 0.5, 0.5, 1, 2); }, 3141,
       2},
      {"window trigger, low level", [&] { return g.ConfigureWindowTrigger(vi_, nan, 0.5, 1, 2); }, 3145, 2},
      {"trigger edge, level", [&] { return g.ConfigureTriggerEdge(vi_, "0", nan, 1, 1, 0.0, 0.0); }, 3148, 3},
      {"trigger hysteresis, delay",
       [&] { return g.ConfigureTriggerHysteresis(vi_, "1", 0.5, 0.1, 1, 2, 0.0, nan); }, 3152, 8},
      {"trigger window, levels", [&] { return g.ConfigureTriggerWindow(vi_, "0", 0.5, 0.1, 2, 1, 0.0, 0.0); },
       3141, 3},
      {"trigger digital, delay", [&] { return g.ConfigureTriggerDigital(vi_, "VAL_PFI_0", 1, 0.0, inf); },
       3152, 5},
      {"trigger software, holdoff", [&] { return g.ConfigureTriggerSoftware(vi_, nan, 0.0); }, 3150, 2},
      {"trigger video, holdoff",
       [&] { return g.cTarvixBasicImpl::ConfigureTriggerVideo(vi_, "0", 1, 1, 2, 17, 1, 3, inf, 0.0); }, 3150,
       9},
      {"trigger video, delay",
       [&] { return g.cTarvixBasicImpl::ConfigureTriggerVideo(vi_, "0", 1, 1, 2, 17, 1, 3, 0.0, nan); }, 3152,
       10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    mark();
    EXPECT_EQ(row.call(), kInvalidValue);
    expectRecorded(kInvalidValue, row.message, row.position);
    EXPECT_TRUE(writes().empty());
  }
  // Levels in order (0.1 below 0.5) are accepted, unlike the equal and reversed rows.
  EXPECT_EQ(g.ConfigureTriggerWindow(vi_, "0", 0.1, 0.5, 2, 1, 0.0, 0.0), 0);
}

// A value the engine refuses inside an operation that another one called is named as the caller
// names it: at the caller's position of the argument it came from, by its line alone where the
// caller fixed the value itself; the called operation, called alone, names its own.
TEST_F(ConfigurationOperationsTest, AnEngineRefusalIsNamedAtTheCallersParameter) {
  auto& g = generic();
  const struct {
    const char* what;
    Call refused;
    int nth;
    std::function<ViStatus()> call;
    int32_t message;
    ViInt32 position;
  } rows[] = {
      {"horizontal, rate of the time per record", Call::Ivi_SetAttributeViReal64, 1,
       [&] { return g.ConfigureHorizontal(vi_, 1e-3, 1000, 50.0); }, 3234, 2},
      {"horizontal, its one record", Call::Ivi_SetAttributeViInt64, 2,
       [&] { return g.ConfigureHorizontal(vi_, 1e-3, 1000, 50.0); }, 3085, 0},
      {"multi horizontal, rate of the time per record", Call::Ivi_SetAttributeViReal64, 1,
       [&] { return g.ConfigureMultiHorizontal(vi_, 1e-3, 1000, 50.0, 3); }, 3234, 2},
      {"multi horizontal, records", Call::Ivi_SetAttributeViInt64, 2,
       [&] { return g.ConfigureMultiHorizontal(vi_, 1e-3, 1000, 50.0, 3); }, 3085, 5},
      {"acquisition record, rate of the time per record", Call::Ivi_SetAttributeViReal64, 1,
       [&] { return g.ConfigureAcquisitionRecord(vi_, 1e-3, 1000, 2e-6); }, 3234, 2},
      {"acquisition record, its reference position", Call::Ivi_SetAttributeViReal64, 2,
       [&] { return g.ConfigureAcquisitionRecord(vi_, 1e-3, 1000, 2e-6); }, 3084, 0},
      {"acquisition record, its one record", Call::Ivi_SetAttributeViInt64, 2,
       [&] { return g.ConfigureAcquisitionRecord(vi_, 1e-3, 1000, 2e-6); }, 3085, 0},
      {"horizontal rate, its one record", Call::Ivi_SetAttributeViInt64, 2,
       [&] { return g.ConfigureHorizontalRate(vi_, 1e6, 1000, 50.0); }, 3085, 0},
      {"multi horizontal rate, rate", Call::Ivi_SetAttributeViReal64, 1,
       [&] { return g.ConfigureMultiHorizontalRate(vi_, 1e6, 1000, 50.0, 3); }, 3233, 2},
      {"horizontal timing, rate", Call::Ivi_SetAttributeViReal64, 1,
       [&] { return g.ConfigureHorizontalTiming(vi_, 1e6, 1000, 50.0, 3, 0); }, 3233, 2},
      {"trigger edge, its trigger type", Call::Ivi_SetAttributeViInt32, 1,
       [&] { return g.ConfigureTriggerEdge(vi_, "0", 0.5, 1, 1, 0.0, 1e-6); }, 3136, 0},
      {"trigger edge, source", Call::Ivi_SetAttributeViString, 1,
       [&] { return g.ConfigureTriggerEdge(vi_, "0", 0.5, 1, 1, 0.0, 1e-6); }, 3149, 2},
      {"trigger edge, delay", Call::Ivi_SetAttributeViReal64, 1,
       [&] { return g.ConfigureTriggerEdge(vi_, "0", 0.5, 1, 1, 0.0, 1e-6); }, 3152, 7},
      {"trigger edge, holdoff", Call::Ivi_SetAttributeViReal64, 2,
       [&] { return g.ConfigureTriggerEdge(vi_, "0", 0.5, 1, 1, 1e-6, 0.0); }, 3150, 6},
      {"trigger hysteresis, holdoff", Call::Ivi_SetAttributeViReal64, 2,
       [&] { return g.ConfigureTriggerHysteresis(vi_, "1", 0.5, 0.1, 1, 2, 1e-6, 0.0); }, 3150, 7},
      {"trigger window, delay", Call::Ivi_SetAttributeViReal64, 1,
       [&] { return g.ConfigureTriggerWindow(vi_, "0", 0.1, 0.5, 2, 1, 0.0, 1e-6); }, 3152, 8},
      {"trigger digital, delay", Call::Ivi_SetAttributeViReal64, 1,
       [&] { return g.ConfigureTriggerDigital(vi_, "VAL_PFI_0", 1, 0.0, 1e-6); }, 3152, 5},
      {"trigger digital, holdoff", Call::Ivi_SetAttributeViReal64, 2,
       [&] { return g.ConfigureTriggerDigital(vi_, "VAL_PFI_0", 1, 1e-6, 0.0); }, 3150, 4},
      {"trigger software, its source", Call::Ivi_SetAttributeViString, 1,
       [&] { return g.ConfigureTriggerSoftware(vi_, 1e-6, 0.0); }, 3149, 0},
      {"trigger software, delay", Call::Ivi_SetAttributeViReal64, 1,
       [&] { return g.ConfigureTriggerSoftware(vi_, 0.0, 1e-6); }, 3152, 3},
      {"trigger software, holdoff", Call::Ivi_SetAttributeViReal64, 2,
       [&] { return g.ConfigureTriggerSoftware(vi_, 1e-6, 0.0); }, 3150, 2},
      {"trigger immediate, its holdoff", Call::Ivi_SetAttributeViReal64, 2,
       [&] { return g.ConfigureTriggerImmediate(vi_); }, 3150, 0},
      {"trigger video, delay", Call::Ivi_SetAttributeViReal64, 1,
       [&] { return g.cTarvixBasicImpl::ConfigureTriggerVideo(vi_, "0", 1, 1, 2, 17, 1, 3, 0.0, 1e-6); },
       3152, 10},
      {"trigger video, holdoff", Call::Ivi_SetAttributeViReal64, 2,
       [&] { return g.cTarvixBasicImpl::ConfigureTriggerVideo(vi_, "0", 1, 1, 2, 17, 1, 3, 1e-6, 0.0); },
       3150, 9},
      {"trigger source, delay", Call::Ivi_SetAttributeViReal64, 1,
       [&] { return g.ConfigureTriggerSource(vi_, "0", 1, 1e-6, 0.0); }, 3152, 4},
      {"trigger source, holdoff", Call::Ivi_SetAttributeViReal64, 2,
       [&] { return g.ConfigureTriggerSource(vi_, "0", 1, 0.0, 1e-6); }, 3150, 5},
      {"trigger source, trigger type", Call::Ivi_SetAttributeViInt32, 1,
       [&] { return g.ConfigureTriggerSource(vi_, "0", 1, 0.0, 0.0); }, 3136, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // A refusal is armed before each call and is used up by that call's nth write of the kind.
    refuseCall(row.refused, row.nth);
    EXPECT_EQ(row.call(), kEngineError);
    expectRecorded(kEngineError, row.message, row.position);
  }
}

TEST_F(ConfigurationOperationsTest, EdgeTriggerSourceByKindOfSource) {
  struct Case {
    const char* source;
    std::vector<std::string> afterSlope;
  };
  // afterSlope lists the writes that follow source, level and slope for each kind of source.
  const Case cases[] = {
      {"VAL_EXTERNAL", {"null 1150006/0=0"}},
      {"0", {"null 1250012/0=1", "null 1150006/0=0"}},
      {"VAL_IMMEDIATE", {"null 1250012/0=6"}},
      {"VAL_PFI_1", {"null 1250012/0=1002"}},
  };
  for (const Case& c : cases) {
    mark();
    EXPECT_EQ(generic().ConfigureEdgeTriggerSource(vi_, c.source, 0.25, 1), 0) << c.source;
    std::vector<std::string> expected{"null 1250013/0=\"" + std::string(c.source) + "\"",
                                      "null 1250017/0=0.25", "null 1250018/0=1"};
    expected.insert(expected.end(), c.afterSlope.begin(), c.afterSlope.end());
    EXPECT_EQ(writes(), expected) << c.source;
    // The channel test's error information is gone.
    EXPECT_EQ(errorInfo().primary, 0) << c.source;
  }
}

TEST_F(ConfigurationOperationsTest, VideoTriggerRunsItsPartsThenCouplingAndRestore) {
  EXPECT_EQ(
      generic().cTarvixBasicImpl::ConfigureTriggerVideo(vi_, "0", ViBoolean{1}, 1, 2, 17, 1, 3, 0.0, 0.0), 0);
  // The source is written twice, once by each part, before coupling and the final Boolean.
  EXPECT_EQ(writes(), (std::vector<std::string>{
                          "null 1250012/0=5", "null 1250013/0=\"0\"", "null 1250015/0=0", "null 1250016/0=0",
                          "null 1250013/0=\"0\"", "null 1250201/0=1", "null 1250205/0=2", "null 1250204/0=1",
                          "null 1250206/0=17", "null 1250014/0=3", "null 1150093/0=1"}));
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViInt32, kEngineWarning);
  // The line number write's warning is recorded with 3153.
  EXPECT_EQ(generic().ConfigureTVTriggerLineNumber(vi_, 3), kEngineWarning);
  expectRecorded(kEngineWarning, 3153, 0);
}

TEST_F(ConfigurationOperationsTest, ExportSignalJoinsWholeTerminals) {
  auto exportRef = [&](const char* terminal) {
    return generic().cTarvixBasicImpl::ExportSignal(vi_, 1, terminal);
  };
  // "VAL_PFI_0" replaces the initial "VAL_NO_SOURCE" instead of being joined to it.
  EXPECT_EQ(exportRef("VAL_PFI_0"), 0);
  EXPECT_EQ(text(1150098), "VAL_PFI_0");
  mark();
  EXPECT_EQ(exportRef("VAL_PFI_0"), 0);
  EXPECT_TRUE(writes().empty());
  EXPECT_EQ(exportRef("VAL_PFI_1"), 0);
  EXPECT_EQ(text(1150098), "VAL_PFI_0,VAL_PFI_1");
  // "VAL_NO_SOURCE" clears the whole list.
  EXPECT_EQ(exportRef("VAL_NO_SOURCE"), 0);
  EXPECT_EQ(text(1150098), "VAL_NO_SOURCE");
  // A terminal whose name another one's contains is still added.
  EXPECT_EQ(exportRef("VAL_PFI_10"), 0);
  EXPECT_EQ(exportRef("VAL_PFI_1"), 0);
  // "VAL_PFI_1" is added although "VAL_PFI_10" contains it, because whole names are compared.
  EXPECT_EQ(text(1150098), "VAL_PFI_10,VAL_PFI_1");
  mark();
  // Surrounding spaces are ignored, so this matches the listed terminal and nothing is written.
  EXPECT_EQ(exportRef(" VAL_PFI_1 "), 0);
  EXPECT_TRUE(writes().empty());
  EXPECT_EQ(exportRef(nullptr), kNullPointer);
}

TEST_F(ConfigurationOperationsTest, ExportSignalReplacesOrRefuses) {
  EXPECT_EQ(generic().cTarvixBasicImpl::ExportSignal(vi_, 100, "VAL_PFI_0"), 0);
  // For 100 and 101, a second terminal replaces the first.
  EXPECT_EQ(generic().cTarvixBasicImpl::ExportSignal(vi_, 100, "VAL_PFI_1"), 0);
  EXPECT_EQ(text(1150003), "VAL_PFI_1");
  EXPECT_EQ(generic().cTarvixBasicImpl::ExportSignal(vi_, 101, "VAL_RTSI_7"), 0);
  EXPECT_EQ(text(1150091), "VAL_RTSI_7");
  mark();
  // Signal 0 succeeds and, like the refused signals after it, leaves no write.
  EXPECT_EQ(generic().cTarvixBasicImpl::ExportSignal(vi_, 0, "VAL_PFI_0"), 0);
  for (ViInt32 signal : {14, 16, 99, 102, -1}) {
    EXPECT_EQ(generic().cTarvixBasicImpl::ExportSignal(vi_, signal, "VAL_PFI_0"), kInvalidValue) << signal;
    expectRecorded(kInvalidValue, 3132, 2);
  }
  EXPECT_TRUE(writes().empty());
}

TEST_F(ConfigurationOperationsTest, ClockDelayAndOutputsOfTheReads) {
  // Three writes for the clock settings.
  EXPECT_EQ(generic().ConfigureClock(vi_, "VAL_PXI_CLOCK", "VAL_NO_SOURCE", "VAL_RTSI_7", ViBoolean{1}), 0);
  EXPECT_EQ(writes().size(), 3u);
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViReal64, kEngineWarning);
  EXPECT_EQ(generic().cTarvixBasicImpl::AdjustSampleClockRelativeDelay(vi_, 1e-9), kEngineWarning);
  expectRecorded(kEngineWarning, 3133, 0);

  // A null output is refused with the record naming the second parameter.
  EXPECT_EQ(generic().ActualRecordLength(vi_, nullptr), kNullPointer);
  expectRecorded(kNullPointer, 3082, 2);
  EXPECT_EQ(generic().SampleRate(vi_, nullptr), kNullPointer);
  expectRecorded(kNullPointer, 3081, 2);

  ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, 1250008, 0, 2000), 0);
  ViInt32 length = 0;
  EXPECT_EQ(generic().ActualRecordLength(vi_, &length), 0);
  EXPECT_EQ(length, 2000);
  // A length the 32-bit output cannot hold is refused, not cut.
  ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, nullptr, 1250008, 0, ViInt64{1} << 32), 0);
  length = 7;
  // 2^32 cannot fit the ViInt32 output, so the call fails and the output keeps its 7.
  EXPECT_EQ(generic().ActualRecordLength(vi_, &length), kInternal);
  EXPECT_EQ(errorInfo().primary, kInternal);
  EXPECT_EQ(length, 7);
}

}  // namespace
