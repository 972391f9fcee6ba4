/*
 * Tracks which acquired records the running results have already consumed. The ledger remembers,
 * for each position in the current acquisition, how many statistics clears had come before it was
 * first taken. Each result's set of taken records turns away a record it already holds or one
 * first taken before the result last restarted.
 */
#include "measurements/measRecord.h"

#include "measurements/measStatus.h"

namespace qvmeas {

uint32_t measRecordLedger::note(const measRecordId& id, uint64_t* clearsBefore) noexcept {
  *clearsBefore = clears_;
  try {
    if (id.acquisition != acquisition_) {
      firstTaken_.clear();
      acquisition_ = id.acquisition;
    }
    *clearsBefore = firstTaken_.emplace(id.position, clears_).first->second;
  } catch (...) {
    return kMeasOutOfMemory;
  }
  return kMeasSuccess;
}

uint32_t measTakenRecords::take(const measRecordId& id, uint64_t clearsBefore, bool* isNew) noexcept {
  *isNew = false;
  try {
    if (id.acquisition != acquisition_) {
      positions_.clear();
      acquisition_ = id.acquisition;
    }
    // For example, with clearsBefore 1 and since_ 2, the record is skipped and not held.
    if (clearsBefore < since_) return kMeasSuccess;
    *isNew = positions_.insert(id.position).second;
    if (*isNew) ++held_;
  } catch (...) {
    return kMeasOutOfMemory;
  }
  return kMeasSuccess;
}

void measTakenRecords::giveBack(const measRecordId& id) noexcept {
  if (id.acquisition == acquisition_ && positions_.erase(id.position) != 0) --held_;
}

void measTakenRecords::restart(uint64_t clears) noexcept {
  positions_.clear();
  acquisition_ = 0;
  since_ = clears;
  held_ = 0;
}

}  // namespace qvmeas
