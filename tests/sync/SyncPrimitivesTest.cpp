// The synchronization block primitives: identity at construction, their register sequences, the
// waits on the fake clock and the errors they raise.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SyncRig.h"
#include "errors/ApalStatus.h"
#include "qvifw/QvifwErrors.h"
#include "qvsyncidl/BasicMtickGenerator.h"
#include "qvsyncidl/BasicSyncPulseGenerator.h"
#include "qvsyncidl/BasicTriggerSync.h"
#include "qvsyncidl/SyncErrors.h"
#include "stonecutterTDC/StonecutterTDC.h"

namespace {

using namespace sync_test;
using qvstonecuttertdc::StonecutterTDC;
using qvsyncidl::BasicMtickGenerator;
using qvsyncidl::BasicSyncPulseGenerator;
using qvsyncidl::BasicTriggerSync;
using qvtest::raised;

// One row per primitive: its source file, block identifier, the line and message of its mismatch
// error, and a builder that constructs it on a given context and the rig's bus.
struct Kind {
  const char* file;
  uint16_t block;
  int32_t line;
  const char* mismatch;
  std::function<void(SyncRig&, qvifw::Context&)> build;
};

// Global, so the captureless builder lambdas in kKinds can reach it.
FakeCalData gCalData;

const Kind kKinds[] = {
    {"stonecutterTDC/StonecutterTDC", 703, 30,
     "Stonecutter TDC Measurement Primitive context and UID mismatch",
     [](SyncRig& r, qvifw::Context& c) { StonecutterTDC(gCalData, 2.5e8, c, r.bus); }},
    {"qvsyncidl/BasicSyncPulseGenerator", 702, 25, "Basic Sync Pulse Generator context and UID mismatch",
     [](SyncRig& r, qvifw::Context& c) { BasicSyncPulseGenerator(c, r.bus); }},
    {"qvsyncidl/BasicMtickGenerator", 701, 25, "Basic Mtick Generator context and UID mismatch",
     [](SyncRig& r, qvifw::Context& c) { BasicMtickGenerator(c, r.bus); }},
    {"qvsyncidl/BasicTriggerSync", 704, 25, "Basic Trigger Sync context and UID mismatch",
     [](SyncRig& r, qvifw::Context& c) { BasicTriggerSync(c, r.bus); }},
};

TEST(SyncPrimitives, ConstructionChecksIdentityAndVersionAndWritesNothing) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.file);
    SyncRig rig;
    // Built on its own block, the primitive raises nothing.
    EXPECT_FALSE(raised([&] { k.build(rig, rig.block(k.block)); }).thrown);
    // Another block's context: both instances of 704 are fine for the trigger synchronizer.
    const uint16_t other = k.block == 702 ? 703 : 702;
    expectRaised(
        raised([&] { k.build(rig, rig.block(other)); }),
        {qvapalerr_softwareFault, "qvapalerr_softwareFaultAPALInternalUseOnly", k.file, k.line, k.mismatch});
    EXPECT_TRUE(rig.bus.trace.empty());

    // A separate rig built from a block tree whose entry has oldestCompatibleVersion 1 makes the
    // primitive refuse the address space as too new.
    qvtest::Block root = syncBlocks();
    qvtest::findBlock(root, k.block).oldestCompatibleVersion = 1;
    SyncRig newer(root);
    EXPECT_EQ(raised([&] { k.build(newer, newer.block(k.block)); }).code,
              qvifw_errors::kErrorAddressSpaceTooNew);
  }
  SyncRig rig;
  // The trigger synchronizer also accepts instance 1 of block 704.
  EXPECT_FALSE(raised([&] { BasicTriggerSync(rig.block(704, 1), rig.bus); }).thrown);
}

// The TDC is built at 2.5e8, which gives the 4e-9 s period seen in the calibration query below.
struct Tdc : SyncRig, testing::Test {
  FakeCalData calData;
  StonecutterTDC tdc{calData, 2.5e8, block(703), bus};

  // Shorthands for expected bus events on block 703.
  static Event w(uint64_t offset, uint64_t value) { return BoardRig::write(703, offset, value); }
  static Event r(uint64_t offset) { return BoardRig::read(703, offset); }
};

TEST_F(Tdc, ResetDisablesStrobesWaitsConfiguresAndEnables) {
  // Register 9 reads 0, 0, then 1. The reset polls until it reads 1, then writes 2000 to register
  // 7 and re-enables through register 1.
  script(703, 9, {0, 0, 1});
  tdc.reset();
  EXPECT_EQ(traffic(), (Events{w(1, 0), w(8, 1), r(9), r(9), r(9), w(7, 2000), w(1, 1)}));
  clear();
  // The second reset reads register 9 once and does not rewrite register 7's unchanged 2000.
  tdc.reset();
  EXPECT_EQ(traffic(), (Events{w(1, 0), w(8, 1), r(9), w(1, 1)}));
}

