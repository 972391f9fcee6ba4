/*
 * Checks the probe compensation wrapper on block 2006. Register 0 holds a low count in bits 15..0
 * and a high count in bits 31..16. Register 1 holds an enable bit (0x01) and a reset bit (0x02).
 * Setters change only their own bits and write only when the value changes, and a failed write
 * leaves the shadow so the same value is sent again.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "PersonalityRig.h"
#include "moonriseScopeDefaultFpga_cpp/ProbeCompensationSubsystem.h"

namespace {

using namespace personality_test;
using moonriseScopeDefaultFpga::ProbeCompensationSubsystem;

struct ProbeCompensation : PersonalityRig, testing::Test {
  ProbeCompensationSubsystem probe{&bus, context(2006)};
};

TEST_F(ProbeCompensation, SetUpWritesTheCountsThenPulsesTheReset) {
  probe.setDefaultLowCount();
  probe.setDefaultHighCount();
  probe.setReset(true);
  probe.setReset(false);
  // Both halves of register 0 start at 1: the low default gives 0x00014E20, and then the high
  // default replaces the upper 0x0001.
  EXPECT_EQ(writes(2006), (Writes{{0, 0x00014E20}, {0, 0x4E204E20}, {1, 0x02}, {1, 0x00}}));
}

TEST_F(ProbeCompensation, SwitchingOnTwiceWritesOnceAndLeavesTheResetBit) {
  probe.setReset(true);
  probe.setEnable(true);
  // The second enable finds 0x03 already in the shadow and sends nothing.
  probe.setEnable(true);
  probe.setReset(false);
  probe.setEnable(false);
  EXPECT_EQ(writes(2006), (Writes{{1, 0x02}, {1, 0x03}, {1, 0x01}, {1, 0x00}}));
}

TEST_F(ProbeCompensation, FailedWriteIsRepeatedForTheSameValue) {
  failAccess(2006, 1);
  expectThrows(kBusFault, [&] { probe.setEnable(true); });
  bus.fault = nullptr;
  probe.setEnable(true);
  EXPECT_EQ(writes(2006), (Writes{{1, 1}, {1, 1}}));
}

TEST_F(ProbeCompensation, SwitchingOffWhileUnwindingDropsItsOwnFailure) {
  struct SwitchOffOnExit {
    ProbeCompensationSubsystem& probe;
    // This runs during unwinding; if its failing write escaped the destructor, the program would
    // terminate instead of the runtime_error reaching EXPECT_THROW.
    ~SwitchOffOnExit() { probe.setEnable(false); }
  };
  probe.setEnable(true);
  failAccess(2006, 1);
  EXPECT_THROW(
      {
        SwitchOffOnExit guard{probe};
        throw std::runtime_error("first");
      },
      std::runtime_error);
}

TEST_F(ProbeCompensation, MapFieldsKeepTheirNeighbours) {
  auto& map = probe.map();
  map.setField(0x02000000, 0x1234, status);
  // The 7 lands as the single reset bit, 0x02, and leaves the enable bit clear.
  map.setField(0x20000001, 7, status);
  EXPECT_EQ(map.registerAt(0).value(), 0x12340001u);
  EXPECT_EQ(map.registerAt(1).value(), 0x02u);
  reg(2006, 1) = 0x1A5;
  map.refreshRegister(0x80000001, status);
  // The refresh takes the hardware's 0x1A5 but keeps only its low eight bits, 0xA5.
  EXPECT_EQ(map.registerAt(1).value(), 0xA5u);
  EXPECT_EQ(status.code, 0);
}

}  // namespace
