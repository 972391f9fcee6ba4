// The status processor decoding what the emulated acquisition block reports.
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "FakeClock.h"
#include "moonriseScopeDefaultFpga_cpp/TimestampUtilities.h"

namespace {

using qvmrecacq::kRecordComplete;
using qvmrecacq::kRecordInProgress;
using qvmrecacq::kRecordNotAcquired;
using qvmrecacq::kRecordOverwritten;

// Invalid-parameter code that several tests below expect.
constexpr int32_t kInvalidParameter = -52005;
const char* const kFile = "qvmrecacq/AcquisitionStatusProcessor";

class StatusProcessorTest : public qvtest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    build();
  }

  // Reorders expectEngineError's arguments to code, line, message, with the file defaulting to
  // kFile.
  static void expectRaised(const qvtest::RaisedError& e, int32_t code, int32_t line, const char* message,
                           const char* file = kFile) {
    qvtest::expectEngineError(e, code, file, line, message);
  }
};

TEST_F(StatusProcessorTest, OnlyWholePairsAreRead) {
  start();
  // Status words are read in pairs, so a single word stays in the FIFO.
  pushStatus({6});
  EXPECT_FALSE(processor_->decodeStatus());
  EXPECT_EQ(statusWaiting(), 1u);
  pushStatus({0x12345, 5});  // completes {6, 0x12345}; a lone 5 stays
  EXPECT_FALSE(processor_->decodeStatus());
  EXPECT_EQ(statusWaiting(), 1u);
}

TEST_F(StatusProcessorTest, UnknownTypeEndsTheBatchAfterApplyingThePairsBeforeIt) {
  start();
  // The pairs are {2,0}, {6,7}, {18,0}, {5,100}, and type 18 is unrecognised.
  pushStatus({2, 0, 6, 7, 18, 0, 5, 100});
  const auto e = qvtest::raised([&] { processor_->decodeStatus(); });
  expectRaised(e, static_cast<int32_t>(0xBFFA8110), 626, "illegal RecordStatusMessage readback");
  EXPECT_EQ(e.constant, "qvmrecacq_errors::kErrorUnknownStatus");
  // The whole batch leaves the FIFO, but only the two pairs before type 18 took effect, so the 100
  // samples never reach record 0.
  EXPECT_EQ(statusWaiting(), 0u);
  const auto i = info(0);
  EXPECT_EQ(i.state, kRecordInProgress);
  EXPECT_EQ(i.triggered, 1);
  EXPECT_EQ(i.samplesAcquired, 0u);
}

TEST_F(StatusProcessorTest, RequestAnswerNeedsAPendingRequest) {
  start();
  // A type 0 pair answers a queued request, and with pending_ empty it has nothing to match.
  pushStatus({0, 0});
  expectRaised(qvtest::raised([&] { processor_->decodeStatus(); }), kInvalidParameter, 467,
               "pending FPGA request queue shoudn't be empty");
}

TEST_F(StatusProcessorTest, BlockRecordsBecomeRecordStates) {
  start();
  // The -7 set here is read back unchanged by getReferenceTriggerCorrections below.
  qvfpga_test::setTriggerCorrection(session(), -7);
  qvfpga_test::advanceRecord(session(), 50);
  qvmrecacq::AcquisitionProgress progress;
  processor_->getProgress(true, &progress);
  EXPECT_EQ(progress.recordInProgress, 1);
  EXPECT_EQ(progress.triggered, 1);
  EXPECT_EQ(progress.referencePosition, 10u);
  EXPECT_EQ(progress.samplesAcquired, 50u);
  EXPECT_EQ(progress.done, 0);
  EXPECT_EQ(progress.overflow, 0);

  // Another 50 samples reach 100 and complete record 0. lastSampleIndex is 100 - 1 = 99, and
  // record 1 has not begun.
  qvfpga_test::advanceRecord(session(), 50);
  qvmrecacq::RecordInfo i = info(0);
  EXPECT_EQ(i.state, kRecordComplete);
  EXPECT_EQ(i.samplesAcquired, 100u);
  EXPECT_EQ(i.firstPretriggerSample, 0u);
  EXPECT_EQ(i.lastSampleIndex, 99u);
  EXPECT_EQ(i.firstValidSample, 0u);
  EXPECT_EQ(info(1).state, kRecordNotAcquired);

  int32_t corrections[1] = {};
  uint64_t copied = 0;
  processor_->getReferenceTriggerCorrections(0, 1, 0, corrections, 1, &copied);
  EXPECT_EQ(corrections[0], -7);
  EXPECT_EQ(copied, 1u);

  // The default timestamp words decode as the board reads them.
  uint64_t words[4] = {};
  uint64_t count = 0;
  processor_->getRecordTimestamps(0, words, 4, &count);
  ASSERT_EQ(count, 4u);
  // The reference trigger decodes to 10, the same position getProgress reported.
  const auto decoded = moonriseScopeDefaultFpga::decodeTriggerTimestamps(words);
  EXPECT_TRUE(decoded.hasReferenceTrigger);
  EXPECT_EQ(decoded.referenceTrigger, 10u);
}

