#pragma once

#include <cstdint>

namespace qvmeas {

class baseMeas;

// The measurement objects by ID: open addressing from slot (id + 1) mod n, unknown IDs answer the
// default object. Does not own the objects.
class measTable {
 public:
  measTable() = default;
  measTable(const measTable&) = delete;
  measTable& operator=(const measTable&) = delete;
  ~measTable();

  // 0, or 1 when the slots cannot be allocated.
  uint32_t reserve(uint32_t n, baseMeas* defaultObject);
  // 0; 2 when every slot is taken; 3 without slots.
  uint32_t insert(uint32_t id, baseMeas* m);
  baseMeas* find(uint32_t id) const;

  uint32_t slotCount() const { return count_; }
  baseMeas* objectAt(uint32_t slot) const { return slots_[slot].object; }

 private:
  struct Slot {
    uint32_t id;
    baseMeas* object;
  };
  Slot* slots_ = nullptr;
  uint32_t count_ = 0;
  baseMeas* default_ = nullptr;
};

}  // namespace qvmeas
