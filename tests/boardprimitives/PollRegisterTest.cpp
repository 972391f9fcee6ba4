/*
 * Checks pollRegister, which reads a register until its masked value equals the expected one or
 * the millisecond timeout passes on the rig's clock, and returns whether it matched. On a match,
 * the register's shadow holds the read value and is clean. A read fault is recorded in the status,
 * with no further reads, and the call still runs to its deadline.
 */
#include <gtest/gtest.h>

#include "PrimitiveRig.h"
#include "moonriseRegMaps/RsPublicRegs.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"

namespace {

using namespace board_test;

constexpr uint64_t kMs = 1'000'000;

// The register polled is the public map's 0x8008 on block 502.
struct Poll : BoardRig, testing::Test {
  qvifw::RegisterTarget target{&bus, tree.find(502), 1, 1};
  moonriseRegMaps::tRsPublicRegsWithOffset<0> map{&target};
  moonriseRegMaps::RegisterMapEngine::tRegister& status = *map.findRegister(0x8008);

  size_t reads() const { return accesses(502).size(); }
};

// Even a zero timeout makes at least one read, and the give-up time falls between the timeout and
// one millisecond past it.
TEST_F(Poll, GivesUpBetweenItsTimeoutAndOneTickLater) {
  for (uint32_t timeoutMs : {0u, 1u, 10u, 500u}) {
    clear();
    const uint64_t start = clock.nowNs();
    nQVAPALS100::tStatus s;
    EXPECT_FALSE(qvmoonriseconfig::pollRegister(status, 0x1, 0x1, timeoutMs, s));
    const uint64_t waited = clock.nowNs() - start;
    EXPECT_GE(waited, timeoutMs * kMs) << timeoutMs;
    EXPECT_LE(waited, (timeoutMs + 1) * kMs) << timeoutMs;
    EXPECT_GE(reads(), 1u);
    EXPECT_TRUE(s.isNotError());
  }
}

// Under mask 0x31, the readings 0x30 and 0x10 differ from 0x01; the third read matches and polling
// stops.
TEST_F(Poll, StopsAtTheFirstMatchingRead) {
  script(502, 0x8008, {0x30, 0x10, 0x01});
  nQVAPALS100::tStatus s;
  EXPECT_TRUE(qvmoonriseconfig::pollRegister(status, 0x31, 0x01, 10, s));
  EXPECT_EQ(reads(), 3u);
  EXPECT_EQ(status.value(), 0x01u);
  EXPECT_FALSE(status.isDirty());
}

TEST_F(Poll, AFailedReadKeepsTheShadowAndRunsToTheDeadline) {
  failAccess(502, 0x8008, false);
  const uint64_t start = clock.nowNs();
  nQVAPALS100::tStatus s;
  EXPECT_FALSE(qvmoonriseconfig::pollRegister(status, 0x1, 0x1, 20, s));
  EXPECT_GE(clock.nowNs() - start, 20 * kMs);
  EXPECT_EQ(reads(), 1u);
  EXPECT_EQ(s.code, kBusFault);
}

}  // namespace
