// Planning a fetch and budgeting its time: the power-of-two plan beside a plain fill of the same
// items, and the timer's remaining time beside one clock read.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "platform/Time.h"
#include "qvsdo/fetch/FetchTimer.h"
#include "qvsdo/fetch/PowerOfTwoFetchStrategy.h"

namespace {

// Two channels of `records` records into doubles, with the caller's arrays.
struct TwoChannelFetch {
  explicit TwoChannelFetch(uint64_t records)
      : buffers(records * 2), infos(records * 2), infoPointers(records * 2), readPointers(2) {
    parameters.numberOfSamples = 1000;
    parameters.numberOfRecords = records;
    parameters.channelSet.mask = 0b11;
    parameters.numberOfChannels = 2;
    parameters.dataType = qvsdo::kFetchDataTypeDouble;
    parameters.decimatedSampleRate = 1e9;
    parameters.channelScaling = {{1e-4, 0.0}, {2e-4, 0.1}};
    samples.resize(records * 2);
    for (size_t i = 0; i < buffers.size(); ++i) {
      buffers[i] = &samples[i];
      infoPointers[i] = &infos[i];
    }
  }
  qvsdo::FetchParameters parameters;
  std::vector<double> samples;
  std::vector<void*> buffers;
  std::vector<qvsdo::WaveformInfo> infos;
  std::vector<qvsdo::WaveformInfo*> infoPointers;
  std::vector<qvsdo::ChannelReadPointer> readPointers;
};

void perItem(benchmark::State& state, uint64_t items, long allocations) {
  const double n = static_cast<double>(state.iterations()) * static_cast<double>(items);
  state.counters["ns_per_item"] =
      benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_item"] = static_cast<double>(allocations) / n;
}

// A fresh strategy and plan per fetch, as the session makes them.
void BM_BuildFetchPlan(benchmark::State& state) {
  const auto records = static_cast<uint64_t>(state.range(0));
  TwoChannelFetch fetch(records);
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    qvsdo::PowerOfTwoFetchStrategy strategy;
    std::vector<qvsdo::FetchItem> plan;
    strategy.buildFetchPlan(plan, fetch.parameters, &fetch.readPointers, fetch.buffers, fetch.infoPointers);
    benchmark::DoNotOptimize(plan.data());
  }
  perItem(state, records, qvtest::allocationCount() - before);
}

// Baseline: the same items' contents (slices, group mask, consumer, waveform start) written into
// a preallocated array in a plain loop.
struct PlainItem {
  uint64_t record;
  void* const* buffers;
  qvsdo::WaveformInfo* const* infos;
  uint64_t channels;
  uint32_t mask;
  void* consumer;
};

void BM_BuildFetchPlanBaseline(benchmark::State& state) {
  const auto records = static_cast<uint64_t>(state.range(0));
  TwoChannelFetch fetch(records);
  std::vector<PlainItem> items(records);
  int consumer = 0;
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    for (uint64_t r = 0; r < records; ++r) {
      items[r] = {r, &fetch.buffers[2 * r], &fetch.infoPointers[2 * r], 2, 0b11, &consumer};
      for (int k = 0; k < 2; ++k) {
        qvsdo::WaveformInfo* info = fetch.infoPointers[2 * r + k];
        info->startTime = 0.0;
        info->gain = 1.0;
        info->offset = 0.0;
      }
    }
    benchmark::DoNotOptimize(items.data());
    benchmark::ClobberMemory();
  }
  perItem(state, records, qvtest::allocationCount() - before);
}

BENCHMARK(BM_BuildFetchPlan)->Arg(1)->Arg(100)->Arg(10000);
BENCHMARK(BM_BuildFetchPlanBaseline)->Arg(1)->Arg(100)->Arg(10000);

void BM_RemainingMilliseconds(benchmark::State& state) {
  const qvsdo::FetchTimer timer(100.0);
  for (auto _ : state) benchmark::DoNotOptimize(timer.remainingMilliseconds());
}

void BM_RemainingMillisecondsBaseline(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qvapal_getCurrentTime(qvapal_kNanoseconds));
}

BENCHMARK(BM_RemainingMilliseconds);
BENCHMARK(BM_RemainingMillisecondsBaseline);

}  // namespace
