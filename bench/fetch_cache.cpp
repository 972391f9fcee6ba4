// The fetch cache against plain loops over the same buffers: a store of two channels, each read
// conversion; and TarvixSub_Fetch's frame around the tests' device, whose fetch writes known
// samples (not the plug-in's fetch), against a bare copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "DeviceSession.h"
#include "plugin/CachedChannelData.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"

namespace {

using tarvixcommon::tCachedChannelData;
using tarvixcommon::tWaveformInfo;

constexpr int32_t kSamples = 300000;
constexpr uint32_t kChannels[2] = {0, 1};

// kIsIterationInvariantRate multiplies the samples by the iteration count and divides by elapsed
// time; kInvert turns that rate into seconds per sample. For example, 600,000 samples per
// iteration and 1,000 iterations in 2 seconds give 3e8 samples per second, shown as about 3.3 ns
// per sample.
void countSamples(benchmark::State& state, int64_t samples) {
  state.counters["time_per_sample"] =
      benchmark::Counter(static_cast<double>(samples),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

tWaveformInfo record() {
  tWaveformInfo r{};
  r.actualSamples = kSamples;
  r.gain = 0.001;
  r.offset = 0.25;
  return r;
}

void BM_CacheStore(benchmark::State& state) {
  std::vector<double> samples(2 * kSamples, 0.5);
  // Both channels live in one buffer: the second pointer starts kSamples values after the first.
  void* pointers[2] = {samples.data(), samples.data() + kSamples};
  const tWaveformInfo info[2] = {record(), record()};
  tCachedChannelData cache;
  cache.setEnabled(true);
  for (auto _ : state) {
    cache.store(2, kChannels, tarvixcommon::kFetchScaled, pointers, info);
    // ClobberMemory makes the stored bytes count as written, so the store cannot be dropped.
    benchmark::ClobberMemory();
  }
  countSamples(state, 2 * kSamples);
}
BENCHMARK(BM_CacheStore);

// The same bytes into storage that is kept between copies.
void BM_CacheStoreBaseline(benchmark::State& state) {
  std::vector<double> samples(2 * kSamples, 0.5);
  std::vector<double> kept(2 * kSamples);
  for (auto _ : state) {
    std::memcpy(kept.data(), samples.data(), samples.size() * sizeof(double));
    benchmark::ClobberMemory();
  }
  countSamples(state, 2 * kSamples);
}
BENCHMARK(BM_CacheStoreBaseline);

// Stored and requested codes: 16 to 8, 32 to 16, 8 to real, real to 8, 16 and 32.
constexpr int32_t kConversions[][2] = {{2, 1}, {4, 2}, {1, 8}, {8, 1}, {8, 2}, {8, 4}};

void BM_CacheRead(benchmark::State& state) {
  // The range argument, 0 to 5, picks one row of kConversions.
  const int32_t stored = kConversions[state.range(0)][0];
  const int32_t requested = kConversions[state.range(0)][1];
  std::vector<double> source(kSamples);
  for (int32_t i = 0; i < kSamples; ++i) source[i] = std::sin(i * 0.001);
  // Sized for 8 bytes per sample, the widest stored code, so every code fits; only kSamples times
  // the code's width is filled.
  std::vector<unsigned char> fetched(kSamples * 8);
  for (int32_t i = 0; i < kSamples; ++i) {
    if (stored == 1) fetched[i] = static_cast<unsigned char>(i);
    if (stored == 2) reinterpret_cast<int16_t*>(fetched.data())[i] = static_cast<int16_t>(i * 7);
    if (stored == 4) reinterpret_cast<int32_t*>(fetched.data())[i] = i * 7001;
    if (stored == 8) reinterpret_cast<double*>(fetched.data())[i] = source[i];
  }
  void* pointers[1] = {fetched.data()};
  const tWaveformInfo info[1] = {record()};
  tCachedChannelData cache;
  cache.setEnabled(true);
  // Stored once before timing, so the loop measures only the conversion on read.
  cache.store(1, kChannels, stored, pointers, info);
  std::vector<unsigned char> out(kSamples * 8);
  tWaveformInfo read[1] = {};
  for (auto _ : state) {
    benchmark::DoNotOptimize(cache.read(1, kChannels, kSamples, requested, out.data(), read));
    benchmark::ClobberMemory();
  }
  countSamples(state, kSamples);
}
BENCHMARK(BM_CacheRead)->DenseRange(0, 5);

// The plainest loop giving the same samples: a shift, a scaling, or the span and quantization.
void BM_CacheReadBaseline(benchmark::State& state) {
  const int32_t which = static_cast<int32_t>(state.range(0));
  std::vector<int16_t> words(kSamples, 0x1234);
  std::vector<int32_t> longs(kSamples, 0x12345678);
  std::vector<int8_t> bytes(kSamples, 5);
  std::vector<double> reals(kSamples);
  for (int32_t i = 0; i < kSamples; ++i) reals[i] = std::sin(i * 0.001);
  std::vector<int8_t> out8(kSamples);
  std::vector<int16_t> out16(kSamples);
  std::vector<int32_t> out32(kSamples);
  std::vector<double> outReal(kSamples);
  for (auto _ : state) {
    switch (which) {
      case 0:
        // Keeps the high byte of each 16-bit word.
        for (int32_t i = 0; i < kSamples; ++i) out8[i] = static_cast<int8_t>(words[i] >> 8);
        break;
      case 1:
        for (int32_t i = 0; i < kSamples; ++i) out16[i] = static_cast<int16_t>(longs[i] >> 16);
        break;
      case 2:
        for (int32_t i = 0; i < kSamples; ++i) outReal[i] = bytes[i] * 0.001 + 0.25;
        break;
      default: {
        // high and low start at zero, so the span always includes zero. The sines over 300,000
        // samples cover nearly -1 to 1, so the 8-bit case gets a step of 2 / 254 ≈ 0.00787, and a
        // peak of 1.0 maps to trunc(1 / 0.00787) = 127, which fits in int8.
        double high = 0.0;
        double low = 0.0;
        for (int32_t i = 0; i < kSamples; ++i) {
          high = std::max(high, reals[i]);
          low = std::min(low, reals[i]);
        }
        // The span is split into 254, 65534 or 4294967294 steps for 8-, 16- and 32-bit output.
        const double steps = which == 3 ? 254.0 : which == 4 ? 65534.0 : 4294967294.0;
        const double step = (high - low) / steps;
        const double middle = (high + low) * 0.5;
        for (int32_t i = 0; i < kSamples; ++i) {
          const double q = std::trunc((reals[i] - middle) / step);
          if (which == 3) out8[i] = static_cast<int8_t>(q);
          if (which == 4) out16[i] = static_cast<int16_t>(q);
          if (which == 5) out32[i] = static_cast<int32_t>(q);
        }
      }
    }
    benchmark::ClobberMemory();
  }
  countSamples(state, kSamples);
}
BENCHMARK(BM_CacheReadBaseline)->DenseRange(0, 5);

constexpr int32_t kFetchSamples = 1000000;

// The export's frame, channel list and flat destination around the test device's fetch.
void BM_TestDeviceFetchThroughExport(benchmark::State& state) {
  // Static, so the session is built once and kept across every run of this benchmark.
  static qvbench::DeviceSession session;
  std::vector<double> data(kFetchSamples);
  tWaveformInfo info[1] = {};
  for (auto _ : state) {
    // Clearing the test device's log each iteration keeps it from growing over a run.
    session.device.clearLog();
    benchmark::DoNotOptimize(TarvixSub_Fetch(session.vi, "0", 0.0, kFetchSamples, data.data(), info));
    benchmark::ClobberMemory();
  }
  countSamples(state, kFetchSamples);
}
BENCHMARK(BM_TestDeviceFetchThroughExport)->Unit(benchmark::kMicrosecond);

// The bytes such a fetch hands over, copied.
void BM_TestDeviceFetchThroughExportBaseline(benchmark::State& state) {
  // The loop copies the same 1,000,000 doubles, 8,000,000 bytes, each iteration.
  std::vector<double> from(kFetchSamples, 1.0);
  std::vector<double> data(kFetchSamples);
  for (auto _ : state) {
    std::memcpy(data.data(), from.data(), data.size() * sizeof(double));
    benchmark::ClobberMemory();
  }
  countSamples(state, kFetchSamples);
}
BENCHMARK(BM_TestDeviceFetchThroughExportBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
