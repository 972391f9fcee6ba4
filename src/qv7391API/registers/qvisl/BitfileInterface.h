// The loaded bitfile of an open FPGA session: finds its registers and FIFOs by name.
#pragma once

#include <cstdint>

namespace qvisl {

class BitfileInterface {
 public:
  virtual ~BitfileInterface();
  // Kinds 36 to 71 name a DMA FIFO, every other kind a register. Throws on failure.
  virtual uint32_t findResource(const char* name, int32_t kind) = 0;
};

}  // namespace qvisl
