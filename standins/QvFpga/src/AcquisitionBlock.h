// The emulated acquisition block: its register file, trait answers and command executor.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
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

  // Acquisition as the test drives it: the current record moves on by `samples` sample times, or
  // all the way to its end.
  void advance(uint64_t samples);
  void completeRecord();

  qvfpga_test::AcquisitionBlockSetup& setup() { return setup_; }
  bool overflow = false;
  bool statusBit2 = false;
  bool running = false;
  bool answering = true;
  int32_t correction = 0;
  std::vector<uint64_t> timestampWords;  // empty: a default sequence per record
  std::vector<uint64_t> commands;
  uint32_t statusFifo = 0;
  uint32_t fetchFifo = 0;
  std::set<uint64_t> overwrittenRecords;
  // Where the fetch channel selection lives (target 0: not known, every slot is sent).
  uint8_t channelSelectTarget = 0;
  uint32_t channelSelectAddress = 0;

  // Moves waiting fetch data into the fetch FIFO as far as it has room.
  void pump();
  uint64_t backlog() const;

 private:
  enum Stage { kNotBegun, kBegun, kTriggered };

  bool inBlock(uint32_t address) const;
  bool traitAnswer(uint32_t offset, uint64_t& value) const;
  void execute(uint64_t command);
  uint64_t reg(uint32_t offset);
  uint64_t unitsPerTime() const { return setup_.traits.memoryTrait23 * setup_.traits.memoryTrait26; }
  uint64_t recordStart();
  void push(uint64_t type, uint64_t payload);
  void begin();
  void trigger();
  void finish();

  // One fetch request being streamed: its sample bytes, then its fill.
  struct Stream {
    uint64_t record;
    uint64_t firstTime;
    uint64_t slots;  // the slot positions of each sample time that are sent
    uint64_t bytes = 0;  // sample bytes
    uint64_t fill = 0;
    uint64_t sent = 0;
  };
  void fetchRequest();
  // The slots the fetch channel selection register keeps; every slot when none is known.
  uint64_t selectedSlots() const;
  uint64_t fillBytes(uint64_t times, uint64_t slots) const;
  uint64_t sampleBytes() const { return (setup_.traits.sampleWidthBits + 7) / 8; }
  // The bytes one sample time of the given slots carries.
  uint64_t bytesPerTime(uint64_t slots) const;
  // The stream's sample bytes from byte `offset` on, `n` of them.
  void makeSampleBytes(const Stream& s, uint64_t offset, uint8_t* out, uint64_t n) const;
  bool patternHolds(const Stream& s) const;
  void keepPattern(const Stream& s);

  std::deque<Stream> streams_;
  // The sample bytes of the latest request, so that fetching the same data again copies them in
  // whole instead of making each byte anew.
  struct Pattern {
    bool valid = false;
    uint64_t record = 0;
    uint64_t firstTime = 0;
    uint64_t slots = 0;
    std::vector<uint8_t> bytes;
  };
  Pattern pattern_;
  uint64_t record_ = 0;
  uint64_t progress_ = 0;  // sample times of the current record
  Stage stage_ = kNotBegun;

  Board& board_;
  qvfpga_test::AcquisitionBlockSetup setup_;
};

}  // namespace qvfpga
