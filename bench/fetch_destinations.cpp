// Fetch destinations against copies of the same bytes: a multi-waveform host array prepared and
// finished, with and without row compaction; an array of waveform clusters on its first fetch and
// on a refetch; the timing fill of host waveform objects.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "DeviceSession.h"
#include "plugin/HostFetchBuffers.h"
#include "plugin/PluginStatus.h"
#include "plugin/WaveformObjectBuffers.h"
#include "yqrthooks/YqrtHooks.h"

namespace {

using namespace tarvixcommon;

constexpr int32_t kRecords = 1000;
constexpr int32_t kChannels = 2;
// With one-byte signed char samples, the byte count reported below is kWaveforms × samples, for
// example 2000 × 10000 = 20,000,000 bytes per iteration.
constexpr int32_t kWaveforms = kRecords * kChannels;

using qvbench::loadRuntime;

// A single session is built on first call and kept for the whole process, so every benchmark here
// hands the same vi to its destinations instead of opening its own.
qvbench::DeviceSession& session() {
  static qvbench::DeviceSession instance;
  return instance;
}

// Samples per waveform; the second argument 1 makes every record short (compaction).
void BM_MultiPrepareFinish(benchmark::State& state) {
  // Without the run-time library the handle calls below cannot run, so the benchmark is skipped
  // with an error instead of being measured.
  if (!loadRuntime()) return state.SkipWithError("no run-time library");
  const auto samples = static_cast<uint64_t>(state.range(0));
  const bool shortRecords = state.range(1) != 0;
  // These handles start at size zero and outlive every call of the fetch lambda, so the storage
  // grown by the first prepare is reused by later fetches; both are disposed only after timing
  // ends.
  YqrtHandle data = DSNewHandle(0);
  YqrtHandle info = DSNewHandle(0);
  tSamplePointers pointers;
  const auto fetch = [&] {
    // A fresh destination over the same two handles is built inside the lambda, so its
    // construction is part of the timed cost.
    tYQMultiBuffer<2, signed char> multi(session().vi, kFetchBinary8, data, info);
    tWaveformInfo* records = nullptr;
    // prepare lays out kWaveforms waveforms of `samples` each in the handles and sets `records` to
    // the info array that finish reads back.
    multi.prepare(kChannels, samples, kWaveforms, 1, pointers, &records);
    for (int32_t i = 0; i < kWaveforms; ++i) {
      // Setting actualSamples is the only per-record work between prepare and finish, so the
      // timing is mostly the destination's own prepare and finish.
      records[i].actualSamples = static_cast<int32_t>(shortRecords ? samples - 1 : samples);
    }
    multi.finish(0);
  };
  fetch();  // the handles grow once, untimed, as they do for a host that fetches again
  for (auto _ : state) {
    fetch();
    benchmark::DoNotOptimize(*data);
  }
  // The prepared size is counted even for short records, so both record cases and the baseline
  // report against the same byte figure.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWaveforms *
                          static_cast<int64_t>(samples));
  DSDisposeHandle(data);
  DSDisposeHandle(info);
}
BENCHMARK(BM_MultiPrepareFinish)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The same bytes copied (whole records) or moved row by row (short records).
void BM_MultiPrepareFinishBaseline(benchmark::State& state) {
  const auto samples = static_cast<size_t>(state.range(0));
  const bool shortRecords = state.range(1) != 0;
  // Both arrays are filled with 1 when they are built, so their pages are already touched before
  // timing starts.
  std::vector<signed char> from(kWaveforms * samples, 1);
  std::vector<signed char> to(kWaveforms * samples, 1);
  for (auto _ : state) {
    if (shortRecords) {
      // Record 0 is already in place, so the loop starts at 1. Record r moves from offset r ×
      // samples to r × (samples − 1); with samples 1000 and r 2 it goes from 2000 to 1998. memmove
      // is used because the two ranges overlap.
      for (size_t r = 1; r < kWaveforms; ++r)
        std::memmove(&from[r * (samples - 1)], &from[r * samples], samples - 1);
    } else {
      std::memcpy(to.data(), from.data(), to.size());
    }
    benchmark::DoNotOptimize(from.data());
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWaveforms *
                          static_cast<int64_t>(samples));
}
BENCHMARK(BM_MultiPrepareFinishBaseline)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// 100 clusters of 1000 doubles each means 800,000 bytes of samples per fetch.
constexpr int32_t kClusterWaveforms = 100;
constexpr uint64_t kClusterSamples = 1000;

