// The register bus over a fresh session of the FPGA stand-in: the bus's three registers and its
// instruction FIFO found by name, the bus built and reset.
#pragma once

#include <cstdint>
#include <memory>

#include "qvifw/fifoRegBus/FIFORegBus.h"
#include "qvisl/FifoFpgaHw.h"
#include "qvisl/RegisterFpgaHw.h"

namespace qvtest {

class ContextTree;

class RealBusRig {
 public:
  // Forgets every stand-in board first; `ok()` tells whether the bus came up.
  RealBusRig();

  bool ok() const { return ok_; }
  uint32_t session() const { return session_; }
  qvifw::FIFORegBus& bus() { return *bus_; }
  // Serves the tree's blocks as the stand-in's descriptor table and defines the targets they use.
  void serve(const ContextTree& tree);

  // The stand-in's resource numbers and the wrappers the bus was built on.
  struct Resources {
    uint32_t control = 0, status = 0, data = 0, fifo = 0;
  };
  const Resources& resources() const { return resources_; }
  qvisl::RegisterFpgaHw<uint32_t>& control() { return *control_; }
  qvisl::RegisterFpgaHw<uint32_t>& status() { return *status_; }
  qvisl::RegisterFpgaHw<uint64_t>& data() { return *data_; }
  qvisl::FifoFpgaHw<uint64_t>& fifo() { return *fifo_; }

 private:
  uint32_t session_ = 0;
  bool ok_ = false;
  Resources resources_;
  std::unique_ptr<qvisl::RegisterFpgaHw<uint32_t>> control_, status_;
  std::unique_ptr<qvisl::RegisterFpgaHw<uint64_t>> data_;
  std::unique_ptr<qvisl::FifoFpgaHw<uint64_t>> fifo_;
  std::unique_ptr<qvifw::FIFORegBus> bus_;
};

}  // namespace qvtest
