// What the offset and calibration DACs share: an AD5541 behind a CPLD device select, settled
// once per new code.
#pragma once

#include <cstdint>

#include "moonriseRegMaps/AD5541RegMap.h"
#include "qvifw/RegisterTarget.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw

namespace qvmoonriseconfig {

class CPLDPrimitive;
class SettlingTimersPrimitive;

class AD5541Primitive {
 public:
  // A DAC without a device of its own selects none before its write.
  static constexpr uint8_t kNoSpiDevice = 0xFF;

  AD5541Primitive(const AD5541Primitive&) = delete;
  AD5541Primitive& operator=(const AD5541Primitive&) = delete;

  // Sends the code when it is new to the DAC, and settles when it is new to the settling state.
  void writeCode(uint16_t code);

 protected:
  AD5541Primitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext,
                  uint16_t subsystemId, uint8_t instance, const char* file, int32_t tooNewLine,
                  CPLDPrimitive& cpld, SettlingTimersPrimitive& settling, uint8_t spiDevice,
                  uint32_t initialCode, uint32_t settlingDuration);
  ~AD5541Primitive() = default;

  uint32_t settlingDuration_;

 private:
  CPLDPrimitive& cpld_;
  qvifw::ContextInterface* context_;
  qvifw::RegisterTarget target_;
  moonriseRegMaps::tAD5541RegMapWithOffset<0> map_;
  SettlingTimersPrimitive& settling_;
  uint8_t spiDevice_;
  uint32_t lastSettledCode_;
  bool lastCodeValid_ = false;
};

// A channel's offset DAC: shifts the input by the vertical offset.
class OffsetDACPrimitive : public AD5541Primitive {
 public:
  OffsetDACPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext,
                     uint8_t channel, CPLDPrimitive& cpld, SettlingTimersPrimitive& settling);
};

// The board's calibration DAC; the facade replaces its settling duration with the device's.
class CalDACPrimitive : public AD5541Primitive {
 public:
  CalDACPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext,
                  CPLDPrimitive& cpld, SettlingTimersPrimitive& settling);

  void setSettlingDuration(uint32_t duration) { settlingDuration_ = duration; }
  uint32_t settlingDuration() const { return settlingDuration_; }
};

}  // namespace qvmoonriseconfig