TEST_F(StatusProcessorTest, StartingARecordBeyondTheRingOverwritesTheOldest) {
  auto settings = defaultSettings();
  settings.recordSlotCount = 2;
  start(settings);
  // Two slots hold records 0 and 1. The first sample of record 2 reuses record 0's slot, leaving
  // record 1 as the oldest.
  qvfpga_test::completeRecord(session());
  qvfpga_test::completeRecord(session());
  qvfpga_test::advanceRecord(session(), 1);
  EXPECT_EQ(info(2).state, kRecordInProgress);
  EXPECT_EQ(info(0).state, kRecordOverwritten);
  EXPECT_EQ(info(1).state, kRecordComplete);
  EXPECT_EQ(processor_->oldestRecord(), 1u);
}

TEST_F(StatusProcessorTest, LastRecordEndsTheAcquisitionOnlyWhenSamplesAndRecordsAreFinite) {
  struct Case {
    uint8_t finiteSamples, finiteRecords;
    bool running;
  };
  // The single record stops the run only when both flags are set.
  for (const Case c : {Case{1, 1, false}, Case{1, 0, true}, Case{0, 1, true}}) {
    auto settings = defaultSettings();
    settings.numberOfRecords = 1;
    settings.finiteSamples = c.finiteSamples;
    settings.finiteRecords = c.finiteRecords;
    settings.pretriggerSamples = 0;
    // Each case restarts with its own settings, so no state carries over between cases.
    start(settings);
    qvfpga_test::completeRecord(session());
    processor_->decodeStatus();
    EXPECT_EQ(processor_->recordsCompleted(), 1u);
    EXPECT_EQ(processor_->isRunning(), c.running) << int(c.finiteSamples) << int(c.finiteRecords);
  }
}

TEST_F(StatusProcessorTest, TimestampsBeyondThePerRecordCountAreDroppedAndTheListSizeIsReported) {
  start();
  qvfpga_test::setRecordTimestamps(session(), {0x2000000000000005ull});
  qvfpga_test::advanceRecord(session(), 20);
  // After the board's own word, these pairs carry 11 to 14. With four per record, 14 is dropped.
  pushStatus({1, 11, 1, 12, 1, 13, 1, 14});
  processor_->decodeStatus();
  uint64_t words[4] = {};
  uint64_t count = 0;
  processor_->getRecordTimestamps(0, words, 4, &count);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(std::vector<uint64_t>(words, words + 4),
            (std::vector<uint64_t>{0x2000000000000005ull, 11, 12, 13}));

  // Wanting none reports the per-record count, whatever arrived.
  qvfpga_test::setRecordTimestamps(session(), {0x2000000000000009ull});
  qvfpga_test::completeRecord(session());
  qvfpga_test::advanceRecord(session(), 20);
  processor_->decodeStatus();
  qvmrecacq::RecordInfo i;
  uint64_t reported = 0;
  i.timestampsCopied = &reported;
  // The per-record count of 4 is written to timestampsCopied although record 1 holds one word.
  processor_->getRecordInfo(1, false, &i);
  EXPECT_EQ(reported, 4u);
  processor_->getRecordTimestamps(1, words, 4, &count);
  EXPECT_EQ(count, 1u);

  i.timestampsWanted = 2;
  // Wanting two timestamps from that one-word record raises instead.
  EXPECT_EQ(qvtest::raised([&] { processor_->getRecordInfo(1, false, &i); }).line, 103);
}

