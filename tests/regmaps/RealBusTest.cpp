// Contexts, register targets and a generated map over the register bus and the FPGA stand-in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FakeClock.h"
#include "QvFpgaTestControl.h"
#include "RealBusRig.h"
#include "errors/ApalStatus.h"
#include "moonriseRegMaps/AD5623.h"
#include "moonriseRegMaps/EqualizationFilterRegMap.h"
#include "qvifw/ContextInterface.h"
#include "qvifw/RegisterTarget.h"
#include "qvifw/SubsystemMap.h"
#include "qvifw/fifoRegBus/FIFORegBus.h"

namespace {

using qvfpga_test::DescriptorTable;

class RealBus : public testing::Test {
 protected:
  void SetUp() override {
    rig_ = std::make_unique<qvtest::RealBusRig>();
    ASSERT_TRUE(rig_->ok());
    session_ = rig_->session();
    bus_ = &rig_->bus();
  }

  static DescriptorTable board() {
    DescriptorTable table;
    // Read out of target order; the board's one child is the first entry after it once sorted.
    table.records.push_back({2, {{502, 3, 1, 0, 0, 0x7000}}});
    table.records.push_back({0, {{1}, {2000, 15, 1, 0, 1, 0x100}}});
    table.records.push_back({1, {{513, 1, 0, 0, 0, 0x300}}});
    return table;
  }

  std::unique_ptr<qvtest::RealBusRig> rig_;
  uint32_t session_ = 0;
  qvifw::FIFORegBus* bus_ = nullptr;
};

TEST_F(RealBus, DescriptorTableBuildsTreeAndMapsReachTheirSubsystems) {
  qvfpga_test::serveDescriptorTable(session_, board());
  nQVAPALS100::tStatus status;
  qvifw::SubsystemMap map(*bus_, status);
  ASSERT_EQ(status.code, 0);
  ASSERT_EQ(map.count(), 4u);
  const auto accesses = qvfpga_test::busAccesses(session_);
  ASSERT_FALSE(accesses.empty());
  EXPECT_TRUE(accesses.back().write && accesses.back().target == 0 && accesses.back().address == 3 &&
              accesses.back().value == 0);

  qvifw::ContextInterface* root = map.getContext(0, status);
  qvifw::ContextInterface* boardContext = root->findChild(2000, 0, status);
  qvifw::ContextInterface* cpld = root->findChild(502, 0, status);
  ASSERT_NE(boardContext, nullptr);
  ASSERT_NE(cpld, nullptr);
  qvifw::ContextInterface* equalization = boardContext->findChild(513, 0, status);
  ASSERT_NE(equalization, nullptr);
  EXPECT_EQ(cpld->getIdentity().version, 3);

  qvfpga_test::defineTarget(session_, 1);
  qvfpga_test::defineTarget(session_, 2);
  qvifw::RegisterTarget dacTarget{bus_, cpld, 1, 1};
  moonriseRegMaps::tAD5623WithOffset<0> dac(&dacTarget);
  dac.setFieldAndCommit(0x32000000, 5, 0, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(qvfpga_test::targetValue(session_, 2, 0x7000), 5u << 19);

  qvfpga_test::setTargetValue(session_, 1, 0x303, 0x77);
  qvifw::RegisterTarget blockTarget{bus_, equalization, 1, 1};
  moonriseRegMaps::tEqualizationFilterRegMapWithOffset<0> block(&blockTarget);
  block.setFieldAndCommit(0x00000002, 0x12345, 0, status);
  uint64_t mask = 0;
  block.refreshField(0x00000003, &mask, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(qvfpga_test::targetValue(session_, 1, 0x302), 0x12345u);
  EXPECT_EQ(mask, 0x77u);
}

TEST_F(RealBus, DescriptorTableFaults) {
  struct Case {
    const char* name;
    std::function<void(DescriptorTable&)> change;
    int32_t code;
    bool entriesRead;
  };
  const Case cases[] = {
      {"bad signature", [](DescriptorTable& t) { t.signature = 0x6EA05; }, int32_t(0xBFFA8183), false},
      {"no records", [](DescriptorTable& t) { t.recordCount = 0; }, -52003, false},
      {"256 records", [](DescriptorTable& t) { t.recordCount = 256; }, -52003, false},
      {"65,536 entries claimed",
       [](DescriptorTable& t) {
         t.records = {{0, {{1}}, 65536}};
       },
       -52003, false},
      {"child counts reach entry count",
       [](DescriptorTable& t) {
         t.records = {{0, {{1, 1, 0, 0, 1}, {2, 1, 0, 0, 1}}}};
       },
       -52003, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvfpga_test::resetAll();
    SetUp();
    DescriptorTable table = board();
    c.change(table);
    qvfpga_test::serveDescriptorTable(session_, table);
    nQVAPALS100::tStatus status;
    qvifw::SubsystemMap map(*bus_, status);
    EXPECT_EQ(status.code, c.code);
    EXPECT_STREQ(status.file, "qvifw/SubsystemMap");
    EXPECT_EQ(map.count(), 0u);
    bool entryRead = false;
    for (const auto& access : qvfpga_test::busAccesses(session_)) {
      if (access.target == 0 && access.address >= 7) entryRead = true;
    }
    EXPECT_EQ(entryRead, c.entriesRead);
  }
}

TEST_F(RealBus, TableThatNeverBecomesReadyTimesOut) {
  qvtest::FakeClock clock;
  DescriptorTable table = board();
  table.readyAfterPolls = -1;
  qvfpga_test::serveDescriptorTable(session_, table);
  const uint64_t start = clock.nowNs();
  nQVAPALS100::tStatus status;
  qvifw::SubsystemMap map(*bus_, status);
  EXPECT_EQ(status.code, int32_t(0xBFFA8184));
  EXPECT_GE(clock.nowNs() - start, 5000ull * 1000000ull);
  EXPECT_EQ(map.count(), 0u);
}

TEST_F(RealBus, DelayedTableIsReadOnceReady) {
  qvtest::FakeClock clock;
  DescriptorTable table = board();
  table.readyAfterPolls = 20;
  qvfpga_test::serveDescriptorTable(session_, table);
  nQVAPALS100::tStatus status;
  qvifw::SubsystemMap map(*bus_, status);
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(map.count(), 4u);
}

}  // namespace
