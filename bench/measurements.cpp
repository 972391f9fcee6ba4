// The measurement library on a 1 M-sample record: the level and standard measurements cold (new record)
// and cached, and the last-acquisition and accumulating histograms, each beside a plain loop doing the
// same work; the spectrum path beside the same work through FFTW (when installed); FIR and
// interpolation as regression figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "measurements/analysis/ArrayRoutines.h"
#include "measurements/analysis/FirFilter.h"
#include "measurements/analysis/Spectrum.h"
#include "measurements/measLib.h"
#include "measurements/spectrumMeas.h"

#ifdef QV_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

// 2^20 = 1048576 samples make up a default record, and perSample divides by this count.
constexpr uint32_t kSamples = 1u << 20;

struct Record {
  // The fixed seed 7391 gives every run the same noise. The sine advances 0.001 rad per sample, a
  // period of about 6283 samples, with Gaussian noise of standard deviation 0.05.
  explicit Record(uint32_t samples = kSamples) : lib(&input) {
    std::mt19937_64 rng(7391);
    std::normal_distribution<double> noise(0.0, 0.05);
    input.reserve(samples);
    for (uint32_t i = 0; i < samples; ++i) input.data[i] = std::sin(i * 1e-3) + noise(rng);
    input.count = samples;
    input.xIncrement = 1e-9;
  }
  // input is declared before lib, so it is constructed before lib's constructor receives its
  // address.
  qvmeas::measArray input;
  qvmeas::measLib lib;
};

