#pragma once

#include <array>
#include <cstdint>
#include <map>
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

// The records an engine's running results have taken, of the last acquisition it saw, each with
// the number of statistics clears before one of them first took it: a record measured before a
// clear is no record for what the clear started anew.
class measRecordLedger {
 public:
  // 0 with `clearsBefore` the clears that came before `id` was first taken (now, when it was not
  // taken yet); 4 when memory runs out.
  uint32_t note(const measRecordId& id, uint64_t* clearsBefore) noexcept;
  void countClear() noexcept { ++clears_; }
  uint64_t clears() const noexcept { return clears_; }

 private:
  uint64_t clears_ = 0;
  uint64_t acquisition_ = 0;
  std::map<std::array<int64_t, 4>, uint64_t> firstTaken_;
};

// The records one running result (an accumulating histogram, the array average, a measurement's
// statistics) has taken, of the last acquisition it saw: earlier ones never come back.
class measTakenRecords {
 public:
  // 0 with `isNew` true when `id`, first taken in the engine after `clearsBefore` clears, was not
  // taken yet and now is; with `isNew` false when it was, or when the engine took it before this
  // result last started anew; 4 when memory runs out, and nothing is taken.
  uint32_t take(const measRecordId& id, uint64_t clearsBefore, bool* isNew) noexcept;
  // Undoes the take of `id` by a computation that failed after it.
  void giveBack(const measRecordId& id) noexcept;
  // The running result starts anew after the clear that made `clears` clears: it takes only
  // records the engine first takes after it.
  void restart(uint64_t clears) noexcept;
  // Whether it holds no record: none taken since it last started anew, of any acquisition.
  bool none() const noexcept { return held_ == 0; }

 private:
  uint64_t acquisition_ = 0;
  uint64_t since_ = 0;
  std::set<std::array<int64_t, 4>> positions_;
  uint64_t held_ = 0;
};

}  // namespace qvmeas
