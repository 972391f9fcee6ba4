// Where every register access ends: executes register instructions on the FPGA.
#pragma once

#include <cstdint>

#include "qvifw/Instructions.h"

namespace nQVAPALS100 {
struct tStatus;
}

namespace qvifw {

class InstructionTarget {
 public:
  virtual ~InstructionTarget() = default;
  virtual void read(const ReadInstruction* instruction, uint64_t* value, nQVAPALS100::tStatus& status,
                    uint32_t timeoutMs) = 0;
  virtual void readMany(const ReadInstruction* instructions, uint64_t count, uint64_t* values,
                        nQVAPALS100::tStatus& status, uint32_t timeoutMs) = 0;
  // With `wait` set, returns once the FPGA has executed the last write.
  virtual void write(const WriteInstruction* instruction, uint8_t wait, nQVAPALS100::tStatus& status,
                     uint32_t timeoutMs) = 0;
  virtual void writeMany(const WriteInstruction* instructions, uint64_t count, uint8_t wait,
                         nQVAPALS100::tStatus& status, uint32_t timeoutMs) = 0;
  virtual void reset(nQVAPALS100::tStatus& status) = 0;
};

}  // namespace qvifw
