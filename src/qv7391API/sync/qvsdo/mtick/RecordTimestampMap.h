// The reference timestamps of the current acquisition's records, kept as exact fractions of the
// timestamp unit so that every record is shifted onto the master's time base once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvsdo {

struct RecordTimestampEntry {
  uint32_t record = 0;
  uint64_t numerator = 0;
  uint64_t denominator = 1;
  bool applied = false;  // the hardware has been told to shift this record
};

class RecordTimestampMap {
 public:
  // A new acquisition looks every record up again.
  void clear() {
    entries_.clear();
    last_ = 0;
  }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  // An existing entry is never overwritten; returns whether the entry went in.
  bool insertIfAbsent(const RecordTimestampEntry& entry);
  // The record's entry, the one given when the record had none; valid until the next insertion.
  RecordTimestampEntry& findOrInsert(const RecordTimestampEntry& entry);
  // The record's entry, null when it has none; valid until the next insertion. A fetch asks for
  // its records in ascending order, so the entry after the last one found is tried first.
  RecordTimestampEntry* find(uint32_t record) {
    const size_t next = last_ + 1;
    if (next < entries_.size() && entries_[next].record == record) {
      last_ = next;
      return &entries_[next];
    }
    const size_t at = indexOf(record);
    return at < entries_.size() ? &entries_[at] : nullptr;
  }
  // The record's fraction; false, with nothing written, when it has no entry.
  bool find(uint32_t record, uint64_t& numerator, uint64_t& denominator) const;
  bool isApplied(uint32_t record) const;
  // False when the record has no entry.
  bool markApplied(uint32_t record);

 private:
  // The first entry whose record is not below `record`.
  size_t position(uint32_t record) const;
  // The record's entry, size() when it has none.
  size_t indexOf(uint32_t record) const;

  std::vector<RecordTimestampEntry> entries_;  // sorted by record
  mutable size_t last_ = 0;                    // the entry last found or inserted
};

}  // namespace qvsdo
