/*
 * Drives one channel's front end through a 24-bit word in its register map's register 0. configure
 * turns channel settings into field codes and writeWord packs and commits them, while the smaller
 * writers change one field of the shadow before committing. Channels 0 and 1 select their front
 * end on the CPLD's SPI first; other channels select nothing. After a successful write with an AC
 * DAC code not yet settled, the settling timers get a fixed count.
 */
#include "qvmoonriseconfig/VeskPrimitive.h"

#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvmoonriseconfig/CPLDPrimitive.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"
#include "qvmoonriseconfig/SettlingTimersPrimitive.h"
#include "qvmoonriseconfig/Utilities.h"

namespace qvmoonriseconfig {

namespace {

constexpr const char* kFile = "qvmoonriseconfig/VeskPrimitive";
constexpr uint32_t kAcDacSettling = 40000;

// Front-end word fields.
constexpr uint64_t kHighImpedanceBit = uint64_t{1} << 3;
constexpr uint64_t kOverloadResetBit = uint64_t{1} << 4;
constexpr uint64_t kAcDacShift = 11;
constexpr uint64_t kAcDacMask = uint64_t{0x7FF} << kAcDacShift;

}  // namespace

// Members initialize in declaration order, so context_ must stay declared before target_, which is
// built from it, and target_ before map_.
VeskPrimitive::VeskPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext,
                             uint8_t channel, CPLDPrimitive& cpld, SettlingTimersPrimitive& settling)
    : channel_(channel),
      context_(findPrimitiveContext(lowLevelContext, 507, channel, kFile, 40)),
      target_{&bus, context_, 1, 1},
      map_(&target_),
      cpld_(cpld),
      settling_(settling) {}

void VeskPrimitive::selectFrontEnd() {
  if (channel_ > 1) return;
  cpld_.selectSpiDevice(channel_ == 0 ? CPLDPrimitive::kSpiFrontEnd0 : CPLDPrimitive::kSpiFrontEnd1);
}

void VeskPrimitive::settleIfNew(uint16_t acDacCode) {
  // The first write always settles, since lastCodeValid_ starts false; after that only a changed
  // code does, so the codes 100, 100, 101 settle twice.
  if (lastCodeValid_ && lastSettledCode_ == acDacCode) return;
  settling_.setSettlingTime(kAcDacSettling);
  lastSettledCode_ = acDacCode;
  lastCodeValid_ = true;
}

void VeskPrimitive::configure(const hsaiGroupB::ChannelSettings& settings, bool alternatePath) {
  // Computed before the SPI selection, so an invalid impedance raises before the front end is
  // selected.
  const uint8_t attenuation =
      frontEndAttenuationCode(settings.impedance, settings.verticalRange, alternatePath);
  selectFrontEnd();
  // Gain and bandwidth are stored inverted: frontEndCode 2 becomes gain 5 and bandwidthCode 3
  // becomes trim 12.
  writeWord(static_cast<uint8_t>(7 - settings.frontEndCode), settings.impedance == 2 && !alternatePath,
            settings.coupling == 1, static_cast<uint8_t>(15 - settings.bandwidthCode), settings.acDacCode,
            attenuation);
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiNone);
}

void VeskPrimitive::writeWord(uint8_t gainCode, bool highImpedance, bool dcCoupling, uint8_t bandwidthTrim,
                              uint16_t acDacCode, uint8_t attenuationCode) {
  // Gain is bits 0-2, high impedance 3, overload reset 4 (written 0), DC coupling 5, bit 6 always
  // set, bandwidth 7-10, AC DAC 11-21 and attenuation 22-23, each input masked to its width.
  const uint64_t word = (gainCode & 0x7u) | (uint64_t{highImpedance} << 3) | (uint64_t{dcCoupling} << 5) |
                        (uint64_t{1} << 6) | (uint64_t{bandwidthTrim & 0xFu} << 7) |
                        (uint64_t{acDacCode & 0x7FFu} << kAcDacShift) |
                        (uint64_t{attenuationCode & 0x3u} << 22);
  map_.registerAt(0).setBits(0xFFFFFF, word);
  commitWordOrThrow(map_.registerAt(0));
  settleIfNew(acDacCode);
}

void VeskPrimitive::writeAcDacCode(uint16_t code) {
  selectFrontEnd();
  // Only bits 11-21 change; the other fields keep the shadow's last values.
  map_.registerAt(0).setBits(kAcDacMask, uint64_t{code} << kAcDacShift);
  commitWordOrThrow(map_.registerAt(0));
  settleIfNew(code);
}

void VeskPrimitive::pulseOverloadReset() {
  selectFrontEnd();
  // Set and cleared in two commits, so the bit pulses and the shadow ends with it clear.
  map_.registerAt(0).setBits(kOverloadResetBit, kOverloadResetBit);
  commitWordOrThrow(map_.registerAt(0));
  map_.registerAt(0).setBits(kOverloadResetBit, 0);
  commitWordOrThrow(map_.registerAt(0));
}

void VeskPrimitive::clearHighImpedanceSelect() {
  selectFrontEnd();
  map_.registerAt(0).setBits(kHighImpedanceBit, 0);
  commitWordOrThrow(map_.registerAt(0));
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiNone);
}

}  // namespace qvmoonriseconfig
