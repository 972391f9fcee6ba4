/*
 * Builds, designs and runs a cascade of direct-form II sections held in one calloc block.
 * cascadeFilterCreate sizes the block for an order and type, cascadeDesign checks the frequencies
 * and writes every section's coefficients, and cascadeFilter or cascadeFilterRun pass each sample
 * through the sections in turn. The delays stay in the record between calls. The record's counts
 * are the contract between the steps: design needs arrays at least as large as order and type
 * require, and running needs them to match exactly.
 */
#include "measurements/analysis/CascadeFilter.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "measurements/analysis/AnalysisStatus.h"
#include "measurements/analysis/FilterSections.h"

namespace qvmeas {

namespace {

// Each section takes two poles, and an odd order gets one extra section: order 5 gives 3 sections.
// int64 keeps order + 1 from overflowing at INT32_MAX.
int64_t sectionCount(int32_t order) { return (static_cast<int64_t>(order) + 1) / 2; }
int32_t delaysPerSection(int32_t type) { return (type == kBandPass || type == kBandStop) ? 4 : 2; }

// The record's counts must describe s sections of 2 or 4 delays; orders a caller may have changed are
// refused rather than divided by.
bool countsMatch(const CascadeFilter& f) {
  const int64_t s = sectionCount(f.order);
  if (s <= 0) return false;
  // q is the delay count implied by aCount. For example, order 3 (2 sections) with aCount 8,
  // bCount 10 and stateCount 8 gives q 4 and passes, while aCount 6 gives q 3 and is refused.
  const int64_t q = f.aCount / s;
  return (q == 2 || q == 4) && f.aCount == s * q && f.bCount == s * (q + 1) && f.stateCount == f.aCount;
}

// Writes the sections of the Bessel poles: the real pole first for odd orders, then the pairs.
void design(int32_t type, const Prewarp& w, CascadeFilter* f) {
  const int32_t N = f->order;
  const int32_t q = delaysPerSection(type);
  double* a = f->a;
  double* b = f->b;
  auto store = [&](const FilterSection& section) {
    // Sections add feedback times past outputs, but the cascade run subtracts a times its delays,
    // hence the sign flip. For band types, an odd order's real-pole section has only 2 delays, so
    // its upper a and b entries receive zeros.
    for (int32_t m = 0; m < q; ++m) a[m] = -section.feedback[m];
    for (int32_t m = 0; m <= q; ++m) b[m] = section.b[m];
    a += q;
    b += q + 1;
  };
  if (N % 2 != 0) store(realPoleSection(type, 1.0, w));
  // Pairs get rho 1 and sigma -sqrt(1 - g*g), with g stepping down by 2/N from 1 - 1/N. N = 4
  // gives g 0.75 then 0.25, so sigma is -0.661 then -0.968.
  double g = 1.0 - 1.0 / N;
  for (int32_t k = 0; k < N / 2; ++k) {
    store(polePairSection(type, -std::sqrt(1.0 - g * g), 1.0, w));
    g -= 2.0 / N;
  }
}

}  // namespace

CascadeFilter* cascadeFilterCreate(int32_t type, int32_t order) {
  // Casting to unsigned turns a negative type into a large value, so one comparison refuses types
  // below 0 and above kBandStop.
  if (order <= 0 || static_cast<uint32_t>(type) > kBandStop) return nullptr;
  const int64_t s = sectionCount(order);
  const int64_t q = delaysPerSection(type);
  // The check is made on bCount, the larger count, before either count is narrowed to int32_t.
  if ((q + 1) * s > std::numeric_limits<int32_t>::max()) return nullptr;
  const auto aCount = static_cast<int32_t>(q * s);
  const auto bCount = static_cast<int32_t>((q + 1) * s);
  const size_t doubles = static_cast<size_t>(aCount) * 2 + static_cast<size_t>(bCount);
  // The block is the record followed by a, b and state. calloc leaves the state zero, so a new
  // filter starts at rest with reset 0. Order 5 band-stop gives 3 sections, aCount 12, bCount 15
  // and 39 doubles after the record.
  void* block = std::calloc(1, sizeof(CascadeFilter) + doubles * sizeof(double));
  if (block == nullptr) return nullptr;
  auto* f = static_cast<CascadeFilter*>(block);
  f->type = type;
  f->order = order;
  f->reset = 0;
  f->aCount = aCount;
  f->a = reinterpret_cast<double*>(f + 1);
  f->bCount = bCount;
  f->b = f->a + aCount;
  f->stateCount = aCount;
  f->state = f->b + bCount;
  return f;
}

int32_t cascadeDesign(double fs, double f1, double f2, CascadeFilter* filter) {
  if (filter == nullptr) return kAnalysisCascadeMismatch;
  if (filter->order <= 0) return kAnalysisOrderNotPositive;
  const int32_t type = filter->type;
  // Low- and high-pass have no upper edge, so f2 is set halfway between f1 and Nyquist to pass the
  // band checks. With fs 1000, f1 100 gives f2 300, while f1 500 gives f2 500 and fails f1 < f2 as
  // a bad frequency.
  if (type == kLowPass || type == kHighPass) f2 = (fs / 2.0 + f1) / 2.0;
  // The tests are written with ! so that NaN fails each of them.
  if (!(f1 > 0.0) || !(f2 > 0.0) || !(f1 < f2) || !(fs > 0.0)) return kAnalysisBadFrequency;
  if (f2 > fs / 2.0 || f1 > fs / 2.0) return kAnalysisAboveNyquist;
  const int64_t s = sectionCount(filter->order);
  const int64_t q = delaysPerSection(type);
  // Larger arrays pass this check; only the first s sections are written.
  if (filter->aCount < q * s || filter->bCount < (q + 1) * s) return kAnalysisCascadeMismatch;
  switch (type) {
    case kLowPass:
      cascadeLowPass(fs, f1, filter);
      break;
    case kHighPass:
      cascadeHighPass(fs, f1, filter);
      break;
    case kBandPass:
      cascadeBandPass(fs, f1, f2, filter);
      break;
    case kBandStop:
      cascadeBandStop(fs, f1, f2, filter);
      break;
    default:
      break;
  }
  return kAnalysisSuccess;
}

void cascadeLowPass(double fs, double fc, CascadeFilter* filter) {
  design(kLowPass, prewarpEdge(fs, fc), filter);
}

void cascadeHighPass(double fs, double fc, CascadeFilter* filter) {
  design(kHighPass, prewarpEdge(fs, fc), filter);
}

void cascadeBandPass(double fs, double fl, double fh, CascadeFilter* filter) {
  design(kBandPass, prewarpBand(fs, fl, fh), filter);
}

void cascadeBandStop(double fs, double fl, double fh, CascadeFilter* filter) {
  design(kBandStop, prewarpBand(fs, fl, fh), filter);
}

int32_t cascadeFilter(const double* x, int32_t n, CascadeFilter* filter, double* y) {
  if (filter == nullptr || !countsMatch(*filter)) return kAnalysisCascadeMismatch;
  // The clear happens here, not in cascadeFilterRun, so calling the run directly keeps the old
  // state even when reset is set.
  if (filter->reset != 0) {
    for (int32_t i = 0; i < filter->stateCount; ++i) filter->state[i] = 0.0;
    filter->reset = 0;
  }
  return cascadeFilterRun(x, n, filter, y);
}

int32_t cascadeFilterRun(const double* x, int32_t n, CascadeFilter* filter, double* y) {
  if (n <= 0) return kAnalysisSamplesNotPositive;
  if (filter == nullptr || !countsMatch(*filter)) return kAnalysisCascadeMismatch;
  const int64_t sections = sectionCount(filter->order);
  const int32_t q = static_cast<int32_t>(filter->aCount / sections);
  for (int32_t i = 0; i < n; ++i) {
    double v = x[i];
    const double* a = filter->a;
    const double* b = filter->b;
    double* st = filter->state;
    for (int64_t j = 0; j < sections; ++j, a += q, b += q + 1, st += q) {
      double w = v;
      // st[m] holds the w from m + 1 samples back; w is the input minus the fed-back delays.
      for (int32_t m = 0; m < q; ++m) w -= a[m] * st[m];
      v = b[0] * w;
      for (int32_t m = 0; m < q; ++m) v += b[m + 1] * st[m];
      // Shifting from the top down ages each delay by one step before the newest w goes into
      // st[0].
      for (int32_t m = q - 1; m > 0; --m) st[m] = st[m - 1];
      st[0] = w;
    }
    // x[i] is read before y[i] is written and no other index is touched, so y may be x.
    y[i] = v;
  }
  return kAnalysisSuccess;
}

}  // namespace qvmeas
