// The board's synchronization operations reach the primitives through the synchronization part, in
// their orders, each time they run.
#include <gtest/gtest.h>

#include "RaisedError.h"
#include "RealBoardRig.h"

namespace realboard_test {
namespace {

using qvtest::raised;

// Creating the board in SetUp already drives the synchronization part. The sync log, the commit
// part's calls and the write mark are therefore reset afterwards, so each test sees only its own
// calls.
class SynchronizationTest : public RealBoardTest {
 protected:
  void SetUp() override {
    RealBoardTest::SetUp();
    board_ = create();
    parts_->syncCalls.clear();
    parts_->commit->clearCalls();
    mark_ = writesByBlock().size();
  }

  // Swaps the log with an empty one, so each check sees only the calls made since the previous
  // check.
  Log calls() { return std::exchange(parts_->syncCalls, {}); }

  // The trigger block's synchronization register (12) as written since the last look.
  std::vector<uint64_t> masterFlags() {
    const std::vector<BlockWrite> all = writesByBlock();
    std::vector<uint64_t> values;
    // Starts at mark_ and then moves mark_ to the end, so each call returns only the register-12
    // writes to block 2002 made since the last call.
    for (size_t i = mark_; i < all.size(); ++i) {
      if (all[i].block == 2002 && all[i].offset == 12) values.push_back(all[i].value);
    }
    mark_ = all.size();
    return values;
  }

  std::shared_ptr<qv7391API::MoonriseHardware> board_;
  size_t mark_ = 0;
};

TEST_F(SynchronizationTest, MeasurementAndTriggerClock) {
  parts_->sync->measurement.measured = 4.5e-9;
  // Fetching a result with 250 also starts a new measurement right after the fetch, so the log
  // shows fetch then start.
  EXPECT_EQ(board_->fetchSynchronizationMeasurement(250), 4.5e-9);
  EXPECT_EQ(calls(), (Log{"measurement.fetch 250", "measurement.start"}));

  board_->startSynchronizationMeasurement();
  // Starting a measurement resets it first. It also asks the commit part once for
  // restartInterleavingCorrection, with 5000 as the only argument.
  EXPECT_EQ(calls(), (Log{"measurement.reset", "measurement.start"}));
  EXPECT_EQ(parts_->commit->operations(), (std::vector<std::string>{"restartInterleavingCorrection"}));
  EXPECT_EQ(parts_->commit->calls()[0].arguments, (std::vector<double>{5000}));

  board_->stopSynchronizationMeasurement();
  board_->sendSyncPulse();
  board_->configureMtickGenerator(7, 9);
  board_->adjustMtickCoarse(-3, 100);
  // configureMtickGenerator disables the generator, strobes it, configures 7 and 9, and only then
  // enables it again. adjustMtickCoarse passes -3 and 100 straight through.
  EXPECT_EQ(calls(), (Log{"measurement.stop", "pulse", "mtick.enable 0", "mtick.strobe",
                          "mtick.configure 7 9", "mtick.enable 1", "mtick.coarse -3 100"}));
}

// In these cases each mtick flag equals its master flag. Bit 0 of the last register-12 write
// follows the start pair and bit 1 the reference pair, so both pairs set gives 3. The polarities
// are sent as 1 0 every time.
TEST_F(SynchronizationTest, MtickTriggers) {
  struct Case {
    bool startMtick, startMaster, referenceMtick, referenceMaster;
    Log calls;
    uint64_t flags;
  };
  const std::vector<Case> cases = {
      {true,
       true,
       false,
       false,
       {"sync0.enable 1", "sync0.polarities 1 0", "sync1.enable 0", "sync1.polarities 1 0"},
       1},
      {false,
       false,
       true,
       true,
       {"sync0.enable 0", "sync0.polarities 1 0", "sync1.enable 1", "sync1.polarities 1 0"},
       2},
      {true,
       true,
       true,
       true,
       {"sync0.enable 1", "sync0.polarities 1 0", "sync1.enable 1", "sync1.polarities 1 0"},
       3}};
  for (const Case& c : cases) {
    board_->commitMtickTriggers(c.startMtick, c.startMaster, c.referenceMtick, c.referenceMaster);
    EXPECT_EQ(calls(), c.calls);
    const std::vector<uint64_t> flags = masterFlags();
    // Every commit must write register 12 at least once; without this check, back() on an empty
    // vector would be undefined.
    ASSERT_FALSE(flags.empty());
    EXPECT_EQ(flags.back() & 3, c.flags);
  }
}

TEST_F(SynchronizationTest, SampleClockAdjustments) {
  board_->adjustSampleClockOffset(2.5e-12, true);
  board_->adjustSampleClockCoarse(-4);
  // The fine step logs the offset through std::to_string and the flag as 1. The coarse step logs
  // -4 with a second argument of 0.
  EXPECT_EQ(calls(), (Log{"adjust.fine " + std::to_string(2.5e-12) + " 1", "adjust.coarse -4 0"}));

  struct Case {
    bool configured;
    int32_t reference;
    double offset;
  };
  // The stored 3e-12 is returned only when the clock is configured and the reference source is 1,
  // 2 or 3. Reference 0, or an unconfigured clock with reference 2, gives 0.0.
  for (const Case& c : {Case{true, 1, 3e-12}, Case{true, 2, 3e-12}, Case{true, 3, 3e-12}, Case{true, 0, 0.0},
                        Case{false, 2, 0.0}}) {
    parts_->commit->clockConfigured = c.configured;
    parts_->commit->referenceClockSource = c.reference;
    parts_->commit->storedAdjustment = 3e-12;
    EXPECT_EQ(board_->getSampleClockOffset(), c.offset) << c.reference << c.configured;
  }
}

TEST_F(SynchronizationTest, AMissingPrimitiveIsRefusedEveryTime) {
  parts_->sync->missing = {"adjustment", "mtick"};
  // Both calls fail with -52006 on each of two rounds, so a refusal is never turned into success
  // by repetition.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(raised([&] { board_->adjustSampleClockOffset(1e-12, false); }).code, -52006);
    EXPECT_EQ(raised([&] { board_->configureMtickGenerator(1, 1); }).code, -52006);
  }
  parts_->sync->missing.clear();
  // Once the list is cleared the adjustment primitive works again, so a missing primitive is
  // checked on every call rather than remembered.
  board_->adjustSampleClockCoarse(1);
  EXPECT_EQ(calls(), (Log{"adjust.coarse 1 0"}));
}

}  // namespace
}  // namespace realboard_test
