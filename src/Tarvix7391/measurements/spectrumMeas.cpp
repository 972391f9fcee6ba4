/*
 * Spectrum measurements chained through inputs and pushes. The amplitude spectrum pads the record
 * to a power of two, transforms it once and fills both its own array and its phase partner's. The
 * peak-frequency measurement scans that spectrum above bin 0 and pushes the largest amplitude,
 * which the dB conversion evaluates as its 0 dB reference.
 */
#include "measurements/spectrumMeas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "measurements/analysis/Spectrum.h"
#include "measurements/measAlloc.h"
#include "measurements/measKeys.h"
#include "measurements/measStatus.h"

namespace qvmeas {

uint32_t spectrumBins(uint32_t n) {
  if (n <= 1) return 0;
  uint32_t bins = 1;
  while (static_cast<uint64_t>(bins) * 2 < n) bins *= 2;
  return bins;
}

uint32_t measAmpSpectrum::outputLength(uint32_t inputCount) { return spectrumBins(inputCount); }

double measAmpSpectrum::compute(const double* data, uint32_t count, double xIncrement, double) {
  const uint32_t bins = spectrumBins(count);
  // The transform takes a signed length: records past 2^30 samples have no spectrum either.
  if (bins == 0 || bins > (1u << 29)) return fail(kMeasSpectrumTooShort);
  const uint32_t length = bins * 2;
  double* padded = nullptr;
  const double* signal = data;
  // The length is twice the bins and never below count: 1000 samples make a 1024-point transform
  // with 24 zeros appended, while 1024 samples are used in place.
  if (count != length) {
    padded = tryNewDoubles(length);
    if (padded == nullptr) return fail(kMeasOutOfMemory);
    std::copy(data, data + count, padded);
    std::fill(padded + count, padded + length, 0.0);
    signal = padded;
  }
  auto* partner = dynamic_cast<baseArrayMeas*>(input(kKeyPhaseSpectrum));
  if (partner == nullptr) {
    delete[] padded;
    return fail(kMeasUnknownId);
  }
  measArray& phase = partner->resultArray();
  // Both arrays get the same bin count, spacing and start, so amplitude and phase line up bin for
  // bin.
  if (result.reserve(bins) != kMeasSuccess || phase.reserve(bins) != kMeasSuccess) {
    delete[] padded;
    return fail(kMeasOutOfMemory);
  }
  result.count = phase.count = bins;
  double df = 0.0;
  const int32_t code = ampPhaseSpectrum(signal, static_cast<int32_t>(length), static_cast<int32_t>(count), 0,
                                        xIncrement, result.data, phase.data, &df);
  result.xIncrement = phase.xIncrement = df;
  result.initialX = phase.initialX = 0.0;
  delete[] padded;
  // padded is freed before the status check on every path; delete[] of a null padded does nothing
  // when the record was used in place.
  if (code != 0) return fail(measStatusFromNumeric(code));
  return length;
}

double measPhaseSpectrum::compute(const double*, uint32_t, double, double) {
  return evaluateInput(kKeyAmpSpectrum);
}

double measFFTFrequency::compute(const double*, uint32_t, double, double) {
  baseMeas* spectrum = input(kKeyAmpSpectrum);
  spectrum->evaluate();
  if (status() != 0) return 1.0;
  const uint32_t bins = spectrum->resultLength();
  if (bins <= 2) return fail(kMeasSpectrumTooShort);
  // The scan starts at bin 1, skipping bin 0, and the strict greater-than keeps the lowest bin on
  // ties: amplitudes 5, 1, 3, 3 give bin 2.
  uint32_t best = 1;
  bool unordered = std::isnan(spectrum->resultAt(1));
  for (uint32_t i = 2; i < bins; ++i) {
    const double amplitude = spectrum->resultAt(i);
    unordered = unordered || std::isnan(amplitude);
    if (amplitude > spectrum->resultAt(best)) best = i;
  }
  // A NaN bin (the spectrum of a record with non-finite samples) leaves no largest amplitude, and
  // so no frequency of it either.
  if (unordered) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    push(kKeyFftAmplitude, none);
    return none;
  }
  push(kKeyFftAmplitude, spectrum->resultAt(best));
  return spectrum->resultX(best);
}

uint32_t measDbConversion::outputLength(uint32_t inputCount) { return spectrumBins(inputCount); }

double measDbConversion::compute(const double*, uint32_t, double, double) {
  evaluateInput(kKeyDbSpectrum);
  if (status() != 0) return 1.0;
  measArray& out = output();
  if (out.count == 0) return fail(kMeasNoWaveform);
  const double reference = evaluateInput(kKeyFftAmplitude);
  if (status() != 0) return 1.0;
  // A spectrum without a largest amplitude (a NaN bin) has no 0 dB: it fails as that amplitude does.
  if (std::isnan(reference)) return fail(kMeasNaNResult);
  if (reference == 0.0) return fail(kMeasZeroDbReference);
  const uint32_t n = std::min(out.count, out.capacity);
  // Converts in place, at most min(count, capacity) bins: a bin one tenth of the reference gives
  // -20 dB, the reference itself 0 dB, a zero bin minus infinity.
  for (uint32_t i = 0; i < n; ++i) out.data[i] = 20 * std::log10(out.data[i] / reference);
  return transformed();
}

}  // namespace qvmeas
