/*
 * Drives the board's AD5541 DACs through a one-register map. Each write selects the DAC's SPI
 * device on the CPLD, commits the code, then selects no device. It starts a settling wait only
 * when the code differs from the last one settled. The per-channel offset DACs and the single
 * calibration DAC differ only in the subsystem id, SPI device, starting code and settling duration
 * they pass to the shared constructor.
 */
#include "qvmoonriseconfig/AD5541Primitive.h"

#include "qvmoonriseconfig/CPLDPrimitive.h"
#include "qvmoonriseconfig/PrimitiveSupport.h"
#include "qvmoonriseconfig/SettlingTimersPrimitive.h"

namespace qvmoonriseconfig {

namespace {
constexpr uint32_t kOffsetDacSettling = 200000;
constexpr uint32_t kCalDacSettling = 500000;

// A channel above 1 gets kNoSpiDevice, so writeCode skips the device select for it but still
// selects no device after the write.
uint8_t offsetDacDevice(uint8_t channel) {
  if (channel > 1) return AD5541Primitive::kNoSpiDevice;
  return channel == 0 ? CPLDPrimitive::kSpiOffsetDac0 : CPLDPrimitive::kSpiOffsetDac1;
}
}  // namespace

AD5541Primitive::AD5541Primitive(qvifw::InstructionTarget& bus,
                                 const qvifw::ContextInterface& lowLevelContext, uint16_t subsystemId,
                                 uint8_t instance, const char* file, int32_t tooNewLine, CPLDPrimitive& cpld,
                                 SettlingTimersPrimitive& settling, uint8_t spiDevice, uint32_t initialCode,
                                 uint32_t settlingDuration)
    : settlingDuration_(settlingDuration),
      cpld_(cpld),
      context_(findPrimitiveContext(lowLevelContext, subsystemId, instance, file, tooNewLine)),
      target_{&bus, context_, 1, 1},
      map_(&target_),
      settling_(settling),
      spiDevice_(spiDevice),
      lastSettledCode_(initialCode) {}

void AD5541Primitive::writeCode(uint16_t code) {
  if (spiDevice_ != kNoSpiDevice) cpld_.selectSpiDevice(spiDevice_);
  map_.registerAt(0).setValue(code);
  // If this commit throws, the deselect below is never reached, so the DAC stays selected.
  commitWordOrThrow(map_.registerAt(0));
  cpld_.selectSpiDevice(CPLDPrimitive::kSpiNone);
  // lastCodeValid_ starts false, so the first write always settles, even when it repeats
  // initialCode. For example, writing 0x8000 twice to an offset DAC settles after the first write
  // only.
  if (lastCodeValid_ && lastSettledCode_ == code) return;
  lastSettledCode_ = code;
  lastCodeValid_ = true;
  // settlingDuration_ is read on each call, so a duration set through
  // CalDACPrimitive::setSettlingDuration applies from the next new code on.
  settling_.setSettlingTime(settlingDuration_);
}

OffsetDACPrimitive::OffsetDACPrimitive(qvifw::InstructionTarget& bus,
                                       const qvifw::ContextInterface& lowLevelContext, uint8_t channel,
                                       CPLDPrimitive& cpld, SettlingTimersPrimitive& settling)
    : AD5541Primitive(bus, lowLevelContext, 505, channel, "qvmoonriseconfig/OffsetDACPrimitive", 40, cpld,
                      settling, offsetDacDevice(channel), 0x8000, kOffsetDacSettling) {}

CalDACPrimitive::CalDACPrimitive(qvifw::InstructionTarget& bus,
                                 const qvifw::ContextInterface& lowLevelContext, CPLDPrimitive& cpld,
                                 SettlingTimersPrimitive& settling)
    : AD5541Primitive(bus, lowLevelContext, 506, 0, "qvmoonriseconfig/CalDACPrimitive", 37, cpld, settling,
                      CPLDPrimitive::kSpiCalDac, 0x5555, kCalDacSettling) {}

}  // namespace qvmoonriseconfig
