#include "qvifw/RegisterTarget.h"

#include "errors/ApalStatus.h"
#include "qvifw/ContextInterface.h"
#include "qvifw/InstructionTarget.h"

namespace qvifw {

uint64_t RegisterTarget::readU64(uint32_t address, nQVAPALS100::tStatus& status) const {
  uint64_t value = 0;
  if (status.isError()) return value;
  const ReadInstruction read = context->makeReadInstruction(address);
  bus->read(&read, &value, status, kTimeoutMs);
  return value;
}

uint8_t RegisterTarget::readU8(uint32_t address, nQVAPALS100::tStatus& status) const {
  return static_cast<uint8_t>(readU64(address, status));
}

uint32_t RegisterTarget::readU32(uint32_t address, nQVAPALS100::tStatus& status) const {
  return static_cast<uint32_t>(readU64(address, status));
}

uint32_t RegisterTarget::readU32ByteAddressed(uint32_t address, nQVAPALS100::tStatus& status) const {
  return readU32(address >> 2, status);
}

void RegisterTarget::write(uint32_t address, uint64_t value, nQVAPALS100::tStatus& status) const {
  if (status.isError()) return;
  const WriteInstruction instruction = context->makeWriteInstruction(address, value);
  bus->write(&instruction, wait, status, kTimeoutMs);
}

}  // namespace qvifw
