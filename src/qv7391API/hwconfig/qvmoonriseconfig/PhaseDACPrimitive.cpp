/*
 * Drives the phase DAC while the CPLD selects its SPI device, and keeps its last code and a
 * timebase adjustment in two board-group registers. writeCommand packs one command word.
 * initialize sends reset, power-down mode and internal reference in that order under one
 * selection. writeCode sends the code, sets the settling count and can store the code with a valid
 * bit. The stored values go through groupB_, which the caller owns.
 */
#include "qvmoonriseconfig/PhaseDACPrimitive.h"

#include <bit>

#include "qvmoonriseconfig/CPLDPrimitive.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"
#include "qvmoonriseconfig/SettlingTimersPrimitive.h"

namespace qvmoonriseconfig {

namespace {

constexpr const char* kFile = "qvmoonriseconfig/PhaseDACPrimitive";

// Board-group registers that outlive the session.
constexpr uint32_t kStoredCodeRegister = 3;
constexpr uint32_t kStoredAdjustmentRegister = 4;
constexpr uint64_t kStoredCodeMask = 0xFFFF;
// Bit 16 sits above the 16-bit code, so a stored code of 0 with the bit set can be told apart from
// no stored code.
constexpr uint64_t kStoredCodeValid = uint64_t{1} << 16;

}  // namespace

PhaseDACPrimitive::PhaseDACPrimitive(qvifw::InstructionTarget& bus,
                                     const qvifw::ContextInterface& lowLevelContext, CPLDPrimitive& cpld,
                                     SettlingTimersPrimitive& settling,
                                     moonriseRegMaps::tGroupBLVFpgaRegMapWithOffset<0>& groupB)
    : context_(findPrimitiveContext(lowLevelContext, 508, 0, kFile, 40)),
      cpld_(cpld),
      settling_(settling),
      target_{&bus, context_, 1, 1},
      map_(&target_),
      groupB_(groupB) {}

void PhaseDACPrimitive::writeCommand(uint32_t data, uint32_t address, uint32_t command, uint32_t optionBit1,
                                     uint32_t optionBit0) {
  auto& word = map_.registerAt(0);
  // Bit 0 holds optionBit0, bit 1 optionBit1, bits 4-15 the 12 data bits, bits 16-18 the address
  // and bits 19-21 the command. For example, write-and-update of code 0x800 gives 3 << 19 | 0x800
  // << 4 = 0x188000. Data bits above 12 are dropped.
  const uint64_t bits = (uint64_t{optionBit0 & 1u}) | (uint64_t{optionBit1 & 1u} << 1) |
                        (uint64_t{data & 0xFFFu} << 4) | (uint64_t{address & 0x7u} << 16) |
                        (uint64_t{command & 0x7u} << 19);
  // The mask leaves bits 2 and 3 as they are in the shadow.
  word.setBits(0x3FFFF3, bits);
  commitWordOrThrow(word);
}

void PhaseDACPrimitive::initialize() {
  cpld_.writeSpiDevice(CPLDPrimitive::kSpiPhaseDac, [this] {
    writeCommand(0, 0, kReset, 0, 0);
    writeCommand(0, 0, kPowerDown, 1, 1);  // data 0: both outputs in normal operation
    writeCommand(0, 0, kInternalReference, 0, 1);
  });
}

void PhaseDACPrimitive::writeCode(uint16_t code, uint32_t settlingDuration, bool remember) {
  cpld_.writeSpiDevice(CPLDPrimitive::kSpiPhaseDac, [&] { writeCommand(code, 0, kWriteAndUpdate, 0, 0); });
  // If the SPI write throws, the settling count is not set and nothing is stored.
  settling_.setSettlingTime(settlingDuration);
  if (!remember) return;
  OperationStatus status;
  auto& stored = *groupB_.findRegister(kStoredCodeRegister);
  // The stored code keeps all 16 bits of `code`.
  stored.setBits(kStoredCodeMask | kStoredCodeValid, code | kStoredCodeValid);
  stored.commit(0, status);
}

void PhaseDACPrimitive::readStoredCode(uint16_t& code, bool& valid) {
  auto& stored = *groupB_.findRegister(kStoredCodeRegister);
  {
    OperationStatus status;
    stored.refresh(status);
    code = static_cast<uint16_t>(stored.value() & kStoredCodeMask);
  }
  OperationStatus status;
  stored.refresh(status);
  valid = (stored.value() & kStoredCodeValid) != 0;
}

double PhaseDACPrimitive::readStoredAdjustment() {
  auto& stored = *groupB_.findRegister(kStoredAdjustmentRegister);
  {
    OperationStatus status;
    stored.refresh(status);
  }
  // The 64 bits are reinterpreted as a double. A failed read has already thrown when the inner
  // scope closed.
  return std::bit_cast<double>(stored.value());
}

void PhaseDACPrimitive::writeStoredAdjustment(double seconds) {
  OperationStatus status;
  auto& stored = *groupB_.findRegister(kStoredAdjustmentRegister);
  stored.setValue(std::bit_cast<uint64_t>(seconds));
  stored.commit(0, status);
}

}  // namespace qvmoonriseconfig
