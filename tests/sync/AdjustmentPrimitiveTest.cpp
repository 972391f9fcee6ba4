// The sample-clock timebase adjustment over the commit interface's mock: the phase-DAC path with
// its accumulated total, and the coarse clock-chip steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "MockCommitInterface.h"
#include "SyncRig.h"
#include "errors/ApalStatus.h"
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"
#include "qvHsaiGroupBSync/GroupBAdjustmentPrimitive.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvMoonriseCalData/CalDataErrors.h"

namespace {

using namespace sync_test;
using Operations = std::vector<std::string>;
using qvtest::raised;

// Each test gets a fresh mock, fake calibration data and initialized device capabilities. The
// constructor's clock settings are the ones the fine path accepts, as the failure cases below show
// by changing one at a time.
struct Adjustment : testing::Test {
  Adjustment() {
    devCaps.initialize();
    commit.referenceClockSource = 1;  // onboard clock locked to an outside reference
    commit.sampleClockType = 0;
  }

  qvtest::MockCommitInterface commit;
  FakeCalData calData;
  hsaiGroupB::Moonrise1GSpsDevCaps devCaps;
  // Declared after its three collaborators, so they are constructed before the primitive that
  // takes them by reference.
  qvHsaiGroupBSync::GroupBAdjustmentPrimitive adjustment{commit, calData, devCaps};

  // Sentinels: 99 and true reveal whether a call wrote its outputs.
  double first = 99, second = 99;
  bool flag = true;
  int32_t firstSteps = 99, secondSteps = 99;
};

TEST_F(Adjustment, CoarseStepsAreClockChipStepsIn16Bits) {
  struct Case {
    int32_t steps;
    double chipSteps;
  };
  // The expected chip steps are twice the requested steps modulo 65536. 3 gives 6; -1 gives -2 +
  // 65536 = 65534; 40000 gives 80000 - 65536 = 14464.
  for (const Case& c : {Case{3, 6}, Case{-1, 65534}, Case{40000, 14464}}) {
    SCOPED_TRACE(c.steps);
    // Clearing per case keeps calls()[0] the stepDigitalDelay of this case.
    commit.clearCalls();
    adjustment.adjustCoarse(c.steps, false, &firstSteps, &secondSteps, &flag);
    EXPECT_EQ(commit.operations(), (Operations{"stepDigitalDelay", "resynchronizeJesdLink"}));
    EXPECT_EQ(commit.calls()[0].arguments, std::vector<double>{c.chipSteps});
    EXPECT_EQ(firstSteps, c.steps);
    EXPECT_EQ(secondSteps, c.steps);
    EXPECT_FALSE(flag);
  }
}

TEST_F(Adjustment, NoCoarseStepsDoNothingAndAbsoluteOnesAreRefused) {
  // Zero steps with the absolute flag set still zero both step outputs and clear the flag, and
  // issue no commit operation.
  adjustment.adjustCoarse(0, true, &firstSteps, &secondSteps, &flag);
  EXPECT_EQ(firstSteps, 0);
  EXPECT_EQ(secondSteps, 0);
  EXPECT_FALSE(flag);
  const qvtest::RaisedError e =
      raised([&] { adjustment.adjustCoarse(5, true, &firstSteps, &secondSteps, &flag); });
  EXPECT_EQ(e.code, qvapalerr_featureUnsupported);
  EXPECT_EQ(e.constant, "nQVAPALS100_tStatus_kFeatureUnsupported");
  EXPECT_EQ(e.file, "qvHsaiGroupBSync/GroupBAdjustmentPrimitive");
  EXPECT_EQ(e.line, 95);
  EXPECT_EQ(e.orderedData, "[\"Absolute coarse sample clock timebase adjustments not supported.\"]");
  EXPECT_TRUE(commit.calls().empty());
}

TEST_F(Adjustment, AFineAdjustmentWrapsIntoOnePhasePeriodAndAccumulates) {
  commit.storedAdjustment = 0.4e-9;
  adjustment.adjustFine(0.2e-9, false, &first, &second, &flag);
  // The stored total is read once before and once after the DAC code is set.
  EXPECT_EQ(
      commit.operations(),
      (Operations{"readClockConfiguration", "readStoredAdjustment", "setPhaseDacCode", "readStoredAdjustment",
                  "writeStoredAdjustment", "restartInterleavingCorrection", "resynchronizeJesdLink"}));
  ASSERT_EQ(calData.phaseQueries.size(), 1u);
  EXPECT_DOUBLE_EQ(calData.phaseQueries[0].current, 0.4e-9);
  EXPECT_DOUBLE_EQ(calData.phaseQueries[0].requested, 0.2e-9);
  EXPECT_DOUBLE_EQ(calData.phaseQueries[0].period, 1e-9);
  EXPECT_EQ(commit.callsTo("setPhaseDacCode")[0].arguments, (std::vector<double>{0x2345, 750000, 1}));
  EXPECT_EQ(commit.callsTo("restartInterleavingCorrection")[0].arguments, std::vector<double>{1000});
  // With 0.4 ns stored and 0.2 ns asked, the new total -0.4 ns is 0.6 ns less one 1 ns phase
  // period. The reported change -0.8 ns is that total less the starting 0.4 ns.
  EXPECT_NEAR(commit.storedAdjustment, -0.4e-9, 1e-21);
  EXPECT_NEAR(first, -0.8e-9, 1e-21);
  EXPECT_EQ(first, second);
  EXPECT_FALSE(flag);
}

TEST_F(Adjustment, AnAbsoluteFineAdjustmentStartsFromZero) {
  commit.storedAdjustment = 0.3e-9;
  // An absolute request skips the first stored-total read, so the calibration sees 0 as current.
  // 0.7 ns wraps to 0.7 - 1 = -0.3 ns, and the change from zero is also -0.3 ns.
  adjustment.adjustFine(0.7e-9, true, &first, &second, &flag);
  EXPECT_EQ(calData.phaseQueries[0].current, 0.0);
  EXPECT_EQ(commit.callsTo("readStoredAdjustment").size(), 1u);
  EXPECT_NEAR(commit.storedAdjustment, -0.3e-9, 1e-21);
  EXPECT_NEAR(first, -0.3e-9, 1e-21);
  EXPECT_EQ(commit.callsTo("resynchronizeJesdLink").size(), 1u);
}

TEST_F(Adjustment, OnlyAChangedTotalRestartsTheCorrectionAndTheLink) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double stored;
    double seconds;
    bool absolute;
    bool resynchronized;
  };
  // The total is written every time. The correction and link restart only when the new total
  // differs from the old one. NaN never compares equal, so a NaN on either side counts as changed.
  const Case cases[] = {
      {0.25e-9, 0.0, false, false},   {0.25e-9, 0.25e-9, true, false},  // the same total reached from zero
      {0.25e-9, 0.1e-9, false, true}, {nan, 0.1e-9, true, true},        // only the previous total is NaN
      {nan, 0.0, false, true},                                          // both are NaN
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    commit.storedAdjustment = c.stored;
    commit.clearCalls();
    // Null output pointers are accepted.
    adjustment.adjustFine(c.seconds, c.absolute, nullptr, nullptr, nullptr);
    EXPECT_EQ(commit.callsTo("writeStoredAdjustment").size(), 1u);
    EXPECT_EQ(commit.callsTo("restartInterleavingCorrection").size(), c.resynchronized ? 1u : 0u);
    EXPECT_EQ(commit.callsTo("resynchronizeJesdLink").size(), c.resynchronized ? 1u : 0u);
  }
}

