/*
 * Turns prewarped frequencies and analog pole positions into bilinear-transform recurrences and
 * runs them in place. prewarpEdge or prewarpBand supply c, or W and P. realPoleSection and
 * polePairSection build a FilterSection of 1, 2 or 4 delays for each of the four types. runSection
 * then picks the fixed-size loop matching the section's order.
 */
#include "measurements/analysis/FilterSections.h"

#include <cmath>

namespace qvmeas {

namespace {

constexpr double kPi = 3.141592653589793;

template <int Q>
void runDelays(double* y, int32_t n, const FilterSection& s) {
  // This is direct form I: xd and yd keep the last Q inputs and outputs, newest first, from zero
  // at each call. Feedback terms are added, not subtracted.
  double xd[Q] = {};
  double yd[Q] = {};
  for (int32_t i = 0; i < n; ++i) {
    const double xi = y[i];
    double acc = s.b[0] * xi;
    for (int j = 0; j < Q; ++j) acc += s.b[j + 1] * xd[j] + s.feedback[j] * yd[j];
    for (int j = Q - 1; j > 0; --j) {
      xd[j] = xd[j - 1];
      yd[j] = yd[j - 1];
    }
    xd[0] = xi;
    yd[0] = acc;
    y[i] = acc;
  }
}

}  // namespace

Prewarp prewarpEdge(double fs, double fc) {
  Prewarp w;
  // fs 1000 and fc 250 give c = tan(pi/4) = 1; bandwidth and product stay 0.
  w.c = std::tan(kPi * fc / fs);
  return w;
}

Prewarp prewarpBand(double fs, double fl, double fh) {
  const double tl = std::tan(kPi * fl / fs);
  const double th = std::tan(kPi * fh / fs);
  Prewarp w;
  // fs 1000 with edges 125 and 375 gives tangents 0.414 and 2.414, so W is 2 and P is 1.
  w.bandwidth = th - tl;
  w.product = tl * th;
  return w;
}

FilterSection realPoleSection(int32_t type, double s0, const Prewarp& w) {
  FilterSection s;
  const double P = w.product;
  const double G = 1.0 + P;
  switch (type) {
    case kLowPass: {
      const double c = w.c * s0;
      s.order = 1;
      // The DC gain is 1: with c 1 both b values are 0.5 and the feedback is 0, so y[i] = (x[i] +
      // x[i-1]) / 2.
      s.b[0] = s.b[1] = c / (1.0 + c);
      s.feedback[0] = (1.0 - c) / (1.0 + c);
      break;
    }
    case kHighPass: {
      const double c = w.c / s0;
      s.order = 1;
      s.b[0] = 1.0 / (1.0 + c);
      // Opposite b values put a zero at DC.
      s.b[1] = -s.b[0];
      s.feedback[0] = (1.0 - c) / (1.0 + c);
      break;
    }
    case kBandPass: {
      const double W = w.bandwidth * s0;
      s.order = 2;
      s.b[0] = W / (G + W);
      // b[1] stays 0, so the numerator is b0 (1 - z^-2), with zeros at DC and Nyquist.
      s.b[2] = -s.b[0];
      s.feedback[0] = 2.0 * (1.0 - P) / (G + W);
      s.feedback[1] = -(G - W) / (G + W);
      break;
    }
    case kBandStop: {
      const double W = w.bandwidth / s0;
      s.order = 2;
      s.b[0] = s.b[2] = G / (G + W);
      s.b[1] = -2.0 * (1.0 - P) / (G + W);
      s.feedback[0] = 2.0 * (1.0 - P) / (G + W);
      s.feedback[1] = -(G - W) / (G + W);
      break;
    }
    // An unknown type leaves order 0, which runSection skips.
    default:
      break;
  }
  return s;
}

FilterSection polePairSection(int32_t type, double sigma, double rho, const Prewarp& w) {
  FilterSection s;
  const double c = w.c;
  const double W = w.bandwidth;
  const double P = w.product;
  // The two band sections share their feedback, with t and M of their own.
  auto bandFeedback = [&s, P](double t, double M) {
    const double U = M + 1.0 + t * (1.0 + P) + P * P;
    s.order = 4;
    s.feedback[0] = (2.0 * t * (1.0 - P) + 4.0 - 4.0 * P * P) / U;
    s.feedback[1] = -(6.0 - 2.0 * M + 6.0 * P * P) / U;
    s.feedback[2] = (4.0 - 2.0 * t * (1.0 - P) - 4.0 * P * P) / U;
    s.feedback[3] = -(1.0 - t + M - t * P + P * P) / U;
    return U;
  };
  switch (type) {
    case kLowPass: {
      // With c 1, sigma -0.7071 and rho 1: D is 3.414, b is 0.293, 0.586, 0.293 and the feedback
      // is 0 and -0.172. The b sum of 1.172 equals 1 minus the feedback sum, so the DC gain is 1.
      const double D = 1.0 - 2.0 * c * sigma + rho * c * c;
      s.order = 2;
      s.b[0] = s.b[2] = rho * c * c / D;
      s.b[1] = 2.0 * s.b[0];
      s.feedback[0] = (2.0 - 2.0 * rho * c * c) / D;
      s.feedback[1] = -(1.0 + 2.0 * c * sigma + rho * c * c) / D;
      break;
    }
    case kHighPass: {
      const double D = rho - 2.0 * c * sigma + c * c;
      s.order = 2;
      s.b[0] = s.b[2] = rho / D;
      s.b[1] = -2.0 * s.b[0];
      s.feedback[0] = 2.0 * (rho - c * c) / D;
      s.feedback[1] = -(rho + 2.0 * c * sigma + c * c) / D;
      break;
    }
    case kBandPass: {
      const double U = bandFeedback(-2.0 * W * sigma, 2.0 * P + rho * W * W);
      // b[1] and b[3] stay 0, so the numerator is rho W^2 (1 - z^-2)^2 / U.
      s.b[0] = s.b[4] = rho * W * W / U;
      s.b[2] = -2.0 * s.b[0];
      break;
    }
    case kBandStop: {
      const double U = bandFeedback(-2.0 * W * sigma / rho, 2.0 * P + W * W / rho);
      s.b[0] = s.b[4] = (1.0 + 2.0 * P + P * P) / U;
      s.b[1] = s.b[3] = -(4.0 * (1.0 - P * P) / U);
      s.b[2] = (6.0 - 4.0 * P + 6.0 * P * P) / U;
      break;
    }
    default:
      break;
  }
  return s;
}

void runSection(double* y, int32_t n, const FilterSection& section) {
  switch (section.order) {
    case 1:
      runDelays<1>(y, n, section);
      break;
    case 2:
      runDelays<2>(y, n, section);
      break;
    case 4:
      runDelays<4>(y, n, section);
      break;
    // Any other order, such as the 0 of an unknown type, leaves y unchanged.
    default:
      break;
  }
}

}  // namespace qvmeas
