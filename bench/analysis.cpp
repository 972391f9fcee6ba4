// Costs of the measurement library's numeric routines: the spectrum against FFTW's real-input transform
// followed by the same amplitude and phase loop, the IIR filters against a plain second-order-section
// loop, and the direct FIR convolution against an FFTW fast convolution. FFTW parts build only when FFTW
// is installed (./run bench installs it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <random>
#include <vector>

#include "measurements/analysis/ArrayRoutines.h"
#include "measurements/analysis/CascadeFilter.h"
#include "measurements/analysis/DirectFilters.h"
#include "measurements/analysis/FirFilter.h"
#include "measurements/analysis/Spectrum.h"

#ifdef QV_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

// A fixed seed gives every benchmark and every run the same standard-normal samples.
std::vector<double> noise(size_t n) {
  std::mt19937_64 rng(7391);
  std::normal_distribution<double> dist(0.0, 1.0);
  std::vector<double> x(n);
  for (double& v : x) v = dist(rng);
  return x;
}

// Sets items processed and adds a counter that is the iteration count taken as a rate and
// inverted, which yields seconds per iteration: 2000 iterations in 0.5 s report 0.25 ms per
// transform.
void perItem(benchmark::State& state, int64_t items, const char* counter) {
  state.SetItemsProcessed(int64_t(state.iterations()) * items);
  state.counters[counter] = benchmark::Counter(double(state.iterations()),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Range with multiplier 4 runs 2^10, 2^12, and so on up to 2^22 samples, seven sizes; the outputs
// hold n/2 bins.
void BM_ampPhaseSpectrum(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const auto x = noise(n);
  std::vector<double> amp(n / 2), phase(n / 2);
  double df = 0;
  for (auto _ : state) {
    qvmeas::ampPhaseSpectrum(x.data(), n, n, 0, 1e-9, amp.data(), phase.data(), &df);
    benchmark::DoNotOptimize(amp.data());
    benchmark::DoNotOptimize(phase.data());
  }
  perItem(state, 1, "time_per_transform");
}
BENCHMARK(BM_ampPhaseSpectrum)->RangeMultiplier(4)->Range(1 << 10, 1 << 22)->Unit(benchmark::kMicrosecond);

// Four sizes, 2^10, 2^12, 2^16 and 2^20, used both by the library transform and by the FFTW
// baselines.
void realFftSizes(benchmark::internal::Benchmark* b) {
  for (int m : {10, 12, 16, 20}) b->Arg(int64_t{1} << m);
  b->Unit(benchmark::kMicrosecond);
}

// The transform alone: the samples copied into the work array, then transformed in place.
void BM_realFft(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  // m is the base-two logarithm of n rounded up; for the power-of-two sizes here 1 << m equals n,
  // for example n = 4096 gives m = 12.
  int32_t m = 0;
  while ((int32_t{1} << m) < n) ++m;
  const auto x = noise(n);
  std::vector<double> work(n);
  for (auto _ : state) {
    // The copy is part of the timing, and it matters because the transform works in place: without
    // it each iteration would transform the previous output.
    std::copy(x.begin(), x.end(), work.begin());
    qvmeas::realFft(work.data(), n, m);
    benchmark::DoNotOptimize(work.data());
  }
  perItem(state, 1, "time_per_transform");
}
BENCHMARK(BM_realFft)->Apply(realFftSizes);

// Every filter benchmark works on 65536 samples.
constexpr int64_t kFilterSamples = 1 << 16;

void BM_butterworthLowPass4(benchmark::State& state) {
  const auto x = noise(kFilterSamples);
  std::vector<double> y(kFilterSamples);
  for (auto _ : state) {
    qvmeas::butterworthLowPass(x.data(), kFilterSamples, 1e6, 1e5, 4, y.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFilterSamples);
}
BENCHMARK(BM_butterworthLowPass4);

void BM_cascadeLowPass4(benchmark::State& state) {
  const auto x = noise(kFilterSamples);
  std::vector<double> y(kFilterSamples);
  qvmeas::CascadeFilter* f = qvmeas::cascadeFilterCreate(0, 4);
  qvmeas::cascadeDesign(1e6, 1e5, 0.0, f);
  for (auto _ : state) {
    // Set to 1 before each pass rather than once before the loop, so every iteration's call starts
    // with the same flag.
    f->reset = 1;
    qvmeas::cascadeFilter(x.data(), kFilterSamples, f, y.data());
    benchmark::DoNotOptimize(y.data());
  }
  std::free(f);
  state.SetItemsProcessed(int64_t(state.iterations()) * kFilterSamples);
}
BENCHMARK(BM_cascadeLowPass4);

// Baseline: two biquads in transposed direct form II, one pass over the samples.
void BM_butterworthLowPass4Baseline(benchmark::State& state) {
  const auto x = noise(kFilterSamples);
  std::vector<double> y(kFilterSamples);
  // Each row is one second-order section laid out as three input coefficients followed by two
  // feedback coefficients, as the loop below indexes them.
  const double sos[2][5] = {{0.02, 0.04, 0.02, -1.5, 0.6}, {0.03, 0.06, 0.03, -1.4, 0.5}};
  for (auto _ : state) {
    // The delay state is zeroed each iteration so every pass starts from rest.
    double z[2][2] = {};
    for (int64_t i = 0; i < kFilterSamples; ++i) {
      double v = x[i];
      for (int s = 0; s < 2; ++s) {
        const double* c = sos[s];
        // Transposed direct form II: the output is the first input term plus the first delay; the
        // delays are then updated from the input and this output, and the output feeds the next
        // section.
        const double out = c[0] * v + z[s][0];
        z[s][0] = c[1] * v - c[3] * out + z[s][1];
        z[s][1] = c[2] * v - c[4] * out;
        v = out;
      }
      y[i] = v;
    }
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFilterSamples);
}
BENCHMARK(BM_butterworthLowPass4Baseline);
// The same two-biquad loop registered under the cascade name so each IIR row has a baseline beside
// it.
void BM_cascadeLowPass4Baseline(benchmark::State& state) { BM_butterworthLowPass4Baseline(state); }
BENCHMARK(BM_cascadeLowPass4Baseline);

void BM_firConvolve(benchmark::State& state) {
  const auto taps = static_cast<int32_t>(state.range(0));
  const auto x = noise(kFilterSamples);
  // A full convolution has kFilterSamples + taps - 1 outputs: 65790 for 255 taps.
  std::vector<double> h(taps), y(kFilterSamples + taps - 1);
  qvmeas::firCoefficients(0, 1e6, 1e5, 0.0, taps, h.data());
  for (auto _ : state) {
    qvmeas::convolve(x.data(), kFilterSamples, h.data(), taps, y.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFilterSamples);
}
BENCHMARK(BM_firConvolve)->Arg(25)->Arg(255);

#ifdef QV_HAVE_FFTW

struct FftwBuffers {
  // A real-input transform of n samples gives n/2 + 1 complex bins: 513 for n = 1024.
  explicit FftwBuffers(int n) : in(fftw_alloc_real(n)), out(fftw_alloc_complex(n / 2 + 1)) {}
  ~FftwBuffers() {
    fftw_free(in);
    fftw_free(out);
  }
  double* in;
  fftw_complex* out;
};

// The same work as the spectrum: copy, transform, amplitude and phase of bins 0 to n/2 - 1, unwrapping.
void fftwSpectrum(benchmark::State& state, unsigned flags) {
  const auto n = static_cast<int32_t>(state.range(0));
  const auto x = noise(n);
  FftwBuffers b(n);
  // The plan is made once, before the timed loop, and the input is copied in on every iteration,
  // since planning with FFTW_MEASURE overwrites the arrays.
  fftw_plan plan = fftw_plan_dft_r2c_1d(n, b.in, b.out, flags);
  std::vector<double> amp(n / 2), phase(n / 2);
  // Bins above 0 are scaled by sqrt(2)/n; bin 0 is divided by n alone and gets phase pi when its
  // real part is negative, otherwise 0.
  const double scale = std::sqrt(2.0) / n;
  for (auto _ : state) {
    std::copy(x.begin(), x.end(), b.in);
    fftw_execute(plan);
    amp[0] = std::fabs(b.out[0][0]) / n;
    phase[0] = b.out[0][0] < 0 ? 3.141592653589793 : 0.0;
    for (int32_t k = 1; k < n / 2; ++k) {
      const double re = b.out[k][0], im = b.out[k][1];
      amp[k] = std::sqrt(re * re + im * im) * scale;
      phase[k] = std::atan2(im, re);
    }
    // Unwraps the n/2 phases in place, as the library spectrum's output is compared against.
    qvmeas::unwrapPhase(phase.data(), n / 2);
    benchmark::DoNotOptimize(amp.data());
    benchmark::DoNotOptimize(phase.data());
  }
  fftw_destroy_plan(plan);
  perItem(state, 1, "time_per_transform");
}

// The two variants differ only in planning effort; the timed work per iteration is the same.
void BM_ampPhaseSpectrumBaselineFftwEstimate(benchmark::State& state) { fftwSpectrum(state, FFTW_ESTIMATE); }
void BM_ampPhaseSpectrumBaselineFftwMeasure(benchmark::State& state) { fftwSpectrum(state, FFTW_MEASURE); }
BENCHMARK(BM_ampPhaseSpectrumBaselineFftwEstimate)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 22)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ampPhaseSpectrumBaselineFftwMeasure)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 22)
    ->Unit(benchmark::kMicrosecond);

// Baseline of the transform alone: the same copy into FFTW's input, then its real-input transform.
void fftwTransform(benchmark::State& state, unsigned flags) {
  const auto n = static_cast<int32_t>(state.range(0));
  const auto x = noise(n);
  FftwBuffers b(n);
  fftw_plan plan = fftw_plan_dft_r2c_1d(n, b.in, b.out, flags);
  for (auto _ : state) {
    std::copy(x.begin(), x.end(), b.in);
    fftw_execute(plan);
    benchmark::DoNotOptimize(b.out);
  }
  fftw_destroy_plan(plan);
  perItem(state, 1, "time_per_transform");
}

void BM_realFftBaselineFftwEstimate(benchmark::State& state) { fftwTransform(state, FFTW_ESTIMATE); }
void BM_realFftBaselineFftwMeasure(benchmark::State& state) { fftwTransform(state, FFTW_MEASURE); }
BENCHMARK(BM_realFftBaselineFftwEstimate)->Apply(realFftSizes);
BENCHMARK(BM_realFftBaselineFftwMeasure)->Apply(realFftSizes);

// Baseline of the FIR: overlap-free fast convolution of the whole record through FFTW.
void BM_firConvolveBaseline(benchmark::State& state) {
  const auto taps = static_cast<int32_t>(state.range(0));
  // The smallest power of two holding the full linear convolution: both 65560 (25 taps) and 65790
  // (255 taps) round up to 131072.
  int n = 1;
  while (n < kFilterSamples + taps - 1) n *= 2;
  const auto x = noise(kFilterSamples);
  std::vector<double> h(taps);
  qvmeas::firCoefficients(0, 1e6, 1e5, 0.0, taps, h.data());
  FftwBuffers signal(n), kernel(n);
  double* result = fftw_alloc_real(n);
  // All three plans are made before the kernel is filled, because FFTW_MEASURE planning overwrites
  // the arrays it plans for.
  fftw_plan forward = fftw_plan_dft_r2c_1d(n, signal.in, signal.out, FFTW_MEASURE);
  fftw_plan kernelPlan = fftw_plan_dft_r2c_1d(n, kernel.in, kernel.out, FFTW_MEASURE);
  fftw_plan backward = fftw_plan_dft_c2r_1d(n, signal.out, result, FFTW_MEASURE);
  std::fill(kernel.in, kernel.in + n, 0.0);
  std::copy(h.begin(), h.end(), kernel.in);
  // The kernel's spectrum is computed once, outside the timing; only the signal's transforms are
  // timed.
  fftw_execute(kernelPlan);
  for (auto _ : state) {
    std::copy(x.begin(), x.end(), signal.in);
    // Zeroes the padding past the record so the circular convolution of length n equals the linear
    // one.
    std::fill(signal.in + kFilterSamples, signal.in + n, 0.0);
    fftw_execute(forward);
    // Bins 0 to n/2 cover all n/2 + 1 outputs; the division by n undoes the scaling FFTW's
    // unnormalized forward-and-back pair leaves.
    for (int k = 0; k <= n / 2; ++k) {
      const std::complex<double> p = std::complex<double>(signal.out[k][0], signal.out[k][1]) *
                                     std::complex<double>(kernel.out[k][0], kernel.out[k][1]) / double(n);
      signal.out[k][0] = p.real();
      signal.out[k][1] = p.imag();
    }
    fftw_execute(backward);
    benchmark::DoNotOptimize(result);
  }
  fftw_destroy_plan(forward);
  fftw_destroy_plan(kernelPlan);
  fftw_destroy_plan(backward);
  fftw_free(result);
  state.SetItemsProcessed(int64_t(state.iterations()) * kFilterSamples);
}
BENCHMARK(BM_firConvolveBaseline)->Arg(25)->Arg(255);

#endif

}  // namespace
