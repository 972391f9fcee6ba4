// Whether the translator's attribute tables name attributes, as an elaboration shows them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// The labels of the (identifier, label) pairs that lack an entry in the English or the Japanese
// attribute table, or whose two entries differ in name; sorted, space-separated, "" when none. A
// script that fails gives its message.
std::string attributesNotNamedInBothTables(const std::vector<std::pair<uint32_t, std::string>>& attributes);

}  // namespace qvtest
