// The synchronization resources: one primitive for each block the bitfile has, getters that
// refuse the missing ones, and no register traffic from building or destroying them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "MockCommitInterface.h"
#include "SyncRig.h"
#include "errors/ApalStatus.h"
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"
#include "qvHsaiGroupBSync/SyncResources.h"
#include "qvifw/QvifwErrors.h"

namespace {

using namespace sync_test;
using qvHsaiGroupBSync::SyncResources;
using qvtest::raised;

// The model's capabilities, counting the questions about the TDC clock.
struct CountingDevCaps : hsaiGroupB::Moonrise1GSpsDevCaps {
  // The constructor runs initialize() on the model's capabilities before any SyncResources asks
  // them for anything.
  CountingDevCaps() { initialize(); }
  // Counts each query, then answers with the model's own period, so a test can tell whether
  // building the resources read the TDC clock period, and how many times.
  double getTdcClockPeriod() const override {
    ++tdcPeriodQueries;
    return Moonrise1GSpsDevCaps::getTdcClockPeriod();
  }
  // It is mutable because the overriding getter is const; the looping test resets it to zero after
  // each case.
  mutable int tdcPeriodQueries = 0;
};

struct Resources : testing::Test {
  qvtest::MockCommitInterface commit;
  std::shared_ptr<FakeCalData> calData = std::make_shared<FakeCalData>();
  std::shared_ptr<CountingDevCaps> devCaps = std::make_shared<CountingDevCaps>();

