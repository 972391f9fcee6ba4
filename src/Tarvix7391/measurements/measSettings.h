#pragma once

#include <cstdint>

namespace qvmeas {

class measLib;

// The measurement settings: written field by field by the plug-in session, read by every measurement.
struct measSettings {
  measSettings() { setDefaults(); }

  double lowRef;
  double midRef;
  double highRef;
  int32_t percentageMethod;  // 0 LowHigh, 1 MinMax, 2 BaseTop
  int32_t refLevelUnits;     // 0 volts, 1 percentage
  double hysteresis;
  measLib* otherChannel;
  int32_t lastAcqHistogramSize;
  int32_t statisticsMode;
  int32_t voltageHistogramSize;
  double voltageHistogramLow;
  double voltageHistogramHigh;
  int32_t timeHistogramSize;
  double timeHistogramLowTime;
  double timeHistogramHighTime;
  double timeHistogramLowVolts;
  double timeHistogramHighVolts;
  int32_t polyInterpolationOrder;
  double interpolationSamplingFactor;
  double filterCutoffFreq;
  double filterCenterFreq;
  double filterWidth;
  double filterRipple;
  double filterTransientPercent;
  int32_t filterType;
  int32_t filterOrder;
  int32_t filterTaps;
  int32_t firWindow;  // 0 none, 409 Hanning, 410 Flat Top, 420 Hamming, 423 Triangle, 424 Blackman
  double arrayOffset;
  double arrayGain;

  void setDefaults();
  void copy(const measSettings& other);
  // Doubles compare as numbers: a NaN field never equals.
  bool equals(const measSettings& other) const;
  // The status of the first setting out of range, 0 when all are usable.
  uint32_t validate() const;
};

}  // namespace qvmeas
