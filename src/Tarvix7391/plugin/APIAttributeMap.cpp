#include "plugin/APIAttributeMap.h"

#include <algorithm>
#include <new>

namespace tarvixcommon {

ViStatus APIAttributeMap::add(iAPIAttribute* object) {
  if (object == nullptr) return kErrorOutOfMemory;
  std::unique_ptr<iAPIAttribute> owned(object);
  const uint32_t id = owned->getId();
  try {
    entries_.emplace_back(id, std::move(owned));
  } catch (const std::bad_alloc&) {
    return kErrorOutOfMemory;
  }
  sorted_ = false;
  return 0;
}

bool APIAttributeMap::findEntry(ViAttr id, iAPIAttribute*& object) {
  if (!sorted_) {
    std::sort(entries_.begin(), entries_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    sorted_ = true;
  }
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), id,
                                      [](const auto& entry, uint32_t key) { return entry.first < key; });
  if (found == entries_.end() || found->first != id) return false;
  object = found->second.get();
  return true;
}

}  // namespace tarvixcommon
