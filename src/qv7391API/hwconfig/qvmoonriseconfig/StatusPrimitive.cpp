#include "qvmoonriseconfig/StatusPrimitive.h"

#include <cstddef>

#include "platform/Time.h"
#include "qvmoonriseconfig/CPLDPrimitive.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"

namespace qvmoonriseconfig {

namespace {

enum Register : uint32_t {
  kBoardStatus = 0x8008,
  kDataClockPllStatus = 0x8204,
  kPowerAndClock = 0x8404,
  kOneShots = 0x8408,
  kWarmUp = 0x840C,
  kMemoryBanks = 0xA000,
};
enum : uint8_t { kIfDirty = 0 };

enum Bit : uint32_t {
  kDcPowerFault = 8,
  kDcPowerGood = 9,
  kSampleClockUnlocked = 12,
  kOnboardPllLocked = 13,
};

bool bitOf(uint64_t value, uint32_t bit) { return ((value >> bit) & 1) != 0; }

}  // namespace

StatusPrimitive::StatusPrimitive(CPLDPrimitive& cpld, moonriseRegMaps::tRsPublicRegsWithOffset<0>& publicRegs)
    : cpld_(cpld), publicRegs_(publicRegs) {}

uint8_t StatusPrimitive::overloads(const std::vector<int32_t>& impedanceKinds, uint8_t enabledMask,
                                   nQVAPALS100::tStatus& status) {
  tRegister& flags = reg(kPowerAndClock);
  uint8_t result = 0;
  for (std::size_t channel = 0; channel < impedanceKinds.size(); ++channel) {
    flags.refresh(status);
    // The mask has no bit for a further channel; its register read still happens.
    if (channel >= 8 || !bitOf(enabledMask, static_cast<uint32_t>(channel))) continue;
    // 50 ohm and 1 Mohm inputs latch their overloads in separate bit pairs.
    const uint32_t bit = static_cast<uint32_t>(impedanceKinds[channel] == 1 ? channel : channel + 2);
    if (bitOf(flags.value(), bit)) result |= static_cast<uint8_t>(1u << channel);
  }
  return result;
}

uint8_t StatusPrimitive::readOverloads(const std::vector<int32_t>& impedanceKinds, uint8_t enabledMask) {
  OperationStatus status;
  return overloads(impedanceKinds, enabledMask, status);
}

uint16_t StatusPrimitive::readStatusWord(const std::vector<int32_t>& impedanceKinds, uint8_t enabledMask) {
  OperationStatus status;
  // After a failed read the later reads are skipped and their bits come from older shadows.
  uint16_t word = overloads(impedanceKinds, enabledMask, status) & 0x3;

  tRegister& flags = reg(kPowerAndClock);
  const uint32_t flagBits[] = {kDcPowerFault, kSampleClockUnlocked, 16, 20};
  for (uint32_t i = 0; i < 4; ++i) {
    flags.refresh(status);
    if (bitOf(flags.value(), flagBits[i])) word |= static_cast<uint16_t>(1u << (2 + i));
  }

  tRegister& dataClockPll = reg(kDataClockPllStatus);
  dataClockPll.refresh(status);
  if (bitOf(dataClockPll.value(), 3)) word |= 1u << 6;

  // A device still warming up costs the whole wait on every status read.
  tRegister& warmUp = reg(kWarmUp);
  pollUntilSet(warmUp, 0, kWarmUpTimeoutMs, status);
  warmUp.refresh(status);
  if (bitOf(warmUp.value(), 0)) word |= 1u << 7;

  tRegister& board = reg(kBoardStatus);
  board.refresh(status);
  if (bitOf(board.value(), 31)) word |= 1u << 8;
  return word;
}

uint32_t StatusPrimitive::readBoardStatus() {
  OperationStatus status;
  tRegister& board = reg(kBoardStatus);
  board.refresh(status);
  status.throwIfFailed();
  return static_cast<uint32_t>(board.value());
}

bool StatusPrimitive::areMemoryBanksReady() {
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiNone);
  OperationStatus status;
  tRegister& banks = reg(kMemoryBanks);
  banks.refresh(status);
  status.throwIfFailed();
  return (banks.value() & 0x3) == 0x3;
}

void StatusPrimitive::pollUntilSet(tRegister& flags, uint32_t bit, uint32_t timeoutMs,
                                   nQVAPALS100::tStatus& status) {
  qvapal::Timer timer;
  timer.setTimeout(timeoutMs);
  timer.start();
  for (;;) {
    flags.refresh(status);
    if (status.isError() || bitOf(flags.value(), bit)) return;
    qvapal_yield();
    if (timer.expired()) return;
  }
}

bool StatusPrimitive::waitForBit(uint32_t address, uint32_t bit, uint32_t timeoutMs) {
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiNone);
  OperationStatus status;
  tRegister& flags = reg(address);
  pollUntilSet(flags, bit, timeoutMs, status);
  status.throwIfFailed();
  // The answer is a reading of its own, whether the poll saw the bit or ran out of time.
  flags.refresh(status);
  status.throwIfFailed();
  return bitOf(flags.value(), bit);
}

bool StatusPrimitive::waitForDcPowerGood(uint32_t timeoutMs) {
  return waitForBit(kPowerAndClock, kDcPowerGood, timeoutMs);
}

bool StatusPrimitive::waitForOnboardPllLock() {
  return waitForBit(kPowerAndClock, kOnboardPllLocked, kPllLockTimeoutMs);
}

void StatusPrimitive::acknowledge(uint32_t bit) {
  OperationStatus status;
  // The map clears the one-shot bits after every successful write, so each call sends.
  tRegister& oneShots = reg(kOneShots);
  oneShots.setBits(uint64_t{1} << bit, uint64_t{1} << bit);
  oneShots.commit(kIfDirty, status);
}

void StatusPrimitive::acknowledgeOverloads() {
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiNone);
  acknowledge(0);
}

void StatusPrimitive::acknowledgeDcPower() { acknowledge(1); }

void StatusPrimitive::acknowledgePllLock() { acknowledge(2); }

}  // namespace qvmoonriseconfig
