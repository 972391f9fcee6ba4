// The board over its real parts and the stand-ins, as a session opens it.
#include <gtest/gtest.h>

#include "BoardRig.h"
#include "FakeClock.h"
#include "QvFpgaTestControl.h"
#include "RealBoardRig.h"

namespace realboard_test {
namespace {

constexpr uint16_t kPublic = 502;
constexpr uint16_t kGroupB = 511;

TEST_F(RealBoardTest, OpensOverTheRealParts) {
  serve(boardTree(qvtest::boardBlocks().children));
  const uint8_t target = tree_->targetOf(kPublic);
  const uint64_t base = tree_->baseOf(kPublic);
  auto poke = [&](uint64_t offset, uint64_t value) {
    qvfpga_test::setTargetValue(rig_.session(), target, static_cast<uint32_t>(base + offset), value);
  };
  qvtest::FakeClock clock;
  poke(0x8404, (1u << 9) | (1u << 13));  // DC power good, onboard PLL locked
  poke(0x840C, 1);                       // warmed up
  poke(0xA000, 3);                       // memory banks ready
  // An earlier session left the clock configured: both markers set.
  poke(0xA004, 1u << 4);
  qvfpga_test::setTargetValue(rig_.session(), tree_->targetOf(kGroupB),
                              static_cast<uint32_t>(tree_->baseOf(kGroupB) + 1), 1);
  parts_ = std::make_shared<FakeParts>(true);
  auto board = create();
  EXPECT_TRUE(board->isSampleClockLocked());
  EXPECT_FALSE(board->isSimulated());
  EXPECT_EQ(board->getDeviceInfoReport().rfind("Product code: x7820, ", 0), 0u);
}

}  // namespace
}  // namespace realboard_test
