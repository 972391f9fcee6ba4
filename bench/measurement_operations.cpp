// Measurements through the plug-in session against the measurement library called directly on the
// same data: a repeated scalar measurement of one 100 k-sample record, and an array measurement
// over 100 records.
#include <Tarvix7391.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>
#include <vector>

#include "DeviceSession.h"
#include "EngineWrites.h"
#include "measurements/measArray.h"
#include "measurements/measLib.h"
#include "plugin/FetchAttributes.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"
#include "plugin/WaveformInfo.h"

namespace {

// kMaximum and kArrayFunction are the function codes passed to the scalar and array fetches. The
// sample and record counts size the sessions.
constexpr int32_t kMaximum = 6;
constexpr int32_t kArrayFunction = 4000;
constexpr int32_t kScalarSamples = 100000;
constexpr int32_t kArrayRecords = 100;
constexpr int32_t kArraySamples = 10000;
constexpr ViAttr kFetchMeasNumSamples = 1150081;

// The sine has a period of 20 samples and an amplitude of 0.8: k=5 gives 0.8·sin(π/2) = 0.8, and
// k=10 gives 0.
std::vector<double> sine(int32_t n) {
  std::vector<double> values(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) values[static_cast<size_t>(k)] = 0.8 * std::sin(2.0 * std::numbers::pi * k / 20.0);
  return values;
}

// The shared two-channel session with the measurement attributes.
struct Session : qvbench::DeviceSession {
  // Registers the listed engine attributes with their types, then the device's measurement
  // attributes, then sets the session's values. The scalar sessions hold one 100000-sample record
  // and the array session holds 100 records of 10000 samples.
  explicit Session(int32_t samples, int32_t records) {
    using E = qvtest::EngineAttribute;
    qvtest::addEngineAttributes(vi, {{1250101, E::Int32, false},
                                     {1150077, E::Int32, false},
                                     {TARVIX_ATTR_FETCH_OFFSET, E::Int64, false},
                                     {TARVIX_ATTR_FETCH_RECORD_NUMBER, E::Int64, false},
                                     {TARVIX_ATTR_FETCH_NUM_RECORDS, E::Int64, false},
                                     {kFetchMeasNumSamples, E::Int64, false},
                                     {1150001, E::Int64, false},
                                     {1250008, E::Int64, false},
                                     {1250010, E::Real64, false},
                                     {1250001, E::Real64, true}});
    device.setChannelCount(2);
    device.RegisterMeasurementAttributes(vi);
    Ivi_SetAttributeViInt64(vi, nullptr, kFetchMeasNumSamples, 0, samples);
    Ivi_SetAttributeViInt64(vi, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS, 0, records);
    Ivi_SetAttributeViReal64(vi, nullptr, 1250010, 0, 1000.0);
    Ivi_SetAttributeViReal64(vi, "0", 1250001, 0, 2.0);
    // The device is given the record count and one 20-sample period of the sine as its fetch
    // values.
    device.fetchRecords = records;
    device.fetchValues = sine(20);
  }
  // Engine reads and device fetches of one call, counted with the engine's log on.
  template <class Call>
  void count(benchmark::State& state, Call&& call) {
    // Logging is on only around this one untimed call, so the timed loops never pay for it. The
    // log size taken before the call lets the count skip earlier entries.
    qvivi_test::setLogging(true);
    const size_t before = qvivi_test::calls().size();
    device.clearLog();
    call();
    size_t reads = 0;
    const auto calls = qvivi_test::calls();
    for (size_t i = before; i < calls.size(); ++i) {
      // rfind at position 0 is a prefix test: each engine call whose name starts with
      // Ivi_GetAttributeVi counts as one attribute read.
      if (std::string_view(qvivi_test::callName(calls[i].call)).rfind("Ivi_GetAttributeVi", 0) == 0) ++reads;
    }
    qvivi_test::setLogging(false);
    size_t fetches = 0;
    // clearLog before the call left only this call's device entries. For example, three attribute
    // reads and one FetchToDestination entry give counters of 3 and 1.
    for (const std::string& name : device.names()) fetches += name == "FetchToDestination" ? 1 : 0;
    state.counters["engine_reads_per_call"] = static_cast<double>(reads);
    state.counters["device_fetches_per_call"] = static_cast<double>(fetches);
  }
};

// `function` of `channel` measured again and again on the record the first call fetched.
void repeatMeasurement(benchmark::State& state, Session& session, ViConstString channel, ViInt32 function) {
  ViReal64 result = 0.0;
  // The first call, outside the timed loop, fetches the record; the timed iterations then measure
  // the record it fetched.
  TarvixSub_FetchMeasurement(session.vi, channel, 1.0, function, &result);
  for (auto _ : state) {
    // Clearing the device log in every iteration keeps it from growing with the iteration count.
    session.device.clearLog();
    benchmark::DoNotOptimize(TarvixSub_FetchMeasurement(session.vi, channel, 1.0, function, &result));
  }
  // The counters come from one extra call after the loop, made in the same repeated state the loop
  // measured.
  session.count(state, [&] { TarvixSub_FetchMeasurement(session.vi, channel, 1.0, function, &result); });
}

void BM_ExportFetchMeasurement(benchmark::State& state) {
  // Because it is static, the session is built on this benchmark's first run and shared by its
  // later runs; each benchmark function has its own.
  static Session session(kScalarSamples, 1);
  repeatMeasurement(state, session, "0", kMaximum);
}
BENCHMARK(BM_ExportFetchMeasurement)->Unit(benchmark::kMicrosecond);

// The library asked for the same measurement on the same data.
void BM_LibraryFetchScalarBaseline(benchmark::State& state) {
  qvmeas::measArray input;
  input.reserve(kScalarSamples);
  const std::vector<double> values = sine(kScalarSamples);
  // reserve must give the array room for all 100000 samples before memcpy writes them. count is
  // set after the copy.
  std::memcpy(input.data, values.data(), values.size() * sizeof(double));
  input.count = kScalarSamples;
  input.xIncrement = 0.001;
  qvmeas::measLib library(&input);
  double result = 0.0;
  // The loop never calls markDirty, so after the first iteration the library can answer from its
  // cache, as the plug-in does when it repeats on one fetched record.
  for (auto _ : state) benchmark::DoNotOptimize(library.fetchScalar(kMaximum, &result));
}
BENCHMARK(BM_LibraryFetchScalarBaseline)->Unit(benchmark::kMicrosecond);

// A two-channel measurement, repeated: channel 1's time delay to channel 0, whose settings it
// measures with too.
void BM_ExportFetchTimeDelay(benchmark::State& state) {
  static Session session(kScalarSamples, 1);
  // Channel "1" is the one measured, so the delay is taken against channel 0 of the same session.
  repeatMeasurement(state, session, "1", TARVIX_VAL_TIME_DELAY);
}
BENCHMARK(BM_ExportFetchTimeDelay)->Unit(benchmark::kMicrosecond);

// Two libraries on the same data, the second asked for its time delay to the first.
void BM_LibraryFetchTimeDelayBaseline(benchmark::State& state) {
  const std::vector<double> values = sine(kScalarSamples);
  qvmeas::measArray inputs[2];
  for (qvmeas::measArray& input : inputs) {
    input.reserve(kScalarSamples);
    std::memcpy(input.data, values.data(), values.size() * sizeof(double));
    input.count = kScalarSamples;
    input.xIncrement = 0.001;
  }
  qvmeas::measLib first(&inputs[0]);
  qvmeas::measLib second(&inputs[1]);
  // Linking second to first makes first the other channel of the delay; both hold identical data.
  second.settings.otherChannel = &first;
  double result = 0.0;
  for (auto _ : state) benchmark::DoNotOptimize(second.fetchScalar(TARVIX_VAL_TIME_DELAY, &result));
}
BENCHMARK(BM_LibraryFetchTimeDelayBaseline)->Unit(benchmark::kMicrosecond);

// A new acquisition before each call: the record is fetched and measured again.
void BM_ExportFetchMeasurementAfterInitiate(benchmark::State& state) {
  static Session session(kScalarSamples, 1);
  ViReal64 result = 0.0;
  for (auto _ : state) {
    session.device.clearLog();
    // Initiating before every fetch makes the plug-in fetch and measure the record again in each
    // iteration instead of reusing it.
    TarvixSub_InitiateAcquisition(session.vi);
    benchmark::DoNotOptimize(TarvixSub_FetchMeasurement(session.vi, "0", 1.0, kMaximum, &result));
  }
  session.count(state, [&] {
    TarvixSub_InitiateAcquisition(session.vi);
    TarvixSub_FetchMeasurement(session.vi, "0", 1.0, kMaximum, &result);
  });
}
BENCHMARK(BM_ExportFetchMeasurementAfterInitiate)->Unit(benchmark::kMicrosecond);

// The library measuring new data of the same length each time.
void BM_LibraryFetchScalarNewDataBaseline(benchmark::State& state) {
  qvmeas::measArray input;
  input.reserve(kScalarSamples);
  const std::vector<double> values = sine(kScalarSamples);
  // count and xIncrement are set once; the data is copied in again in every iteration below.
  input.count = kScalarSamples;
  input.xIncrement = 0.001;
  qvmeas::measLib library(&input);
  double result = 0.0;
  for (auto _ : state) {
    std::memcpy(input.data, values.data(), values.size() * sizeof(double));
    // markDirty after the copy makes fetchScalar compute on the new data rather than return the
    // earlier result.
    library.markDirty();
    benchmark::DoNotOptimize(library.fetchScalar(kMaximum, &result));
  }
}
BENCHMARK(BM_LibraryFetchScalarNewDataBaseline)->Unit(benchmark::kMicrosecond);

void BM_FetchArrayMeasurement(benchmark::State& state) {
  static Session session(kArraySamples, kArrayRecords);
  // The output holds all records back to back, 100 × 10000 = 1000000 doubles, with one waveform
  // info entry per record.
  std::vector<double> out(static_cast<size_t>(kArrayRecords) * kArraySamples);
  std::vector<tarvixcommon::tWaveformInfo> info(kArrayRecords);
  for (auto _ : state) {
    session.device.clearLog();
    benchmark::DoNotOptimize(session.device.FetchArrayMeasurement(session.vi, "0", 1.0, kArrayFunction,
                                                                  kArraySamples, out.data(), info.data()));
  }
  session.count(state, [&] {
    session.device.FetchArrayMeasurement(session.vi, "0", 1.0, kArrayFunction, kArraySamples, out.data(),
                                         info.data());
  });
}
BENCHMARK(BM_FetchArrayMeasurement)->Unit(benchmark::kMicrosecond);

// The library over the same 100 records, each copied in and measured.
void BM_LibraryFetchArrayBaseline(benchmark::State& state) {
  qvmeas::measArray input;
  input.reserve(kArraySamples);
  input.count = kArraySamples;
  input.xIncrement = 0.001;
  qvmeas::measLib library(&input);
  const std::vector<double> values = sine(kArraySamples);
  std::vector<double> out(static_cast<size_t>(kArrayRecords) * kArraySamples);
  for (auto _ : state) {
    // Each of the 100 records is copied into the one input array and marked dirty, then measured
    // into its own slice at offset r × 10000; record 3, for example, starts at out[30000].
    for (int32_t r = 0; r < kArrayRecords; ++r) {
      std::memcpy(input.data, values.data(), values.size() * sizeof(double));
      library.markDirty();
      uint32_t count = 0;
      double x0 = 0.0;
      double dx = 0.0;
      benchmark::DoNotOptimize(library.fetchArray(kArrayFunction, kArraySamples,
                                                  out.data() + static_cast<size_t>(r) * kArraySamples, &count,
                                                  &x0, &dx));
    }
  }
}
BENCHMARK(BM_LibraryFetchArrayBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
