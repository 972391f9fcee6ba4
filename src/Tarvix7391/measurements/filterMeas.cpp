/*
 * Filter steps that turn the record into a filtered array in the engine's output. outputLength
 * fixes how many samples survive, and compute sets the output axis through beginOutput. It then
 * filters into the output or into a scratch buffer and moves the kept part into place. The three
 * IIR classes share measButterworthFilter::compute and differ only in their filter override, which
 * maps the settings' filter type onto a library routine; the FIR step designs windowed
 * coefficients and convolves. Library error codes become engine statuses through
 * measStatusFromNumeric and end in fail.
 */
#include "measurements/filterMeas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "measurements/analysis/AnalysisStatus.h"
#include "measurements/analysis/ArrayRoutines.h"
#include "measurements/analysis/CascadeFilter.h"
#include "measurements/analysis/DirectFilters.h"
#include "measurements/analysis/FirFilter.h"
#include "measurements/analysis/Windows.h"
#include "measurements/measAlloc.h"
#include "measurements/measEngine.h"
#include "measurements/measSettings.h"
#include "measurements/measStatus.h"

namespace qvmeas {

namespace {

struct Band {
  double f1;
  double f2;
};

// Low- and high-pass use the cutoff; the band types centre +- width / 2.
Band filterBand(const measSettings& s) {
  // Every other type gets the cutoff as both frequencies; the Butterworth and Chebyshev routines
  // for low- and high-pass take only f1.
  if (s.filterType == kBandPass || s.filterType == kBandStop) {
    return {s.filterCenterFreq - s.filterWidth / 2, s.filterCenterFreq + s.filterWidth / 2};
  }
  return {s.filterCutoffFreq, s.filterCutoffFreq};
}

}  // namespace

uint32_t measButterworthFilter::outputLength(uint32_t inputCount) {
  // A percent outside 0..100 (or NaN) leaves no length that fits.
  const double kept = (1 - settings().filterTransientPercent * 0.01) * inputCount;
  if (!(kept >= 0.0 && kept <= inputCount)) {
    fail(kMeasBadTransientPercent);
    return 0;
  }
  return static_cast<uint32_t>(kept);
}

double measButterworthFilter::compute(const double* data, uint32_t count, double xIncrement,
                                      double initialX) {
  const uint32_t length = outputLength(count);
  if (status() != kMeasSuccess) return 1.0;
  measArray& out = output();
  // The axis starts after the dropped samples: with 1000 samples and 900 kept, 100 * xIncrement
  // past initialX.
  const uint32_t m = beginOutput(out, length, xIncrement, (count - length) * xIncrement + initialX);
  double* y = out.data;
  std::unique_ptr<double[]> work;
  // The filter writes all count samples. Only when the output takes exactly that many does it
  // filter in place; otherwise a scratch buffer holds the full result.
  if (m != count) {
    work.reset(tryNewDoubles(count));
    if (!work) return fail(kMeasOutOfMemory);
    y = work.get();
  }
  const Band band = filterBand(settings());
  // fs is the sample rate from the x spacing; a nonzero library code fails the step with the
  // matching engine status.
  const int32_t code = filter(data, count, 1.0 / xIncrement, band.f1, band.f2, y);
  if (code != 0) return fail(measStatusFromNumeric(code));
  // The start-up transient is dropped.
  if (y != out.data) std::copy(y + (count - m), y + count, out.data);
  return transformed();
}

int32_t measButterworthFilter::filter(const double* x, uint32_t n, double fs, double f1, double f2,
                                      double* y) {
  const measSettings& s = settings();
  const auto count = static_cast<int32_t>(n);
  switch (s.filterType) {
    case kLowPass:
      return butterworthLowPass(x, count, fs, f1, s.filterOrder, y);
    case kHighPass:
      return butterworthHighPass(x, count, fs, f1, s.filterOrder, y);
    case kBandPass:
      return butterworthBandPass(x, count, fs, f1, f2, s.filterOrder, y);
    // Any type other than the three named is filtered as band-stop.
    default:
      return butterworthBandStop(x, count, fs, f1, f2, s.filterOrder, y);
  }
}

int32_t measChebyshevFilter::filter(const double* x, uint32_t n, double fs, double f1, double f2, double* y) {
  const measSettings& s = settings();
  const auto count = static_cast<int32_t>(n);
  switch (s.filterType) {
    case kLowPass:
      return chebyshevLowPass(x, count, fs, f1, s.filterRipple, s.filterOrder, y);
    case kHighPass:
      return chebyshevHighPass(x, count, fs, f1, s.filterRipple, s.filterOrder, y);
    case kBandPass:
      return chebyshevBandPass(x, count, fs, f1, f2, s.filterRipple, s.filterOrder, y);
    default:
      return chebyshevBandStop(x, count, fs, f1, f2, s.filterRipple, s.filterOrder, y);
  }
}

int32_t measBesselFilter::filter(const double* x, uint32_t n, double fs, double f1, double f2, double* y) {
  // Built for the settings' type and order on every call and freed whatever the design or
  // filtering returns.
  CascadeFilter* cascade = cascadeFilterCreate(settings().filterType, settings().filterOrder);
  if (cascade == nullptr) return kAnalysisOutOfMemory;
  int32_t code = cascadeDesign(fs, f1, f2, cascade);
  if (code == 0) code = cascadeFilter(x, static_cast<int32_t>(n), cascade, y);
  std::free(cascade);
  return code;
}

// More taps than samples leave no complete overlap: the length is 0 and the computation refuses them.
uint32_t measFIRFilter::outputLength(uint32_t inputCount) {
  const auto taps = static_cast<uint32_t>(settings().filterTaps);
  // 100 samples and 11 taps give 90 outputs, one for each position where all taps overlap the
  // record.
  return taps > inputCount ? 0 : inputCount - taps + 1;
}

double measFIRFilter::compute(const double* data, uint32_t count, double xIncrement, double initialX) {
  const measSettings& s = settings();
  const auto taps = static_cast<uint32_t>(s.filterTaps);
  // Checked first, so too many taps fail the step instead of giving an empty output.
  if (taps > count) return fail(kMeasNoWaveform);
  measArray& out = output();
  // The axis starts taps - 1 samples in, at the first complete overlap.
  const uint32_t m = beginOutput(out, outputLength(count), xIncrement, (taps - 1) * xIncrement + initialX);
  // The full convolution has count + taps - 1 samples, summed in 64 bits so it cannot wrap; the
  // output buffer takes it directly only when its capacity holds all of it.
  const uint64_t full = static_cast<uint64_t>(count) + taps - 1;
  std::unique_ptr<double[]> work;
  double* y = out.data;
  if (out.capacity < full) {
    work.reset(tryNewDoubles(full));
    if (!work) return fail(kMeasOutOfMemory);
    y = work.get();
  }
  std::unique_ptr<double[]> h(tryNewDoubles(taps));
  std::unique_ptr<double[]> w(tryNewDoubles(taps));
  if (!h || !w) return fail(kMeasOutOfMemory);

  const Band band = filterBand(s);
  const double fs = 1.0 / xIncrement;
  uint32_t code = measStatusFromNumeric(
      firCoefficients(s.filterType, fs, band.f1, band.f2, static_cast<int32_t>(taps), h.get()));
  // All-ones weights are what window setting 0 leaves in place; an unlisted setting fails with
  // kMeasBadFirWindow.
  std::fill(w.get(), w.get() + taps, 1.0);
  if (code == kMeasSuccess) {
    int32_t (*window)(double*, int32_t) = nullptr;
    switch (s.firWindow) {
      case 0:
        break;
      case 409:
        window = hanningWindow;
        break;
      case 410:
        window = flatTopWindow;
        break;
      case 420:
        window = hammingWindow;
        break;
      case 423:
        window = triangleWindow;
        break;
      case 424:
        window = blackmanWindow;
        break;
      default:
        code = kMeasBadFirWindow;
    }
    // Over taps - 1 weights, the last then mirroring the first: a symmetric window over all taps.
    if (window != nullptr) code = measStatusFromNumeric(window(w.get(), static_cast<int32_t>(taps - 1)));
    w[taps - 1] = w[0];
  }
  if (code == kMeasSuccess) {
    // The ideal coefficients are tapered by the window before the full convolution into y.
    for (uint32_t k = 0; k < taps; ++k) h[k] *= w[k];
    code = measStatusFromNumeric(
        convolve(data, static_cast<int32_t>(count), h.get(), static_cast<int32_t>(taps), y));
  }
  if (code != kMeasSuccess) return fail(code);
  // Once an impulse step has run, the output starts at the first convolution sample instead of the
  // first complete overlap.
  const uint32_t start = engine->impulseGenerated ? 0 : taps - 1;
  // memmove, because y may be the output buffer itself, so source and destination can overlap.
  if (m > 0) std::memmove(out.data, y + start, m * sizeof(double));
  return transformed();
}

}  // namespace qvmeas