// 0: every fetch starts from an empty cluster array; 1: a refetch reuses the clusters.
void BM_ClusterArrayFetch(benchmark::State& state) {
  if (!loadRuntime()) return state.SkipWithError("no run-time library");
  const bool refetch = state.range(0) != 0;
  YqrtHandle clusters = DSNewHandle(0);
  YqrtHandle info = DSNewHandle(0);
  tSamplePointers pointers;
  const auto fetch = [&] {
    tClusterArrayBuffer destination(session().vi, kFetchScaled, clusters, info);
    tWaveformInfo* records = nullptr;
    destination.prepare(1, kClusterSamples, kClusterWaveforms, 1, pointers, &records);
    for (int32_t i = 0; i < kClusterWaveforms; ++i) {
      records[i].actualSamples = static_cast<int32_t>(kClusterSamples);
      // Each sample array is zeroed through the pointers that prepare returned, so the timed work
      // includes writing 1000 doubles per waveform.
      std::memset(pointers[i], 0, kClusterSamples * sizeof(double));
    }
    destination.finish(0);
  };
  // Empties the array: its sample arrays go when no record is valid.
  const auto empty = [&] {
    tClusterArrayBuffer destination(session().vi, kFetchScaled, clusters, info);
    destination.finish(0);
  };
  for (auto _ : state) {
    fetch();
    // Without refetch, the array is emptied off the clock, so every timed fetch has to make all
    // 100 sample arrays again. With refetch, every fetch after the first finds them in place.
    if (!refetch) {
      state.PauseTiming();
      empty();
      state.ResumeTiming();
    }
  }
  // The array is emptied before the handles are disposed, so the sample arrays held by the
  // clusters are released first.
  empty();
  DSDisposeHandle(clusters);
  DSDisposeHandle(info);
}
BENCHMARK(BM_ClusterArrayFetch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same samples written into plain memory.
void BM_ClusterArrayFetchBaseline(benchmark::State& state) {
  std::vector<double> samples(kClusterWaveforms * kClusterSamples);
  for (auto _ : state) {
    // These are the same 800,000 bytes of zeros the fetch writes, with no allocation. The argument
    // is registered only so the runs pair up by name with the fetch runs.
    std::memset(samples.data(), 0, samples.size() * sizeof(double));
    benchmark::DoNotOptimize(samples.data());
  }
}
BENCHMARK(BM_ClusterArrayFetchBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A host object that does nothing, so that the destination's own work shows.
class QuietWaveform : public iHostWaveform {
 public:
  // Every override returns 0 and does only the minimum a destination needs in order to go on.
  int32_t release() override { return 0; }
  int32_t resize(uint64_t) override { return 0; }
  int32_t describe(int32_t, tWaveformDescriptor* descriptor) override {
    // Each waveform points the destination at its own single double; the timing benchmarks prepare
    // one sample per waveform.
    descriptor->storage = &sample_;
    return 0;
  }
  int32_t setTiming(const tWaveformDescriptor* descriptor) override {
    // Storing t0 keeps the call from being empty, while its cost stays negligible.
    t0_ = descriptor->t0();
    return 0;
  }

 private:
  double sample_ = 0.0;
  tTimestamp t0_ = 0;
};

class QuietCollection : public iHostWaveformCollection {
 public:
  int32_t getElement(int32_t index, iHostWaveform** element) override {
    *element = &elements_[static_cast<size_t>(index)];
    return 0;
  }
  int32_t resize(int32_t, int32_t count, uint64_t) override {
    // Only count is used. Growing the vector may move the elements, so a pointer from an earlier
    // getElement call is not kept valid across a resize.
    elements_.resize(static_cast<size_t>(count));
    return 0;
  }
  std::vector<QuietWaveform>& elements() { return elements_; }

 private:
  std::vector<QuietWaveform> elements_;
};

constexpr int32_t kTimedWaveforms = 1000;

void BM_WaveformTimingFill(benchmark::State& state) {
  if (!loadRuntime()) return state.SkipWithError("no run-time library");
  QuietCollection collection;
  YqrtHandle info = DSNewHandle(0);
  tSamplePointers pointers;
  // The timing mode argument goes straight to the destination; the collection and the info handle
  // are passed by address.
  tWDCBuffer destination(session().vi, kFetchScaled, static_cast<int32_t>(state.range(0)), &collection,
                         &info);
  tWaveformInfo* records = nullptr;
  // prepare is called once, untimed, with one sample per waveform, so the loop measures almost
  // only the timing fill.
  destination.prepare(1, 1, kTimedWaveforms, 1, pointers, &records);
  for (int32_t i = 0; i < kTimedWaveforms; ++i)
    records[i] = {1.0 + i, 0.5 + i, 1e-9, 1, 0, 0.0, 1.0, 0.0, 0.0};
  // Only finish is timed, over and over on the same 1000 records.
  for (auto _ : state) destination.finish(0);
  // With kIsIterationInvariantRate and kInvert, iterations × 1000 per second becomes seconds per
  // waveform.
  state.counters["time_per_waveform"] =
      benchmark::Counter(static_cast<double>(kTimedWaveforms),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  DSDisposeHandle(info);
}
BENCHMARK(BM_WaveformTimingFill)->Arg(kTimeRelative)->Arg(kTimeAbsolute);

// The same calls on the objects with the timestamps computed in a plain loop.
void BM_WaveformTimingFillBaseline(benchmark::State& state) {
  QuietCollection collection;
  // The collection is sized once, outside timing; only the count of 1000 matters to
  // QuietCollection.
  collection.resize(6, kTimedWaveforms, 1);
  std::vector<tWaveformInfo> records(kTimedWaveforms);
  std::vector<tHostInfoCluster> clusters(kTimedWaveforms);
  for (int32_t i = 0; i < kTimedWaveforms; ++i)
    records[i] = {1.0 + i, 0.5 + i, 1e-9, 1, 0, 0.0, 1.0, 0.0, 0.0};
  tWaveformDescriptor descriptor{};
  for (auto _ : state) {
    for (int32_t i = 0; i < kTimedWaveforms; ++i) {
      QuietWaveform& object = collection.elements()[static_cast<size_t>(i)];
      // Only relativeInitialX and xIncrement go into the descriptor; this loop never reads the
      // mode argument, so both registered runs do the same work.
      descriptor.setT0(timestampFromSeconds(records[i].relativeInitialX));
      descriptor.xIncrement = records[i].xIncrement;
      object.setTiming(&descriptor);
      object.release();
      clusters[i] = toHostCluster(records[i]);
    }
    benchmark::DoNotOptimize(clusters.data());
  }
  state.counters["time_per_waveform"] =
      benchmark::Counter(static_cast<double>(kTimedWaveforms),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaveformTimingFillBaseline)->Arg(kTimeRelative)->Arg(kTimeAbsolute);

}  // namespace
