// Every API attribute object of a session, owned, found by identifier. Lookups sort the entries
// once after each addition; walks visit them in stored order.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "plugin/APIAttribute.h"
#include "plugin/PluginStatus.h"

namespace tarvixcommon {

class APIAttributeMap {
 public:
  APIAttributeMap() = default;
  APIAttributeMap(const APIAttributeMap&) = delete;
  APIAttributeMap& operator=(const APIAttributeMap&) = delete;
  virtual ~APIAttributeMap() = default;

  // Takes ownership; 0, or kErrorOutOfMemory when the entry cannot be stored (the object is then
  // deleted).
  ViStatus add(iAPIAttribute* object);

  // 0 with the object; kErrorInvalidAttribute when no entry has the identifier (output untouched);
  // kErrorInternal when the entry's object is not a T (output null).
  template <class T>
  ViStatus find(ViAttr id, T** object) {
    iAPIAttribute* entry = nullptr;
    if (!findEntry(id, entry)) return kErrorInvalidAttribute;
    *object = dynamic_cast<T*>(entry);
    return *object != nullptr ? 0 : kErrorInternal;
  }

  // Calls `step` on each object in stored order; the first error ends the walk, otherwise the
  // first non-zero status is the result.
  template <class Step>
  ViStatus forEach(Step&& step) {
    ViStatus result = 0;
    for (auto& entry : entries_) {
      const ViStatus status = step(*entry.second);
      if (status < 0) return status;
      if (result == 0) result = status;
    }
    return result;
  }

  size_t size() const { return entries_.size(); }

 private:
  bool findEntry(ViAttr id, iAPIAttribute*& object);

  std::vector<std::pair<uint32_t, std::unique_ptr<iAPIAttribute>>> entries_;
  bool sorted_ = false;
};

}  // namespace tarvixcommon
