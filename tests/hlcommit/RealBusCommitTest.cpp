// The commit object over the real register bus and the FPGA stand-in, as the board driver builds it.
#include <gtest/gtest.h>

#include "CommitRig.h"
#include "ContextTree.h"
#include "Qv7391uTestControl.h"
#include "QvFpgaTestControl.h"
#include "RealBusRig.h"
#include "qvMoonriseHLConfig/MoonriseHLCommitHardware.h"
#include "qvifw/SubsystemMap.h"

namespace {

using namespace commit_test;

TEST(RealBusCommit, FirstInitialisationAndAChannelCommit) {
  qvtest::RealBusRig rig;
  ASSERT_TRUE(rig.ok());
  const qvtest::ContextTree tree(qvtest::Block{1, 0, 1, 0, {qvtest::boardBlocks()}, 0, 0});
  rig.serve(tree);
  const uint8_t target = tree.targetOf(kPublic);
  const uint64_t publicBase = tree.baseOf(kPublic);
  // These presets go in before the commit object is built, because construction alone already
  // produces the marker values checked below.
  qvfpga_test::setTargetValue(rig.session(), target, static_cast<uint32_t>(publicBase + kPowerAndClock),
                              kDcPowerGood);
  qvfpga_test::setTargetValue(rig.session(), target, static_cast<uint32_t>(publicBase + 0x840C), 1);
  qv7391u_test::resetAll();
  qv7391u_test::addDevice("/dev/qv7391-0");

  nQVAPALS100::tStatus status;
  qvifw::SubsystemMap map(rig.bus(), status);
  ASSERT_EQ(status.code, 0);
  qvifw::ContextInterface* root = map.getContext(0, status);
  ASSERT_NE(root, nullptr);
  qvifw::ContextInterface* board = root->findChild(2000, 0, status);
  ASSERT_NE(board, nullptr);

  // Construction performs the first initialisation. Right after it, both marker copies have bit 0
  // set and block 512 offset 6 holds 1250000.
  qvMoonriseHLConfig::MoonriseHLCommitHardware hardware(rig.bus(), *board, "/dev/qv7391-0", 100);
  // Reads a register back through the FPGA session at the block's served base plus the offset.
  auto value = [&](uint16_t block, uint64_t offset) {
    return qvfpga_test::targetValue(rig.session(), tree.targetOf(block),
                                    static_cast<uint32_t>(tree.baseOf(block) + offset));
  };
  EXPECT_EQ(value(kGroupB, 6) & 1, 1u);
  EXPECT_EQ(value(kPublic, kBoardState) & 1, 1u);
  EXPECT_EQ(value(512, 6), 1250000u);

  hardware.commitChannelSettings(true, channelSettings(1));
  EXPECT_EQ(value(550, 4), 1u);
  EXPECT_EQ(value(513, 3), 3u);  // the load ends with both channels selected
  // Only DC power good was preset in the power-and-clock register, with no lock bit, and the
  // clocking status reads false.
  EXPECT_FALSE(hardware.checkClockingStatus());
}

}  // namespace
