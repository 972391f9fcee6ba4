// The FPGA side of the register bus: decodes instruction words and answers the handshake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "QvFpgaTestControl.h"

namespace qvfpga {

class Board;

class RegBusLogic {
 public:
  explicit RegBusLogic(Board& board) : board_(board) {}

  void consume(const uint64_t* words, size_t count);
  uint32_t readStatus();
  uint64_t readData() const { return data_; }
  void writeControl(uint32_t value);
  void reset();

  uint32_t latency = 0;
  uint64_t transferCount = 0;  // instruction-FIFO transfers consumed so far
  bool silent = false;
  std::optional<uint64_t> failNext;
  std::vector<uint32_t> controlWrites;
  std::vector<qvfpga_test::BusAccess> accesses;

 private:
  enum class Kind { Read, Written, Error };
  struct Answer {
    Kind kind;
    uint64_t data;
  };

  void execute(uint64_t word);
  void answer(Kind kind, uint64_t data);
  void fail(int32_t code) { answer(Kind::Error, static_cast<uint64_t>(static_cast<int64_t>(code))); }
  void showNext();

  Board& board_;
  std::deque<Answer> answers_;
  bool shown_ = false;   // answers_.front() is on show
  bool acked_ = false;   // the host took an answer and has not returned control to 0
  bool failed_ = false;  // words are discarded until the shown error is cleared
  uint32_t pollsLeft_ = 0;
  uint64_t data_ = 0;
  bool readExtension_ = false;
  bool writeExtension_ = false;
  uint32_t readHigh_ = 0;
  uint32_t writeHigh_ = 0;
  uint64_t writeValueHigh_ = 0;
};

}  // namespace qvfpga
