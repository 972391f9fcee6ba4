// The catalogue of the session's attribute set, one table per group, as the tests check it.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "iattr/AttributeInterface.h"

namespace scopetest {

enum class Kind { Standard, ReadOnly, Fetch, FetchVerify, ReadOnTheFly, Mapped, Constant };
using Value = std::variant<bool, int32_t, uint32_t, int64_t, uint64_t, double, std::string>;
using TypeCheck = bool (*)(iattr::AttributeBaseInterface&);

template <class T>
bool holds(iattr::AttributeBaseInterface& attribute) {
  return dynamic_cast<iattr::AttributeInterface<T>*>(&attribute) != nullptr;
}

// Enumerated defaults are written as their 32-bit public values.
struct Row {
  uint32_t id;
  Kind kind;
  TypeCheck type;
  Value value;
  bool settable;
};

extern const std::vector<Row> kChannelGroup;
// Every device-wide group, in the set's construction order.
extern const std::vector<const std::vector<Row>*> kDeviceGroups;

// Runs `visit(id, channel)` for every key of a set built for two channels.
template <class Visit>
void forEachKey(Visit&& visit) {
  for (const auto* group : kDeviceGroups) {
    for (const Row& row : *group) visit(static_cast<int32_t>(row.id), static_cast<const char*>(nullptr));
  }
  for (const Row& row : kChannelGroup) {
    for (const char* channel : {"0", "1"}) visit(static_cast<int32_t>(row.id), channel);
  }
}

}  // namespace scopetest
