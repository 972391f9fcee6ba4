#include "plugin/APIAttributeMap.h"

#include <algorithm>
#include <new>

namespace tarvixcommon {

ViStatus APIAttributeMap::add(iAPIAttribute* object) {
  if (object == nullptr) return kErrorOutOfMemory;
  std::unique_ptr<iAPIAttribute> owned(object);
  if (finished_.load(std::memory_order_acquire)) return kErrorInternal;
  const uint32_t id = owned->getId();
  try {
    entries_.emplace_back(id, std::move(owned));
  } catch (const std::bad_alloc&) {
    return kErrorOutOfMemory;
  }
  return 0;
}

void APIAttributeMap::finish() {
  if (entries_.empty() || finished_.load(std::memory_order_acquire)) return;
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  finished_.store(true, std::memory_order_release);
}

iAPIAttribute* APIAttributeMap::findEntry(ViAttr id) const {
  // Before the map is finished only the initialisation that fills it reads it: in the order of
  // addition, found without reordering anything a walk of it may be going through.
  if (!finished_.load(std::memory_order_acquire)) {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [id](const auto& entry) { return entry.first == id; });
    return found != entries_.end() ? found->second.get() : nullptr;
  }
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), id,
                                      [](const auto& entry, uint32_t key) { return entry.first < key; });
  return found != entries_.end() && found->first == id ? found->second.get() : nullptr;
}

}  // namespace tarvixcommon
