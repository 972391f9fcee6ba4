// The measurement library on a 1 M-sample record: the level measurements cold (new record) and cached,
// and the last-acquisition and accumulating histograms, each beside a plain loop doing the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "measurements/measLib.h"

namespace {

constexpr uint32_t kSamples = 1u << 20;

struct Record {
  Record() : lib(&input) {
    std::mt19937_64 rng(7391);
    std::normal_distribution<double> noise(0.0, 0.05);
    input.reserve(kSamples);
    for (uint32_t i = 0; i < kSamples; ++i) input.data[i] = std::sin(i * 1e-3) + noise(rng);
    input.count = kSamples;
    input.xIncrement = 1e-9;
  }
  qvmeas::measArray input;
  qvmeas::measLib lib;
};

void perSample(benchmark::State& state) {
  state.counters["ns_per_sample"] = benchmark::Counter(
      double(state.iterations()) * kSamples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const std::vector<int32_t> kLevels{5, 6, 7, 10};
std::vector<int32_t> standardIds() {
  std::vector<int32_t> ids;
  for (int32_t id = 0; id < 20; ++id) ids.push_back(id);
  return ids;
}

void fetchAll(qvmeas::measLib& lib, const std::vector<int32_t>& ids) {
  double v;
  for (int32_t id : ids) {
    lib.fetchScalar(id, &v);
    benchmark::DoNotOptimize(v);
  }
}

// Every fetch on a new record: each computation runs once, its partners answer from their cache.
void BM_newRecord(benchmark::State& state, std::vector<int32_t> ids) {
  Record r;
  for (auto _ : state) {
    r.lib.markDirty();
    fetchAll(r.lib, ids);
  }
  perSample(state);
}

void BM_cached(benchmark::State& state, std::vector<int32_t> ids) {
  Record r;
  fetchAll(r.lib, ids);
  for (auto _ : state) fetchAll(r.lib, ids);
  perSample(state);
}
BENCHMARK_CAPTURE(BM_newRecord, levels, kLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_cached, levels, kLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_newRecord, standard, standardIds())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_cached, standard, standardIds())->Unit(benchmark::kMicrosecond);

// Baseline of the levels: one extremes scan and one mean scan.
void BM_levelsPlainLoops(benchmark::State& state) {
  Record r;
  const double* x = r.input.data;
  for (auto _ : state) {
    double lo = x[0], hi = x[0];
    for (uint32_t i = 1; i < kSamples; ++i) {
      lo = std::min(lo, x[i]);
      hi = std::max(hi, x[i]);
    }
    double sum = 0;
    for (uint32_t i = 0; i < kSamples; ++i) sum += x[i];
    benchmark::DoNotOptimize(hi - lo);
    benchmark::DoNotOptimize(sum / kSamples);
  }
  perSample(state);
}
BENCHMARK(BM_levelsPlainLoops)->Unit(benchmark::kMicrosecond);

// Baseline of the standard set: one pass for extremes, sums and squares, then one for mid-level crossings.
void BM_standardPlainPass(benchmark::State& state) {
  Record r;
  const double* x = r.input.data;
  for (auto _ : state) {
    double lo = x[0], hi = x[0], sum = 0, squares = 0;
    for (uint32_t i = 0; i < kSamples; ++i) {
      lo = std::min(lo, x[i]);
      hi = std::max(hi, x[i]);
      sum += x[i];
      squares += x[i] * x[i];
    }
    const double mid = (lo + hi) / 2;
    uint32_t crossings = 0;
    for (uint32_t i = 0; i + 1 < kSamples; ++i) crossings += (x[i] - mid) * (x[i + 1] - mid) <= 0;
    benchmark::DoNotOptimize(sum + squares);
    benchmark::DoNotOptimize(crossings);
  }
  perSample(state);
}
BENCHMARK(BM_standardPlainPass)->Unit(benchmark::kMicrosecond);

void fetchHistogram(benchmark::State& state, int32_t id) {
  Record r;
  std::vector<double> bins(256);
  uint32_t count;
  double x0, dx;
  for (auto _ : state) {
    r.lib.markDirty();
    r.lib.fetchArray(id, 256, bins.data(), &count, &x0, &dx);
    benchmark::DoNotOptimize(bins.data());
  }
  perSample(state);
}

void BM_lastAcquisitionHistogram(benchmark::State& state) { fetchHistogram(state, 4001); }
void BM_voltageHistogram(benchmark::State& state) { fetchHistogram(state, 4004); }
BENCHMARK(BM_lastAcquisitionHistogram)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_voltageHistogram)->Unit(benchmark::kMicrosecond);

// Baseline of the histograms: extremes, then floor binning into 256 bins.
void BM_histogramPlainLoop(benchmark::State& state) {
  Record r;
  const double* x = r.input.data;
  std::vector<double> bins(256);
  for (auto _ : state) {
    double lo = x[0], hi = x[0];
    for (uint32_t i = 1; i < kSamples; ++i) {
      lo = std::min(lo, x[i]);
      hi = std::max(hi, x[i]);
    }
    std::fill(bins.begin(), bins.end(), 0.0);
    const double scale = 256 / (hi - lo);
    for (uint32_t i = 0; i < kSamples; ++i) {
      const double p = (x[i] - lo) * scale;
      bins[std::min<uint32_t>(255, static_cast<uint32_t>(p))] += 1.0;
    }
    benchmark::DoNotOptimize(bins.data());
  }
  perSample(state);
}
BENCHMARK(BM_histogramPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