// kIsRate divides the value by elapsed time and kInvert flips the result, giving seconds per
// sample. For example, 10 iterations in 0.1 s report 0.1 / (10 × 1048576) ≈ 9.5 ns. This assumes a
// record of kSamples.
void perSample(benchmark::State& state) {
  state.counters["time_per_sample"] = benchmark::Counter(
      double(state.iterations()) * kSamples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const std::vector<int32_t> kLevels{5, 6, 7, 10};
std::vector<int32_t> standardIds() {
  std::vector<int32_t> ids;
  // The standard set is ids 0 to 19, asked for one after another.
  for (int32_t id = 0; id < 20; ++id) ids.push_back(id);
  return ids;
}

void fetchAll(qvmeas::measLib& lib, const std::vector<int32_t>& ids) {
  double v;
  for (int32_t id : ids) {
    // The return value is ignored; only the result written into v is kept alive.
    lib.fetchScalar(id, &v);
    benchmark::DoNotOptimize(v);
  }
}

// Every fetch on a new record: each computation runs once, its partners answer from their cache.
void BM_newRecord(benchmark::State& state, std::vector<int32_t> ids) {
  Record r;
  for (auto _ : state) {
    // The data itself never changes; only markDirty makes the record count as new.
    r.lib.markDirty();
    fetchAll(r.lib, ids);
  }
  perSample(state);
}

void BM_cached(benchmark::State& state, std::vector<int32_t> ids) {
  Record r;
  // One untimed fetch fills the cache, so the timed fetches measure the cached path.
  fetchAll(r.lib, ids);
  for (auto _ : state) fetchAll(r.lib, ids);
  perSample(state);
}
BENCHMARK_CAPTURE(BM_newRecord, levels, kLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_cached, levels, kLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_newRecord, standard, standardIds())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_cached, standard, standardIds())->Unit(benchmark::kMicrosecond);

// Baseline of the levels: one extremes scan and one mean scan.
void levelsBaseline(benchmark::State& state) {
  Record r;
  const double* x = r.input.data;
  for (auto _ : state) {
    // The extremes start from sample 0, so the scan begins at sample 1.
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

// Baseline of the standard set: one pass for extremes, sums and squares, then one for mid-level crossings.
void standardBaseline(benchmark::State& state) {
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
    // A pair counts when its two samples lie on opposite sides of mid or one of them touches it.
    // With mid 0, the pair 0.2 then -0.1 gives -0.02 ≤ 0 and counts.
    for (uint32_t i = 0; i + 1 < kSamples; ++i) crossings += (x[i] - mid) * (x[i + 1] - mid) <= 0;
    benchmark::DoNotOptimize(sum + squares);
    benchmark::DoNotOptimize(crossings);
  }
  perSample(state);
}

void BM_newRecordBaseline(benchmark::State& state, bool standard) {
  standard ? standardBaseline(state) : levelsBaseline(state);
}
// The plain loops keep no cache, so the cached baseline does exactly the new-record baseline's
// work.
void BM_cachedBaseline(benchmark::State& state, bool standard) { BM_newRecordBaseline(state, standard); }
BENCHMARK_CAPTURE(BM_newRecordBaseline, levels, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_cachedBaseline, levels, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_newRecordBaseline, standard, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_cachedBaseline, standard, true)->Unit(benchmark::kMicrosecond);

void fetchHistogram(benchmark::State& state, int32_t id) {
  Record r;
  std::vector<double> bins(256);
  uint32_t count;
  double x0, dx;
  for (auto _ : state) {
    // The record is marked new in each iteration, so the histogram is computed again from the
    // samples.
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

// Baselines of the histograms: floor binning into 256 bins, over the record's extremes (4001) or a
// fixed range (4004).
void histogramBaseline(benchmark::State& state, bool ownRange) {
  Record r;
  const double* x = r.input.data;
  std::vector<double> bins(256);
  for (auto _ : state) {
    // The fixed range of -10 to 10 applies unless ownRange replaces it with the record's extremes.
    double lo = -10.0, hi = 10.0;
    if (ownRange) {
      lo = hi = x[0];
      for (uint32_t i = 1; i < kSamples; ++i) {
        lo = std::min(lo, x[i]);
        hi = std::max(hi, x[i]);
      }
    }
    std::fill(bins.begin(), bins.end(), 0.0);
    // Each sample maps to bin floor((x - lo) × 256 / (hi - lo)). With the fixed range, scale is
    // 12.8, so 0.0 lands in bin 128 and 0.5 in bin 134.
    const double scale = 256 / (hi - lo);
    for (uint32_t i = 0; i < kSamples; ++i) {
      const double p = (x[i] - lo) * scale;
      // Positions outside [0, 256) fall in no bin and are skipped.
      if (p >= 0 && p < 256) bins[static_cast<uint32_t>(p)] += 1.0;
    }
    benchmark::DoNotOptimize(bins.data());
  }
  perSample(state);
}
void BM_lastAcquisitionHistogramBaseline(benchmark::State& state) { histogramBaseline(state, true); }
void BM_voltageHistogramBaseline(benchmark::State& state) { histogramBaseline(state, false); }
BENCHMARK(BM_lastAcquisitionHistogramBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_voltageHistogramBaseline)->Unit(benchmark::kMicrosecond);

// The spectrum road: a new record each time, padded, transformed, amplitudes copied to the caller.
void BM_spectrumFetch(benchmark::State& state) {
  Record r(static_cast<uint32_t>(state.range(0)));
  // One output buffer of 2^20 doubles serves every record length; the largest is 1000000.
  std::vector<double> out(1u << 20);
  uint32_t count;
  double x0, dx;
  for (auto _ : state) {
    r.lib.markDirty();
    r.lib.fetchArray(4003, static_cast<uint32_t>(out.size()), out.data(), &count, &x0, &dx);
    benchmark::DoNotOptimize(out.data());
  }
  // Rate and invert work as in perSample, but per record, giving seconds per fetch.
  state.counters["time_per_record"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_spectrumFetch)->Arg(1000)->Arg(65536)->Arg(1000000)->Unit(benchmark::kMicrosecond);

#ifdef QV_HAVE_FFTW
// Baseline: the same copy, padding, amplitude and phase arrays and copy-out around FFTW's real transform.
void BM_spectrumFetchBaseline(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  Record r(n);
  // A real-to-complex transform of length inputs gives length/2 + 1 = bins + 1 complex outputs,
  // hence the size of the allocation.
  const uint32_t bins = qvmeas::spectrumBins(n), length = 2 * bins;
  double* in = fftw_alloc_real(length);
  fftw_complex* spectrum = fftw_alloc_complex(bins + 1);
  // FFTW_ESTIMATE builds the plan without trial transforms. The plan is made once, outside the
  // timed loop.
  fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(length), in, spectrum, FFTW_ESTIMATE);
  std::vector<double> amp(bins), phase(bins), out(1u << 20);
  for (auto _ : state) {
    std::copy(r.input.data, r.input.data + n, in);
    // Samples n to length - 1 are zero padding.
    std::fill(in + n, in + length, 0.0);
    fftw_execute(plan);
    // The DC term gets no √2 factor, and its phase is 0 or π depending on the sign of its real
    // part. The other bins scale their magnitude by √2 / n.
    amp[0] = std::fabs(spectrum[0][0]) / n;
    phase[0] = spectrum[0][0] < 0 ? 3.141592653589793 : 0.0;
    for (uint32_t k = 1; k < bins; ++k) {
      const double re = spectrum[k][0], im = spectrum[k][1];
      amp[k] = std::sqrt(re * re + im * im) * std::sqrt(2.0) / n;
      phase[k] = std::atan2(im, re);
    }
    qvmeas::unwrapPhase(phase.data(), static_cast<int32_t>(bins));
    std::copy(amp.begin(), amp.end(), out.begin());
    benchmark::DoNotOptimize(out.data());
  }
  fftw_destroy_plan(plan);
  fftw_free(spectrum);
  fftw_free(in);
  state.counters["time_per_record"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_spectrumFetchBaseline)->Arg(1000)->Arg(65536)->Arg(1000000)->Unit(benchmark::kMicrosecond);
#endif

// Regression figures on 100000 samples: FIR filtering and polynomial interpolation.
void BM_firFetch(benchmark::State& state) {
  Record r(100000);
  // The tap count comes from the argument, 25 or 255, and the cutoff is set before the first
  // fetch.
  r.lib.settings.filterTaps = static_cast<int32_t>(state.range(0));
  r.lib.settings.filterCutoffFreq = 1e8;
  std::vector<double> out(100000);
  uint32_t count;
  double x0, dx;
  for (auto _ : state) {
    r.lib.markDirty();
    r.lib.fetchArray(4021, 100000, out.data(), &count, &x0, &dx);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(BM_firFetch)->Arg(25)->Arg(255)->Unit(benchmark::kMicrosecond);

// Baseline: the same coefficients and convolution called directly, the output copied once.
void BM_firFetchBaseline(benchmark::State& state) {
  Record r(100000);
  const auto taps = static_cast<int32_t>(state.range(0));
  std::vector<double> h(taps), y(100000 + taps - 1), out(100000);
  for (auto _ : state) {
    // The coefficients are recomputed inside the loop, so the baseline pays for them in every
    // iteration.
    qvmeas::firCoefficients(0, 1e9, 1e8, 1e8, taps, h.data());
    qvmeas::convolve(r.input.data, 100000, h.data(), taps, y.data());
    // The full convolution has 100000 + taps - 1 values, and the copy keeps indices taps - 1 to
    // 99999. With 25 taps, 99976 values reach out.
    std::copy(y.begin() + taps - 1, y.begin() + 100000, out.begin());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(BM_firFetchBaseline)->Arg(25)->Arg(255)->Unit(benchmark::kMicrosecond);

void BM_interpolationFetch(benchmark::State& state) {
  Record r(100000);
  // Order 3 with a factor of 2 turns the 100000-sample record into the 200000 outputs that out is
  // sized for.
  r.lib.settings.polyInterpolationOrder = 3;
  r.lib.settings.interpolationSamplingFactor = 2.0;
  std::vector<double> out(200000);
  uint32_t count;
  double x0, dx;
  for (auto _ : state) {
    r.lib.markDirty();
    r.lib.fetchArray(4011, 200000, out.data(), &count, &x0, &dx);
    benchmark::DoNotOptimize(out.data());
  }
  // Throughput counts input samples, 100000 per iteration, not the 200000 outputs.
  state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(BM_interpolationFetch)->Unit(benchmark::kMicrosecond);

// Baseline: the interpolation routine called directly on each output's window of four samples,
// with one work buffer for the whole record.
void BM_interpolationFetchBaseline(benchmark::State& state) {
  Record r(100000);
  const double dt = r.input.xIncrement;
  // The outputs run from t = dt to 99998·dt in 199999 equal steps, so each step is about half a
  // sample interval.
  const double first = dt, step = (99997 * dt) / (200000 - 1);
  std::vector<double> out(200000);
  for (auto _ : state) {
    uint32_t h = 0;
    double t = first, xs[4], work[8];
    for (uint32_t i = 0; i < 200000; ++i) {
      // The window holds samples h to h + 3, at times h·dt to (h + 3)·dt.
      for (int j = 0; j < 4; ++j) xs[j] = (h + j) * dt;
      double error;
      qvmeas::polyInterpolate(xs, r.input.data + h, 4, t, &out[i], &error, work);
      // After the step, the window slides forward while t lies past (h + 2)·dt, which keeps t
      // between its two middle samples. h stops at 99996, whose window ends at the record's last
      // sample, 99999.
      t += step;
      while (t > (2.0 * h + 4) * dt * 0.5 && h + 3 < 99999) ++h;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(BM_interpolationFetchBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
