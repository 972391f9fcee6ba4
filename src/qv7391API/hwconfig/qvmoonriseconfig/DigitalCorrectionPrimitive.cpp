/*
 * Sets the per-channel digital gain, offset and enable in an FPGA block, where one channel-select
 * register decides which channel the gain, offset and enable registers address. Each per-channel
 * write therefore selects the channel first and then writes into the same status. A separate
 * register reports the enabled channels as a bit mask.
 */
#include "qvmoonriseconfig/DigitalCorrectionPrimitive.h"

#include "qvmoonriseconfig/PrimitiveSupport.h"

namespace qvmoonriseconfig {

namespace {

constexpr const char* kFile = "qvmoonriseconfig/DigitalCorrectionPrimitive";

// Registers of the block, addressed by number.
enum Register : uint32_t { kChannelSelect = 1, kGain = 2, kOffset = 3, kEnable = 4, kEnabledChannels = 5 };
// Commit mode passed to commit, so the select is written only when its value changed.
enum : uint8_t { kIfDirty = 0 };

}  // namespace

DigitalCorrectionPrimitive::DigitalCorrectionPrimitive(qvifw::InstructionTarget& bus,
                                                       const qvifw::ContextInterface& groupBContext)
    : context_(findPrimitiveContext(groupBContext, 550, 0, kFile, 32)),
      target_{&bus, context_, 1, 1},
      map_(&target_) {}

// An unchanged channel costs no traffic; a failed select stays dirty and is sent again.
void DigitalCorrectionPrimitive::selectChannel(uint8_t channel, nQVAPALS100::tStatus& status) {
  tRegister& select = reg(kChannelSelect);
  select.setValue(channel);
  select.commit(kIfDirty, status);
}

void DigitalCorrectionPrimitive::setGainOffset(uint8_t channel, uint16_t gainWord, uint32_t offsetWord) {
  OperationStatus status;
  selectChannel(channel, status);
  // Gain and offset share the status of the select, after the channel has been selected.
  reg(kGain).write(gainWord, status);
  reg(kOffset).write(offsetWord, status);
}

void DigitalCorrectionPrimitive::setChannelEnabled(uint8_t channel, bool enabled) {
  OperationStatus status;
  selectChannel(channel, status);
  reg(kEnable).write(enabled ? 1 : 0, status);
}

uint8_t DigitalCorrectionPrimitive::readEnabledChannels() {
  OperationStatus status;
  tRegister& enabled = reg(kEnabledChannels);
  // Refreshed from the hardware; a failed read throws, and the value is cut to its low 8 bits, one
  // per channel.
  enabled.refresh(status);
  status.throwIfFailed();
  return static_cast<uint8_t>(enabled.value());
}

}  // namespace qvmoonriseconfig
