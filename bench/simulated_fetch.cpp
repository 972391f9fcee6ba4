// Per-sample cost of the simulated board's waveform generator, for each fetch width, beside a
// plain loop of std::sin over the same count (the least work that yields a sine per sample); and
// TarvixSDI_Fetch of two channels of 1 M doubles from a simulated session, from a session whose
// waveform is already made, and the generation alone, beside a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "MemcpyBaseline.h"
#include "SimulatedWaveforms.h"
#include "api/TarvixSDI.h"
#include "errors/Status.h"
#include "hardware/MoonriseSimulated.h"
#include "qvsdo/fetch/FetchItem.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace {

constexpr uint64_t kSamples = 1 << 16;

void setPerSampleCounter(benchmark::State& state) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kSamples);
  state.counters["time_per_sample"] = benchmark::Counter(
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

constexpr int64_t kRecordSamples = 1000000;
constexpr int64_t kRecordBytes = 2 * kRecordSamples * sizeof(double);
constexpr double kNoise = 0.04;

using OpenSession = int32_t (*)(const char*, int32_t, TarvixSDI_Handle*, TarvixSDI_Status*);

// A session opened by `open`, configured for one record of two channels of 1 M scaled samples
// and acquired; the first fetch made.
struct SdiSession {
  explicit SdiSession(OpenSession open)
      : samples(2 * kRecordSamples), buffers{samples.data(), samples.data() + kRecordSamples} {
    qverr::OwnedStatus status;
    TarvixSDI_Status* s = &status.status;
    open("BenchSimulated", 0, &handle, s);
    for (const char* channel : {"0", "1"}) {
      TarvixSDI_SetAttributeBoolean(handle, channel, 1250005, 1, s);
      TarvixSDI_SetAttributeBoolean(handle, channel, 1150501, 1, s);
    }
    TarvixSDI_SetAttributeInt64(handle, "", 1250009, kRecordSamples, s);
    TarvixSDI_SetAttributeInt64(handle, "", 1150001, 1, s);
    TarvixSDI_SetAttributeInt64(handle, "", 1150500, kRecordSamples, s);
    TarvixSDI_SetAttributeInt32(handle, "", 1150502, 8, s);
    TarvixSDI_SetAttributeDouble(handle, "", 1100124, kNoise, s);
    TarvixSDI_Commit(handle, s);
    TarvixSDI_Initiate(handle, s);
    fetch(s);
    if (status.status.code < 0) failure = "set-up failed: " + std::to_string(status.status.code);
    if (failure.empty() && !qvbench::readWaveformSettings(&TarvixSDI_GetAttributeDouble,
                                                          &TarvixSDI_GetAttributeInt32, handle, settings))
      failure = "the session's waveform settings not read";
  }
  ~SdiSession() { TarvixSDI_CloseSession(handle, nullptr); }
  int32_t fetch(TarvixSDI_Status* status) {
    return TarvixSDI_Fetch(handle, 5.0, buffers, infoPointers, status);
  }

  TarvixSDI_Handle handle = 0;
  qvbench::WaveformSettings settings;
  std::vector<double> samples;
  void* buffers[2];
  qvsdo::WaveformInfo infos[2] = {};
  qvsdo::WaveformInfo* infoPointers[2] = {&infos[0], &infos[1]};
  std::string failure;
};

void fetchRows(benchmark::State& state, OpenSession open) {
  SdiSession s(open);
  if (!s.failure.empty()) return state.SkipWithError(s.failure.c_str());
  for (auto _ : state) {
    if (s.fetch(nullptr) != 0) return state.SkipWithError("TarvixSDI_Fetch failed");
    benchmark::DoNotOptimize(s.samples.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kRecordBytes);
}

// The device-support library's fetch from a simulated session: the board generates every sample.
void BM_SDIFetch(benchmark::State& state) { fetchRows(state, &TarvixSDI_OpenSimulatedSession); }
BENCHMARK(BM_SDIFetch)->Unit(benchmark::kMicrosecond);

// The same fetch from a session whose board made the record once: the driver's path and one copy.
void BM_SDIFetchMadeWaveform(benchmark::State& state) { fetchRows(state, &qvbench::openMadeWaveformSession); }
BENCHMARK(BM_SDIFetchMadeWaveform)->Unit(benchmark::kMicrosecond);

// The simulated board's generation of the same record alone: the device's share of BM_SDIFetch.
void BM_SDIFetchBaselineGeneration(benchmark::State& state) {
  const SdiSession s(&TarvixSDI_OpenSimulatedSession);
  if (!s.failure.empty()) return state.SkipWithError(s.failure.c_str());
  qvbench::generationOfTheRecord(state, kRecordSamples, 0b11, s.settings);
}
BENCHMARK(BM_SDIFetchBaselineGeneration)->Unit(benchmark::kMicrosecond);

void BM_SDIFetchBaselineMemcpy(benchmark::State& state) { qvbench::memcpyOfTheRecord(state); }
BENCHMARK(BM_SDIFetchBaselineMemcpy)->Arg(kRecordBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
