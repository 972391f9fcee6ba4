// The fetch road's conversion: 16-bit interleaved codes handed to the data consumers in the
// engine's chunk sizes, next to plain conversion loops over the same buffers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ScaledConversionLoop.h"
#include "qvsdo/fetch/DataConsumer.h"

namespace {

// The device's own rate: two channels at 1e9 samples per second.
constexpr double kDeviceSamplesPerSecond = 2e9;

// One source and one set of destinations, shared by a benchmark and its baseline; the pages are
// touched once so that no run pays for them.
template <class T>
struct Road {
  static Road& get(uint64_t frames, uint64_t channels) {
    static Road road;
    if (road.frames != frames || road.channels != channels) {
      road.source.clear();
      road.source.shrink_to_fit();
      road.out.clear();
      road.out.shrink_to_fit();
      road.frames = frames;
      road.channels = channels;
      road.source.resize(frames * channels);
      uint32_t x = 12345;
      for (int16_t& code : road.source) {
        x = x * 1664525u + 1013904223u;
        code = static_cast<int16_t>(x >> 16);
      }
      road.out.assign(channels, std::vector<T>(frames, T(1)));
      road.pointers.clear();
      for (auto& o : road.out) road.pointers.push_back(o.data());
    }
    return road;
  }
  uint64_t frames = 0;
  uint64_t channels = 0;
  std::vector<int16_t> source;
  std::vector<std::vector<T>> out;
  std::vector<T*> pointers;
};

template <class T>
void report(benchmark::State& state, const Road<T>& road) {
  const double samples = static_cast<double>(road.frames * road.channels);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(samples));
  // Bytes read from the FIFO and written to the caller's buffers.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * samples * (2 + sizeof(T))));
  // Time taken per second of the device's data: below 1 s the conversion keeps pace with the device.
  state.counters["time_per_device_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * samples / kDeviceSamplesPerSecond,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class T, class M>
void consumeInChunks(qvsdo::DataConsumer<T, M>& consumer, Road<T>& road, uint64_t chunk) {
  std::vector<void*> buffers(road.pointers.begin(), road.pointers.end());
  consumer.setDestination(buffers.data(), road.channels, road.frames);
  const auto* bytes = reinterpret_cast<const uint8_t*>(road.source.data());
  const uint64_t length = road.source.size() * sizeof(int16_t);
  for (uint64_t position = 0; position < length; position += chunk) {
    consumer.consume(bytes + position, std::min(chunk, length - position), 0);
  }
}

void BM_FetchScale(benchmark::State& state) {
  const auto frames = static_cast<uint64_t>(state.range(0));
  const auto channels = static_cast<uint64_t>(state.range(1));
  const auto chunk = static_cast<uint64_t>(state.range(2));
  Road<double>& road = Road<double>::get(frames, channels);
  std::vector<qvsdo::ScalingCoefficients> scaling;
  for (uint64_t k = 0; k < channels; ++k) scaling.push_back({3.0e-5 * (k + 1), -0.01 * k});
  qvsdo::DataConsumer<double, qvsdo::ScalingCoefficients> consumer(2, &scaling);
  consumeInChunks(consumer, road, chunk);  // warm-up
  for (auto _ : state) {
    consumeInChunks(consumer, road, chunk);
    benchmark::ClobberMemory();
  }
  report(state, road);
}

void BM_FetchScaleBaseline(benchmark::State& state) {
  const auto frames = static_cast<uint64_t>(state.range(0));
  const auto channels = static_cast<uint64_t>(state.range(1));
  Road<double>& road = Road<double>::get(frames, channels);
  std::vector<double> gain;
  std::vector<double> offset;
  for (uint64_t k = 0; k < channels; ++k) {
    gain.push_back(3.0e-5 * (k + 1));
    offset.push_back(-0.01 * k);
  }
  const auto pass = [&] {
    qvbench::scaledConversionLoop(road.source.data(), frames, channels, road.pointers.data(), gain.data(),
                                  offset.data());
  };
  pass();  // warm-up
  for (auto _ : state) {
    pass();
    benchmark::ClobberMemory();
  }
  report(state, road);
}

// Each size's runs are registered together, so they share the buffers and run one after the
// other; sizes go up so that each set of buffers is freed before the next is made.
const bool kRegistered = [] {
  for (int64_t frames = 1000; frames <= 100000000; frames *= 10) {
    for (const int64_t channels : {1, 2}) {
      for (const int64_t chunk : {int64_t{64} << 10, int64_t{1} << 20}) {
        benchmark::RegisterBenchmark("BM_FetchScale", BM_FetchScale)
            ->Args({frames, channels, chunk})
            ->Unit(benchmark::kMicrosecond);
      }
      benchmark::RegisterBenchmark("BM_FetchScaleBaseline", BM_FetchScaleBaseline)
          ->Args({frames, channels})
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

// The integer consumers at 10^7 samples per channel, each beside the plain loop for its type.
template <class T, class M>
void fetchInteger(benchmark::State& state, M modifier) {
  const uint64_t channels = 2;
  Road<T>& road = Road<T>::get(10000000, channels);
  const std::vector<M> modifiers(channels, modifier);
  qvsdo::DataConsumer<T, M> consumer(2, &modifiers);
  consumeInChunks(consumer, road, uint64_t{1} << 20);  // warm-up
  for (auto _ : state) {
    consumeInChunks(consumer, road, uint64_t{1} << 20);
    benchmark::ClobberMemory();
  }
  report(state, road);
}

template <class Convert>
void plainIntegerLoop(benchmark::State& state, Convert convert) {
  using T = decltype(convert(int16_t{}));
  const uint64_t channels = 2;
  Road<T>& road = Road<T>::get(10000000, channels);
  const auto pass = [&] {
    for (uint64_t k = 0; k < channels; ++k) {
      T* dst = road.pointers[k];
      const int16_t* src = road.source.data() + k;
      for (uint64_t j = 0; j < road.frames; ++j) dst[j] = convert(src[j * channels]);
    }
  };
  pass();  // warm-up
  for (auto _ : state) {
    pass();
    benchmark::ClobberMemory();
  }
  report(state, road);
}

void BM_FetchInt8(benchmark::State& state) { fetchInteger<signed char>(state, qvsdo::RightShiftModifier{8}); }
void BM_FetchInt8Baseline(benchmark::State& state) {
  plainIntegerLoop(state, [](int16_t s) { return static_cast<signed char>(s >> 8); });
}
void BM_FetchInt16(benchmark::State& state) { fetchInteger<short>(state, qvdatamanip::StaticCastModifier{}); }
void BM_FetchInt16Baseline(benchmark::State& state) {
  plainIntegerLoop(state, [](int16_t s) { return static_cast<short>(s); });
}
void BM_FetchInt32(benchmark::State& state) { fetchInteger<int>(state, qvsdo::LeftShiftModifier{16}); }
void BM_FetchInt32Baseline(benchmark::State& state) {
  plainIntegerLoop(state, [](int16_t s) { return static_cast<int>(static_cast<uint32_t>(s) << 16); });
}

BENCHMARK(BM_FetchInt8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchInt8Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchInt16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchInt16Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchInt32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchInt32Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
