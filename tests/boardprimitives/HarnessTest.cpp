// The register space's scripted reads and clock steps, which later waits rely on.
#include <gtest/gtest.h>

#include <vector>

#include "BoardRig.h"
#include "errors/ApalStatus.h"
#include "qvifw/RegisterTarget.h"

namespace {

// A scripted register answers 5, 6 and 7 on successive reads, then keeps answering 7, which is
// also the stored value afterwards.
TEST(Harness, ScriptedReadsAnswerInTurnAndTheLastSticks) {
  qvtest::BoardRig rig;
  rig.bus.script(rig.tree.targetOf(512), rig.tree.baseOf(512) + 0x20, {5, 6, 7});
  nQVAPALS100::tStatus status;
  qvifw::RegisterTarget block{&rig.bus, rig.tree.find(512), 1, 1};
  std::vector<uint64_t> seen;
  for (int i = 0; i < 4; ++i) seen.push_back(block.readU64(0x20, status));
  EXPECT_EQ(seen, (std::vector<uint64_t>{5, 6, 7, 7}));
  EXPECT_EQ(rig.reg(512, 0x20), 7u);
}

// With 250000 ns per instruction, one read and one write advance the clock by exactly 500000 ns.
TEST(Harness, EveryInstructionStepsTheClock) {
  qvtest::BoardRig rig;
  rig.bus.stepClock(rig.clock, 250'000);
  qvifw::RegisterTarget block{&rig.bus, rig.tree.find(502), 1, 1};
  nQVAPALS100::tStatus status;
  const uint64_t start = rig.clock.nowNs();
  block.readU64(1, status);
  block.write(1, 2, status);
  EXPECT_EQ(rig.clock.nowNs() - start, 500'000u);
}

}  // namespace
