/*
 * Programs a channel's interleaving offset correction through a channel-select register.
 * setCorrection writes the packed unit-range words, then the small-range words, then the header,
 * each forced. It then sets the load strobe and has the settling block mark the load. setEnabled
 * writes the enable field and, with remember, records it in a two-entry table that
 * getRememberedEnabled reads back. Within a call all accesses share one OperationStatus, thrown
 * when the call ends.
 */
#include "qvmoonriseconfig/InterleavingOffsetCorrectionPrimitive.h"

#include "errors/Exception.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"
#include "qvmoonriseconfig/SettlingTimersPrimitive.h"

namespace qvmoonriseconfig {

namespace {

constexpr const char* kFile = "qvmoonriseconfig/InterleavingOffsetCorrectionPrimitive";

enum Register : uint32_t {
  kControl = 1,
  kHeader = 2,
  kSmallRangeWords = 3,
  kUnitRangeWords = 4,
  kLoadStrobe = 5,
  kChannelSelect = 6,
};
enum : uint8_t { kForce = 1, kIfDirty = 0 };
// Low 18 bits, 0x3FFFF.
constexpr uint64_t kWordMask = (uint64_t{1} << 18) - 1;

// Words side by side from bit 0, 18 bits each.
uint64_t packed(std::initializer_list<uint32_t> words) {
  uint64_t value = 0;
  uint32_t shift = 0;
  for (uint32_t word : words) {
    // For example packed({1, 2}) is 1 | 2 << 18 = 0x80001. Three words fill bits 0 to 53.
    value |= (word & kWordMask) << shift;
    shift += 18;
  }
  return value;
}

// Raises the software-fault error tagged with the given line, and never returns.
[[noreturn]] void refuseChannel(int32_t line) {
  qverr_raise(qvapalerr_softwareFault, "nQVAPALS100_tStatus_kSoftwareFault", kFile, line);
}

}  // namespace

InterleavingOffsetCorrectionPrimitive::InterleavingOffsetCorrectionPrimitive(
    qvifw::InstructionTarget& bus, const qvifw::ContextInterface& groupBContext,
    SettlingTimersPrimitive& settling)
    : context_(findPrimitiveContext(groupBContext, 514, 0, kFile, 38)),
      target_{&bus, context_, 1, 1},
      map_(&target_),
      settling_(settling) {}

void InterleavingOffsetCorrectionPrimitive::selectChannel(uint8_t channel, nQVAPALS100::tStatus& status) {
  tRegister& select = reg(kChannelSelect);
  select.setValue(channel);
  select.commit(kIfDirty, status);
}

void InterleavingOffsetCorrectionPrimitive::setCorrection(uint8_t channel, uint32_t word2, uint32_t word3,
                                                          uint32_t word4, uint32_t word0, uint32_t word1,
                                                          uint32_t header) {
  OperationStatus status;
  selectChannel(channel, status);
  tRegister& unitRange = reg(kUnitRangeWords);
  // The mask covers bits 0 to 53: word2 goes to bits 0-17, word3 to 18-35 and word4 to 36-53.
  unitRange.setBits(packed({0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}), packed({word2, word3, word4}));
  // Forced, so the words are sent on every call even when the shadow already holds them.
  unitRange.commit(kForce, status);
  tRegister& smallRange = reg(kSmallRangeWords);
  // word0 goes to bits 0-17 and word1 to 18-35.
  smallRange.setBits(packed({0xFFFFFFFFu, 0xFFFFFFFFu}), packed({word0, word1}));
  smallRange.commit(kForce, status);
  tRegister& headerWord = reg(kHeader);
  headerWord.setValue(header);
  headerWord.commit(kForce, status);
  // The map clears the strobe bit again after each successful write.
  tRegister& strobe = reg(kLoadStrobe);
  strobe.setBits(1, 1);
  // Because the map clears the bit after a write, setting it again makes the register dirty, so
  // each call sends the strobe.
  strobe.commit(kIfDirty, status);
  // The settling block carries the mark with the next write of channel 0's configuration,
  // whichever channel was loaded and whether or not the load went through.
  settling_.markCorrectionLoaded();
}

void InterleavingOffsetCorrectionPrimitive::setEnabled(uint8_t channel, bool enabled, bool remember) {
  if (remember) {
    // Only channels 0 and 1 can be remembered. Any other channel throws before the select is
    // written. Without remember, any channel number goes to the select.
    if (channel > 1) refuseChannel(90);
    remembered_[channel] = {static_cast<uint8_t>(enabled ? 1 : 0), 1};
  }
  OperationStatus status;
  selectChannel(channel, status);
  tRegister& control = reg(kControl);
  // Both low bits are written: enabled gives 1, disabled gives 0, so bit 1 always ends cleared.
  control.setBits(0x3, enabled ? 1 : 0);
  control.commit(kForce, status);
}

void InterleavingOffsetCorrectionPrimitive::getRememberedEnabled(uint8_t channel, uint8_t& enabled,
                                                                 uint8_t& valid) const {
  if (channel > 1) refuseChannel(111);
  enabled = remembered_[channel].enabled;
  valid = remembered_[channel].valid;
}

}  // namespace qvmoonriseconfig
