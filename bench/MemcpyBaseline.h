// Memory speed for a record's bytes: one copy between two buffers touched beforehand. The fetch
// programs register it beside their fetches of the same sizes (argument 0: bytes), and their
// consumers keep what they are handed in a record's room, so both move the same bytes: a consumer
// that kept nothing would read each chunk from a FIFO ring that stays in the cache, and a large
// record would run "faster than memcpy".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace qvbench {

inline void memcpyOfTheRecord(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> from(bytes, 0x5A), to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Room for one record's bytes, filled chunk after chunk; a chunk that would run past the end starts
// the next record at the beginning.
class RecordDestination {
 public:
  explicit RecordDestination(size_t bytes) : bytes_(bytes, 0) {}

  void keep(const uint8_t* data, size_t length) {
    if (length == 0) return;
    if (length > bytes_.size()) length = bytes_.size();
    if (length > bytes_.size() - at_) at_ = 0;
    std::memcpy(bytes_.data() + at_, data, length);
    at_ += length;
  }
  void restart() { at_ = 0; }
  const uint8_t* data() const { return bytes_.data(); }

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
};

}  // namespace qvbench
