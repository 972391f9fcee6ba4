/*
 * Drives the trigger-clock generator block through its register map. The configuration goes into
 * two shadow halves and one commit, and enable is written outright. A coarse adjustment checks the
 * timeout, writes the step count, strobes start and polls the done bit.
 */
#include "qvsyncidl/BasicMtickGenerator.h"

#include "qvsyncidl/SyncErrors.h"

namespace qvsyncidl {

namespace {

constexpr const char* kFile = "qvsyncidl/BasicMtickGenerator";
constexpr BlockIdentity kIdentity{701, kFile, 25, "Basic Mtick Generator context and UID mismatch"};

enum : uint32_t {
  kEnable = 0,
  kStrobe = 1,
  kConfigurationLow = 2,
  kConfigurationHigh = 0x01000002,
  kConfiguration = 0x80000002,
  kCoarseAdjustSteps = 3,
  kCoarseAdjustStart = 4,
  kCoarseAdjustDone = 0x40000005,
};

}  // namespace

BasicMtickGenerator::BasicMtickGenerator(qvifw::ContextInterface& context, qvifw::InstructionTarget& bus)
    : SyncBlockPrimitive(context, bus, kIdentity) {}

BasicMtickGenerator::~BasicMtickGenerator() = default;

void BasicMtickGenerator::configure(uint32_t high, uint32_t low) {
  set(kConfigurationLow, low);
  set(kConfigurationHigh, high);
  // Both halves are set in the shadow first, so the register is committed once, unforced, and only
  // if something changed.
  commitRegister(kConfiguration, false);
}

void BasicMtickGenerator::setEnable(bool enable) { writeField(kEnable, enable ? 1 : 0); }

void BasicMtickGenerator::coarseAdjust(int32_t steps, int32_t timeoutMs) {
  // Zero steps returns before the timeout is even checked.
  if (steps == 0) return;
  checkTimeout(timeoutMs, kFile, 56);
  // A negative count is stored in two's complement: -3 becomes 0xFFFFFFFD.
  writeField(kCoarseAdjustSteps, static_cast<uint32_t>(steps));
  strobe(kCoarseAdjustStart);
  // The done bit is polled until it reads 1 or the timeout runs out.
  if (!waitForBit(kCoarseAdjustDone, 1, timeoutMs)) {
    QVSYNCIDL_RAISE(kErrorCoarseMtickAdjustmentTimedOut, kFile, 81, "Coarse Mtick adjustment timed out");
  }
}

void BasicMtickGenerator::pulseStrobe() { strobe(kStrobe); }

}  // namespace qvsyncidl
