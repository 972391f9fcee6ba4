/*
 * Edge timing and shape measurements of a record, all built on per-pair level crossings. crosses
 * decides whether a sample pair meets a level, crossingTime places that meeting by linear
 * interpolation, and findEdge scans pairs until both reference levels have been crossed. Rise/fall
 * time and slew rate work from start and end levels taken from inputs. Overshoot and preshoot take
 * the min/max over spans fixed by the edges found. Each computation answers 1.0 once reading its
 * first inputs leaves the engine status other than success.
 */
#include "measurements/edgeMeas.h"

#include <algorithm>

#include "measurements/measKeys.h"
#include "measurements/measStatus.h"

namespace qvmeas {

namespace {

// A pair that sits flat on the level is no transition: without this a constant record would have an
// edge of zero time at every pair.
bool crosses(const double* data, uint32_t j, double level) {
  // The product is zero or negative when the samples lie on opposite sides of the level or one
  // sits on it: 0 and 2 against level 1 give -1 * 1 = -1.
  return data[j] != data[j + 1] && (data[j] - level) * (data[j + 1] - level) <= 0;
}

// Linear interpolation in x units from the record start: data 0 and 2 at pair j with level 1 give
// d = -2, so (j + 0.5) * xIncrement.
double crossingTime(const double* data, uint32_t j, double level, double xIncrement) {
  double d = data[j] - data[j + 1];
  // Keeps the division defined for a flat pair; in this file crosses has already rejected such a
  // pair before any call.
  if (d == 0) d = 1;
  return (j + (data[j] - level) / d) * xIncrement;
}

// One edge: pairs from `from` on until both levels have been crossed. An L crossing means falling, an
// H crossing rising when it ends above L.
struct Edge {
  bool low = false;
  bool high = false;
  bool rising = false;
  uint32_t lowIndex = 0;
  uint32_t highIndex = 0;
  uint32_t end = 0;   // the pair of the last crossing that set the direction
  uint32_t stop = 0;  // the pair after which the scan stopped

  bool complete() const { return low && high; }
};

// If the loop ends without both crossings, stop is the last pair examined and the edge stays
// incomplete; with fewer than two samples nothing is scanned and every field keeps its default.
Edge findEdge(const double* data, uint32_t count, uint32_t from, double L, double H) {
  Edge e;
  for (uint32_t j = from; j + 1 < count; ++j) {
    e.stop = j;
    if (crosses(data, j, L)) {
      e.low = true;
      e.rising = false;
      e.lowIndex = j;
      e.end = j;
    }
    // Checked after L, so when one pair crosses both levels, a rise ending above L overrides the
    // falling direction set just before.
    if (crosses(data, j, H)) {
      e.high = true;
      e.highIndex = j;
      if (data[j + 1] > L) {
        e.rising = true;
        e.end = j;
      }
    }
    if (e.complete()) break;
  }
  return e;
}

}  // namespace

double measRiseFallTime::compute(const double* data, uint32_t count, double xIncrement, double) {
  const double start = evaluateInput(kKeyStartLevel);
  const double end = evaluateInput(kKeyEndLevel);
  if (status() != kMeasSuccess) return 1.0;
  bool started = false;
  double tStart = 0.0;
  // Each later start crossing moves tStart forward, so the latest one wins; the same pair is also
  // tested against the end level, so one steep pair can cross both.
  for (uint32_t j = 0; j + 1 < count; ++j) {
    if (crosses(data, j, start)) {
      tStart = crossingTime(data, j, start, xIncrement);
      started = true;
    } else if (!started) {
      continue;
    }
    if (crosses(data, j, end)) {
      const double tEnd = crossingTime(data, j, end, xIncrement);
      // An end crossing placed before the start time is ignored and the scan goes on.
      if (tStart <= tEnd) return tEnd - tStart;
    }
  }
  // With no start crossing followed by an end crossing, the status is set and the cached previous
  // value is returned.
  status() = kMeasNoCompleteEdge;
  return value;
}

double measSlewRate::compute(const double*, uint32_t, double, double) {
  const double t = evaluateInput(kKeyEdgeTime);
  if (status() != kMeasSuccess) return 1.0;
  if (t == 0) return fail(kMeasZeroEdgeTime);
  // Read into a local so that the start level is evaluated before the end level; the order of
  // operands within one expression is unspecified.
  const double from = evaluateInput(kKeyStartLevel);
  return (from - evaluateInput(kKeyEndLevel)) / t;
}

double measOvershoot::compute(const double* data, uint32_t count, double xIncrement, double) {
  const double L = evaluateInput(kKeyLowRefVolts);
  const double H = evaluateInput(kKeyHighRefVolts);
  const double M = evaluateInput(kKeyMidRefVolts);
  if (status() != kMeasSuccess) return 1.0;
  const Edge edge = findEdge(data, count, 0, L, H);
  // The settling span ends halfway to the next mid-level crossing.
  uint32_t length = count - edge.end;
  for (uint32_t j = edge.stop + 1; j + 1 < count; ++j) {
    if (crosses(data, j, M) && (j + 1 - edge.end) / 2 > 0) {
      length = (j + 1 - edge.end) / 2;
      break;
    }
  }
  if (!edge.complete()) return fail(kMeasNoCompleteEdge);
  double lo = 0.0, hi = 0.0;
  minMax(data + edge.end, length, &lo, &hi);
  const double amplitude = evaluateInput(kKeyAmplitude);
  const double level = evaluateInput(edge.rising ? kKeyHigh : kKeyLow);
  if (status() != kMeasSuccess) return 1.0;
  // A rising edge overshoots above the high level, a falling one below the low level.
  return (edge.rising ? hi - level : level - lo) * 100 / amplitude;
}

double measPreshoot::compute(const double* data, uint32_t count, double xIncrement, double) {
  const double L = evaluateInput(kKeyLowRefVolts);
  const double H = evaluateInput(kKeyHighRefVolts);
  if (status() != kMeasSuccess) return 1.0;
  const Edge first = findEdge(data, count, 0, L, H);
  if (!first.complete()) return fail(kMeasNoCompleteEdge);
  // The second edge is searched from the pair after the first edge's scan stopped.
  const Edge second = findEdge(data, count, first.stop + 1, L, H);
  // With one edge only, the window runs from the record start to that edge's earliest crossing.
  uint32_t from = 0, to = std::min(first.lowIndex, first.highIndex);
  bool rising = first.rising;
  if (second.complete()) {
    to = std::min(second.lowIndex, second.highIndex);
    // Between two edges the window starts halfway between their crossings of the level the second
    // edge meets first (H on a tie). High crossings at 20 and 80, with the second low crossing at
    // 90, give from 50 and to 80.
    from = second.highIndex <= second.lowIndex ? (first.highIndex + second.highIndex) / 2
                                               : (first.lowIndex + second.lowIndex) / 2;
    rising = second.rising;
  }
  double lo = 0.0, hi = 0.0;
  minMax(data + from, to - from + 1, &lo, &hi);
  const double amplitude = evaluateInput(kKeyAmplitude);
  const double level = evaluateInput(rising ? kKeyLow : kKeyHigh);
  if (status() != kMeasSuccess) return 1.0;
  // Before a rising edge the record dips below the low level; before a falling one it rises above
  // the high level.
  return (rising ? level - lo : hi - level) * 100 / amplitude;
}

}  // namespace qvmeas
