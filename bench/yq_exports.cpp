// Graphical-environment multi-waveform fetches against the flat fetch of the same data: 100
// records of 2 channels of 10 k scaled samples through the test device, into a self-allocated
// two-dimensional host array and into a host waveform collection, next to
// TarvixSub_FetchMultiWaveform into caller memory. Reported per waveform.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "HostWaveformFakes.h"
#include "QvIviTestControl.h"
#include "TestDevice.h"
#include "plugin/FetchAttributes.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"
#include "yqrthooks/YqrtHooks.h"

namespace {

using namespace tarvixcommon;

constexpr int32_t kRecords = 100;
constexpr int32_t kSamples = 10000;
constexpr int32_t kWaveforms = kRecords * 2;

bool loadRuntime() {
  static void* const module = ::dlopen(
      (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib/libyqrt.so")
          .c_str(),
      RTLD_NOW | RTLD_LOCAL);
  if (module != nullptr) SetYQRTModule(module);
  return module != nullptr;
}

// One engine session holding a test device that delivers 100 records per channel.
struct Session {
  Session() {
    qvivi_test::setLogging(false);
    Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi);
    Ivi_BuildChannelTable(vi, "0,1", 0, nullptr);
    Ivi_AddAttributeViAddr(vi, kAttrSessionObject, "PTR", nullptr, 0x18, nullptr, nullptr);
    for (ViAttr id : {kAttrFetchOffset, kAttrFetchRecordNumber, kAttrFetchNumRecords}) {
      Ivi_AddAttributeViInt64(vi, id, "FETCH", 0, 0, nullptr, nullptr, nullptr);
    }
    device.fetchRecords = kRecords;
    Ivi_SetAttributeViAddr(vi, nullptr, kAttrSessionObject, kOptionDriver, static_cast<cTarvixBase*>(&device));
  }
  ViSession vi = 0;
  qvtest::TestDevice device;
};

Session& session() {
  static Session instance;
  return instance;
}

void perWaveform(benchmark::State& state) {
  state.counters["us_per_waveform"] = benchmark::Counter(
      kWaveforms * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
