/*
 * Keeps the alias table as a vector sorted by library identifier and searches it by binary search.
 * add keeps the order and ignores a repeated library identifier. toSessionId and isConverted share
 * one lookup, so an identifier with no entry maps to itself and is never converted.
 * makeMtickAttributeAliases fills the table that the attribute controller consults on every call.
 */
#include "qvsdo/mtick/AliasedAttributeMap.h"

#include <algorithm>

#include "errors/Exception.h"

namespace qvsdo {

namespace {
// Comparator for std::lower_bound: it compares an entry with a bare identifier, so no Entry has to
// be built for a search.
bool lessId(const AliasedAttributeMap::Entry& entry, int32_t id) { return entry.libraryId < id; }
}  // namespace

void AliasedAttributeMap::add(int32_t libraryId, int32_t sessionId, bool converted) {
  // Fails on a self-alias, before any search, because mapping an identifier to itself would add
  // nothing.
  if (libraryId == sessionId) {
    qverr_raise(static_cast<int32_t>(0xBFFA000F), "(((-2147483647L-1) + 0x3FFA0000L) + 0x0F)",
                "qvsdo/mtick/AliasedAttributeMap", 29, [](qverr_JsonCursor& cursor) {
                  cursor.addComment("Cannot alias an attribute with itself.");
                });
  }
  // The lower bound is both the place a new entry goes, which keeps the vector sorted, and the
  // place an existing one sits. For example, adding 5145 to {4885, 5252} inserts it between them.
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), libraryId, lessId);
  // A repeated library identifier returns silently, so the first session identifier and flag win.
  if (at != entries_.end() && at->libraryId == libraryId) return;
  entries_.insert(at, {libraryId, sessionId, converted});
}

const AliasedAttributeMap::Entry* AliasedAttributeMap::find(int32_t libraryId) const {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), libraryId, lessId);
  // Null when the identifier is absent; the callers turn that into a pass-through or into false.
  return at != entries_.end() && at->libraryId == libraryId ? &*at : nullptr;
}

int32_t AliasedAttributeMap::toSessionId(int32_t libraryId) const {
  const Entry* entry = find(libraryId);
  // For example, 5252 gives 1250016, while an identifier with no entry, such as 1, gives 1.
  return entry != nullptr ? entry->sessionId : libraryId;
}

bool AliasedAttributeMap::isConverted(int32_t libraryId) const {
  const Entry* entry = find(libraryId);
  return entry != nullptr && entry->converted;
}

// The entries may be added in any order because add sorts them. Only the last six are converted;
// their values go through the trigger-type or terminal conventions of MtickUtilities.
AliasedAttributeMap makeMtickAttributeAliases() {
  AliasedAttributeMap map;
  map.add(8640, 1150103, false);  // "Start To Ref Trigger Holdoff"
  map.add(5252, 1250016, false);  // "Trigger Holdoff"
  map.add(4885, 1150090, false);  // "Reference Clock Rate"
  map.add(4932, 1150088, false);  // "Sample Clock Timebase Rate"
  map.add(8794, 1150261, false);
  map.add(5145, 1250012, true);  // "Trigger Type"
  map.add(8545, 1150007, true);  // "Clock Sync Pulse Source"
  map.add(4886, 1150002, true);  // "Reference Clock Source"
  map.add(4872, 1150087, true);  // "Sample Clock Timebase Source"
  map.add(5127, 1150053, true);  // "Start Trigger Source"
  map.add(5172, 1250013, true);  // "Trigger Source"
  return map;
}

}  // namespace qvsdo
