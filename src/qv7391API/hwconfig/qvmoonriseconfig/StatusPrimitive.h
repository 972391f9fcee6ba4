// The board's status flags in the public registers: overloads, the packed device status word, the
// memory banks, the bring-up waits for power and clock, and the one-shot acknowledgements.
#pragma once

#include <cstdint>
#include <vector>

#include "moonriseRegMaps/RsPublicRegs.h"

namespace qvmoonriseconfig {

class CPLDPrimitive;

class StatusPrimitive {
 public:
  static constexpr uint32_t kWarmUpTimeoutMs = 3000;
  static constexpr uint32_t kPllLockTimeoutMs = 3000;

  // Neither is owned; the public-register map is the one the board's primitives share.
  StatusPrimitive(CPLDPrimitive& cpld, moonriseRegMaps::tRsPublicRegsWithOffset<0>& publicRegs);
  StatusPrimitive(const StatusPrimitive&) = delete;
  StatusPrimitive& operator=(const StatusPrimitive&) = delete;

  // `impedanceKinds` as the settling timers report them (1 for 50 ohm), channel 0 first;
  // `enabledMask` as the digital correction reports it.
  uint16_t readStatusWord(const std::vector<int32_t>& impedanceKinds, uint8_t enabledMask);
  uint8_t readOverloads(const std::vector<int32_t>& impedanceKinds, uint8_t enabledMask);
  uint32_t readBoardStatus();
  bool areMemoryBanksReady();
  // A timed-out wait answers false; the caller decides.
  bool waitForDcPowerGood(uint32_t timeoutMs);
  bool waitForOnboardPllLock();
  void acknowledgeOverloads();
  void acknowledgeDcPower();
  void acknowledgePllLock();

 private:
  using tRegister = moonriseRegMaps::RegisterMapEngine::tRegister;
  tRegister& reg(uint32_t address) { return *publicRegs_.findRegister(address); }
  uint8_t overloads(const std::vector<int32_t>& impedanceKinds, uint8_t enabledMask,
                    nQVAPALS100::tStatus& status);
  // Refreshes until the bit is set, the time is up or a read fails; yields between reads.
  static void pollUntilSet(tRegister& flags, uint32_t bit, uint32_t timeoutMs, nQVAPALS100::tStatus& status);
  bool waitForBit(uint32_t address, uint32_t bit, uint32_t timeoutMs);
  void acknowledge(uint32_t bit);

  CPLDPrimitive& cpld_;
  moonriseRegMaps::tRsPublicRegsWithOffset<0>& publicRegs_;
};

}  // namespace qvmoonriseconfig
