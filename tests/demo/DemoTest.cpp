#include <gtest/gtest.h>

#include <cmath>

#include "scenario/SessionApiScenario.h"

namespace {

TEST(Demo, TheSessionApiFetchesTheBoardsWaveformsWithTheSettingsReadBack) {
  const qvdemo::SessionApiReport report = qvdemo::runSessionApi();
  for (const qvdemo::CallResult& call : report.calls) EXPECT_EQ(call.code, 0) << call.call << " " << call.json;
  ASSERT_EQ(qvdemo::firstError(report.calls), nullptr);
  EXPECT_EQ(report.calls.back().call, "TarvixSDI_CloseSession");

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
  const double tolerance = 0.01 * report.range + noise;
  const qvdemo::ChannelFigures& sine = report.channels[0];
  EXPECT_NEAR(sine.maximum - sine.minimum, 0.85 * report.range, tolerance);
  EXPECT_NEAR(sine.mean, report.offset, tolerance);
  const qvdemo::ChannelFigures& square = report.channels[1];
  EXPECT_NEAR(square.maximum - square.minimum, 0.408 * report.range, tolerance);
  EXPECT_NEAR(square.mean, report.offset, tolerance);
}

}  // namespace
