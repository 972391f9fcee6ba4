// Per-sample cost of the simulated board's waveform generator, for each fetch width, beside a
// plain loop of std::sin over the same count (the least work that yields a sine per sample).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "hardware/MoonriseSimulated.h"
#include "qvsdo/fetch/FetchItem.h"

namespace {

constexpr uint64_t kSamples = 1 << 16;

void setPerSampleCounter(benchmark::State& state) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kSamples);
  state.counters["ns_per_sample"] = benchmark::Counter(
      double(state.iterations()) * kSamples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One channel, one record, with noise, as a simulated session fetches it.
void BM_simulatedFetch(benchmark::State& state) {
  const auto width = static_cast<qvsdo::FetchDataType>(state.range(0));
  qv7391API::MoonriseSimulated board(0);
  board.commitRecords(1, kSamples, 0, true, 0b1, 0);
  board.commitResolution(14, 0.05);
  board.commitChannelVertical(0, 50.0, 1.0, 0.0, 0.0, qvsdo::kVerticalCouplingDc, true, 1.0);
  qvsdo::FetchParameters parameters;
  parameters.numberOfSamples = kSamples;
  parameters.dataType = width;
  parameters.relativeTo = qvsdo::kFetchRelativeToStart;
  parameters.decimatedSampleRate = 1e9;
  std::vector<qvsdo::ChannelReadPointer> readPointers(2);
  std::vector<uint8_t> buffer(kSamples * sizeof(double));
  std::vector<void*> buffers{buffer.data()};
  std::vector<qvsdo::WaveformInfo*> infos;
  for (auto _ : state) {
    qvsdo::FetchItem item(0, parameters, &readPointers, 0b1, buffers, infos, nullptr, nullptr);
    board.fetch(item, -1);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  setPerSampleCounter(state);
}
BENCHMARK(BM_simulatedFetch)->Arg(1)->Arg(2)->Arg(4)->Arg(8);

void BM_sinBaseline(benchmark::State& state) {
  std::vector<double> out(kSamples);
  const double step = 2.0 * 3.141592653589793 * 10.0 / kSamples;
  for (auto _ : state) {
    for (uint64_t i = 0; i < kSamples; ++i) out[i] = std::sin(static_cast<double>(i) * step);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  setPerSampleCounter(state);
}
BENCHMARK(BM_sinBaseline);

}  // namespace