TEST_F(Tdc, AResetThatNeverCompletesLeavesTheBlockDisabled) {
  const uint64_t begin = clock.nowNs();
  expectRaised(raised([&] { tdc.reset(); }),
               {static_cast<int32_t>(0xBFFA81C3), "qvsyncidl_errors::kErrorSynchronizationError",
                "stonecutterTDC/StonecutterTDC", 64, "Measurement primitive reset timeout"});
  // The wait gives up after 1000 ms of fake clock time, with at most one extra millisecond of
  // polling.
  EXPECT_GE(clock.nowNs() - begin, 1000 * kMs);
  EXPECT_LE(clock.nowNs() - begin, 1001 * kMs);
  // Only the disable and strobe writes happened; register 1 is not set back to 1.
  EXPECT_EQ(writes(703), (Writes{{1, 0}, {8, 1}}));
}

TEST_F(Tdc, AFailedStartIsWrittenAgainByTheNextStart) {
  // The failing write is still traced. start writes 1 on every call, not only on change, so three
  // writes appear.
  failAccess(703, 5);
  EXPECT_EQ(raised([&] { tdc.start(); }).code, BoardRig::kBusFault);
  bus.fault = nullptr;
  tdc.start();
  tdc.start();
  EXPECT_EQ(writes(703), (Writes{{5, 1}, {5, 1}, {5, 1}}));
}

TEST_F(Tdc, StopAndTheControlsCommitWhenChanged) {
  // The second stop and the repeated control byte add no writes, while the auxiliary strobe writes
  // on every pulse.
  tdc.stop();
  tdc.stop();
  tdc.setControlFlag(true);
  tdc.setControlByte(0xA5);
  tdc.setControlByte(0xA5);
  tdc.pulseAuxiliaryStrobe();
  tdc.pulseAuxiliaryStrobe();
  EXPECT_EQ(writes(703), (Writes{{1, 0}, {3, 1}, {2, 0xA5}, {4, 1}, {4, 1}}));
}

// Measurement word: valid in bit 0, coarse count in bits 1..32, fine code in bits 33..48.
uint64_t measurement(bool valid, uint32_t coarse, uint16_t fine) {
  // Example: measurement(true, 7, 1) is 1 | (7 << 1) | (1 << 33), that is 1 | 14 | 2^33.
  return (valid ? 1u : 0u) | (uint64_t{coarse} << 1) | (uint64_t{fine} << 33);
}

TEST_F(Tdc, AMeasurementIsTheBiasedCoarseCountLessThePolynomialOfTheFineCode) {
  // Register 6 reads busy once, then clear. Three words are then read from register 0, and the
  // calibration is asked only about the last word's fine code 300, with period 4e-9 s = 1 / 2.5e8.
  script(703, 6, {1, 0});
  script(703, 0, {measurement(true, 7, 1), measurement(true, 5, 2), measurement(true, 6, 300)});
  calData.tdcValue = 2e-9;
  EXPECT_NEAR(tdc.fetchMeasurement(1000), 1.48e-7, 1e-20);
  ASSERT_EQ(calData.tdcQueries.size(), 1u);
  EXPECT_EQ(calData.tdcQueries[0].first, 300u);
  EXPECT_DOUBLE_EQ(calData.tdcQueries[0].second, 4e-9);
  EXPECT_EQ(traffic(), (Events{r(6), r(6), r(0), r(0), r(0)}));
}

TEST_F(Tdc, TheCoarseCountWrapsIn32Bits) {
  reg(703, 0) = measurement(true, 0xFFFFFFFF, 0xFFFF);
  uint32_t coarse = 0;
  uint16_t fine = 0;
  tdc.fetchRawMeasurement(0, &coarse, &fine);
  // The expected 9 is 0xFFFFFFFF + 10 taken modulo 2^32.
  EXPECT_EQ(coarse, 9u);
  EXPECT_EQ(fine, 0xFFFF);
}

