// Per-record cost of timestamp decoding and per-value cost of quantizing to the hardware's type words,
// each beside a hand-written loop that does the same work with the same checks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "FixedPoint/FXP.h"
#include "moonriseScopeDefaultFpga_cpp/TimestampUtilities.h"

namespace {

// 4096 records of four words each make 16,384 words per pass.
constexpr size_t kRecords = 4096;

// A multi-record fetch: four timestamp words per record, in varying order.
std::vector<uint64_t> timestampWords() {
  std::mt19937_64 rng(1);
  std::vector<uint64_t> words;
  for (size_t r = 0; r < kRecords; ++r) {
    uint64_t record[4];
    // The id sits in the top three bits (61 to 63), and rng() >> 3 keeps the value to 61 bits so
    // it cannot spill into the id. Each record gets ids 1 to 4 exactly once.
    for (uint64_t id = 1; id <= 4; ++id) record[id - 1] = id << 61 | (rng() >> 3);
    // The words are shuffled so neither decoder can rely on the word order within a record.
    std::shuffle(record, record + 4, rng);
    words.insert(words.end(), record, record + 4);
  }
  return words;
}

void perRecord(benchmark::State& state) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
  state.counters["time_per_record"] = benchmark::Counter(
      double(state.iterations()) * kRecords, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_decodeTriggerTimestamps(benchmark::State& state) {
  const std::vector<uint64_t> words = timestampWords();
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    for (size_t r = 0; r < kRecords; ++r) {
      benchmark::DoNotOptimize(
          moonriseScopeDefaultFpga::decodeTriggerTimestamps(std::span<const uint64_t>(&words[4 * r], 4)));
    }
  }
  // Allocations are counted across every iteration; any allocation at all fails the run.
  if (qvtest::allocationCount() != before) state.SkipWithError("decoding allocated on its success path");
  perRecord(state);
}
BENCHMARK(BM_decodeTriggerTimestamps);

// The same decoding written out: ids checked for repeats and range, the sub-sample position a
// signed 32-bit count of 2^-27 samples.
struct Decoded {
  uint64_t start = 0, reference = 0, synchronized = 0;
  double subSample = 0.0;
  bool ok = true;
};

// Returns ok = false at the first bad word, with any fields already decoded left set.
Decoded decodeByHand(const uint64_t* words) {
  constexpr uint64_t kValueMask = (uint64_t{1} << 61) - 1;
  Decoded d;
  unsigned seen = 0;
  for (int i = 0; i < 4; ++i) {
    const uint64_t word = words[i];
    const unsigned id = static_cast<unsigned>(word >> 61);
    // Bit `id` of `seen` marks the ids met so far, and bit 0 is never used. Ids 0, 5, 6 and 7 are
    // rejected, and so is a repeat: a second id-2 word finds bit 2 already set.
    if (id < 1 || id > 4 || (seen & (1u << id)) != 0) {
      d.ok = false;
      return d;
    }
    seen |= 1u << id;
    switch (id) {
      case 1:
        d.start = word & kValueMask;
        break;
      case 2:
        d.reference = word & kValueMask;
        break;
      case 3:
        // The low 32 bits are read as signed and scaled by 2^-27: 0xFFFFFFFF gives −1, which is
        // −2^-27 samples, and 0x08000000 gives 1.0 sample.
        d.subSample = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(word))) * 0x1p-27;
        break;
      default:
        d.synchronized = word & kValueMask;
        break;
    }
  }
  return d;
}

void BM_decodeTriggerTimestampsBaseline(benchmark::State& state) {
  const std::vector<uint64_t> words = timestampWords();
  for (auto _ : state) {
    for (size_t r = 0; r < kRecords; ++r) {
      const Decoded d = decodeByHand(&words[4 * r]);
      // The generator makes each id 1 to 4 exactly once per record, so this error is not expected
      // to fire.
      if (!d.ok) state.SkipWithError("bad record");
      benchmark::DoNotOptimize(d);
    }
  }
  perRecord(state);
}
BENCHMARK(BM_decodeTriggerTimestampsBaseline);

constexpr size_t kValues = 4096;

void perValue(benchmark::State& state) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kValues);
  state.counters["time_per_value"] = benchmark::Counter(
      double(state.iterations()) * kValues, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_quantizeDouble(benchmark::State& state) {
  const uint32_t type = static_cast<uint32_t>(state.range(0));
  std::mt19937_64 rng(2);
  std::uniform_real_distribution<double> dist(-1.2, 1.2);
  std::vector<double> values(kValues);
  // Scaled into each type's range, with some saturating.
  const FXP::Type t = FXP::decodeType(type);
  // Values from [−1.2, 1.2) are scaled by 2^(integerWordLength − 1), so about 0.4 / 2.4, or one
  // sixth of them, lie beyond ±2^(integerWordLength − 1).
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
  perValue(state);
}
BENCHMARK(BM_quantizeDouble)->Arg(0x00011201)->Arg(0x00021001)->Arg(0xFFF61201)->Arg(0x00052001);

// Round half up to the type's step and saturate to its range, written out for the same values.
void BM_quantizeDoubleBaseline(benchmark::State& state) {
  const uint32_t type = static_cast<uint32_t>(state.range(0));
  const FXP::Type t = FXP::decodeType(type);
  std::mt19937_64 rng(2);
  std::uniform_real_distribution<double> dist(-1.2, 1.2);
  std::vector<double> values(kValues);
  for (double& v : values) v = std::ldexp(dist(rng), t.integerWordLength - 1);
  // Fraction bits are the word length minus the integer length; for a 16-bit word with 2 integer
  // bits, that is 14 bits, scale 16384 and step 2^-14.
  const int fraction = t.wordLength - t.integerWordLength;
  const double scale = std::ldexp(1.0, fraction);
  const double step = std::ldexp(1.0, -fraction);
  // These are the limits of the stored integer: a signed 16-bit word gives 32767 and −32768, an
  // unsigned one 65535 and 0.
  const double highest =
      t.isSigned ? std::ldexp(1.0, t.wordLength - 1) - 1 : std::ldexp(1.0, t.wordLength) - 1;
  const double lowest = t.isSigned ? -std::ldexp(1.0, t.wordLength - 1) : 0.0;
  for (auto _ : state) {
    for (double v : values) {
      // floor(x + 0.5) rounds halves up, so 2.5 becomes 3 and −2.5 becomes −2; clamp then
      // saturates. For example, v = 0.3 with scale 4 gives 1.7, floored to 1, so quantized is
      // 0.25.
      const double integer = std::clamp(std::floor(v * scale + 0.5), lowest, highest);
      const int64_t stored = static_cast<int64_t>(integer);
      const double quantized = integer * step;
      benchmark::DoNotOptimize(stored);
      benchmark::DoNotOptimize(quantized);
    }
  }
  perValue(state);
}
BENCHMARK(BM_quantizeDoubleBaseline)->Arg(0x00011201)->Arg(0x00021001)->Arg(0xFFF61201)->Arg(0x00052001);

}  // namespace
