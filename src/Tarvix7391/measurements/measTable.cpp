/*
 * Maps measurement IDs to objects in a fixed-size table, probing linearly from slot (id+1) mod
 * size; misses return the default object.
 */
#include "measurements/measTable.h"

namespace qvmeas {

measTable::~measTable() { delete[] slots_; }

uint32_t measTable::reserve(uint32_t n, baseMeas* defaultObject) {
  delete[] slots_;
  slots_ = nullptr;
  count_ = 0;
  default_ = defaultObject;
  try {
    slots_ = new Slot[n]();
  } catch (...) {
    // A failed allocation leaves count_ 0, so every find returns the default.
    return 1;
  }
  count_ = n;
  return 0;
}

uint32_t measTable::insert(uint32_t id, baseMeas* m) {
  if (slots_ == nullptr || count_ == 0) return 3;
  // With size 8, ID 7 starts at slot 0, and the search wraps around at most once.
  for (uint32_t probe = 0, slot = (id + 1) % count_; probe < count_; ++probe, slot = (slot + 1) % count_) {
    if (slots_[slot].object == nullptr) {
      slots_[slot] = {id, m};
      return 0;
    }
  }
  return 2;
}

baseMeas* measTable::find(uint32_t id) const {
  if (count_ == 0) return default_;
  for (uint32_t probe = 0, slot = (id + 1) % count_; probe < count_; ++probe, slot = (slot + 1) % count_) {
    // A slot must hold an object, so an empty slot whose ID is still 0 never matches ID 0.
    if (slots_[slot].id == id && slots_[slot].object != nullptr) return slots_[slot].object;
  }
  return default_;
}

}  // namespace qvmeas
