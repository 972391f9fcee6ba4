/*
 * Supplies register traffic for maps bound to a RegisterTarget. A write becomes an instruction
 * built by the target's context and sent on its bus, with the map choosing the wait flag and the
 * timeout. A read goes through the target's read helper for the register's width. Both refuse with
 * invalidParameter when the target, its bus or its context is missing.
 */
#include "moonriseRegMaps/TargetRegisterMap.h"

#include "qvifw/ContextInterface.h"
#include "qvifw/InstructionTarget.h"
#include "qvifw/RegisterTarget.h"

namespace moonriseRegMaps {

void TargetRegisterMap::sendRegister(const tRegister& reg, uint64_t value, tStatus& status) {
  if (status.isError()) return;
  const MapDescription& map = description();
  if (target_ == nullptr || target_->bus == nullptr || target_->context == nullptr) {
    status.setCode(qvapalerr_invalidParameter, "qv7391API", map.file, 52);
    return;
  }
  // Byte-addressed maps send the address divided by four, so 0x10 goes out as 0x4.
  const uint32_t address = map.byteAddressed ? reg.address() >> 2 : reg.address();
  // The targetFlag policy takes the target's own wait setting.
  const uint8_t wait = map.waitPolicy == WaitPolicy::always ? 1 : target_->wait;
  const uint32_t timeout =
      map.timeoutPolicy == TimeoutPolicy::targetWriteTimeout ? target_->writeTimeoutMs : target_->kTimeoutMs;
  const qvifw::WriteInstruction instruction = target_->context->makeWriteInstruction(address, value);
  target_->bus->write(&instruction, wait, status, timeout);
}

uint64_t TargetRegisterMap::receiveRegister(const tRegister& reg, tStatus& status) {
  if (status.isError()) return 0;
  const MapDescription& map = description();
  if (target_ == nullptr || target_->bus == nullptr || target_->context == nullptr) {
    status.setCode(qvapalerr_invalidParameter, "qv7391API", map.file, 71);
    return 0;
  }
  // This read helper receives the unshifted byte address.
  if (map.byteAddressed) return target_->readU32ByteAddressed(reg.address(), status);
  switch (reg.description().width) {
    case 8:
      return target_->readU8(reg.address(), status);
    case 32:
      return target_->readU32(reg.address(), status);
    default:  // 16-bit registers keep the low bits of a full read
      return target_->readU64(reg.address(), status);
  }
}

}  // namespace moonriseRegMaps