  // Each call builds a new SyncResources over the given rig, so one test can build against several
  // block trees while sharing the commit mock, calibration double and counting capabilities.
  std::unique_ptr<SyncResources> build(SyncRig& rig) {
    return std::make_unique<SyncResources>(commit, calData, devCaps, rig.bus, rig.board());
  }
};

// line is the line the resources module records when this getter refuses; a case's refused list
// uses the same number as the getter's key.
struct Getter {
  const char* name;
  int32_t line;
  std::function<void(const SyncResources&)> get;
};

const Getter kGetters[] = {
    {"measurement", 169, [](const SyncResources& r) { r.getMeasurementPrimitive(); }},
    {"sync pulse", 180, [](const SyncResources& r) { r.getSyncPulseGenerator(); }},
    {"mtick", 191, [](const SyncResources& r) { r.getMtickGenerator(); }},
    {"trigger sync 0", 202, [](const SyncResources& r) { r.getTriggerSync0(); }},
    {"trigger sync 1", 213, [](const SyncResources& r) { r.getTriggerSync1(); }},
    {"adjustment", 224, [](const SyncResources& r) { r.getAdjustmentPrimitive(); }},
};

// Which getters refuse when the bitfile lacks one block; every lookup starts afresh, so a missing
// block takes no other with it.
TEST_F(Resources, EachMissingBlockLeavesOnlyItsOwnGetterRefusing) {
  // missing names one block to erase by subsystem id and instance; refusedLines lists, by recorded
  // line, the getters expected to throw.
  struct Case {
    std::optional<std::pair<uint16_t, uint8_t>> missing;
    std::vector<int32_t> refusedLines;
  };
  // Erasing 700 takes the whole subsystem, so every getter refuses; erasing one child leaves only
  // its own getter refusing, and the two 704 instances belong to the two trigger-sync getters.
  const Case cases[] = {
      {std::nullopt, {}},         {std::pair{700, 0}, {169, 180, 191, 202, 213, 224}},
      {std::pair{703, 0}, {169}}, {std::pair{702, 0}, {180}},
      {std::pair{701, 0}, {191}}, {std::pair{704, 0}, {202}},
      {std::pair{704, 1}, {213}},
  };
  for (const Case& c : cases) {
    // A new tree on each pass, so erasures from earlier cases never carry over.
    qvtest::Block root = syncBlocks();
    if (c.missing) {
      SCOPED_TRACE(c.missing->first);
      std::vector<qvtest::Block>& siblings =
          c.missing->first == 700 ? root.children : qvtest::findBlock(root, 700).children;
      std::erase_if(siblings, [&](const qvtest::Block& b) {
        return b.subsystemId == c.missing->first && b.instance == c.missing->second;
      });
    }
    SyncRig rig(root);
    std::unique_ptr<SyncResources> resources = build(rig);
    for (const Getter& g : kGetters) {
      SCOPED_TRACE(g.name);
      const qvtest::RaisedError e = raised([&] { g.get(*resources); });
      const bool refused =
          std::find(c.refusedLines.begin(), c.refusedLines.end(), g.line) != c.refusedLines.end();
      EXPECT_EQ(e.thrown, refused);
      if (!refused) continue;
      // A refusal carries the resource-not-found status, names the resources module and the
      // getter's own line, and has no ordered data.
      EXPECT_EQ(e.code, qvapalerr_resourceNotFound);
      EXPECT_EQ(e.constant, "nQVAPALS100_tStatus_kResourceNotFound");
      EXPECT_EQ(e.file, "qvHsaiGroupBSync/SyncResources");
      EXPECT_EQ(e.line, g.line);
      EXPECT_EQ(e.orderedData, "");
    }
    // Destroying the resources before checking the bus makes destruction part of the no-writes
    // check.
    resources.reset();
    EXPECT_TRUE(rig.bus.writes().empty());
    // Each build reads the TDC period once, unless block 703 or its parent 700 is missing; then it
    // is never read. For example, with {702, 0} missing the count is 1.
    EXPECT_EQ(devCaps->tdcPeriodQueries,
              c.missing && (c.missing->first == 700 || c.missing->first == 703) ? 0 : 1);
    devCaps->tdcPeriodQueries = 0;
  }
}

TEST_F(Resources, ThePrimitivesDriveTheirOwnBlocks) {
  SyncRig rig;
  std::unique_ptr<SyncResources> resources = build(rig);
  resources->getSyncPulseGenerator().generatePulse();
  resources->getMtickGenerator().setEnable(true);
  resources->getTriggerSync0().setEnable(true);
  resources->getTriggerSync1().setPolarities(1, 0);
  // The expected events list each primitive's write in call order.
  EXPECT_EQ(rig.writes(), (Events{BoardRig::write(702, 0, 1), BoardRig::write(701, 0, 1),
                                  BoardRig::write(704, 0, 1), BoardRig::write(704, 0, 4, 1)}));
  // The converter scales the fine code by the TDC clock period.
  rig.reg(703, 0) = 1;
  resources->getMeasurementPrimitive().fetchMeasurement(0);
  ASSERT_EQ(calData->tdcQueries.size(), 1u);
  // One fetch makes exactly one polynomial query, and the scale it passes equals the model's TDC
  // clock period.
  EXPECT_DOUBLE_EQ(calData->tdcQueries[0].second, 4e-9);
  // The commit mock reports this reference clock source; the coarse adjustment then reaches the
  // commit interface as a single stepDigitalDelay call.
  commit.referenceClockSource = 1;
  resources->getAdjustmentPrimitive().adjustCoarse(1, false, nullptr, nullptr, nullptr);
  EXPECT_EQ(commit.callsTo("stepDigitalDelay").size(), 1u);
}

TEST_F(Resources, ABlockTooNewFailsTheWholeConstruction) {
  qvtest::Block root = syncBlocks();
  // Raising block 702's oldest compatible version makes the rig present it as newer than the code
  // accepts.
  qvtest::findBlock(root, 702).oldestCompatibleVersion = 1;
  SyncRig rig(root);
  EXPECT_EQ(raised([&] { build(rig); }).code, qvifw_errors::kErrorAddressSpaceTooNew);
  // The period is still read once, and the bus trace stays empty, so no reads reach the bus
  // either.
  EXPECT_EQ(devCaps->tdcPeriodQueries, 1);
  EXPECT_TRUE(rig.bus.trace.empty());
}

}  // namespace
