// Reads the FPGA's subsystem descriptor table through the bus and builds the context tree.
#pragma once

#include <cstdint>

#include "qvifw/SubsystemMapInterface.h"

namespace qvifw {

class Context;
class InstructionTarget;

// Owns the context array built during construction; copying is deleted because the destructor
// frees contexts_.
class SubsystemMap : public SubsystemMapInterface {
 public:
  // The caller throws the status when it is negative afterwards.
  SubsystemMap(InstructionTarget& bus, nQVAPALS100::tStatus& status);
  ~SubsystemMap() override;
  SubsystemMap(const SubsystemMap&) = delete;
  SubsystemMap& operator=(const SubsystemMap&) = delete;

  ContextInterface* getContext(uint32_t index, nQVAPALS100::tStatus& status) const override;
  uint32_t indexOf(const ContextInterface* context, nQVAPALS100::tStatus& status) const override;

  uint64_t count() const { return count_; }

  // Descriptor table layout on target 0.
  static constexpr uint64_t kSignature = 0x6EA04;
  // A table passes when its version is at least this and its oldest compatible format is at most
  // this.
  static constexpr uint32_t kSupportedFormat = 2;
  // Word addresses on target 0; writing a select word chooses which record or entry the words
  // after it read back.
  enum Address : uint64_t {
    kSignatureAddress = 0,
    kFormatAddress = 1,
    kRecordCountAddress = 2,
    kReadyAddress = 3,
    kRecordSelectAddress = 4,
    kRecordTargetAddress = 5,
    kRecordEntryCountAddress = 6,
    kEntrySelectAddress = 7,
    kEntrySubsystemAddress = 8,
    kEntryVersionAddress = 9,
    kEntryOldestAddress = 10,
    kEntryInstanceAddress = 11,
    kEntryChildCountAddress = 12,
    kEntryBaseAddress = 13,
  };

  // One descriptor row narrowed from 64-bit table words; childCount counts the direct children
  // that follow it in pre-order.
  struct Entry {
    uint16_t subsystemId;
    uint16_t version;
    uint16_t oldestCompatibleVersion;
    uint8_t instance;
    uint8_t childCount;
    uint64_t base;
  };
  // Temporary during readTable: entries is null exactly when entryCount is 0, and both are freed
  // after buildTree.
  struct Record {
    uint8_t target;
    uint64_t entryCount;
    Entry* entries;
  };

 private:
  void readTable(InstructionTarget& bus, nQVAPALS100::tStatus& status);
  void buildTree(Record* records, uint64_t recordCount, nQVAPALS100::tStatus& status);
  void release();

  // count_ contexts with index 0 the root; null and 0 when construction failed.
  Context* contexts_ = nullptr;
  uint64_t count_ = 0;
};

}  // namespace qvifw
