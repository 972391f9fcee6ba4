/*
 * Keeps all engine data in one process-wide State, built on first use, and gives the exported
 * functions the helpers they share: session and error-information lookup, error recording where
 * the first error wins, case folding, comma-list splitting, repeated-capability lookup,
 * registration of inherent attributes, and range-table scanning. None of these helpers takes the
 * state mutex, so callers hold it. Range-table scans stop at the end marker or, for tables the
 * engine made, at their recorded capacity, whichever comes first.
 */
#include "Engine.h"

#include <algorithm>
#include <cctype>

namespace qvivi {

// A function-local static is constructed once, on first use, and C++ makes that first construction
// thread-safe.
State& state() {
  static State instance;
  return instance;
}

Session* findSession(ViSession vi) {
  auto& sessions = state().sessions;
  const auto found = sessions.find(vi);
  return found != sessions.end() ? &found->second : nullptr;
}

ErrorInfo* errorInfo(ViSession vi) {
  // Session 0 has no Session record, so each thread keeps its own error slot and errors from
  // different threads stay apart.
  if (vi == 0) {
    thread_local ErrorInfo threadError;
    return &threadError;
  }
  Session* se = findSession(vi);
  return se != nullptr ? &se->error : nullptr;
}

void recordError(ViSession vi, ViStatus primary, const std::string& elaboration) {
  ErrorInfo* e = errorInfo(vi);
  // An error already there (negative primary) stays, so the first error wins; a warning or success
  // is replaced. An unknown session records nothing.
  if (e == nullptr || e->primary < 0) return;
  *e = ErrorInfo{primary, 0, elaboration};
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The `<=` also visits the piece after the last comma. Blank pieces are trimmed to nothing and
  // dropped, so "a, ,b," yields {"a","b"} and "" yields an empty list.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    const size_t first = part.find_first_not_of(" \t");
    const size_t last = part.find_last_not_of(" \t");
    part = first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

std::vector<std::string>* findRepCap(Session& session, const std::string& name) {
  const auto found = session.repCaps.find(lower(name));
  return found != session.repCaps.end() ? &found->second : nullptr;
}

void addInherent(Session& session, ViAttr id, const char* name, ViInt32 type, ViInt32 flags,
                 const Value& value) {
  Attribute& a = session.attributes[id];
  a.id = id;
  a.name = name;
  a.type = type;
  a.flags = flags;
  a.defaultValue = value;
  session.order.push_back(id);
}

ViInt32 countEntries(IviRangeTablePtr table) {
  if (table == nullptr || table->rangeValues == nullptr) return 0;
  const auto known = state().rangeTables.find(table);
  // A table not made here has no known capacity, so only its end marker stops the scan.
  const ViInt32 limit = known != state().rangeTables.end() ? known->second : INT32_MAX;
  ViInt32 n = 0;
  while (n < limit && table->rangeValues[n].cmdString != QVIVI_RANGE_TABLE_END_STRING) ++n;
  return n;
}

ViInt32 findEntryForValue(IviRangeTablePtr table, double value) {
  const ViInt32 n = countEntries(table);
  for (ViInt32 i = 0; i < n; ++i) {
    const IviRangeTableEntry& e = table->rangeValues[i];
    // Discrete tables match only the exact value; the other table types match an inclusive range,
    // so an entry of 1..5 holds both 1 and 5. The first matching entry wins.
    const bool hit = table->type == kRangeDiscrete ? value == e.discreteOrMinValue
                                                   : value >= e.discreteOrMinValue && value <= e.maxValue;
    if (hit) return i;
  }
  return -1;
}

}  // namespace qvivi
