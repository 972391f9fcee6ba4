// Per-record cost of timestamp decoding and per-value cost of quantizing to the hardware's type words.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "FixedPoint/FXP.h"
#include "moonriseScopeDefaultFpga_cpp/TimestampUtilities.h"

namespace {

// A multi-record fetch: four timestamp words per record, in varying order.
void BM_decodeTriggerTimestamps(benchmark::State& state) {
  constexpr size_t kRecords = 4096;
  std::mt19937_64 rng(1);
  std::vector<uint64_t> words;
  for (size_t r = 0; r < kRecords; ++r) {
    uint64_t record[4];
    for (uint64_t id = 1; id <= 4; ++id) record[id - 1] = id << 61 | (rng() >> 3);
    std::shuffle(record, record + 4, rng);
    words.insert(words.end(), record, record + 4);
  }
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    for (size_t r = 0; r < kRecords; ++r) {
      benchmark::DoNotOptimize(
          moonriseScopeDefaultFpga::decodeTriggerTimestamps(std::span<const uint64_t>(&words[4 * r], 4)));
    }
  }
  if (qvtest::allocationCount() != before) state.SkipWithError("decoding allocated on its success path");
  state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
  state.counters["ns_per_record"] = benchmark::Counter(
      double(state.iterations()) * kRecords, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_decodeTriggerTimestamps);

void BM_quantizeDouble(benchmark::State& state) {
  const uint32_t type = static_cast<uint32_t>(state.range(0));
  constexpr size_t kValues = 4096;
  std::mt19937_64 rng(2);
  std::uniform_real_distribution<double> dist(-1.2, 1.2);
  std::vector<double> values(kValues);
  // Scaled into each type's range, with some saturating.
  const FXP::Type t = FXP::decodeType(type);
  for (double& v : values) v = std::ldexp(dist(rng), t.integerWordLength - 1);
  for (auto _ : state) {
    for (double v : values) {
      FXP::Stored stored;
      double quantized;
      FXP::quantizeDouble(v, type, stored, quantized);
      benchmark::DoNotOptimize(stored);
      benchmark::DoNotOptimize(quantized);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kValues);
  state.counters["ns_per_value"] = benchmark::Counter(
      double(state.iterations()) * kValues, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_quantizeDouble)->Arg(0x00011201)->Arg(0x00021001)->Arg(0xFFF61201)->Arg(0x00052001);

}  // namespace
