/*
 * Reads the subsystem descriptor table on bus target 0 and turns it into a flat array of contexts
 * linked as a tree, with index 0 as the root. The constructor runs readTable, which checks the
 * signature and format and waits for the ready word. It then copies each record's entries into
 * temporary arrays through select-then-read word sequences, and hands the table back by clearing
 * ready. buildTree sorts the records by target, lays the contexts out in that order and links the
 * children in pre-order. Only a fully built array replaces contexts_; getContext and indexOf then
 * look contexts up by index and by pointer identity.
 */
#include "qvifw/SubsystemMap.h"

#include <memory>
#include <new>

#include "errors/ApalStatus.h"
#include "platform/Memory.h"
#include "platform/Time.h"
#include "qvifw/Context.h"
#include "qvifw/InstructionTarget.h"
#include "qvifw/QvifwErrors.h"

namespace qvifw {

namespace {

constexpr const char* kComponent = "qv7391API";
constexpr const char* kFile = "qvifw/SubsystemMap";
// Per-word bus timeout for table access; the ready wait below has its own longer limit.
constexpr uint32_t kTimeoutMs = 1000;
constexpr uint64_t kReadyTimeoutMs = 5000;
// Far above any real personality; a device claiming more would make the open allocate and read
// without bound.
constexpr uint64_t kMaxContexts = 65535;

// Read together after a record select, in the order recordWords expects: target, then entry count.
const ReadInstruction kRecordReads[] = {{0, SubsystemMap::kRecordTargetAddress},
                                        {0, SubsystemMap::kRecordEntryCountAddress}};
// Six words per entry, in the order words[0] to words[5] fill the Entry fields below.
const ReadInstruction kEntryReads[] = {
    {0, SubsystemMap::kEntrySubsystemAddress},  {0, SubsystemMap::kEntryVersionAddress},
    {0, SubsystemMap::kEntryOldestAddress},     {0, SubsystemMap::kEntryInstanceAddress},
    {0, SubsystemMap::kEntryChildCountAddress}, {0, SubsystemMap::kEntryBaseAddress}};

// value starts at 0, so a read the bus does not fill returns 0; errors are reported only through
// status.
uint64_t readTableWord(InstructionTarget& bus, uint64_t address, nQVAPALS100::tStatus& status) {
  const ReadInstruction read{0, address};
  uint64_t value = 0;
  bus.read(&read, &value, status, kTimeoutMs);
  return value;
}

void writeTableWord(InstructionTarget& bus, uint64_t address, uint64_t value, nQVAPALS100::tStatus& status) {
  const WriteInstruction write{0, address, value};
  // With FIFORegBus, a nonzero wait sends the write acknowledged and waits for its completion
  // before returning.
  bus.write(&write, 1, status, kTimeoutMs);
}

// Frees every record's entries array and then the records array; records still holding their
// initial null entries are passed as they are.
void freeRecords(SubsystemMap::Record* records, uint64_t count) {
  if (records == nullptr) return;
  for (uint64_t i = 0; i < count; ++i) qvapal_deleteArray(records[i].entries);
  qvapal_deleteArray(records);
}

}  // namespace

SubsystemMap::SubsystemMap(InstructionTarget& bus, nQVAPALS100::tStatus& status) {
  // A status already in error leaves the map empty, with count 0.
  if (status.isError()) return;
  readTable(bus, status);
}

SubsystemMap::~SubsystemMap() { release(); }

// Shared by the destructor and by buildTree just before it installs a new array.
void SubsystemMap::release() {
  delete[] contexts_;
  contexts_ = nullptr;
  count_ = 0;
}

void SubsystemMap::readTable(InstructionTarget& bus, nQVAPALS100::tStatus& status) {
  // Checked before any other table word is read; a mismatch stops here.
  if (readTableWord(bus, kSignatureAddress, status) != kSignature) {
    status.setCode(qvifw_errors::kErrorBadTableSignature, kComponent, kFile, 214);
    return;
  }

  const uint64_t format = readTableWord(bus, kFormatAddress, status);
  // The low 32 bits hold the table's format version and the high 32 bits the oldest format it
  // stays compatible with. For example, 0x0000000100000003 is version 3, oldest 1, which format 2
  // accepts.
  const uint32_t version = static_cast<uint32_t>(format);
  const uint32_t oldest = static_cast<uint32_t>(format >> 32);
  int32_t formatCode = 0;
  if (version < kSupportedFormat) formatCode = qvifw_errors::kErrorTableFormatTooOld;
  if (oldest > kSupportedFormat) formatCode = qvifw_errors::kErrorTableFormatTooNew;
  // Checked last, so an inconsistent pair takes precedence over the two range codes.
  if (version < oldest) formatCode = qvapalerr_inconsistentTable;
  // Called even when formatCode is 0; the isError check after the next read stops on any format
  // error set here.
  status.setCode(formatCode, kComponent, kFile, 231);

  const uint64_t recordCount = readTableWord(bus, kRecordCountAddress, status);
  if (status.isError()) return;
  // At most 255 records, which also keeps the insertion sort in buildTree small.
  if (recordCount == 0 || recordCount > 255) {
    status.setCode(qvapalerr_softwareFault, kComponent, kFile, 240);
    return;
  }

  auto* records = static_cast<Record*>(qvapal_newArray(recordCount * sizeof(Record), status));
  if (records == nullptr) return;
  // Every record starts with null entries, so freeRecords can run over all recordCount records at
  // any failure point.
  for (uint64_t i = 0; i < recordCount; ++i) records[i] = Record{0, 0, nullptr};

  qvapal::Timer deadline;
  deadline.setTimeout(kReadyTimeoutMs);
  deadline.start();
  // Polls the ready word for up to five seconds. Expiry is sampled before the read, so a ready
  // seen on the last poll still wins. A failed read ends the wait at once with kErrorTableNotReady
  // and returns without writing the ready word.
  for (;;) {
    const bool expired = deadline.expired();
    if (readTableWord(bus, kReadyAddress, status) == 1 && status.isNotError()) break;
    if (status.isNotError()) qvapal_yield();
    if (expired || status.isError()) {
      status.setCode(qvifw_errors::kErrorTableNotReady, kComponent, kFile, 262);
      freeRecords(records, recordCount);
      return;
    }
  }

  uint64_t total = 0;
  for (uint64_t i = 0; i < recordCount && status.isNotError(); ++i) {
    // Selecting record i makes the two record words read back as that record's.
    writeTableWord(bus, kRecordSelectAddress, i, status);
    uint64_t recordWords[2] = {};
    bus.readMany(kRecordReads, 2, recordWords, status, kTimeoutMs);
    if (status.isError()) break;
    Record& record = records[i];
    record.target = static_cast<uint8_t>(recordWords[0]);
    const uint64_t entryCount = recordWords[1];
    // The count comes from the device: bound it before it sizes anything.
    size_t bytes = 0;
    // Rejects a count that would push the running total past kMaxContexts, or whose byte size
    // overflows. For example, with total at 65000, a count of 600 fails because only 535 remain.
    if (entryCount > kMaxContexts - total || __builtin_mul_overflow(entryCount, sizeof(Entry), &bytes)) {
      status.setCode(qvapalerr_softwareFault, kComponent, kFile, 281);
      break;
    }
    // A record with no entries keeps null entries and an entryCount of 0.
    if (entryCount == 0) continue;
    record.entries = static_cast<Entry*>(qvapal_newArray(bytes, status));
    if (record.entries == nullptr) break;
    record.entryCount = entryCount;
    // total grows only by counts whose arrays were allocated, so the bound above stays exact.
    total += entryCount;
    for (uint64_t j = 0; j < entryCount && status.isNotError(); ++j) {
      // Selecting entry j makes the six entry words read back as that entry's.
      writeTableWord(bus, kEntrySelectAddress, j, status);
      uint64_t words[6] = {};
      bus.readMany(kEntryReads, 6, words, status, kTimeoutMs);
      // The narrowing casts keep only the low bits of each device word.
      record.entries[j] = Entry{static_cast<uint16_t>(words[0]), static_cast<uint16_t>(words[1]),
                                static_cast<uint16_t>(words[2]), static_cast<uint8_t>(words[3]),
                                static_cast<uint8_t>(words[4]),  words[5]};
    }
  }

  // Hand the table back to the FPGA even when reading it failed.
  nQVAPALS100::tStatus scratch;
  // A separate scratch status lets this write go out even when status already holds an error;
  // merge then folds its result in.
  writeTableWord(bus, kReadyAddress, 0, scratch);
  status.merge(scratch);

  // The tree is built only from a fully read table. The records are freed either way, because
  // buildTree copies what it needs into the contexts.
  if (status.isNotError()) buildTree(records, recordCount, status);
  freeRecords(records, recordCount);
}

void SubsystemMap::buildTree(Record* records, uint64_t recordCount, nQVAPALS100::tStatus& status) {
  // At most 255 records: a stable insertion sort needs no allocation.
  for (uint64_t i = 1; i < recordCount; ++i) {
    const Record moving = records[i];
    uint64_t j = i;
    // The strict > keeps records with equal targets in their read order.
    for (; j > 0 && records[j - 1].target > moving.target; --j) records[j] = records[j - 1];
    records[j] = moving;
  }

  // total counts all entries; childSum counts the children they declare.
  uint64_t total = 0;
  uint64_t childSum = 0;
  for (uint64_t i = 0; i < recordCount; ++i) {
    total += records[i].entryCount;
    for (uint64_t j = 0; j < records[i].entryCount; ++j) childSum += records[i].entries[j].childCount;
  }
  // Every entry except the root must be someone's child, so the declared children must be fewer
  // than total. For example, total 4 with childSum 4 fails.
  if (total == 0 || childSum >= total) {
    status.setCode(qvapalerr_softwareFault, kComponent, kFile, 325);
    return;
  }
  const Entry* rootEntry = nullptr;
  // The root is the first entry of the first sorted record that has any; total > 0 guarantees the
  // loop finds one.
  for (uint64_t i = 0; rootEntry == nullptr; ++i) rootEntry = records[i].entries;
  // The root adopts every entry nobody claims; its count is 8 bits wide, so an adoption that
  // would not fit is refused instead of silently dropping subsystems.
  const uint64_t rootChildren = rootEntry->childCount + (total - 1 - childSum);
  // For example, a root declaring 1 child, with total 5 and childSum 2, gets 1 + (4 - 2) = 3
  // children.
  if (rootChildren > 255) {
    status.setCode(qvapalerr_softwareFault, kComponent, kFile, 352);
    return;
  }

  // nothrow allocation turns a failure into qvapalerr_memoryFull, and unique_ptr frees the three
  // arrays on every early return.
  std::unique_ptr<Context[]> contexts(new (std::nothrow) Context[total]);
  std::unique_ptr<uint64_t[]> open(new (std::nothrow) uint64_t[total]);
  std::unique_ptr<uint8_t[]> remaining(new (std::nothrow) uint8_t[total]);
  if (!contexts || !open || !remaining) {
    status.setCode(qvapalerr_memoryFull, kComponent, kFile, 358);
    return;
  }
  // k walks the entries by sorted record and then by entry, so context k mirrors the k-th entry
  // and index 0 is the root.
  uint64_t k = 0;
  for (uint64_t i = 0; i < recordCount; ++i) {
    for (uint64_t j = 0; j < records[i].entryCount; ++j, ++k) {
      const Entry& entry = records[i].entries[j];
      Context& context = contexts[k];
      context.target_ = records[i].target;
      context.base_ = entry.base;
      context.subsystemId_ = entry.subsystemId;
      context.instance_ = entry.instance;
      context.version_ = entry.version;
      context.oldestCompatibleVersion_ = entry.oldestCompatibleVersion;
      // Only the root takes the adopted count, which fits in uint8_t after the check above.
      const uint64_t children = k == 0 ? rootChildren : entry.childCount;
      remaining[k] = static_cast<uint8_t>(children);
      if (children == 0) continue;
      // Each children_ array is sized to the declared count, which the linking loop fills through
      // childCount_.
      context.children_ = new (std::nothrow) Context*[children];
      if (context.children_ == nullptr) {
        status.setCode(qvapalerr_memoryFull, kComponent, kFile, 381);
        return;
      }
    }
  }

  // Pre-order: each entry is the next child of the nearest ancestor that still expects one.
  uint64_t depth = 0;
  // open is a stack of the indices of contexts still expecting children. A root without children
  // leaves it empty, so the loop does not run.
  if (remaining[0] != 0) open[depth++] = 0;
  for (k = 1; k < total && depth != 0; ++k) {
    Context& parent = contexts[open[depth - 1]];
    parent.children_[parent.childCount_++] = &contexts[k];
    --remaining[open[depth - 1]];
    // For example, with counts 2,1,0,0: entry 1 goes under 0 and is pushed; entry 2 fills 1, which
    // is popped; entry 3 becomes 0's second child and empties the stack.
    if (remaining[k] != 0) open[depth++] = k;
    while (depth != 0 && remaining[open[depth - 1]] == 0) --depth;
  }
  // Children still expected, or entries left unplaced, mean the declared counts do not form a
  // single tree.
  if (depth != 0 || k != total) {
    status.setCode(qvapalerr_softwareFault, kComponent, kFile, 399);
    return;
  }

  // Installed only after every check, so a failed build leaves the previous array in place.
  release();
  contexts_ = contexts.release();
  count_ = total;
}

// Index 0 is the root; the pointer stays valid until the map releases its array.
ContextInterface* SubsystemMap::getContext(uint32_t index, nQVAPALS100::tStatus& status) const {
  if (status.isError()) return nullptr;
  if (index >= count_) {
    status.setCode(qvapalerr_invalidParameter, kComponent, kFile, 433);
    return nullptr;
  }
  return &contexts_[index];
}

// A linear scan by pointer identity. Null or a foreign pointer sets invalidParameter and returns
// 0, which is also the root's index, so callers must check status.
uint32_t SubsystemMap::indexOf(const ContextInterface* context, nQVAPALS100::tStatus& status) const {
  if (status.isError()) return 0;
  for (uint64_t i = 0; context != nullptr && i < count_; ++i) {
    if (static_cast<const ContextInterface*>(&contexts_[i]) == context) return static_cast<uint32_t>(i);
  }
  status.setCode(qvapalerr_invalidParameter, kComponent, kFile, 446);
  return 0;
}

}  // namespace qvifw