TEST_F(Tdc, FetchFailures) {
  constexpr const char* kFile = "stonecutterTDC/StonecutterTDC";
  struct Case {
    int32_t timeout;
    uint64_t busy;
    Expected error;
    uint64_t minNs, maxNs;  // clock time the fetch took
  };
  // An idle block with an invalid word fails at once. A block that stays busy times out after 10
  // to 11 ms. A limit below -1 is refused with no time spent.
  const Case cases[] = {
      {1000,
       0,
       {static_cast<int32_t>(0xBFFA81C1), "qvsyncidl_errors::kErrorSynchronizationMeasurementInvalid", kFile,
        140, "The fetched synchronization measurement is invalid"},
       0,
       0},
      {10,
       1,
       {static_cast<int32_t>(0xBFFA81C0), "qvsyncidl_errors::kErrorSynchronizationMeasurementTimedOut", kFile,
        130, "Synchronization measurement Fetch timed out"},
       10 * kMs,
       11 * kMs},
      {-2,
       0,
       {qvapalerr_invalidParameter, "qvapalerr_invalidParameter", kFile, 105,
        "Timeout value cannot be less than -1"},
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error.line);
    // Register 6 holds this case's busy state, and register 0 holds a word with the valid bit
    // clear.
    reg(703, 6) = c.busy;
    reg(703, 0) = measurement(false, 5, 5);
    clear();
    const uint64_t begin = clock.nowNs();
    expectRaised(raised([&] { tdc.fetchMeasurement(c.timeout); }), c.error);
    EXPECT_GE(clock.nowNs() - begin, c.minNs);
    EXPECT_LE(clock.nowNs() - begin, c.maxNs);
    // No failure writes to any block, and none reaches the calibration.
    EXPECT_TRUE(writes().empty());
  }
  EXPECT_TRUE(calData.tdcQueries.empty());
}

TEST_F(Tdc, WithoutATimeLimitTheFetchWaitsAsLongAsItTakes) {
  // 5000 busy reads, then ready. With limit -1 the fetch keeps polling, and at least 5000 ms pass
  // on the fake clock.
  std::vector<uint64_t> busy(5000, 1);
  busy.push_back(0);
  script(703, 6, busy);
  reg(703, 0) = measurement(true, 0, 0);
  EXPECT_NO_THROW(tdc.fetchMeasurement(-1));
  EXPECT_GE(clock.nowNs(), 5000 * kMs);
}

