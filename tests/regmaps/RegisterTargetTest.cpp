/*
 * Tests RegisterTarget's typed reads and its write over a fake register space, at context base
 * plus offset. Reads always use a 1,000 ms timeout; writes carry the wait flag given to the
 * target; a failed read returns 0.
 */
#include <gtest/gtest.h>

#include "FakeRegisterSpace.h"
#include "errors/ApalStatus.h"
#include "qvifw/Context.h"
#include "qvifw/RegisterTarget.h"

namespace {

using qvtest::FakeRegisterSpace;
using Access = FakeRegisterSpace::Access;

// readU8 and readU32 keep the low bits of the 64-bit cell (0x88, 0x55667788).
// readU32ByteAddressed(4) reaches word 0x2001. Every access uses 1,000 ms, not the 5,000 passed
// in.
TEST(RegisterTarget, ReadsTakeOneSecondAndWritesTheTargetsWaitFlag) {
  FakeRegisterSpace bus;
  qvifw::Context context(9, 0x2000, 512, 0, 1, 0);
  bus.at(9, 0x2003) = 0x1122334455667788;
  bus.at(9, 0x2001) = 0xAABBCCDD;
  for (uint8_t wait : {0, 1}) {
    qvifw::RegisterTarget target{&bus, &context, 1, wait, 5000};
    nQVAPALS100::tStatus status;
    EXPECT_EQ(target.readU8(3, status), 0x88);
    EXPECT_EQ(target.readU32(3, status), 0x55667788u);
    EXPECT_EQ(target.readU64(3, status), 0x1122334455667788u);
    EXPECT_EQ(target.readU32ByteAddressed(4, status), 0xAABBCCDDu);
    target.write(6, 0x123456789, status);
    EXPECT_EQ(status.code, 0);
    ASSERT_EQ(bus.trace.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bus.trace[i].timeoutMs, 1000u);
    EXPECT_EQ(bus.trace[3].address, 0x2001u);
    // The write time-out belongs to the settling-timer map alone.
    EXPECT_EQ(bus.trace[4], (Access{true, 9, 0x2006, 0x123456789, wait, 1000}));
    bus.trace.clear();
  }
}

TEST(RegisterTarget, FailedReadReturnsZeroAndNegativeStatusSendsNothing) {
  FakeRegisterSpace bus;
  qvifw::Context context(9, 0, 512, 0, 1, 0);
  bus.at(9, 1) = 5;
  qvifw::RegisterTarget target{&bus, &context, 1, 1};
  bus.fault = [](const Access&) { return -52007; };
  nQVAPALS100::tStatus status;
  // The failed read returns 0 and sets -52007; the later read and write see that negative status
  // and send nothing.
  EXPECT_EQ(target.readU32(1, status), 0u);
  EXPECT_EQ(status.code, -52007);
  bus.fault = nullptr;
  bus.trace.clear();
  EXPECT_EQ(target.readU64(1, status), 0u);
  target.write(1, 2, status);
  EXPECT_TRUE(bus.trace.empty());
}

}  // namespace