TEST_F(Adjustment, AFineAdjustmentFailsBeforeAnyWrite) {
  struct Case {
    int32_t source, type;
    bool configured;
    int32_t calibrationFailure;
    int32_t code;
  };
  // The first three rows each break one clock condition of the fixture's accepted settings. The
  // last makes the fake calibration fail, and its code passes through unchanged.
  const Case cases[] = {
      {0, 0, true, 0, hsaiConfigErrors::kErrorInvalidClockConfigForPhaseDac},
      {1, 1, true, 0, hsaiConfigErrors::kErrorInvalidClockConfigForPhaseDac},
      {1, 0, false, 0, hsaiConfigErrors::kErrorInvalidClockConfigForPhaseDac},
      {1, 0, true, hsaiCalDataErrors::kErrorPhaseCalibrationInvalid,
       hsaiCalDataErrors::kErrorPhaseCalibrationInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    commit.referenceClockSource = c.source;
    commit.sampleClockType = c.type;
    commit.clockConfigured = c.configured;
    calData.phaseFailure = c.calibrationFailure;
    commit.clearCalls();
    EXPECT_EQ(raised([&] { adjustment.adjustFine(0.1e-9, false, &first, &second, &flag); }).code, c.code);
    EXPECT_TRUE(commit.callsTo("setPhaseDacCode").empty());
    EXPECT_TRUE(commit.callsTo("writeStoredAdjustment").empty());
    // The sentinel survives, so no output is written on failure.
    EXPECT_EQ(first, 99);
  }
}

}  // namespace
