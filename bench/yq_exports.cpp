// Graphical-environment multi-waveform fetches against the flat fetch of the same data: 100
// records of 2 channels of 10 k scaled samples through the test device, into a self-allocated
// two-dimensional host array and into a host waveform collection, next to
// TarvixSub_FetchMultiWaveform into caller memory. Reported per waveform.
#include <Tarvix7391.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "DeviceSession.h"
#include "HostWaveformFakes.h"
#include "plugin/FetchAttributes.h"
#include "plugin/TarvixSub.h"

namespace {

using namespace tarvixcommon;

constexpr int32_t kRecords = 100;
constexpr int32_t kSamples = 10000;
constexpr int32_t kWaveforms = kRecords * 2;

using qvbench::loadRuntime;

// The test device delivers 100 records per channel; the fetch attributes are the engine's 64-bit ones.
struct Session : qvbench::DeviceSession {
  Session() {
    for (ViAttr id :
         {TARVIX_ATTR_FETCH_OFFSET, TARVIX_ATTR_FETCH_RECORD_NUMBER, TARVIX_ATTR_FETCH_NUM_RECORDS}) {
      Ivi_AddAttributeViInt64(vi, id, "FETCH", 0, 0, nullptr, nullptr, nullptr);
    }
    device.fetchRecords = kRecords;
  }
};

Session& session() {
  static Session instance;
  return instance;
}

void perWaveform(benchmark::State& state) {
  state.counters["time_per_waveform"] = benchmark::Counter(
      kWaveforms, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The eight parallel outputs of every waveform.
struct Outputs {
  std::vector<ViInt32> actual = std::vector<ViInt32>(kWaveforms);
  std::vector<ViReal64> values[7];
  Outputs() {
    for (auto& v : values) v.resize(kWaveforms);
  }
};

void BM_MultiFetchSelfAlloc(benchmark::State& state) {
  if (!loadRuntime()) return state.SkipWithError("no run-time library");
  Session& s = session();
  YqrtHandle data = DSNewHandle(0);
  YqrtHandle info = DSNewHandle(0);
  const auto fetch = [&] {
    s.device.clearLog();
    return TarvixSub_YQGenericMultiFetchSelfAlloc(s.vi, "0,1", 0.0, kSamples, kFetchScaled, info, data);
  };
  if (fetch() != 0) state.SkipWithError("fetch failed");  // the handles grow once, untimed
  for (auto _ : state) {
    benchmark::DoNotOptimize(fetch());
    benchmark::ClobberMemory();
  }
  perWaveform(state);
  DSDisposeHandle(data);
  DSDisposeHandle(info);
}
BENCHMARK(BM_MultiFetchSelfAlloc)->Unit(benchmark::kMillisecond);

// The host collection's objects are the fakes of the tests: each resize reallocates their storage.
void BM_MultiFetchWDT(benchmark::State& state) {
  if (!loadRuntime()) return state.SkipWithError("no run-time library");
  Session& s = session();
  qvtest::CallLog calls;
  qvtest::FakeHostCollection collection(calls);
  Outputs o;
  const auto fetch = [&] {
    s.device.clearLog();
    calls.clear();
    auto& v = o.values;
    return TarvixSub_YQGenericMultiFetchWDT(s.vi, "0,1", 0.0, kSamples, kFetchScaled, o.actual.data(),
                                            v[0].data(), v[1].data(), v[2].data(), v[3].data(), v[4].data(),
                                            v[5].data(), v[6].data(), &collection);
  };
  if (fetch() != 0) state.SkipWithError("fetch failed");
  for (auto _ : state) {
    benchmark::DoNotOptimize(fetch());
    benchmark::ClobberMemory();
  }
  perWaveform(state);
}
BENCHMARK(BM_MultiFetchWDT)->Unit(benchmark::kMillisecond);

// The same records fetched flat into caller memory.
void BM_MultiFetchFlatBaseline(benchmark::State& state) {
  Session& s = session();
  std::vector<double> data(static_cast<size_t>(kWaveforms) * kSamples);
  Outputs o;
  const auto fetch = [&] {
    s.device.clearLog();
    return TarvixSub_FetchMultiWaveform(s.vi, "0,1", 0, 0, kSamples, data.data(), o.actual.data(),
                                        o.values[0].data(), o.values[1].data());
  };
  if (fetch() != 0) state.SkipWithError("fetch failed");
  for (auto _ : state) {
    benchmark::DoNotOptimize(fetch());
    benchmark::ClobberMemory();
  }
  perWaveform(state);
}
BENCHMARK(BM_MultiFetchFlatBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
