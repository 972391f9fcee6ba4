// An in-memory instruction target for the register layer's tests: sparse per-target registers,
// a trace of every instruction, fault injection, and an optional subsystem descriptor table
// served on target 0.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "qvifw/InstructionTarget.h"

namespace qvtest {

class FakeClock;

struct DescriptorEntry {
  uint64_t subsystemId;
  uint64_t version = 1;
  uint64_t oldestCompatibleVersion = 0;
  uint64_t instance = 0;
  uint64_t childCount = 0;
  uint64_t base = 0;
};

struct DescriptorRecord {
  uint64_t target;
  std::vector<DescriptorEntry> entries;
  std::optional<uint64_t> entryCount = std::nullopt;  // what address 6 answers, when not the real count
};

struct DescriptorTable {
  uint64_t signature = 0x6EA04;
  uint64_t formatWord = 2 | (uint64_t{1} << 32);
  std::optional<uint64_t> recordCount;  // what address 2 answers, when not the real count
  int64_t readyAfterPolls = 0;          // negative: never ready
  std::vector<DescriptorRecord> records;
};

class FakeRegisterSpace : public qvifw::InstructionTarget {
 public:
  struct Access {
    bool write;
    uint8_t target;
    uint64_t address;
    uint64_t value;
    uint8_t wait;
    uint32_t timeoutMs;
    bool operator==(const Access&) const = default;
  };

  void read(const qvifw::ReadInstruction* instruction, uint64_t* value, nQVAPALS100::tStatus& status,
            uint32_t timeoutMs) override;
  void readMany(const qvifw::ReadInstruction* instructions, uint64_t count, uint64_t* values,
                nQVAPALS100::tStatus& status, uint32_t timeoutMs) override;
  void write(const qvifw::WriteInstruction* instruction, uint8_t wait, nQVAPALS100::tStatus& status,
             uint32_t timeoutMs) override;
  void writeMany(const qvifw::WriteInstruction* instructions, uint64_t count, uint8_t wait,
                 nQVAPALS100::tStatus& status, uint32_t timeoutMs) override;
  void reset(nQVAPALS100::tStatus&) override {}

  uint64_t& at(uint8_t target, uint64_t address) { return memory_[{target, address}]; }
  void serve(DescriptorTable table) { table_ = std::move(table); }
  // Successive reads of the address answer these values in turn; the last one sticks.
  void script(uint8_t target, uint64_t address, std::vector<uint64_t> values);
  // Every instruction moves the clock on, so a wait that polls without sleeping still ends.
  void stepClock(FakeClock& clock, uint64_t nsPerInstruction);

  // Returns a code to fail the access with (0 lets it through).
  std::function<int32_t(const Access&)> fault;

  std::vector<Access> trace;
  std::vector<Access> writes() const;
  uint64_t readyPolls() const { return readyPolls_; }

 private:
  uint64_t tableRead(uint64_t address);
  uint64_t memoryRead(uint8_t target, uint64_t address);
  void step();
  void tableWrite(uint64_t address, uint64_t value);

  std::map<std::pair<uint8_t, uint64_t>, uint64_t> memory_;
  std::map<std::pair<uint8_t, uint64_t>, std::deque<uint64_t>> scripts_;
  std::optional<DescriptorTable> table_;
  FakeClock* clock_ = nullptr;
  uint64_t stepNs_ = 0;
  uint64_t record_ = 0;
  uint64_t entry_ = 0;
  uint64_t readyPolls_ = 0;
};

}  // namespace qvtest
