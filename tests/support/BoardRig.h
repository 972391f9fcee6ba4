// The board's register space for the tests of the low-level primitives: the board context tree
// over a fake register space, a fake clock for every wait, and the traffic named by block.
#pragma once

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "ContextTree.h"
#include "FakeClock.h"
#include "FakeRegisterSpace.h"

namespace qvtest {

// Board 2000 with the low-level configuration 500 (CPLD 502 to converter access mode 510,
// channel blocks with instances 0 and 1) and the board group 511 (512, 513, 514, 550).
Block boardBlocks();

struct BoardRig {
  static constexpr int32_t kBusFault = static_cast<int32_t>(0xBFFA0042);

  // One access, named by its block and the register offset within it.
  struct Event {
    uint16_t block;
    uint8_t instance;
    bool write;
    uint64_t offset;
    uint64_t value;
    bool operator==(const Event&) const = default;
  };
  static Event write(uint16_t block, uint64_t offset, uint64_t value, uint8_t instance = 0) {
    return {block, instance, true, offset, value};
  }
  static Event read(uint16_t block, uint64_t offset, uint8_t instance = 0) {
    return {block, instance, false, offset, 0};
  }
  // A write of the CPLD's SPI device select.
  static Event select(uint8_t device) { return write(502, 11, device); }

  explicit BoardRig(const Block& board = boardBlocks());

  qvifw::Context& board() { return tree.root(); }
  qvifw::Context& lowLevel() { return *tree.find(500); }
  qvifw::Context& groupB() { return *tree.find(511); }

  // Every access since the last clear(), in order; read events carry value 0.
  std::vector<Event> traffic() const;
  std::vector<Event> writes() const;
  // One block's writes as (offset, value).
  std::vector<std::pair<uint64_t, uint64_t>> writes(uint16_t block, uint8_t instance = 0) const;
  // One block's accesses with their wait flags and timeouts; addresses are offsets.
  std::vector<FakeRegisterSpace::Access> accesses(uint16_t block, uint8_t instance = 0) const;
  void clear() { bus.trace.clear(); }

  // A block register as the FPGA holds it.
  uint64_t& reg(uint16_t block, uint64_t offset, uint8_t instance = 0);
  // Successive reads of a block register answer these values in turn; the last one sticks.
  void script(uint16_t block, uint64_t offset, std::vector<uint64_t> values, uint8_t instance = 0);
  // Fails every write (or read) of one register of a block.
  void failAccess(uint16_t block, uint64_t offset, bool write = true, uint8_t instance = 0,
                  int32_t code = kBusFault);

  FakeClock clock;
  FakeRegisterSpace bus;
  ContextTree tree;
};

std::ostream& operator<<(std::ostream& out, const BoardRig::Event& event);

}  // namespace qvtest
