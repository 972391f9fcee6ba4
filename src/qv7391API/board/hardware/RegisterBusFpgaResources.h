// The four FPGA resources of a register bus: control, status and data registers and the host
// instruction FIFO.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qvisl/Fifo.h"
#include "qvisl/Register.h"

namespace qvisl {
class BitfileInterface;
}

namespace qv7391API {

class RegisterBusFpgaResourcesInterface {
 public:
  virtual ~RegisterBusFpgaResourcesInterface() = default;
  virtual qvisl::Register<uint32_t>& getControlRegister() = 0;
  virtual qvisl::Register<uint32_t>& getStatusRegister() = 0;
  virtual qvisl::Register<uint64_t>& getDataRegister() = 0;
  virtual qvisl::Fifo<uint64_t>& getInstructionFifo() = 0;
};

class RegisterBusFpgaResources : public RegisterBusFpgaResourcesInterface {
 public:
  // Looks the resources of bus `index` up in the bitfile; a missing one throws.
  RegisterBusFpgaResources(uint32_t session, qvisl::BitfileInterface& bitfile, uint32_t index);
  ~RegisterBusFpgaResources() override;

  // The four names of bus `index`, in the order of the accessors.
  static std::string controlName(uint32_t index);
  static std::string statusName(uint32_t index);
  static std::string dataName(uint32_t index);
  static std::string instructionFifoName(uint32_t index);

  qvisl::Register<uint32_t>& getControlRegister() override;
  qvisl::Register<uint32_t>& getStatusRegister() override;
  qvisl::Register<uint64_t>& getDataRegister() override;
  qvisl::Fifo<uint64_t>& getInstructionFifo() override;

 private:
  std::unique_ptr<qvisl::Register<uint32_t>> control_;
  std::unique_ptr<qvisl::Register<uint32_t>> status_;
  std::unique_ptr<qvisl::Register<uint64_t>> data_;
  std::unique_ptr<qvisl::Fifo<uint64_t>> fifo_;
};

}  // namespace qv7391API