// The poll that sees the state wins even when it runs after the deadline.
TEST_F(Tdc, WaitsDecideTheDeadlineBeforeEachRead) {
  struct Case {
    int32_t timeout;
    std::vector<uint64_t> busy;
    bool succeeds;
    size_t busyReads;
  };
  // With limit 0, a ready first read succeeds, and a busy one gets exactly one more read that
  // decides. With 3 ms, five reads happen and the fifth decides, so a busy fifth read fails.
  const Case cases[] = {
      {0, {0}, true, 1},
      {0, {1, 1, 1}, false, 2},
      {0, {1, 0}, true, 2},
      {3, {1, 1, 1, 1, 0}, true, 5},
      {3, {1, 1, 1, 1, 1, 0}, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    script(703, 6, c.busy);
    reg(703, 0) = measurement(true, 0, 0);
    clear();
    EXPECT_EQ(!raised([&] { tdc.fetchMeasurement(c.timeout); }).thrown, c.succeeds);
    size_t busyReads = 0;
    // Only reads of register 6 count; the measurement reads of register 0 do not.
    for (const Event& e : traffic()) busyReads += e == r(6) ? 1 : 0;
    EXPECT_EQ(busyReads, c.busyReads);
  }
}

struct Pulse : SyncRig, testing::Test {
  BasicSyncPulseGenerator pulse{block(702), bus};
};

TEST_F(Pulse, EachPulseWritesOneAndClearsTheShadow) {
  pulse.generatePulse();
  pulse.generatePulse();
  EXPECT_EQ(writes(702), (Writes{{0, 1}, {0, 1}}));
  // After a bus fault the next pulse still writes 1, so the fault leaves no shadow state that
  // would suppress it.
  failAccess(702, 0);
  EXPECT_EQ(raised([&] { pulse.generatePulse(); }).code, BoardRig::kBusFault);
  bus.fault = nullptr;
  clear();
  pulse.generatePulse();
  EXPECT_EQ(writes(702), (Writes{{0, 1}}));
}

struct TriggerSync : SyncRig, testing::Test {
  BasicTriggerSync sync0{block(704, 0), bus};
  BasicTriggerSync sync1{block(704, 1), bus};
};

TEST_F(TriggerSync, EnableAndPolaritiesWriteTheControlRegisterEveryTime) {
  // Each call writes register 0. The values 1, 3 and 5 are consistent with enable in bit 0, the
  // second polarity in bit 1 and the first polarity in bit 2.
  sync1.setEnable(true);
  sync1.setEnable(true);
  sync1.setPolarities(0, 1);
  sync1.setPolarities(1, 0);
  sync1.setPolarities(1, 0);
  EXPECT_EQ(writes(704, 1), (Writes{{0, 1}, {0, 1}, {0, 3}, {0, 5}, {0, 5}}));
  // Instance 0 of the same block sees none of instance 1's writes.
  EXPECT_TRUE(writes(704, 0).empty());
}

TEST_F(TriggerSync, AnInvalidPolarityWritesNothing) {
  // A first polarity of 2 and a second polarity of -1 are each out of range.
  for (auto [first, second] : {std::pair{2, 0}, std::pair{0, -1}}) {
    expectRaised(raised([&] { sync0.setPolarities(first, second); }),
                 {qvapalerr_invalidParameter, "qvapalerr_invalidParameter", "qvsyncidl/BasicTriggerSync", 64,
                  "Invalid trigger synchronization polarity"});
  }
  EXPECT_TRUE(bus.trace.empty());
  // The valid first polarity of the second call rides on the next write.
  sync0.setEnable(false);
  EXPECT_EQ(writes(704), (Writes{{0, 2}}));
}

struct Mtick : SyncRig, testing::Test {
  BasicMtickGenerator mtick{block(701), bus};
};

TEST_F(Mtick, ConfigureWritesBothWordsOnlyWhenOneChanged) {
  // Both values go into register 2 as one word, first value high: (7 << 32) | 9. The repeated call
  // writes nothing.
  mtick.configure(7, 9);
  mtick.configure(7, 9);
  mtick.configure(7, 10);
  EXPECT_EQ(writes(701), (Writes{{2, (uint64_t{7} << 32) | 9}, {2, (uint64_t{7} << 32) | 10}}));
}

TEST_F(Mtick, EnableIsWrittenEveryTimeAndTheStrobeClears) {
  mtick.setEnable(false);
  // The strobe writes register 1 on each call, and enable writes register 0 on each call.
  mtick.pulseStrobe();
  mtick.setEnable(true);
  mtick.setEnable(true);
  mtick.pulseStrobe();
  EXPECT_EQ(writes(701), (Writes{{0, 0}, {1, 1}, {0, 1}, {0, 1}, {1, 1}}));
}

TEST_F(Mtick, ACoarseAdjustmentWritesTheStepsStrobesAndWaitsForDone) {
  // Zero steps return before the limit -5 is checked or the bus is touched. Three steps with limit
  // -2 are refused before any write.
  mtick.coarseAdjust(0, -5);
  EXPECT_TRUE(bus.trace.empty());
  expectRaised(raised([&] { mtick.coarseAdjust(3, -2); }),
               {qvapalerr_invalidParameter, "qvapalerr_invalidParameter", "qvsyncidl/BasicMtickGenerator", 56,
                "Timeout value cannot be less than -1"});
  EXPECT_TRUE(bus.trace.empty());

  // With the done bit already set, -1 steps are written as 0xFFFFFFFF, then the strobe. One read
  // of register 5 ends the wait with no clock time spent.
  reg(701, 5) = 1;
  const uint64_t begin = clock.nowNs();
  mtick.coarseAdjust(-1, 1000);
  EXPECT_EQ(clock.nowNs(), begin);
  EXPECT_EQ(traffic(), (Events{BoardRig::write(701, 3, 0xFFFFFFFF), BoardRig::write(701, 4, 1),
                               BoardRig::read(701, 5)}));
  clear();
  // The same step count is written again; unchanged values are not skipped.
  mtick.coarseAdjust(-1, 1000);
  EXPECT_EQ(writes(701), (Writes{{3, 0xFFFFFFFF}, {4, 1}}));
}

TEST_F(Mtick, ADoneBitThatNeverComesTimesOut) {
  const uint64_t begin = clock.nowNs();
  // Two steps with a 5 ms limit: register 5 stays 0, so the wait ends after 5 to 6 ms with only
  // the step and strobe writes.
  expectRaised(raised([&] { mtick.coarseAdjust(2, 5); }),
               {static_cast<int32_t>(0xBFFA81C2), "qvsyncidl_errors::kErrorCoarseMtickAdjustmentTimedOut",
                "qvsyncidl/BasicMtickGenerator", 81, "Coarse Mtick adjustment timed out"});
  EXPECT_GE(clock.nowNs() - begin, 5 * kMs);
  EXPECT_LE(clock.nowNs() - begin, 6 * kMs);
  EXPECT_EQ(writes(701), (Writes{{3, 2}, {4, 1}}));
}

}  // namespace
