/*
 * Fills h with the sampled ideal impulse response of a low-, high-, band-pass or band-stop filter.
 * firCoefficients checks the type, tap count and Nyquist limit, then calls one of four wrappers,
 * each of which calls fill with band edges and a sign. The stop designs are the pass response
 * taken from a unit impulse at the centre tap.
 */
#include "measurements/analysis/FirFilter.h"

#include <cmath>

#include "measurements/analysis/AnalysisStatus.h"

namespace qvmeas {

namespace {

constexpr double kPi = 3.141592653589793;

// value(m) = sign (sin(omegaHigh m) - sin(omegaLow m)) / (pi m); the centre tap of an odd count is the
// limit, taken from 1 for the stop designs (sign -1). Angles and denominators are accumulated per tap.
int32_t fill(double fs, double fLow, double fHigh, bool band, int32_t sign, int32_t taps, double* h) {
  if (taps <= 0) return kAnalysisOrderNotPositive;
  if (!(fs > 0.0) || !(fHigh > 0.0) || (band && (!(fLow > 0.0) || !(fLow < fHigh)))) {
    return kAnalysisBadFrequency;
  }
  // Without a centre tap there is no place for the unit impulse of a stop design.
  if (sign < 0 && taps % 2 == 0) return kAnalysisTapsNotOdd;
  const double omegaLow = band ? 2.0 * kPi * fLow / fs : 0.0;
  const double omegaHigh = 2.0 * kPi * fHigh / fs;
  // Taps sit at m = m0, m0 + 1, and so on: 5 taps give m -2 and -1, mirrored, plus a centre, while
  // 4 taps give -1.5 and -0.5. The loop stops before m 0, so the denominator is never zero.
  const double m0 = -static_cast<double>(taps - 1) / 2.0;
  double angleLow = omegaLow * m0;
  double angleHigh = omegaHigh * m0;
  double denominator = kPi * m0;
  for (int32_t k = 0; k < taps / 2; ++k) {
    const double v = sign * (std::sin(angleHigh) - std::sin(angleLow)) / denominator;
    h[k] = v;
    h[taps - 1 - k] = v;
    angleLow += omegaLow;
    angleHigh += omegaHigh;
    denominator += kPi;
  }
  if (taps % 2 != 0) {
    const double pass = (omegaHigh - omegaLow) / kPi;
    // For a low-pass with fs 1000 and fc 250, the centre is 0.5 and h at m -1 is 1/pi = 0.318; the
    // high-pass centre is also 0.5.
    h[taps / 2] = sign > 0 ? pass : 1.0 - pass;
  }
  return kAnalysisSuccess;
}

}  // namespace

int32_t firCoefficients(int32_t type, double fs, double f1, double f2, int32_t taps, double* h) {
  if (static_cast<uint32_t>(type) > kBandStop) return kAnalysisUnknownFilterType;
  // This f2 only lets the check below cover f1; the low- and high-pass wrappers ignore it.
  if (type == kLowPass || type == kHighPass) f2 = (fs / 2.0 + f1) / 2.0;
  if (taps <= 0) return kAnalysisOrderNotPositive;
  // Only this entry checks the Nyquist limit; the four wrappers do not.
  if (f1 > fs / 2.0 || f2 > fs / 2.0) return kAnalysisAboveNyquist;
  switch (type) {
    case kLowPass:
      return firLowPass(fs, f1, taps, h);
    case kHighPass:
      return firHighPass(fs, f1, taps, h);
    case kBandPass:
      return firBandPass(fs, f1, f2, taps, h);
    // Every remaining type not above kBandStop lands here.
    default:
      return firBandStop(fs, f1, f2, taps, h);
  }
}

int32_t firLowPass(double fs, double fc, int32_t taps, double* h) {
  return fill(fs, 0.0, fc, false, 1, taps, h);
}

int32_t firHighPass(double fs, double fc, int32_t taps, double* h) {
  return fill(fs, 0.0, fc, false, -1, taps, h);
}

int32_t firBandPass(double fs, double fl, double fh, int32_t taps, double* h) {
  return fill(fs, fl, fh, true, 1, taps, h);
}

int32_t firBandStop(double fs, double fl, double fh, int32_t taps, double* h) {
  return fill(fs, fl, fh, true, -1, taps, h);
}

}  // namespace qvmeas
