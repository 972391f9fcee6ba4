/*
 * Runs read and write instructions against a sparse map keyed by target and address, or against a
 * served descriptor table on target 0. Single calls delegate to the batched ones. These step the
 * optional fake clock, consult the fault hook and trace each attempted access. Writes to table
 * addresses 4 and 7 move the record and entry cursors that later table reads answer from.
 */
#include "FakeRegisterSpace.h"

#include "FakeClock.h"
#include "errors/ApalStatus.h"

namespace qvtest {

void FakeRegisterSpace::read(const qvifw::ReadInstruction* instruction, uint64_t* value,
                             nQVAPALS100::tStatus& status, uint32_t timeoutMs) {
  readMany(instruction, 1, value, status, timeoutMs);
}

void FakeRegisterSpace::readMany(const qvifw::ReadInstruction* instructions, uint64_t count, uint64_t* values,
                                 nQVAPALS100::tStatus& status, uint32_t timeoutMs) {
  for (uint64_t i = 0; i < count; ++i) {
    // Once the status holds an error, including one passed in, the remaining slots are zeroed
    // without stepping the clock, tracing or calling the fault hook.
    if (status.isError()) {
      values[i] = 0;
      continue;
    }
    const qvifw::ReadInstruction& in = instructions[i];
    step();
    Access access{false, in.targetId, in.address, 0, 0, timeoutMs};
    const int32_t code = fault ? fault(access) : 0;
    if (code != 0) status.setCode(code, "fake", "FakeRegisterSpace", 1);
    // A faulted read is still traced, with value 0.
    if (status.isError()) {
      values[i] = 0;
      trace.push_back(access);
      continue;
    }
    access.value = table_ && in.targetId == 0 ? tableRead(in.address) : memoryRead(in.targetId, in.address);
    values[i] = access.value;
    trace.push_back(access);
  }
}

void FakeRegisterSpace::write(const qvifw::WriteInstruction* instruction, uint8_t wait,
                              nQVAPALS100::tStatus& status, uint32_t timeoutMs) {
  writeMany(instruction, 1, wait, status, timeoutMs);
}

void FakeRegisterSpace::writeMany(const qvifw::WriteInstruction* instructions, uint64_t count, uint8_t wait,
                                  nQVAPALS100::tStatus& status, uint32_t timeoutMs) {
  // Writes stop at the first error and are traced before the fault hook runs, so a failing write
  // shows in the trace but is never stored.
  for (uint64_t i = 0; i < count && status.isNotError(); ++i) {
    const qvifw::WriteInstruction& in = instructions[i];
    step();
    const Access access{true, in.targetId, in.address, in.value, wait, timeoutMs};
    trace.push_back(access);
    const int32_t code = fault ? fault(access) : 0;
    if (code != 0) status.setCode(code, "fake", "FakeRegisterSpace", 2);
    if (status.isError()) return;
    if (table_ && in.targetId == 0) {
      tableWrite(in.address, in.value);
    } else {
      memory_[{in.targetId, in.address}] = in.value;
    }
  }
}

void FakeRegisterSpace::script(uint8_t target, uint64_t address, std::vector<uint64_t> values) {
  // Replaces any earlier script for the address, and an empty list leaves reads to the stored
  // value.
  scripts_[{target, address}] = std::deque<uint64_t>(values.begin(), values.end());
}

void FakeRegisterSpace::stepClock(FakeClock& clock, uint64_t nsPerInstruction) {
  clock_ = &clock;
  stepNs_ = nsPerInstruction;
}

void FakeRegisterSpace::step() {
  if (clock_ != nullptr) clock_->advanceNs(stepNs_);
}

uint64_t FakeRegisterSpace::memoryRead(uint8_t target, uint64_t address) {
  // Creates a zero entry on first read. A script value is written into memory, so at() sees it,
  // and the last value is kept rather than popped.
  uint64_t& held = memory_[{target, address}];
  const auto script = scripts_.find({target, address});
  if (script != scripts_.end() && !script->second.empty()) {
    held = script->second.front();
    if (script->second.size() > 1) script->second.pop_front();
  }
  return held;
}

std::vector<FakeRegisterSpace::Access> FakeRegisterSpace::writes() const {
  std::vector<Access> result;
  for (const Access& a : trace) {
    if (a.write) result.push_back(a);
  }
  return result;
}

uint64_t FakeRegisterSpace::tableRead(uint64_t address) {
  const DescriptorTable& t = *table_;
  // Out-of-range cursors give null, and every record or entry field then reads 0.
  const DescriptorRecord* record = record_ < t.records.size() ? &t.records[record_] : nullptr;
  const DescriptorEntry* entry =
      record != nullptr && entry_ < record->entries.size() ? &record->entries[entry_] : nullptr;
  switch (address) {
    case 0:
      return t.signature;
    case 1:
      return t.formatWord;
    case 2:
      return t.recordCount.value_or(t.records.size());
    case 3:
      ++readyPolls_;
      // Every poll is counted. With readyAfterPolls 2 the polls answer 0, 0, then 1 from the third
      // on.
      return t.readyAfterPolls >= 0 && readyPolls_ > static_cast<uint64_t>(t.readyAfterPolls) ? 1 : 0;
    case 5:
      return record != nullptr ? record->target : 0;
    case 6:
      return record != nullptr ? record->entryCount.value_or(record->entries.size()) : 0;
    case 8:
      return entry != nullptr ? entry->subsystemId : 0;
    case 9:
      return entry != nullptr ? entry->version : 0;
    case 10:
      return entry != nullptr ? entry->oldestCompatibleVersion : 0;
    case 11:
      return entry != nullptr ? entry->instance : 0;
    case 12:
      return entry != nullptr ? entry->childCount : 0;
    case 13:
      return entry != nullptr ? entry->base : 0;
    default:
      return 0;
  }
}

void FakeRegisterSpace::tableWrite(uint64_t address, uint64_t value) {
  // Selecting a record also resets the entry cursor to 0.
  if (address == 4) {
    record_ = value;
    entry_ = 0;
  } else if (address == 7) {
    entry_ = value;
  }
}

}  // namespace qvtest