TEST_F(StatusProcessorTest, WrappedRecordAnswersEarlyRequestsAsOverwritten) {
  auto settings = defaultSettings();
  settings.posttriggerSamples = 140;  // 150 sample times of 32 units in an area of 4096
  start(settings);
  qvfpga_test::completeRecord(session());
  const auto i = info(0);
  // 150 × 32 = 4800 units overruns the 4096 area by 704, which is 704 / 32 = 22 samples lost.
  EXPECT_EQ(i.firstValidSample, 22u);

  struct Case {
    uint64_t offset;
    uint64_t bit0;
    bool overwritten;
  };
  // Offset 5 lies before 22 and is overwritten, while 22 is valid. At offset 30, bit 0 of the
  // answer alone marks it overwritten.
  for (const Case c : {Case{5, 0, true}, Case{22, 0, false}, Case{30, 1, true}}) {
    pending_.push_back({10, 0, c.offset, 0, {}});
    pushStatus({0, c.bit0});
    processor_->decodeStatus();
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_EQ(results_.front(), c.overwritten) << c.offset;
    results_.clear();
  }
  EXPECT_TRUE(pending_.empty());
}

TEST_F(StatusProcessorTest, AnswersThatNeverComeTimeOut) {
  start();
  qvfpga_test::answerStatusRequests(session(), false);
  for (const int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    processor_->setWaitStrategy(kind);
    qvtest::FakeClock clock;
    const uint64_t before = clock.nowNs();
    const auto e = qvtest::raised([&] { processor_->collectStatus(); });
    expectRaised(e, static_cast<int32_t>(0xBFFA8112), 659, "operation timed out");
    // collectStatus gives up after 1000–1100 ms of clock time under both strategies.
    EXPECT_GE(clock.nowNs() - before, 1000ull * 1000000);
    EXPECT_LT(clock.nowNs() - before, 1100ull * 1000000);

    const uint64_t beforeRequest = clock.nowNs();
    const auto r = qvtest::raised([&] { processor_->checkRequestStatus(true, false); });
    expectRaised(r, static_cast<int32_t>(0xBFFA8115), 233,
                 "failed to receive status back from FPGA for record request");
    // The request check waits at least 5000 ms before failing.
    EXPECT_GE(clock.nowNs() - beforeRequest, 5000ull * 1000000);
  }
}

TEST_F(StatusProcessorTest, RequestAnswerReportsOverwrittenDataAndOverflow) {
  start();
  qvfpga_test::completeRecord(session());
  pending_.push_back({10, 0, 50, 0, {}});
  // Bit 0 set in the answer reports the request at offset 50 as overwritten.
  pushStatus({0, 1});
  expectRaised(
      qvtest::raised([&] { processor_->checkRequestStatus(true, false); }), static_cast<int32_t>(0xBFFA8113),
      244,
      "the requested data has been overwritten in memory. therefore, it is no longer available for fetching");

  qvfpga_test::setAcquisitionStatusBits(session(), true, false);
  expectRaised(qvtest::raised([&] { processor_->checkRequestStatus(false, true); }),
               static_cast<int32_t>(0xBFFA8114), 203, "a data overflow occurred on the FPGA");
  qvmrecacq::AcquisitionProgress progress;
  processor_->getProgress(true, &progress);
  EXPECT_EQ(progress.overflow, 1);
}

TEST_F(StatusProcessorTest, ReferenceTriggerAdjustments) {
  start();
  // Record 0: reference at 5 after 2 pretrigger samples; record 1: at 5 after 5.
  pushStatus({2, 0, 7, 2 | uint64_t{90} << 32, 6, 0, 4, 5 * 32, 3, 0});
  pushStatus({2, 4096, 7, 5 | uint64_t{90} << 32, 6, 0, 4, 4096 + 5 * 32, 3, 0});
  processor_->decodeStatus();
  // The reference at 5 with 2 pretrigger samples puts the first pretrigger sample at 3.
  EXPECT_EQ(info(0).firstPretriggerSample, 3u);

  const int64_t mixed[] = {-1, 1};
  expectRaised(qvtest::raised([&] { processor_->adjustReferenceTriggers(0, mixed, 2, 0); }),
               static_cast<int32_t>(0xBFFA812D), 271, "positive trigger adjustments not supported");
  // The positive entry is refused before anything is applied.
  EXPECT_EQ(info(0).referencePosition, 5u);

  // Entries apply in record order. Record 0 moves by -2 to 3, and its first pretrigger sample
  // moves from 3 to 1. Record 1 has 5 - 5 = 0 to spare, so -1 fails and record 1 stays at 5.
  const int64_t tooFar[] = {-2, -1};
  expectRaised(
      qvtest::raised([&] { processor_->adjustReferenceTriggers(0, tooFar, 2, 0); }),
      static_cast<int32_t>(0xBFFA8126), 282,
      "invalid reference trigger adjustment. the reference trigger can not be adjusted beyond the first "
      "pretrigger sample");
  EXPECT_EQ(info(0).referencePosition, 3u);
  EXPECT_EQ(info(0).firstPretriggerSample, 1u);
  EXPECT_EQ(info(1).referencePosition, 5u);

  const int64_t fine[] = {-1};
  expectRaised(qvtest::raised([&] { processor_->adjustReferenceTriggers(1, fine, 1, -2); }),
               static_cast<int32_t>(0xBFFA810D), 730, "timeout val must be >= -1");

  // A record that never triggers times out on the fake clock.
  qvtest::FakeClock clock;
  expectRaised(qvtest::raised([&] { processor_->adjustReferenceTriggers(2, fine, 1, 20); }),
               static_cast<int32_t>(0xBFFA8112), 752, "operation timed out");
}

