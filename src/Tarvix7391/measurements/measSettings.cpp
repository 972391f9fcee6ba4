/*
 * Holds the measurement settings' defaults, their whole-struct copy, a field-by-field comparison
 * and a validity check that returns the status of the first failing rule. The checks run in a
 * fixed order, so a settings set with several bad fields reports only the earliest.
 */
#include "measurements/measSettings.h"

#include <cmath>

#include "measurements/measStatus.h"

namespace qvmeas {

void measSettings::setDefaults() {
  // With refLevelUnits 1, these three are percentages and pass validate in order: 10 ≤ 50 ≤ 90.
  lowRef = 10.0;
  midRef = 50.0;
  highRef = 90.0;
  // 2 selects BaseTop in the header's encoding, and firWindow 0 below is no window.
  percentageMethod = 2;
  refLevelUnits = 1;
  hysteresis = 0.001;
  otherChannel = nullptr;
  lastAcqHistogramSize = 256;
  statisticsMode = 1;
  voltageHistogramSize = 256;
  voltageHistogramLow = -10.0;
  voltageHistogramHigh = 10.0;
  timeHistogramSize = 256;
  timeHistogramLowTime = -0.0005;
  timeHistogramHighTime = 0.0005;
  timeHistogramLowVolts = -10.0;
  timeHistogramHighVolts = 10.0;
  polyInterpolationOrder = 1;
  interpolationSamplingFactor = 5.0;
  filterCutoffFreq = 500000.0;
  filterCenterFreq = 500000.0;
  filterWidth = 100000.0;
  filterRipple = 0.1;
  filterTransientPercent = 20.0;
  filterType = 0;
  filterOrder = 2;
  filterTaps = 25;
  firWindow = 0;
  arrayOffset = 0.0;
  arrayGain = 1.0;
}

// Plain assignment also copies the otherChannel pointer, so both copies name the same companion
// library.
void measSettings::copy(const measSettings& other) { *this = other; }

bool measSettings::equals(const measSettings& o) const {
  // otherChannel compares by address, so pointing at another library counts as a change even when
  // every number matches.
  return lowRef == o.lowRef && midRef == o.midRef && highRef == o.highRef &&
         percentageMethod == o.percentageMethod && refLevelUnits == o.refLevelUnits &&
         hysteresis == o.hysteresis && otherChannel == o.otherChannel &&
         lastAcqHistogramSize == o.lastAcqHistogramSize && statisticsMode == o.statisticsMode &&
         voltageHistogramSize == o.voltageHistogramSize && voltageHistogramLow == o.voltageHistogramLow &&
         voltageHistogramHigh == o.voltageHistogramHigh && timeHistogramSize == o.timeHistogramSize &&
         timeHistogramLowTime == o.timeHistogramLowTime && timeHistogramHighTime == o.timeHistogramHighTime &&
         timeHistogramLowVolts == o.timeHistogramLowVolts &&
         timeHistogramHighVolts == o.timeHistogramHighVolts &&
         polyInterpolationOrder == o.polyInterpolationOrder &&
         interpolationSamplingFactor == o.interpolationSamplingFactor &&
         filterCutoffFreq == o.filterCutoffFreq && filterCenterFreq == o.filterCenterFreq &&
         filterWidth == o.filterWidth && filterRipple == o.filterRipple &&
         filterTransientPercent == o.filterTransientPercent && filterType == o.filterType &&
         filterOrder == o.filterOrder && filterTaps == o.filterTaps && firWindow == o.firWindow &&
         arrayOffset == o.arrayOffset && arrayGain == o.arrayGain;
}

uint32_t measSettings::validate() const {
  // Every check is written so that a NaN fails it: a non-finite setting gets the setting's own status
  // instead of reaching a conversion to a length or an index.
  auto outsidePercent = [](double v) { return !(v >= 0.0 && v <= 100.0); };
  auto finite = [](double a, double b) { return std::isfinite(a) && std::isfinite(b); };
  // The 0 to 100 limits apply only to percentages; in volts, any finite levels in order pass. For
  // example, units 0 with levels -2, 0, 3 pass here and at the next two checks.
  if (refLevelUnits == 1 && (outsidePercent(lowRef) || outsidePercent(midRef) || outsidePercent(highRef))) {
    return kMeasBadRefLevels;
  }
  if (!finite(lowRef, midRef) || !std::isfinite(highRef)) return kMeasBadRefLevels;
  // Order is checked before the units are: units 2 with low 60 and mid 50 gives kMeasBadRefLevels,
  // never kMeasBadRefUnits.
  if (lowRef > midRef || midRef > highRef) return kMeasBadRefLevels;
  // Counts and sizes become buffer lengths and indexes: negative ones are refused like 0.
  if (filterOrder <= 0) return kMeasBadFilterOrder;
  if (polyInterpolationOrder <= 0) return kMeasBadInterpolationOrder;
  if (filterType < 0 || filterType > 3) return kMeasBadFilterType;
  if (filterTaps <= 0) return kMeasBadTaps;
  if (!(interpolationSamplingFactor > 0.0) || !std::isfinite(interpolationSamplingFactor)) {
    return kMeasBadSamplingFactor;
  }
  // 100 is excluded, so a transient that takes the whole record is refused.
  if (!(filterTransientPercent >= 0.0 && filterTransientPercent < 100.0)) return kMeasBadTransientPercent;
  if (percentageMethod < 0 || percentageMethod > 2) return kMeasBadPercentageMethod;
  if (refLevelUnits != 0 && refLevelUnits != 1) return kMeasBadRefUnits;
  // Any one of the three histogram sizes at 0 or below fails them all with one status.
  if (lastAcqHistogramSize <= 0 || voltageHistogramSize <= 0 || timeHistogramSize <= 0) {
    return kMeasBadHistogramSize;
  }
  // Settings whose range a filter or histogram checks only when it runs: their non-finite values
  // are refused here with the status that check gives.
  if (!finite(filterCutoffFreq, filterCenterFreq) || !std::isfinite(filterWidth)) return kMeasFrequencyRange;
  if (!std::isfinite(filterRipple)) return kMeasBadRipple;
  if (!finite(voltageHistogramLow, voltageHistogramHigh) || !finite(timeHistogramLowTime, timeHistogramHighTime) ||
      !finite(timeHistogramLowVolts, timeHistogramHighVolts)) {
    // Only finiteness is tested here, so a low limit above its high limit passes this check.
    return kMeasEmptyHistogramRange;
  }
  return kMeasSuccess;
}

}  // namespace qvmeas
