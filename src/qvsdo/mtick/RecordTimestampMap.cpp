/*
 * Keeps timestamp entries sorted by record number in a vector, with at most one entry per record.
 * Every lookup binary-searches it through position. find and isApplied return false for an absent
 * record, and markApplied then changes nothing.
 */
#include "qvsdo/mtick/RecordTimestampMap.h"

#include <algorithm>

namespace qvsdo {

std::vector<RecordTimestampEntry>::const_iterator RecordTimestampMap::position(uint32_t record) const {
  return std::lower_bound(entries_.begin(), entries_.end(), record,
                          [](const RecordTimestampEntry& e, uint32_t r) { return e.record < r; });
}

bool RecordTimestampMap::insertIfAbsent(const RecordTimestampEntry& entry) {
  auto at = position(entry.record);
  // When the record is already present, its entry is kept, the new one is dropped and false is
  // returned.
  if (at != entries_.end() && at->record == entry.record) return false;
  if (entries_.size() == entries_.capacity()) {
    // Grows by half, as a long acquisition adds records one by one.
    const size_t offset = static_cast<size_t>(at - entries_.begin());
    entries_.reserve(std::max(entries_.size() + 1, entries_.capacity() + entries_.capacity() / 2));
    at = entries_.begin() + static_cast<std::ptrdiff_t>(offset);
  }
  entries_.insert(at, entry);
  return true;
}

const RecordTimestampEntry* RecordTimestampMap::entry(uint32_t record) const {
  const auto at = position(record);
  return at != entries_.end() && at->record == record ? &*at : nullptr;
}

bool RecordTimestampMap::find(uint32_t record, uint64_t& numerator, uint64_t& denominator) const {
  const RecordTimestampEntry* found = entry(record);
  if (found == nullptr) return false;
  numerator = found->numerator;
  denominator = found->denominator;
  return true;
}

bool RecordTimestampMap::isApplied(uint32_t record) const {
  const RecordTimestampEntry* found = entry(record);
  return found != nullptr && found->applied;
}

bool RecordTimestampMap::markApplied(uint32_t record) {
  // entry returns a const pointer, but the element lives in this map's own vector, which this
  // non-const method may change.
  auto* found = const_cast<RecordTimestampEntry*>(entry(record));
  if (found == nullptr) return false;
  found->applied = true;
  return true;
}

}  // namespace qvsdo
