#pragma once

#include <array>
#include <cstdint>
#include <set>

namespace qvmeas {

// Which acquired record an input holds, as the library's caller names it: the acquisition, and
// where in it the record lies. A chain or a measurement may run again on a record it has run on
// (the input fetched again after a settings change or a failed chain): the name tells a running
// result that it has taken that record already.
struct measRecordId {
  uint64_t acquisition = 0;
  std::array<int64_t, 4> position{};
};

// The records one running result (an accumulating histogram, the array average, a measurement's
// statistics) has taken, of the last acquisition it saw: earlier ones never come back.
class measTakenRecords {
 public:
  // 0 with `isNew` true when `id` was not taken yet and now is, with `isNew` false when it was;
  // 4 when memory runs out, and nothing is taken.
  uint32_t take(const measRecordId& id, bool* isNew) noexcept;
  // Undoes the take of `id` by a computation that failed after it.
  void giveBack(const measRecordId& id) noexcept;
  // Every record may be taken again (the running result starts anew).
  void forget() noexcept;

 private:
  uint64_t acquisition_ = 0;
  std::set<std::array<int64_t, 4>> positions_;
};

}  // namespace qvmeas
