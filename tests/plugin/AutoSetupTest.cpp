/*
 * Tests TarvixSub_AutoSetup, and the device's own AutoSetup and AutoSetupVertical, against a
 * SignalDevice. The fixture installs that device in place of its own before any test runs. The
 * device logs every call as a "Name(arguments)" string and answers from one signal entry per
 * channel, read by this file's comments as half the swing, the offset and the frequency in Hz.
 * Each test sets signal entries or stall and failure switches on the device, then runs the auto
 * setup. It then checks the returned status, the recorded error information, the final vertical
 * ranges and the order of the logged calls. The helpers below cut that log by call name or after
 * the last horizontal timing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "EngineWrites.h"
#include "FakeClock.h"
#include "PluginSessionFixture.h"
#include "SignalDevice.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"

namespace {

using qvtest::EngineAttribute;
using qvtest::SignalDevice;
using Strings = std::vector<std::string>;

// Statuses the auto setup returns or the device is told to return; tests compare them with both
// the returned status and errorInfo().primary.
constexpr ViStatus kNoSignalFound = static_cast<ViStatus>(0x3FFA4004);
constexpr ViStatus kInternal = static_cast<ViStatus>(0xBFFA4001);
constexpr ViStatus kStatusError = static_cast<ViStatus>(0xBFFA1234);
constexpr ViStatus kStatusWarning = static_cast<ViStatus>(0x3FFA1234);
constexpr ViStatus kOutOfMemory = static_cast<ViStatus>(0xBFFF003C);

class AutoSetupTest : public qvtest::PluginSessionFixture {
 protected:
  // The order matters: the attributes must be registered before the writes below, and the
  // SignalDevice must be installed before any test calls the plug-in.
  AutoSetupTest() {
    using E = EngineAttribute;
    // Only entries whose third field is true are written per channel below; the others are
    // written, if at all, with a null channel.
    qvtest::addEngineAttributes(vi_, {{1250004, E::Real64, true},
                                      {1250005, E::Boolean, true},
                                      {1250003, E::Int32, true},
                                      {1250103, E::Real64, true},
                                      {1150106, E::Boolean, false},
                                      {1150073, E::Real64, false},
                                      {1150070, E::Int32, false},
                                      {1150071, E::Int32, false},
                                      {1150001, E::Int64, false},
                                      {1250009, E::Int64, false},
                                      {1150009, E::Real64, false},
                                      {1150100, E::Int32, false},
                                      {1250106, E::Int32, false},
                                      {1250010, E::Real64, false},
                                      {1250008, E::Int64, false}});
    // Both channels start from the same values, so a test only has to set what makes one channel
    // differ.
    for (const char* channel : {"0", "1"}) {
      EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, channel, 1250004, 0, 1.0), 0);
      EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, channel, 1250103, 0, 1000000.0), 0);
      EXPECT_EQ(Ivi_SetAttributeViBoolean(vi_, channel, 1250005, 0, 1), 0);
      EXPECT_EQ(Ivi_SetAttributeViInt32(vi_, channel, 1250003, 0, 1), 0);
    }
    EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, 1150073, 0, 1e9), 0);
    // The stalled acquisitions are ended by an abort.
    EXPECT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, 1250106, 0, 1), 0);
    // signals_ stays a plain alias: ownership moves to device_ a few lines below.
    signals_ = new SignalDevice;
    // The pointer is stored as the base class, so it is cast to cTarvixBase* before it is passed.
    EXPECT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, tarvixcommon::kOptionDriver,
                                     static_cast<tarvixcommon::cTarvixBase*>(signals_)),
              0);
    // The fixture's own device is released and replaced, so device_ and signals_ name the same
    // object from here on.
    delete device_;
    device_ = signals_;
    signals_->setChannelCount(2);
    signals_->useTables();
    signals_->signals.resize(2);
    EXPECT_EQ(signals_->growPointsDone(vi_, 1e6), 0);
  }
  // The last range ConfigureVertical gave each channel.
  std::vector<double> finalRanges() const { return signals_->ranges; }
  // Every ConfigureHorizontalTiming call in log order, final timing last.
  Strings timings() const { return signals_->callsNamed("ConfigureHorizontalTiming"); }
  // Reads the attribute the tests clear to disable channel "1"; a failed read also fails the test.
  bool enabled(const char* channel) const {
    ViBoolean value = 0;
    EXPECT_EQ(Ivi_GetAttributeViBoolean(vi_, channel, 1250005, 0, &value), 0);
    return value != 0;
  }
  // The calls after the last ConfigureHorizontalTiming.
  Strings afterLastTiming() const {
    // Searches from the end for the last entry that begins with the prefix; rfind(…, 0) == 0 is a
    // prefix test.
    const Strings& calls = signals_->calls;
    auto last = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& c) {
      return c.rfind("ConfigureHorizontalTiming(", 0) == 0;
    });
    // base() of the found reverse iterator points one past the match, so the timing call itself is
    // left out. If none is found, base() is begin() and the whole log is returned.
    return Strings(last.base(), calls.end());
  }

  qvtest::FakeClock clock_;
  // Non-owning; valid for the whole test once the constructor has run.
  SignalDevice* signals_ = nullptr;
};

TEST_F(AutoSetupTest, FlatInputsEndAtTheLargestRangeAndFallBack) {
  // Channel "1" starts disabled, yet both channels are checked as enabled at the end.
  EXPECT_EQ(Ivi_SetAttributeViBoolean(vi_, "1", 1250005, 0, 0), 0);
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), kNoSignalFound);
  EXPECT_EQ(errorInfo().primary, kNoSignalFound);
  EXPECT_EQ(finalRanges(), (std::vector<double>{10.0, 10.0}));
  // Prepared first: no acquisition type, no reference trigger export, no clocks, one record.
  const Strings first(signals_->calls.begin(), signals_->calls.begin() + 3);
  EXPECT_EQ(first, (Strings{"ConfigureAcquisition(0)",
                            R"(ConfigureClock("VAL_NO_SOURCE","VAL_NO_SOURCE","VAL_NO_SOURCE",0))",
                            "ConfigureTriggerImmediate()"}));
  // The first call this device records is an Abort.
  const auto names = device_->names();
  EXPECT_EQ(names.front(), "Abort");
  EXPECT_NE(std::find(names.begin(), names.end(), "ExportSignal"), names.end());
  ViInt64 records = 0;
  EXPECT_EQ(Ivi_GetAttributeViInt64(vi_, nullptr, 1150001, 0, &records), 0);
  // The search leaves exactly one record set in the attribute.
  EXPECT_EQ(records, 1);
  // Fallback: real-time limit, 1000 points, reference 50, enforce real time, immediate trigger.
  EXPECT_EQ(timings(), (Strings{"ConfigureHorizontalTiming(1e+09,1000,50,1,1)"}));
  EXPECT_EQ(afterLastTiming().front(), "ConfigureTriggerImmediate()");
  EXPECT_TRUE(enabled("0"));
  EXPECT_TRUE(enabled("1"));
  // 10 V, then 0.5 V, then done: two cycles of three passes each.
  EXPECT_EQ(signals_->callsNamed("ConfigureHorizontalRate").size(), 6u);
  // The third rate call, the last pass of the first cycle, with its exact arguments.
  EXPECT_EQ(signals_->callsNamed("ConfigureHorizontalRate")[2], "ConfigureHorizontalRate(1.1e+07,165000,0)");
  // 10000 for each channel, channel "1" cleared before "0".
  EXPECT_EQ(signals_->callsNamed("ClearWaveformMeasurementStats"),
            (Strings{R"(ClearWaveformMeasurementStats("1",10000))",
                     R"(ClearWaveformMeasurementStats("0",10000))"}));
}

TEST_F(AutoSetupTest, DisabledFiftyOhmChannelIsMeasuredAtHighImpedance) {
  EXPECT_EQ(Ivi_SetAttributeViBoolean(vi_, "1", 1250005, 0, 0), 0);
  EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, "1", 1250103, 0, 50.0), 0);
  // A 2 V swing around 0 V on the channel that starts disabled.
  signals_->signals[1] = {1.0, 0.0, 1000.0};
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), 0);
  // The 50 written to channel "1" is reset once and only on that channel.
  EXPECT_EQ(signals_->callsNamed("ResetAttribute"), (Strings{R"(ResetAttribute("1",1250103))"}));
  // Enabled for the search; it starts from the largest range of its own table (1 V) but is coerced in
  // the high-impedance one: the clipped 1 V span x 1.1 becomes 5 V. Flat channel 0 borrows it.
  EXPECT_EQ(signals_->callsNamed("ConfigureVertical").front(), R"(ConfigureVertical("0",10,0,1,1,1))");
  EXPECT_EQ(signals_->callsNamed("ConfigureVertical")[1], R"(ConfigureVertical("1",1,0,1,1,1))");
  EXPECT_EQ(finalRanges(), (std::vector<double>{5.0, 5.0}));
}

TEST_F(AutoSetupTest, OtherImpedanceWithoutItsTablesFails) {
  // useTables(false) takes the tables away, and channel "1" is then set to 50.
  signals_->useTables(false);
  EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, "1", 1250103, 0, 50.0), 0);
  // Refused with elaboration 3054 before any vertical setting is written.
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), kInternal);
  const auto info = errorInfo();
  EXPECT_EQ(info.primary, kInternal);
  EXPECT_EQ(info.elaboration, elaboration(3054));
  EXPECT_TRUE(signals_->callsNamed("ConfigureVertical").empty());
}

TEST_F(AutoSetupTest, TriggerGoesToTheFirstChannelWithEnoughSwing) {
  // Channel 0 carries a small swing on a large offset: 0.1 V in a 5 V range.
  signals_->signals[0] = {0.05, 2.0, 1000.0};
  signals_->signals[1] = {1.0, 0.5, 1000.0};
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), 0);
  EXPECT_EQ(finalRanges(), (std::vector<double>{5.0, 5.0}));
  // Channel "1" takes the trigger; the level in the next check is 0.5, which equals its offset.
  EXPECT_EQ(signals_->callsNamed("ConfigureTriggerSource").back(), R"(ConfigureTriggerSource("1",1,0,0))");
  EXPECT_EQ(signals_->callsNamed("ConfigureEdgeTrigger").back(), "ConfigureEdgeTrigger(0.5,1,1)");
  // Stats cleared last channel first, after the timing.
  EXPECT_EQ(signals_->calls.back(), R"(ClearWaveformMeasurementStats("0",10000))");

  // With both qualifying, the lower-numbered channel wins.
  signals_->calls.clear();
  // Channel "0" now has a 1 V swing. The log was cleared but the device's other state carries over
  // from the first run.
  signals_->signals[0] = {0.5, 0.0, 1000.0};
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), 0);
  EXPECT_EQ(signals_->callsNamed("ConfigureTriggerSource").back(), R"(ConfigureTriggerSource("0",1,0,0))");
}

TEST_F(AutoSetupTest, ChannelWithoutSignalBorrowsRangeAndProbeScalesIt) {
  EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, "1", 1250004, 0, 10.0), 0);
  signals_->signals[1] = {10.0, 0.0, 1000.0};
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), 0);
  // 20 V span x 1.1 = 22 V at the tip, 2.2 V at the input, coerced to 5 V, 50 V at the tip. Flat
  // channel 0 borrows the 22 V before coercion and takes its table's largest range.
  EXPECT_EQ(finalRanges(), (std::vector<double>{10.0, 50.0}));
  const Strings vertical = signals_->callsNamed("ConfigureVertical");
  // Range 50 and 10 as the fifth argument, matching the 10 written to 1250004 for channel "1".
  EXPECT_EQ(vertical[vertical.size() - 1], R"(ConfigureVertical("1",50,0,1,10,1))");
}

TEST_F(AutoSetupTest, TimingSearchLowersTheRateUntilTheFrequencyIsResolved) {
  signals_->signals[0] = {1.0, 0.0, 1000.0};
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), 0);
  // 1e9 S/s cannot resolve 1 kHz in 16384 points; 1e7 S/s accepts from 1.5 x 1e7 / 16384 = 916 Hz.
  // 1000 Hz x 250 = 250000 S/s, four periods = 1000 points.
  EXPECT_EQ(timings(), (Strings{"ConfigureHorizontalTiming(1e+09,16384,50,1,1)",
                                "ConfigureHorizontalTiming(1e+07,16384,50,1,1)",
                                "ConfigureHorizontalTiming(250000,1000,50,1,1)"}));
  // The trigger source and edge are written before and after the InitiateAcquisition, both at
  // level 0, the offset of channel "0".
  EXPECT_EQ(afterLastTiming(),
            (Strings{R"(ConfigureTriggerSource("0",1,0,0))", "ConfigureEdgeTrigger(0,1,1)",
                     "InitiateAcquisition()", R"(ConfigureTriggerSource("0",1,0,0))",
                     "ConfigureEdgeTrigger(0,1,1)", R"(ClearWaveformMeasurementStats("1",10000))",
                     R"(ClearWaveformMeasurementStats("0",10000))"}));
}

TEST_F(AutoSetupTest, FrequencyBelowOneHertzStillGivesARecord) {
  signals_->signals[0] = {1.0, 0.0, 0.5};
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), 0);
  // 0.5 Hz x 250 is below the lowest rate; the frequency counts as 1 Hz: 4000 points, coerced up.
  EXPECT_EQ(timings().back(), "ConfigureHorizontalTiming(1000,16384,50,1,1)");
  // Five timings in total, the coerced final one included.
  EXPECT_EQ(timings().size(), 5u);
}

TEST_F(AutoSetupTest, RisTriesRatesAboveTheRealTimeLimitWithAnEdgeTrigger) {
  // Setting 1150106 makes the search try rates above the real-time limit.
  EXPECT_EQ(Ivi_SetAttributeViBoolean(vi_, nullptr, 1150106, 0, 1), 0);
  signals_->signals[1] = {1.0, 0.0, 1000.0};
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), 0);
  ViInt32 averages = 0;
  ViInt32 method = 0;
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi_, nullptr, 1150070, 0, &averages), 0);
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi_, nullptr, 1150071, 0, &method), 0);
  // The search leaves 4 in 1150070 and 1 in 1150071.
  EXPECT_EQ(averages, 4);
  EXPECT_EQ(method, 1);
  // Both channels get -1 in 1250006, written in channel order.
  EXPECT_EQ(signals_->callsNamed("SetAttributeViReal64"),
            (Strings{R"(SetAttributeViReal64("0",1250006,-1))", R"(SetAttributeViReal64("1",1250006,-1))"}));
  const Strings& calls = signals_->calls;
  // The last argument, 1 in every real-time timing in this file, is 0 here.
  const auto first = std::find(calls.begin(), calls.end(), "ConfigureHorizontalTiming(1e+10,16384,50,1,0)");
  ASSERT_NE(first, calls.end());
  // The edge trigger setup follows that timing directly, with no immediate trigger in between.
  EXPECT_EQ(*(first + 1), R"(ConfigureTriggerSource("1",1,0,0))");
  EXPECT_EQ(*(first + 2), "ConfigureEdgeTrigger(0,1,1)");
  EXPECT_EQ(*(first + 3), "InitiateAcquisition()");
}

TEST_F(AutoSetupTest, StalledAcquisitionsCompleteAndFallBack) {
  signals_->signals[0] = {1.0, 0.0, 1000.0};
  // A timed status of 0 and no points per millisecond make every acquisition stall.
  signals_->timedStatus = 0;
  signals_->pointsPerMs = 0.0;
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), kNoSignalFound);
  // 1e9, 1e7, 1e5 and 1e3 S/s each stall and are ended; no frequency is measured.
  EXPECT_EQ(signals_->callsNamed("CompleteAcquisition").size(), 4u);
  EXPECT_EQ(std::count_if(signals_->calls.begin(), signals_->calls.end(),
                          [](const std::string& c) { return c.find(",1008)") != std::string::npos; }),
            0);
  // The stalls end in the same fallback timing the flat-input test gets.
  EXPECT_EQ(timings().back(), "ConfigureHorizontalTiming(1e+09,1000,50,1,1)");
}

TEST_F(AutoSetupTest, WaitErrorIsRecordedAndEndsTheAutoSetup) {
  signals_->signals[0] = {1.0, 0.0, 1000.0};
  // A wait status error is returned as is and also recorded.
  signals_->timedStatusError = kStatusError;
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), kStatusError);
  EXPECT_EQ(errorInfo().primary, kStatusError);
  // The search stops after its first timing, and no statistics are cleared.
  EXPECT_EQ(timings().size(), 1u);
  EXPECT_TRUE(signals_->callsNamed("ClearWaveformMeasurementStats").empty());
  // The vertical settings written before stay.
  EXPECT_EQ(finalRanges(), (std::vector<double>{5.0, 5.0}));
}

TEST_F(AutoSetupTest, FailingStepEndsWithItsStatusAndReleasesTheLock) {
  signals_->signals[0] = {1.0, 0.0, 1000.0};
  // FetchMeasurement fails before any timing is tried.
  signals_->failures = {{"FetchMeasurement", kStatusError}};
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), kStatusError);
  EXPECT_TRUE(timings().empty());
  // The lock is free again: another thread can take it.
  ViStatus locked = -1;
  // The check runs on another thread because the failing call's own thread would not be held off
  // by a lock it still had. If the lock were still held, this lock call would not return 0.
  std::thread other([&] {
    locked = Ivi_LockSession(vi_, nullptr);
    Ivi_UnlockSession(vi_, nullptr);
  });
  other.join();
  EXPECT_EQ(locked, 0);
}

TEST_F(AutoSetupTest, FinalTimingAboveTheRealTimeLimitThatStallsFallsBack) {
  EXPECT_EQ(Ivi_SetAttributeViBoolean(vi_, nullptr, 1150106, 0, 1), 0);
  signals_->signals[0] = {1.0, 0.0, 1e7};
  // Only the second timing stalls.
  signals_->stallFromTiming = 2;
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), kNoSignalFound);
  // 1e7 Hz x 250 = 2.5e9 S/s, coerced to 1e10, 4 periods raised to the 16384-point entry.
  EXPECT_EQ(timings(), (Strings{"ConfigureHorizontalTiming(1e+10,16384,50,1,0)",
                                "ConfigureHorizontalTiming(1e+10,16384,50,1,0)",
                                "ConfigureHorizontalTiming(1e+09,1000,50,1,1)"}));
  const Strings& calls = signals_->calls;
  // The stalled acquisition is ended, the trigger goes back to immediate, and the real-time
  // fallback follows.
  const auto stalled = std::find(calls.begin(), calls.end(), "CompleteAcquisition()");
  ASSERT_NE(stalled, calls.end());
  EXPECT_EQ(*(stalled + 1), "ConfigureTriggerImmediate()");
  EXPECT_EQ(*(stalled + 2), "ConfigureHorizontalTiming(1e+09,1000,50,1,1)");
}

TEST_F(AutoSetupTest, EarlierWarningTakesThePlaceOfNoSignalFound) {
  // The warning comes from the preparation step, which runs before any acquisition.
  signals_->failures = {{"ConfigureTriggerImmediate", kStatusWarning}};
  EXPECT_EQ(TarvixSub_AutoSetup(vi_), kStatusWarning);
  EXPECT_NE(errorInfo().primary, kNoSignalFound);
  // Even with the warning, the fallback timing is still written.
  EXPECT_EQ(timings(), (Strings{"ConfigureHorizontalTiming(1e+09,1000,50,1,1)"}));
}

TEST_F(AutoSetupTest, AllocationFailuresAreRecorded) {
  // Zero allocations allowed: the first allocation fails.
  qvtest::failAllocationAfter(0);
  // Called on the device itself: the failure is recorded with elaboration 3053 and before any
  // device call is logged.
  EXPECT_EQ(signals_->AutoSetup(vi_), kOutOfMemory);
  auto info = errorInfo();
  EXPECT_EQ(info.primary, kOutOfMemory);
  EXPECT_EQ(info.elaboration, elaboration(3053));
  EXPECT_TRUE(signals_->calls.empty());

  ViInt32 channel = 5;
  ViReal64 level = 0.0;
  ViReal64 peakToPeak[2] = {};
  ViReal64 probes[2] = {1.0, 1.0};
  // Armed again, because the first call consumed the failure.
  qvtest::failAllocationAfter(0);
  EXPECT_EQ(signals_->AutoSetupVertical(vi_, &channel, &level, peakToPeak, probes), kOutOfMemory);
  info = errorInfo();
  EXPECT_EQ(info.primary, kOutOfMemory);
  EXPECT_EQ(info.elaboration, elaboration(3054));
  // The channel output keeps its 5 when AutoSetupVertical fails with elaboration 3054.
  EXPECT_EQ(channel, 5);
}

}  // namespace
