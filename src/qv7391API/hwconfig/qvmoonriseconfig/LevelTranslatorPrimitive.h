// A channel's 74HC595 level translator: the gain stages and the input impedance bits of the
// channel's front end, shifted in as one byte.
#pragma once

#include <cstdint>

#include "moonriseRegMaps/LevelTranslator74HC595RegMap.h"
#include "qvifw/RegisterTarget.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw
namespace hsaiGroupB {
struct ChannelConfiguration;
}

namespace qvmoonriseconfig {

class CPLDPrimitive;

class LevelTranslatorPrimitive {
 public:
  static constexpr uint8_t kDefaultByte = 62;  // all gain stages on, 50 ohm

  LevelTranslatorPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext,
                           uint8_t channel, CPLDPrimitive& cpld);
  LevelTranslatorPrimitive(const LevelTranslatorPrimitive&) = delete;
  LevelTranslatorPrimitive& operator=(const LevelTranslatorPrimitive&) = delete;

  static int32_t computeGainIndex(int32_t impedance, int32_t verticalRange);
  static uint8_t computeTranslatorByte(int32_t impedance, int32_t gainIndex);
  // Sent only when it differs from the byte last sent; a failure is thrown at once.
  void writeByte(uint8_t byte);
  // The primitive's own channel decides the device, whatever channel the settings name.
  void configure(const hsaiGroupB::ChannelConfiguration& settings);
  void writeDefault();

 private:
  uint8_t spiDevice() const;

  uint8_t channel_;
  qvifw::ContextInterface* context_;
  CPLDPrimitive& cpld_;
  qvifw::RegisterTarget target_;
  moonriseRegMaps::tLevelTranslator74HC595RegMapWithOffset<0> map_;
};

}  // namespace qvmoonriseconfig
