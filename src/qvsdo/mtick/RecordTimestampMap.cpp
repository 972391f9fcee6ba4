#include "qvsdo/mtick/RecordTimestampMap.h"

#include <algorithm>

namespace qvsdo {

bool RecordTimestampMap::insertIfAbsent(const RecordTimestampEntry& entry) {
  auto at =
      std::lower_bound(entries_.begin(), entries_.end(), entry.record,
                       [](const RecordTimestampEntry& e, uint32_t record) { return e.record < record; });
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

}  // namespace qvsdo
