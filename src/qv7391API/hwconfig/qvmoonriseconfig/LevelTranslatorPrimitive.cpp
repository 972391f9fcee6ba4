/*
 * Turns a channel's impedance and vertical range into the byte shifted into its level translator,
 * and writes it while the CPLD selects that channel's SPI device. computeGainIndex maps the range
 * to a gain index. computeTranslatorByte turns the index into gain-stage bits 2 to 5 plus
 * impedance bits 0 and 1. A range or impedance outside the accepted sets raises the
 * device-capabilities errors.
 */
#include "qvmoonriseconfig/LevelTranslatorPrimitive.h"

#include "errors/Exception.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvmoonriseconfig/CPLDPrimitive.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"

namespace qvmoonriseconfig {

namespace {

constexpr const char* kFile = "qvmoonriseconfig/LevelTranslatorPrimitive";
enum : int32_t { k50Ohm = 1, k1MOhm = 2 };

[[noreturn]] void refuseRange(int32_t line) {
  qverr_raise(hsaiDevCapsErrors::kErrorInvalidVerticalRange, "hsaiDevCapsErrors::kErrorInvalidVerticalRange",
              kFile, line);
}

[[noreturn]] void refuseImpedance(int32_t line) {
  qverr_raise(hsaiDevCapsErrors::kErrorInvalidImpedance, "hsaiDevCapsErrors::kErrorInvalidImpedance", kFile,
              line);
}

}  // namespace

LevelTranslatorPrimitive::LevelTranslatorPrimitive(qvifw::InstructionTarget& bus,
                                                   const qvifw::ContextInterface& lowLevelContext,
                                                   uint8_t channel, CPLDPrimitive& cpld)
    : channel_(channel),
      context_(findPrimitiveContext(lowLevelContext, 509, 0, kFile, 36)),
      cpld_(cpld),
      target_{&bus, context_, 1, 1},
      map_(&target_) {}

int32_t LevelTranslatorPrimitive::computeGainIndex(int32_t impedance, int32_t verticalRange) {
  if (impedance == k50Ohm) {
    if (verticalRange < 1 || verticalRange > 5) refuseRange(82);
    // Range 1 gives index 4, range 5 gives index 0.
    return 5 - verticalRange;
  }
  if (impedance == k1MOhm) {
    // Each attenuation path of three ranges uses the same three gain stages.
    if (verticalRange < 1 || verticalRange > 9) refuseRange(108);
    // Ranges 1, 4 and 7 give 4, ranges 2, 5 and 8 give 3, and ranges 3, 6 and 9 give 2, which is
    // exactly the 2 to 4 span that computeTranslatorByte accepts for 1 MOhm.
    return 4 - (verticalRange - 1) % 3;
  }
  // Any impedance other than 1 or 2 throws.
  refuseImpedance(113);
}

uint8_t LevelTranslatorPrimitive::computeTranslatorByte(int32_t impedance, int32_t gainIndex) {
  if (impedance == k50Ohm) {
    if (gainIndex < 0 || gainIndex > 4) refuseRange(142);
  } else if (impedance == k1MOhm) {
    if (gainIndex < 2 || gainIndex > 4) refuseRange(162);
  } else {
    refuseImpedance(168);
  }
  // Index 0 switches all four stages on, each further index one stage less.
  const auto stages = static_cast<uint8_t>((0xF << gainIndex) & 0xF);
  // 50 ohm at index 0 gives 0xF << 2 | 0x02 = 0x3E = 62, which is kDefaultByte. 1 MOhm at range 1
  // gives index 4 and the byte 0x01.
  return static_cast<uint8_t>(stages << 2 | (impedance == k50Ohm ? 0x02 : 0x01));
}

uint8_t LevelTranslatorPrimitive::spiDevice() const {
  // Channel 0 uses the first translator and every other channel number uses the second.
  return channel_ == 0 ? CPLDPrimitive::kSpiLevelTranslator0 : CPLDPrimitive::kSpiLevelTranslator1;
}

void LevelTranslatorPrimitive::writeByte(uint8_t byte) {
  map_.registerAt(0).setValue(byte);
  commitWordOrThrow(map_.registerAt(0));
}

void LevelTranslatorPrimitive::configure(const hsaiGroupB::ChannelConfiguration& settings) {
  const uint8_t byte =
      computeTranslatorByte(settings.impedance, computeGainIndex(settings.impedance, settings.verticalRange));
  // The byte is computed before the device is selected, so invalid settings throw without any SPI
  // access.
  cpld_.writeSpiDevice(spiDevice(), [&] { writeByte(byte); });
}

void LevelTranslatorPrimitive::writeDefault() {
  cpld_.writeSpiDevice(spiDevice(), [&] { writeByte(kDefaultByte); });
}

}  // namespace qvmoonriseconfig
