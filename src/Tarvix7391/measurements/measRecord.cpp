#include "measurements/measRecord.h"

#include "measurements/measStatus.h"

namespace qvmeas {

uint32_t measTakenRecords::take(const measRecordId& id, bool* isNew) noexcept {
  *isNew = false;
  try {
    if (id.acquisition != acquisition_) {
      positions_.clear();
      acquisition_ = id.acquisition;
    }
    *isNew = positions_.insert(id.position).second;
  } catch (...) {
    return kMeasOutOfMemory;
  }
  return kMeasSuccess;
}

void measTakenRecords::giveBack(const measRecordId& id) noexcept {
  if (id.acquisition == acquisition_) positions_.erase(id.position);
}

void measTakenRecords::forget() noexcept {
  positions_.clear();
  acquisition_ = 0;
}

}  // namespace qvmeas
