/*
 * Programs the trigger block through its register map: analog comparators, reference-trigger
 * control, auto-trigger waits, secondary sources, timing counts, delay, software strobes and
 * master flags. Most calls go through setAndWrite, which sets the masked bits of one register,
 * commits it and throws on error. configureAnalogTrigger is the one multi-register sequence. It
 * writes the comparators for edge or window kinds, then the control word, then the auto waits when
 * auto trigger is on. A failed comparator write therefore stops it before the control register
 * changes.
 */
#include "moonriseScopeDefaultFpga_cpp/TriggerSubsystem.h"

#include "errors/ApalStatus.h"
#include "errors/Exception.h"

namespace moonriseScopeDefaultFpga {

namespace {

// Indices 0..2 are the secondary-trigger registers A, B and C; their setters pass these indices
// straight through.
enum : uint32_t {
  kComparatorA = 3,
  kComparatorB = 4,
  kReferenceControl = 5,
  kAutoWait = 6,
  kStartToReference = 7,
  kReferenceToReference = 8,
  kDelay = 9,
  kStatus = 10,
  kSoftwareStrobes = 11,
  kMasterFlags = 12,
};

// Kind codes are written unchanged into control bits 15..8. Any other value configures no
// comparator but still reaches the control word.
enum : uint32_t { kKindEdge = 1, kKindWindow = 2, kKindDigital = 4 };

// Bits 17..0 hold the low code, bits 35..18 the high code and bits 43..36 the sense.
constexpr uint64_t kComparatorMask = (uint64_t{1} << 44) - 1;  // two thresholds and the sense
// Width of the delay and timestamp fields; bit 56 of the delay register is the non-zero flag.
constexpr uint64_t k56Bits = (uint64_t{1} << 56) - 1;

// The 18-bit threshold code of a level word.
uint64_t thresholdCode(uint64_t levelWord) { return levelWord >> 46; }

// For example, low code 1, high code 2 and sense 1 pack to 1 | 0x80000 | 0x1000000000 =
// 0x1000080001.
uint64_t comparator(uint64_t lowThreshold, uint64_t highThreshold, uint64_t sense) {
  return thresholdCode(lowThreshold) | thresholdCode(highThreshold) << 18 | (sense & 0xFF) << 36;
}

// The block counts the waits less 2; shorter waits go out as 0 instead of wrapping.
uint64_t waitLess2(uint32_t wait) { return wait > 2 ? wait - 2 : 0; }

}  // namespace

TriggerSubsystem::TriggerSubsystem(qvifw::InstructionTarget* bus, qvifw::ContextInterface* context)
    : target_{bus, context, 1, 1}, map_(&target_) {}

TriggerSubsystem::~TriggerSubsystem() = default;

void TriggerSubsystem::setAndWrite(uint32_t index, uint64_t mask, uint64_t bits) {
  nQVAPALS100::tStatus status;
  Map::tRegister& reg = map_.registerAt(index);
  reg.setBits(mask, bits);
  reg.commit(0, status);
  qverr_throwIfApalError(status);
}

void TriggerSubsystem::configureAnalogTrigger(uint8_t channel, uint32_t kind, uint64_t firstLevel,
                                              uint64_t secondLevel, int32_t edge, uint8_t highResolution,
                                              uint8_t autoTrigger, uint32_t longWait, uint32_t shortWait) {
  nQVAPALS100::tStatus status;
  Map::tRegister& comparatorA = map_.registerAt(kComparatorA);
  Map::tRegister& comparatorB = map_.registerAt(kComparatorB);
  Map::tRegister& control = map_.registerAt(kReferenceControl);
  switch (kind) {
    case kKindEdge:
      // Edge kind passes the second level as the low threshold and the first as the high. The edge
      // value becomes the sense byte: edge -1 gives 0xFF.
      comparatorA.setBits(kComparatorMask, comparator(secondLevel, firstLevel, static_cast<uint32_t>(edge)));
      comparatorA.commit(0, status);
      break;
    case kKindWindow:
      // Window kind sets both of comparator A's thresholds to the first level and both of B's to
      // the second, with opposite senses. A non-zero edge gives A sense 1 and B sense 0.
      comparatorA.setBits(kComparatorMask, comparator(firstLevel, firstLevel, edge != 0 ? 1 : 0));
      comparatorB.setBits(kComparatorMask, comparator(secondLevel, secondLevel, edge != 0 ? 0 : 1));
      comparatorA.commit(0, status);
      comparatorB.commit(0, status);  // skipped once the first write failed
      break;
    case kKindDigital:
      // The digital edge flag lands in control bit 16 and reaches the FPGA only with the control
      // commit below.
      control.setBits(0xFF0000, edge != 0 ? 0x10000 : 0);
      break;
    default:
      break;
  }
  // A failed comparator write throws here, before the control register is written.
  qverr_throwIfApalError(status);

  // Channel goes in bits 7..0, the kind's low byte in 15..8, high resolution in bit 24 and auto
  // trigger in bit 25. Bits 23..16 keep what the digital case set. For example, channel 2, edge
  // kind and auto trigger on give 0x02000102.
  control.setBits(0x0300FFFF, uint64_t{channel} | uint64_t{kind & 0xFF} << 8 |
                                  uint64_t{highResolution & 1u} << 24 | uint64_t{autoTrigger & 1u} << 25);
  control.commit(0, status);
  qverr_throwIfApalError(status);

  if (autoTrigger != 0) {
    // The long wait goes in the low 32 bits and the short wait in the high 32. For example,
    // longWait 10 and shortWait 1 give 8 | 0 << 32 = 8.
    setAndWrite(kAutoWait, ~uint64_t{0}, waitLess2(longWait) | waitLess2(shortWait) << 32);
  }
}

bool TriggerSubsystem::readTriggeredFlag() {
  nQVAPALS100::tStatus status;
  Map::tRegister& reg = map_.registerAt(kStatus);
  reg.refresh(status);
  qverr_throwIfApalError(status);
  // The triggered flag is bit 0 of the refreshed status register.
  return (reg.value() & 1) != 0;
}

void TriggerSubsystem::configureSecondaryTrigger(uint32_t index, uint8_t source, bool invertEdge) {
  // Only a digital source has an edge; the others keep the last inversion.
  const uint64_t mask = source == 2 ? 0xFF : 0x0F;
  // Source goes in bits 3..0 and inversion in bit 4. For example, source 2 with inversion writes
  // 0x12 under mask 0xFF, which also clears bits 7..5.
  setAndWrite(index, mask, uint64_t{source & 0xFu} | (invertEdge ? 0x10 : 0));
}

void TriggerSubsystem::configureSecondaryTriggerA(uint8_t source, bool invertEdge) {
  configureSecondaryTrigger(0, source, invertEdge);
}

void TriggerSubsystem::configureSecondaryTriggerB(uint8_t source, bool invertEdge) {
  configureSecondaryTrigger(1, source, invertEdge);
}

void TriggerSubsystem::configureSecondaryTriggerC(uint8_t source, bool invertEdge) {
  configureSecondaryTrigger(2, source, invertEdge);
}

void TriggerSubsystem::writeTimingPair(uint64_t startToReference, uint64_t referenceToReference) {
  // These are two separate commits, so if the first throws the reference-to-reference register is
  // not written.
  setAndWrite(kStartToReference, ~uint64_t{0}, startToReference);
  setAndWrite(kReferenceToReference, ~uint64_t{0}, referenceToReference);
}

void TriggerSubsystem::writeCountWithZeroFlag(uint64_t delay) {
  // For example, delay 5 writes 5 | 1 << 56, while delay 0 clears both the count and the flag.
  setAndWrite(kDelay, k56Bits | uint64_t{1} << 56, (delay & k56Bits) | uint64_t{delay != 0 ? 1u : 0u} << 56);
}

// Reads back the same register that writeCountWithZeroFlag writes, keeping only its low 56 bits.
uint64_t TriggerSubsystem::readTimestamp56() {
  nQVAPALS100::tStatus status;
  Map::tRegister& reg = map_.registerAt(kDelay);
  reg.refresh(status);
  qverr_throwIfApalError(status);
  return reg.value() & k56Bits;
}

void TriggerSubsystem::pulse(uint64_t bit) {
  // The map clears all four strobes after a good write; a failed pulse leaves its bit to go out
  // with the next one.
  setAndWrite(kSoftwareStrobes, bit, bit);
}

// Strobe bits do not follow trigger order: trigger 0 is bit 0, trigger 3 is bit 1, trigger 1 is
// bit 2 and trigger 2 is bit 3.
void TriggerSubsystem::pulseSoftwareTrigger0() { pulse(0x1); }

void TriggerSubsystem::pulseSoftwareTrigger1() { pulse(0x4); }

void TriggerSubsystem::pulseSoftwareTrigger2() { pulse(0x8); }

void TriggerSubsystem::pulseSoftwareTrigger3() { pulse(0x2); }

void TriggerSubsystem::setSyncTriggerBit(bool startTriggerMaster) {
  // Bit 0 of the master-flags register; setSyncTriggerValue owns bit 1 and each leaves the other
  // bit unchanged.
  setAndWrite(kMasterFlags, 0x1, startTriggerMaster ? 0x1 : 0);
}

void TriggerSubsystem::setSyncTriggerValue(bool referenceTriggerMaster) {
  setAndWrite(kMasterFlags, 0x2, referenceTriggerMaster ? 0x2 : 0);
}

}  // namespace moonriseScopeDefaultFpga
