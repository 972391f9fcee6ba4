/*
 * Checks the reports of the two demo scenarios, a session-API run and a plug-in run, each listing
 * its calls with return codes plus the settings and waveform figures read back. The session test
 * runs its scenario itself. The DemoPlugin fixture takes a report from pluginRun() in SetUp, and
 * its tests read it only through report_. Expected spans, means, frequency and RMS are derived
 * from the range, sample rate and record length reported back, not from the requested constants.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PluginRun.h"
#include "scenario/SessionApiScenario.h"

namespace {

TEST(Demo, TheSessionApiFetchesTheBoardsWaveformsWithTheSettingsReadBack) {
  const qvdemo::SessionApiReport report = qvdemo::runSessionApi();
  for (const qvdemo::CallResult& call : report.calls)
    EXPECT_EQ(call.code, 0) << call.call << " " << call.json;
  // A null firstError confirms that no call failed; the loop above only reports failing calls and
  // does not stop.
  ASSERT_EQ(qvdemo::firstError(report.calls), nullptr);
  EXPECT_EQ(report.calls.back().call, "TarvixSDI_CloseSession");

  // Record length must match exactly, while sample rate and range pass at or above the requested
  // values.
  EXPECT_EQ(report.recordLength, qvdemo::kSessionRecordLength);
  EXPECT_GE(report.sampleRate, qvdemo::kSessionSampleRate);
  EXPECT_GE(report.range, qvdemo::kSessionRange);
  EXPECT_DOUBLE_EQ(report.offset, qvdemo::kSessionOffset);
  EXPECT_NEAR(report.triggerLevel, qvdemo::kSessionTriggerLevel, 0.001 * report.range);  // a level step
  ASSERT_EQ(report.channels.size(), 2u);
  for (const qvdemo::ChannelFigures& channel : report.channels) {
    EXPECT_EQ(channel.samplesWritten, report.recordLength);
    EXPECT_DOUBLE_EQ(channel.sampleInterval, 1.0 / report.sampleRate);
  }

  // Ten whole periods per record around the offset: a sine of 0.85 of the range, a square of 0.408.
  const double noise = report.noiseLevel * 0.85 * report.range;
  // The tolerance is 1% of the range plus the noise amplitude. For example, range 2 and noiseLevel
  // 0.05 give noise 0.05·0.85·2 = 0.085 and tolerance 0.02 + 0.085 = 0.105.
  const double tolerance = 0.01 * report.range + noise;
  const qvdemo::ChannelFigures& sine = report.channels[0];
  EXPECT_NEAR(sine.maximum - sine.minimum, 0.85 * report.range, tolerance);
  EXPECT_NEAR(sine.mean, report.offset, tolerance);
  const qvdemo::ChannelFigures& square = report.channels[1];
  EXPECT_NEAR(square.maximum - square.minimum, 0.408 * report.range, tolerance);
  EXPECT_NEAR(square.mean, report.offset, tolerance);
}

}  // namespace

namespace {

// Linear search for the first measurement with this channel and function code. It returns null
// when there is none, so callers can assert before dereferencing.
const qvdemo::PluginMeasurement* measured(const qvdemo::PluginReport& report, int channel, int32_t function) {
  for (const qvdemo::PluginMeasurement& m : report.measurements) {
    if (m.channel == channel && m.function == function) return &m;
  }
  return nullptr;
}

// The plug-in scenario's run, checked by the tests below.
class DemoPlugin : public ::testing::Test {
 protected:
  void SetUp() override { report_ = &pluginRun(); }
  const qvdemo::PluginReport* report_ = nullptr;
};

TEST_F(DemoPlugin, OpensConfiguresAndReadsTheCoercedSettingsBack) {
  const qvdemo::PluginReport& report = *report_;
  ASSERT_GE(report.calls.size(), 9u);
  // Only the first nine calls are checked here, up to the record-length read-back at index 8. Any
  // non-negative code passes, unlike the session test, which requires exactly 0.
  for (size_t k = 0; k < 9; ++k) {
    EXPECT_GE(report.calls[k].code, 0) << report.calls[k].call << " " << report.calls[k].json;
  }
  EXPECT_EQ(report.calls[8].call, "TarvixSub_ActualRecordLength");
  EXPECT_GE(report.range, qvdemo::kPluginRange);
  EXPECT_GE(report.sampleRate, qvdemo::kPluginSampleRate * 0.999);
  EXPECT_GE(report.recordLength, qvdemo::kPluginRecordLength);
  EXPECT_EQ(report.closeCode, 0);
}

TEST_F(DemoPlugin, TheRefusedChannelListIsElaboratedInEnglishAndGerman) {
  const qvdemo::PluginReport& report = *report_;
  // Both languages give the same code for the refused list; only the elaboration text differs.
  EXPECT_EQ(report.badSettingCode, static_cast<int32_t>(0xBFFA0020));
  EXPECT_EQ(report.germanCode, static_cast<int32_t>(0xBFFA0020));
  // Messages 3227, 3224 and 3225 with their arguments.
  for (const char* text : {"List: 0,5", "Unknown name: 5", "Valid names: 0,1"}) {
    EXPECT_NE(report.englishElaboration.find(text), std::string::npos)
        << text << " in " << report.englishElaboration;
  }
  EXPECT_NE(report.germanElaboration, report.englishElaboration);
  // Each argument is searched from where the previous one was found, so they must appear in this
  // order, though a later one may lie inside an earlier match, as "5" in "0,5".
  size_t from = 0;
  for (const char* argument : {"0,5", "5", "0,1"}) {
    from = report.germanElaboration.find(argument, from);
    EXPECT_NE(from, std::string::npos) << argument << " in " << report.germanElaboration;
  }
}

TEST_F(DemoPlugin, AcquiresFetchesAndMeasuresTheBoardsWaveforms) {
  const qvdemo::PluginReport& report = *report_;
  for (const qvdemo::CallResult& call : report.calls)
    EXPECT_GE(call.code, 0) << call.call << " " << call.json;
  EXPECT_EQ(report.acquisitionStatus, 1);

  ASSERT_EQ(report.waveforms.size(), 2u);
  for (const qvdemo::PluginWaveform& waveform : report.waveforms) {
    EXPECT_EQ(waveform.info.actualSamples, report.recordLength);
    EXPECT_DOUBLE_EQ(waveform.info.xIncrement, 1.0 / report.sampleRate);
    // Gain and offset are compared exactly, not within a tolerance.
    EXPECT_EQ(waveform.info.gain, 1.0);
    EXPECT_EQ(waveform.info.offset, 0.0);
  }

  // Ten periods per record, without noise: a sine of 0.85 of the range and a square of 0.408.
  const double recordTime = report.recordLength * report.waveforms[0].info.xIncrement;
  const double frequency = 10.0 / recordTime;
  const double range = report.range;
  // The sine's amplitude is half of 0.85·range, and its RMS is amplitude/√2. For example, range 2
  // gives 1.7/(2√2) ≈ 0.601.
  const double rms = 0.85 * range / (2.0 * std::sqrt(2.0));
  struct Expected {
    int channel;
    int32_t function;
    double value;
    double tolerance;
  };
  const Expected expected[] = {
      {0, 2, frequency, 0.01 * frequency},
      {0, 1008, frequency, 1.0 / recordTime},  // one spectrum bin
      {0, 5, 0.85 * range, 0.01 * 0.85 * range},
      {0, 4, rms, 0.01 * rms},
      {1, 5, 0.408 * range, 0.01 * 0.408 * range},
  };
  // ASSERT_NE ends the test at the first missing measurement, so m is never dereferenced when
  // null.
  for (const Expected& e : expected) {
    const qvdemo::PluginMeasurement* m = measured(report, e.channel, e.function);
    ASSERT_NE(m, nullptr) << e.channel << " " << e.function;
    EXPECT_NEAR(m->value, e.value, e.tolerance) << m->name << " of channel " << e.channel;
  }
}

}  // namespace
