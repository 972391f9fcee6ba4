// Every API attribute object of a session, owned, found by identifier. The initialisation fills
// the map and then finishes it; from then on nothing changes it, so lookups and walks on any
// thread only read. Walks visit the objects in the order they were added until the map is
// finished, in identifier order after.
#pragma once

#include <atomic>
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

  // Takes ownership; 0, or kErrorOutOfMemory when the entry cannot be stored and kErrorInternal
  // once the map is finished (the object is then deleted).
  ViStatus add(iAPIAttribute* object);
  // Sorts the entries for lookups and takes no more. An empty map stays open, so that an
  // initialisation that made nothing leaves the next one to fill it.
  void finish();

  // 0 with the object; kErrorInvalidAttribute when no entry has the identifier (output untouched);
  // kErrorInternal when the entry's object is not a T (output null).
  template <class T>
  ViStatus find(ViAttr id, T** object) const {
    iAPIAttribute* entry = findEntry(id);
    if (entry == nullptr) return kErrorInvalidAttribute;
    *object = dynamic_cast<T*>(entry);
    return *object != nullptr ? 0 : kErrorInternal;
  }

  // Calls `step` on each object; the first error ends the walk, otherwise the first non-zero
  // status is the result.
  template <class Step>
  ViStatus forEach(Step&& step) const {
    ViStatus result = 0;
    for (const auto& entry : entries_) {
      const ViStatus status = step(*entry.second);
      if (status < 0) return status;
      if (result == 0) result = status;
    }
    return result;
  }

  size_t size() const { return entries_.size(); }

 private:
  iAPIAttribute* findEntry(ViAttr id) const;

  std::vector<std::pair<uint32_t, std::unique_ptr<iAPIAttribute>>> entries_;
  std::atomic<bool> finished_{false};
};

}  // namespace tarvixcommon
