/*
 * Keeps the current acquisition's record fractions in a vector sorted by record and finds them by
 * binary search in position. findOrInsert and the lookups record their hit in the mutable last_.
 * indexOf then tries the entry after the last hit and the last hit itself before it searches,
 * which makes ascending scans cheap. insertIfAbsent is built on findOrInsert, and markApplied on
 * the non-const find.
 */
#include "qvsdo/mtick/RecordTimestampMap.h"

#include <algorithm>

namespace qvsdo {

size_t RecordTimestampMap::position(uint32_t record) const {
  // Lower bound by record. For records {2, 5, 9}: position(5) is 1, position(6) is 2, and
  // position(10) is 3, which equals size().
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), record,
                                   [](const RecordTimestampEntry& e, uint32_t r) { return e.record < r; });
  return static_cast<size_t>(at - entries_.begin());
}

RecordTimestampEntry& RecordTimestampMap::findOrInsert(const RecordTimestampEntry& entry) {
  const size_t at = position(entry.record);
  last_ = at;
  // An existing record's entry comes back unchanged, so the given fraction and applied flag are
  // ignored.
  if (at < entries_.size() && entries_[at].record == entry.record) return entries_[at];
  // Worked growth: with 4 entries at capacity 4 it reserves max(5, 6) = 6. At capacity 0 it
  // reserves max(1, 0) = 1.
  if (entries_.size() == entries_.capacity()) {
    // Grows by half, as a long acquisition adds records one by one.
    entries_.reserve(std::max(entries_.size() + 1, entries_.capacity() + entries_.capacity() / 2));
  }
  // Inserting at the lower-bound index keeps the vector sorted. Entries after it move, so earlier
  // references and pointers into the map stop being valid.
  return *entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), entry);
}

bool RecordTimestampMap::insertIfAbsent(const RecordTimestampEntry& entry) {
  const size_t before = entries_.size();
  findOrInsert(entry);
  // A size change is the only sign that findOrInsert added the entry rather than returning an
  // existing one.
  return entries_.size() != before;
}

size_t RecordTimestampMap::indexOf(uint32_t record) const {
  // With entries {2, 5, 9} and last_ at 0, a lookup of 5 hits the first guess at index 1. On an
  // empty map both guesses fail the bounds test.
  for (const size_t guess : {last_ + 1, last_}) {
    if (guess < entries_.size() && entries_[guess].record == record) {
      last_ = guess;
      return guess;
    }
  }
  const size_t at = position(record);
  // A lower bound that is past the end, or that holds another record, means the record is absent.
  if (at == entries_.size() || entries_[at].record != record) return entries_.size();
  last_ = at;
  return at;
}

bool RecordTimestampMap::find(uint32_t record, uint64_t& numerator, uint64_t& denominator) const {
  const size_t at = indexOf(record);
  if (at == entries_.size()) return false;
  numerator = entries_[at].numerator;
  denominator = entries_[at].denominator;
  return true;
}

bool RecordTimestampMap::isApplied(uint32_t record) const {
  const size_t at = indexOf(record);
  return at < entries_.size() && entries_[at].applied;
}

bool RecordTimestampMap::markApplied(uint32_t record) {
  // The non-const find also moves last_, so a later lookup of the next record starts from here.
  RecordTimestampEntry* found = find(record);
  if (found == nullptr) return false;
  found->applied = true;
  return true;
}

}  // namespace qvsdo