TEST_F(StatusProcessorTest, WaitStrategyKinds) {
  const char* const file = "qvmrecacq/WaitStrategy";
  expectRaised(qvtest::raised([&] { processor_->setWaitStrategy(3); }), -52002, 31,
               "wait strategy not implemented", file);
  expectRaised(qvtest::raised([&] { processor_->setWaitStrategy(7); }), kInvalidParameter, 36,
               "unsupported wait strategy", file);
  // Only kinds 0, 1 and 2 are accepted.
  for (const int32_t kind : {0, 1, 2})
    EXPECT_FALSE(qvtest::raised([&] { processor_->setWaitStrategy(kind); }).thrown);
}

TEST_F(StatusProcessorTest, FifoDepthFollowsRecordsAndTimestamps) {
  start();
  const uint64_t configured = qvfpga_test::callCount(qvfpga_test::Call::ConfigureFifo2);
  processor_->setStatusFifoDepth(100);
  // 100 × (4 + 2) × 2 = 1200 elements, and the board reports a running FIFO of 2048.
  EXPECT_EQ(processor_->statusFifoDepth(), 100u * (4 + 2) * 2);
  EXPECT_EQ(qvfpga_test::fifoInfo(session(), statusFifoNumber()).depth, 2048u);
  EXPECT_TRUE(qvfpga_test::fifoInfo(session(), statusFifoNumber()).started);
  processor_->setStatusFifoDepth(100);
  // The repeat with the same depth adds no configuration.
  EXPECT_EQ(qvfpga_test::callCount(qvfpga_test::Call::ConfigureFifo2), configured + 1);
}

TEST_F(StatusProcessorTest, DrainRefusesAFifoThatKeepsFilling) {
  start();
  pushStatus({6, 0, 6, 0});
  processor_->prepare();
  EXPECT_EQ(statusWaiting(), 0u);

  const uint32_t fifo = statusFifoNumber();
  const uint32_t s = session();
  // Every read of the FIFO triggers another pushed pair, so it never empties.
  qvfpga_test::setFifoRefill(fifo == 0 ? 0 : s, fifo, [s, fifo] {
    const uint64_t more[2] = {6, 0};
    qvfpga_test::pushElements(s, fifo, more, 2);
  });
  pushStatus({6, 0});
  expectRaised(qvtest::raised([&] { processor_->reset(); }), -52003, 413, "status fifo should now be empty");
}

TEST_F(StatusProcessorTest, MalformedPositionsAndSlotCountsAreRefusedOrClamped) {
  start();
  // Before the ring is sized, a marker anywhere in the batch ends the wait.
  ring_.clear();
  pushStatus({6, 0, 5, 0});
  EXPECT_TRUE(processor_->decodeStatus());

  start();
  // A start at 5000 with a sample count of 100 gets clamped: reference and first pretrigger go to
  // 0, and samples go to 1.
  pushStatus({2, 5000, 7, 10 | (uint64_t{90} << 32), 6, 0, 4, 100});
  processor_->decodeStatus();
  const auto i = info(0);
  EXPECT_EQ(i.referencePosition, 0u);
  EXPECT_EQ(i.firstPretriggerSample, 0u);
  EXPECT_EQ(i.samplesAcquired, 1u);
  pushStatus({5, 4000});
  processor_->decodeStatus();
  // A later count of 4000 is clamped to 0.
  EXPECT_EQ(info(0).samplesAcquired, 0u);

  auto settings = control_->desiredSettings();
  settings.recordSlotCount = 0;
  processor_->setEngineSettings(settings);
  pushStatus({2, 0});
  // With zero slots, a type 2 pair cannot be placed.
  EXPECT_EQ(qvtest::raised([&] { processor_->decodeStatus(); }).code, kInvalidParameter);
}

}  // namespace
