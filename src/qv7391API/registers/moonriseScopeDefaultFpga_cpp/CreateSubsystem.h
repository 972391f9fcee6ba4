// The factory of the FPGA personality's subsystems: one instance per subsystem class.
#pragma once

#include <cstdint>

namespace qvifw {
class InstructionTarget;
class ContextInterface;
}  // namespace qvifw

namespace moonriseScopeDefaultFpga {

// Null when the parent lacks the block or the block is newer than we can drive; a table entry
// that contradicts itself is thrown.
template <class T>
T* createSubsystem(qvifw::InstructionTarget* bus, qvifw::ContextInterface* parent, uint16_t subsystemId,
                   uint8_t instance);

}  // namespace moonriseScopeDefaultFpga
