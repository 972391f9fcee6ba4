/*
 * Checks the hardware status attribute group. Each reading comes from a board on every read, no
 * attribute accepts a set, and raw board values are mapped into the attributes' types. Every test
 * builds a StatusRig, which makes the group over the rig's registry and either a given board or
 * the rig's scripted hardware. Tests change that hardware's answers and inspect its call log
 * between reads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "RaisedError.h"
#include "ScopeRig.h"
#include "hardware/MoonriseSimulated.h"

namespace {

using scopetest::ScopeRig;

// Owns the group beside the rig's set; it goes before the registry, as in a session.
struct StatusRig : ScopeRig {
  // Builds the group over the caller's board instead of the rig's scripted hardware, but still
  // registers into the rig's registry.
  explicit StatusRig(qvsdo::HardwareInterface& board) : status(registry, board) {}
  StatusRig() : status(registry, hardware) {}
  qvsdo::HardwareStatusAttributeGroup status;
};

// The simulated board and the scripted hardware's default answers must both give these five
// readings.
void expectDeviceReadings(StatusRig& rig) {
  EXPECT_EQ(rig.attribute<std::string>(1050510).getValue(), "Not Available");
  EXPECT_EQ(rig.attribute<double>(1150086).getValue(), 25.0);
  EXPECT_EQ(rig.attribute<int64_t>(1150069).getValue(), 0x60000000);
  EXPECT_EQ(rig.attribute<int64_t>(1150511).getValue(), 0);
  EXPECT_TRUE(rig.attribute<bool>(1151303).getValue());
}

TEST(HardwareStatusAttributes, ReadTheSimulatedBoard) {
  qv7391API::MoonriseSimulated board(0);
  StatusRig rig(board);
  expectDeviceReadings(rig);
}

TEST(HardwareStatusAttributes, AskTheBoardAtEveryRead) {
  StatusRig rig;
  expectDeviceReadings(rig);
  // Clearing the log after the first round leaves only the reads below. Two temperature calls for
  // two getValue calls show that no reading is kept from earlier.
  rig.hardware.calls.clear();
  auto& temperature = rig.attribute<double>(1150086);
  EXPECT_EQ(temperature.getValue(), 25.0);
  rig.hardware.answers.temperature = 31.5;
  EXPECT_EQ(temperature.getValue(), 31.5);
  EXPECT_EQ(rig.hardware.names(), (std::vector<std::string>{"readTemperature", "readTemperature"}));
}

TEST(HardwareStatusAttributes, MemorySizeOverflowFailsWhileTheCounterWraps) {
  StatusRig rig;
  auto& memory = rig.attribute<int64_t>(1150069);
  // The largest int64_t passes through unchanged, while any size with the top bit set makes the
  // read throw.
  rig.hardware.answers.onboardMemorySize = 0x7FFFFFFFFFFFFFFFull;
  EXPECT_EQ(memory.getValue(), std::numeric_limits<int64_t>::max());
  for (uint64_t size : {0x8000000000000000ull, 0xFFFFFFFFFFFFFFFFull}) {
    rig.hardware.answers.onboardMemorySize = size;
    EXPECT_THROW(memory.getValue(), std::exception) << size;
  }
  // The counter is reinterpreted instead, so the all-ones pattern reads as -1 without an error.
  rig.hardware.answers.datapathCounter = 0xFFFFFFFFFFFFFFFFull;
  EXPECT_EQ(rig.attribute<int64_t>(1150511).getValue(), -1);
}

TEST(HardwareStatusAttributes, RefuseEverySet) {
  StatusRig rig;
  EXPECT_EQ(qvtest::raised([&] { rig.attribute<double>(1150086).setValue(1.0); }).code,
            scopetest::kNotSettable);
  EXPECT_EQ(qvtest::raised([&] { rig.attribute<int64_t>(1150069).setValue(1); }).code,
            scopetest::kNotSettable);
  EXPECT_EQ(qvtest::raised([&] { rig.attribute<int64_t>(1150511).setValue(1); }).code,
            scopetest::kNotSettable);
  EXPECT_EQ(qvtest::raised([&] { rig.attribute<bool>(1151303).setValue(false); }).code,
            scopetest::kNotSettable);
  EXPECT_EQ(qvtest::raised([&] { rig.attribute<std::string>(1050510).setValue("x"); }).code,
            scopetest::kNotSettable);
}

TEST(HardwareStatusAttributes, TheSampleClockOffsetReadsTheBoardWhateverWasSet) {
  StatusRig rig;
  auto& offset = rig.attribute<double>(1150374);
  // Setting the offset records only a desired value: reads follow the board's answer, positive or
  // negative.
  offset.setValue(1e-9);
  rig.hardware.answers.sampleClockOffset = 3e-12;
  EXPECT_EQ(offset.getValue(), 3e-12);
  rig.hardware.answers.sampleClockOffset = -4e-12;
  EXPECT_EQ(offset.getValue(), -4e-12);
  EXPECT_EQ(offset.getDesiredValue(), 1e-9);
}

TEST(HardwareStatusAttributes, TheChannelCountIsConstant) {
  StatusRig rig;
  auto& count = rig.attribute<int32_t>(1050203);
  EXPECT_EQ(count.getValue(), 2);
  EXPECT_EQ(qvtest::raised([&] { count.setValue(3); }).code, scopetest::kNotSettable);
  // Even after the registry's entry for the count is reset, the count still reads 2.
  rig.registry.findAttribute(1050203, nullptr).reset();
  EXPECT_EQ(count.getValue(), 2);
}

}  // namespace
