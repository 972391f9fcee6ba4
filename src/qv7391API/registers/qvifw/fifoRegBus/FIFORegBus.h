// The register bus: instruction words streamed through a host-to-target DMA FIFO, answered
// through a control, a status and a data register of the FPGA.
#pragma once

#include <cstdint>

#include "platform/CriticalSection.h"
#include "qvifw/InstructionTarget.h"
#include "qvisl/Fifo.h"
#include "qvisl/Register.h"

namespace qvifw {

class FIFORegBus : public InstructionTarget {
 public:
  // The resources are not owned and must outlive the bus. The caller throws a negative status.
  FIFORegBus(qvisl::Register<uint32_t>& control, qvisl::Register<uint32_t>& status,
             qvisl::Register<uint64_t>& data, qvisl::Fifo<uint64_t>& fifo, nQVAPALS100::tStatus& result);

  void read(const ReadInstruction* instruction, uint64_t* value, nQVAPALS100::tStatus& status,
            uint32_t timeoutMs) override;
  void readMany(const ReadInstruction* instructions, uint64_t count, uint64_t* values,
                nQVAPALS100::tStatus& status, uint32_t timeoutMs) override;
  void write(const WriteInstruction* instruction, uint8_t wait, nQVAPALS100::tStatus& status,
             uint32_t timeoutMs) override;
  void writeMany(const WriteInstruction* instructions, uint64_t count, uint8_t wait,
                 nQVAPALS100::tStatus& status, uint32_t timeoutMs) override;
  void reset(nQVAPALS100::tStatus& status) override;
  virtual void configureFifoDepth(uint32_t requestedDepth, nQVAPALS100::tStatus& status);
  virtual uint32_t getFifoDepth();

 private:
  enum Phase { kReadReady = 0, kReadTaken = 1, kWriteDone = 2, kWriteTaken = 3 };

  template <class Instruction>
  void send(const Instruction* instructions, uint64_t count, uint8_t wait, nQVAPALS100::tStatus& status,
            uint32_t timeoutMs);
  void waitFor(Phase phase, uint32_t timeoutMs, nQVAPALS100::tStatus& status);
  void returnToIdle(nQVAPALS100::tStatus& status);

  qvisl::Register<uint32_t>* control_;
  qvisl::Register<uint32_t>* status_;
  qvisl::Register<uint64_t>* data_;
  qvisl::Fifo<uint64_t>* fifo_;
  qvapal::CriticalSection lock_;
  uint32_t fifoDepth_ = 0;
};

}  // namespace qvifw
