/*
 * Checks the recording hardware used by the tests. Every call made through the interface reference
 * is appended to `calls` as one formatted string, in call order, and getters answer with the
 * values preset in `answers`. An operation named to `failOn` still goes into the log first and
 * then throws an error carrying `failureCode`. `names()` gives the same log with call names only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaisedError.h"
#include "RecordingHardware.h"

namespace {

TEST(RecordingHardware, LogsCallsWithArgumentsInOrderAndAnswersPresets) {
  qvtest::RecordingHardware board;
  qvsdo::HardwareInterface& hardware = board;
  board.answers.numberOfChannels = 4;
  board.answers.recordTriggerTimeValid = false;
  board.answers.maxRecords = 17;

  // Numbers are logged in their shortest form: 50.0 becomes "50" and 2e8 becomes "2e+08". The
  // coupling constant is logged as its integer, 0, and the flag as "true".
  hardware.commitChannelVertical(1, 50.0, 0.1, -0.25, 2e8, qvsdo::kVerticalCouplingAc, true, 1.0);
  EXPECT_EQ(hardware.getNumberOfChannels(), 4u);
  bool valid = true;
  // Only the inputs are logged. The output argument `valid` is missing from the expected entry,
  // yet it still receives the preset `false`.
  hardware.getRecordTriggerTime(3, -1, valid);
  EXPECT_FALSE(valid);
  hardware.adjustReferenceTriggers(2, {-1, 4}, 100);
  uint64_t out[4];
  // The four output references are left out of the log entry. `out[1]` is the one that receives
  // the preset `maxRecords`.
  hardware.computeMemoryLimits(4, 0, 1000, 0, 8, out[0], out[1], out[2], out[3]);
  EXPECT_EQ(out[1], 17u);
  EXPECT_EQ(hardware.readTemperature(), 25.0);
  // A call made on the concrete object, not through the interface, is logged the same way.
  board.setHighPassFilter(0, 90.0);

  const std::vector<std::string> expected{
      "commitChannelVertical(1, 50, 0.1, -0.25, 2e+08, 0, true, 1)",
      "getNumberOfChannels()",
      "getRecordTriggerTime(3, -1)",
      "adjustReferenceTriggers(2, [-1, 4], 100)",
      "computeMemoryLimits(4, 0, 1000, 0, 8)",
      "readTemperature()",
      "setHighPassFilter(0, 90)",
  };
  EXPECT_EQ(board.calls, expected);
}

TEST(RecordingHardware, AnyOperationCanBeMadeToThrowAfterLoggingIt) {
  qvtest::RecordingHardware board;
  board.failOn("initiateAcquisition");
  board.failOn("isPllLocked");
  board.failureCode = -7;
  qvsdo::HardwareInterface& hardware = board;
  // `raised` runs the lambda and hands back the caught error, whose code must be the `failureCode`
  // set before the call.
  EXPECT_EQ(qvtest::raised([&] { hardware.initiateAcquisition(); }).code, -7);
  EXPECT_EQ(qvtest::raised([&] { (void)hardware.isPllLocked(); }).code, -7);
  // An operation that was never named to `failOn` keeps running normally after others have thrown.
  EXPECT_NO_THROW(hardware.abortAcquisition());
  // Both calls that threw are still in the log, in call order, ahead of the one that did not
  // throw.
  EXPECT_EQ(board.names(),
            (std::vector<std::string>{"initiateAcquisition", "isPllLocked", "abortAcquisition"}));
}

}  // namespace
