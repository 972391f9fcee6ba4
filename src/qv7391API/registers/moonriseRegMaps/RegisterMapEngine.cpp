/*
 * Interprets the constant tables of a MapDescription over an array of tRegister records. Each
 * record keeps a shadow value and a dirty flag. Field operations find a FieldDescription by
 * identifier, move bits into or out of that register's shadow, and reach the chip only through the
 * owner's sendRegister and receiveRegister. bindRegisters must run before any other call, because
 * it sets each record's owner, description, starting shadow and dirty flag. Every operation
 * returns at once when the incoming status already holds an error. Immediate registers skip the
 * shadow and go straight to the transport.
 */
#include "moonriseRegMaps/RegisterMapEngine.h"

#include <algorithm>

namespace moonriseRegMaps {

namespace {

constexpr const char* kComponent = "qv7391API";

// Width 64 is handled on its own because shifting a 64-bit value by 64 is undefined; width 3 gives
// 0x7.
uint64_t widthMask(uint8_t width) { return width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1; }

// Example: lowBit 4, width 3, register 0x5A gives (0x5A >> 4) & 0x7 = 5.
uint64_t extract(const FieldDescription& field, uint64_t registerValue) {
  return (registerValue >> field.lowBit) & widthMask(field.width);
}

// Multi-bit values lose any bits above the field width. For one-bit fields, setFromLowBit decides
// whether the value 2 stores 0 (its low bit) or 1 (its truth). Example: lowBit 4, width 3,
// register 0xFF, value 2 gives (0xFF & ~0x70) | 0x20 = 0xAF.
uint64_t insert(const FieldDescription& field, uint64_t registerValue, uint64_t value) {
  uint64_t bits;
  if (field.width == 1) {
    bits = field.setFromLowBit != 0 ? (value & 1) : (value != 0 ? 1 : 0);
  } else {
    bits = value & widthMask(field.width);
  }
  const uint64_t mask = widthMask(field.width) << field.lowBit;
  return (registerValue & ~mask) | (bits << field.lowBit);
}

bool hasShadow(RegisterAccess access) {
  return access != RegisterAccess::immediate && access != RegisterAccess::immediateReadable;
}

// Write-only and both immediate kinds count as writable; only read-only registers are excluded.
bool isWritable(RegisterAccess access) { return access != RegisterAccess::readOnly; }

// Only these two kinds keep a shadow that the register operations may read back, which leaves out
// write-only and immediate registers.
bool isReadableShadow(RegisterAccess access) {
  return access == RegisterAccess::readWrite || access == RegisterAccess::readOnly;
}

}  // namespace

// The value is masked to the register width first, so 0x1FF stored into an 8-bit register becomes
// 0xFF. An unchanged value leaves the dirty flag as it was; it does not clear it.
void RegisterMapEngine::tRegister::setValue(uint64_t value) {
  const uint64_t masked = value & widthMask(description_->width);
  if (masked == shadow_) return;
  shadow_ = masked;
  dirty_ = 1;
}

// Bits of the argument outside the mask are ignored, and the other shadow bits are kept.
void RegisterMapEngine::tRegister::setBits(uint64_t mask, uint64_t bits) {
  setValue((shadow_ & ~mask) | (bits & mask));
}

// A nonzero force sends a clean register as well. When the send fails, the dirty flag stays set,
// so a later commit retries. After a good write the strobe bits drop out of the shadow without
// marking it dirty, so a strobe goes out once per change.
void RegisterMapEngine::tRegister::commit(uint8_t force, tStatus& status) {
  if (status.isError()) return;
  const RegisterAccess access = description_->access;
  if (!hasShadow(access) || !isWritable(access)) return;
  if (force == 0 && dirty_ == 0) return;
  owner_->sendRegister(*this, shadow_, status);
  if (status.isError()) return;
  shadow_ &= ~description_->strobeMask;
  dirty_ = 0;
}

// Replaces the shadow and clears the dirty flag, so changes that were not yet committed are
// discarded. A failed read leaves the shadow untouched.
void RegisterMapEngine::tRegister::refresh(tStatus& status) {
  if (status.isError() || !hasShadow(description_->access)) return;
  const uint64_t value = owner_->receiveRegister(*this, status);
  if (status.isError()) return;
  shadow_ = value & widthMask(description_->width);
  dirty_ = 0;
}

// write and read ignore the shadow and the dirty flag whatever the register's access.
void RegisterMapEngine::tRegister::write(uint64_t value, tStatus& status) {
  if (status.isError()) return;
  owner_->sendRegister(*this, value & widthMask(description_->width), status);
}

uint64_t RegisterMapEngine::tRegister::read(tStatus& status) {
  if (status.isError()) return 0;
  return owner_->receiveRegister(*this, status) & widthMask(description_->width);
}

// registers_ must hold registerCount records in the table's order. Shadowed registers start dirty
// at their reset value, so the first commitAll writes every one of them. Immediate registers start
// at 0 and clean.
void RegisterMapEngine::bindRegisters() {
  for (uint32_t i = 0; i < description_.registerCount; ++i) {
    tRegister& reg = registers_[i];
    reg.owner_ = this;
    reg.description_ = &description_.registers[i];
    reg.shadow_ = hasShadow(reg.description_->access) ? reg.description_->resetValue : 0;
    reg.dirty_ = hasShadow(reg.description_->access) ? 1 : 0;
  }
}

// Relies on registersByAddress being sorted by address, and accepts only an exact match.
RegisterMapEngine::tRegister* RegisterMapEngine::findRegister(uint32_t address) {
  const uint16_t* begin = description_.registersByAddress;
  const uint16_t* end = begin + description_.registerCount;
  const uint16_t* found = std::lower_bound(begin, end, address, [this](uint16_t index, uint32_t wanted) {
    return description_.registers[index].address < wanted;
  });
  if (found == end || description_.registers[*found].address != address) return nullptr;
  return &registers_[*found];
}

// Relies on fields being sorted by identifier. An identifier that exists but does not accept the
// operation is treated as if it did not exist.
const FieldDescription* RegisterMapEngine::findField(uint32_t fieldId, uint8_t operation) const {
  const FieldDescription* begin = description_.fields;
  const FieldDescription* end = begin + description_.fieldCount;
  const FieldDescription* found = std::lower_bound(
      begin, end, fieldId, [](const FieldDescription& field, uint32_t id) { return field.id < id; });
  if (found == end || found->id != fieldId || (found->accepts & operation) == 0) return nullptr;
  return found;
}

// Maps a register identifier, not a field, to its record. Commit needs a writable register, and
// refresh needs readWrite or readOnly access.
RegisterMapEngine::tRegister* RegisterMapEngine::resolveRegister(uint32_t fieldId, Operation operation) {
  auto supports = [operation](const tRegister& reg) {
    const RegisterAccess access = reg.description_->access;
    return operation == Operation::commit ? isWritable(access) : isReadableShadow(access);
  };
  // Register 0 is reached through any selector; a read-only one only with bit 30, as every
  // identifier of a read-only register carries it.
  if ((fieldId & 0x40FFFFFFu) == 0) {
    tRegister* zero = findRegister(0);
    if (zero != nullptr && zero->description_->access != RegisterAccess::readOnly && supports(*zero)) {
      return zero;
    }
  }
  // Bit 31 is forced on, bits 29..24 are dropped, and bit 30 is kept. The comparison below then
  // requires bit 30 exactly when the register is read-only. Example, with a read-write register at
  // 0x10: 0x00000010 resolves, but 0x40000010 becomes 0xC0000010 and is refused.
  const uint32_t whole = (fieldId & 0xC0FFFFFFu) | 0x80000000u;
  tRegister* reg = findRegister(whole & 0x00FFFFFFu);
  if (reg == nullptr) return nullptr;
  const uint32_t readOnlyBit = reg->description_->access == RegisterAccess::readOnly ? 0x40000000u : 0;
  if (whole != (0x80000000u | readOnlyBit | reg->description_->address) || !supports(*reg)) return nullptr;
  return reg;
}

// The line comes from the map's failureLines, not from this file.
void RegisterMapEngine::refuse(tStatus& status, int32_t line) const {
  status.setCode(qvapalerr_invalidParameter, kComponent, description_.file, line);
}

// Reads only the shadow and causes no traffic. On refusal *value is zeroed whenever it can be
// written.
void RegisterMapEngine::getField(uint32_t fieldId, uint64_t* value, tStatus& status) const {
  if (status.isError()) return;
  const FieldDescription* field = findField(fieldId, kAcceptGet);
  if (field == nullptr || value == nullptr) {
    if (value != nullptr) *value = 0;
    refuse(status, description_.failureLines.get);
    return;
  }
  *value = extract(*field, registers_[field->registerIndex].shadow_);
}

// Changes only the shadow; the chip sees the change at the next commit of that register or at
// commitAll.
void RegisterMapEngine::setField(uint32_t fieldId, uint64_t value, tStatus& status) {
  if (status.isError()) return;
  const FieldDescription* field = findField(fieldId, kAcceptSet);
  if (field == nullptr) {
    refuse(status, description_.failureLines.set);
    return;
  }
  tRegister& reg = registers_[field->registerIndex];
  reg.setValue(insert(*field, reg.shadow_, value));
}

// Immediate registers are read straight from the chip and nothing is stored. A failed refresh of a
// shadowed register leaves *value taken from the old shadow.
void RegisterMapEngine::refreshField(uint32_t fieldId, uint64_t* value, tStatus& status) {
  if (status.isError()) return;
  const FieldDescription* field = findField(fieldId, kAcceptRefresh);
  if (field == nullptr || value == nullptr) {
    if (value != nullptr) *value = 0;
    refuse(status, description_.failureLines.refresh);
    return;
  }
  tRegister& reg = registers_[field->registerIndex];
  if (!hasShadow(reg.description_->access)) {
    const uint64_t read = reg.read(status);
    *value = extract(*field, read);
    return;
  }
  reg.refresh(status);
  *value = extract(*field, reg.shadow_);
}

// Because an immediate register has no shadow, every bit outside the field is sent as 0. A
// shadowed register is sent only when the new value changed it, unless force is nonzero.
void RegisterMapEngine::setFieldAndCommit(uint32_t fieldId, uint64_t value, uint8_t force, tStatus& status) {
  if (status.isError()) return;
  const FieldDescription* field = findField(fieldId, kAcceptSetAndCommit);
  if (field == nullptr) {
    refuse(status, description_.failureLines.setAndCommit);
    return;
  }
  tRegister& reg = registers_[field->registerIndex];
  if (!hasShadow(reg.description_->access)) {
    reg.write(insert(*field, 0, value), status);
    return;
  }
  reg.setValue(insert(*field, reg.shadow_, value));
  reg.commit(force, status);
}

void RegisterMapEngine::commitRegister(uint32_t fieldId, uint8_t force, tStatus& status) {
  if (status.isError()) return;
  tRegister* reg = resolveRegister(fieldId, Operation::commit);
  if (reg == nullptr) {
    refuse(status, description_.failureLines.commitRegister);
    return;
  }
  reg->commit(force, status);
}

void RegisterMapEngine::refreshRegister(uint32_t fieldId, tStatus& status) {
  if (status.isError()) return;
  tRegister* reg = resolveRegister(fieldId, Operation::refresh);
  if (reg == nullptr) {
    refuse(status, description_.failureLines.refreshRegister);
    return;
  }
  reg->refresh(status);
}

// Registers are written in table order. Immediate and read-only registers are skipped.
void RegisterMapEngine::commitAll(uint8_t force, tStatus& status) {
  if (status.isError()) return;
  // The first failure stops the writes but every register's outcome still lands in the caller's
  // status through the scratch record, so the first failure is the one reported.
  tStatus scratch;
  for (uint32_t i = 0; i < description_.registerCount; ++i) {
    tRegister& reg = registers_[i];
    if (!hasShadow(reg.description_->access) || !isWritable(reg.description_->access)) continue;
    // After the first failure the rest are not sent and keep their dirty flags.
    if (scratch.isNotError()) reg.commit(force, scratch);
    status.merge(scratch);
  }
}

}  // namespace moonriseRegMaps
