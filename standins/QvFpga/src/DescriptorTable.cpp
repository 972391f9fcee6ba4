// The subsystem descriptor table on target 0, built from the test-control hooks of the target.
#include <memory>

#include "QvFpgaTestControl.h"

namespace qvfpga_test {

namespace {

// Shared by both hook lambdas through a shared_ptr, so the record/entry selection and the poll
// count persist between bus accesses for as long as the hook is installed.
struct TableState {
  DescriptorTable table;
  uint64_t record = 0;
  uint64_t entry = 0;
  uint64_t readyPolls = 0;

  uint64_t read(uint32_t address) {
    // An out-of-range record or entry selection leaves the pointer null, and the field reads below
    // then return 0.
    const DescriptorRecord* r = record < table.records.size() ? &table.records[record] : nullptr;
    const DescriptorEntry* e = r != nullptr && entry < r->entries.size() ? &r->entries[entry] : nullptr;
    switch (address) {
      case 0:
        return table.signature;
      case 1:
        return table.formatWord;
      case 2:
        return table.recordCount.value_or(table.records.size());
      // Each read of address 3 counts as a poll. With readyAfterPolls = 2, reads return 0, 0, then
      // 1 from the third on; a negative value never reports ready.
      case 3:
        ++readyPolls;
        return table.readyAfterPolls >= 0 && readyPolls > static_cast<uint64_t>(table.readyAfterPolls) ? 1
                                                                                                       : 0;
      case 5:
        return r != nullptr ? r->target : 0;
      case 6:
        return r != nullptr ? r->entryCount.value_or(r->entries.size()) : 0;
      case 8:
        return e != nullptr ? e->subsystemId : 0;
      case 9:
        return e != nullptr ? e->version : 0;
      case 10:
        return e != nullptr ? e->oldestCompatibleVersion : 0;
      case 11:
        return e != nullptr ? e->instance : 0;
      case 12:
        return e != nullptr ? e->childCount : 0;
      case 13:
        return e != nullptr ? e->base : 0;
      default:
        return 0;
    }
  }

  // Selecting a record at address 4 also resets the entry index to 0, so the record must be chosen
  // before its entry at address 7.
  void write(uint32_t address, uint64_t value) {
    if (address == 4) {
      record = value;
      entry = 0;
    } else if (address == 7) {
      entry = value;
    }
  }
};

}  // namespace

void serveDescriptorTable(uint32_t session, DescriptorTable table) {
  auto state = std::make_shared<TableState>();
  state->table = std::move(table);
  defineTarget(session, 0);
  AddressHook hook;
  hook.read = [state](uint32_t address, uint64_t) { return state->read(address); };
  // Returns the stored value, so target 0 keeps no written values and every read is answered by
  // TableState.
  hook.write = [state](uint32_t address, uint64_t stored, uint64_t written) {
    state->write(address, written);
    return stored;
  };
  setTargetHook(session, 0, std::move(hook));
}

}  // namespace qvfpga_test
