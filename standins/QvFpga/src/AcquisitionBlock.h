// The emulated acquisition block: its register file, trait answers and command executor.
#pragma once

#include <cstdint>
#include <vector>

#include "QvFpgaTestControl.h"

namespace qvfpga {

class Board;

class AcquisitionBlock {
 public:
  AcquisitionBlock(Board& board, const qvfpga_test::AcquisitionBlockSetup& setup)
      : board_(board), setup_(setup) {}

  // Bus accesses of the block's target; addresses outside the block keep plain values.
  uint64_t read(uint32_t address, uint64_t stored);
  uint64_t write(uint32_t address, uint64_t stored, uint64_t written);

  uint64_t registerValue(uint32_t offset);
  std::vector<qvfpga_test::AcquisitionBatch> batches() const;
  void reload();

  qvfpga_test::AcquisitionBlockSetup& setup() { return setup_; }
  bool overflow = false;
  bool statusBit2 = false;
  bool running = false;
  std::vector<uint64_t> commands;

 private:
  bool inBlock(uint32_t address) const;
  bool traitAnswer(uint32_t offset, uint64_t& value) const;
  void execute(uint64_t command);

  Board& board_;
  qvfpga_test::AcquisitionBlockSetup setup_;
};

}  // namespace qvfpga
