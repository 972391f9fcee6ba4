// The synchronization library's attribute identifiers mapped to the session's.
#pragma once

#include <cstdint>
#include <vector>

namespace qvsdo {

class AliasedAttributeMap {
 public:
  // Equal identifiers fail; a library identifier already present keeps its first entry.
  void add(int32_t libraryId, int32_t sessionId, bool converted);
  // The identifier itself when it has no alias.
  int32_t toSessionId(int32_t libraryId) const;
  // Whether the value passes through the library's conventions (trigger type, terminal names).
  bool isConverted(int32_t libraryId) const;

  struct Entry {
    int32_t libraryId;
    int32_t sessionId;
    bool converted;
  };
  // Sorted by library identifier.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  const Entry* find(int32_t libraryId) const;

  std::vector<Entry> entries_;
};

// The aliases a scope session offers the synchronization library.
AliasedAttributeMap makeMtickAttributeAliases();

}  // namespace qvsdo
