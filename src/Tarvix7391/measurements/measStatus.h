#pragma once

#include <cstdint>

namespace qvmeas {

// Statuses of the measurement library (0 success); the plug-in turns a nonzero one into an IVI error.
enum measStatus : uint32_t {
  kMeasSuccess = 0,
  kMeasTooFewCrossings = 1,
  kMeasZeroWidthHistogram = 2,
  kMeasNoCompleteEdge = 3,
  kMeasOutOfMemory = 4,
  kMeasConstructionFailed = 5,
  kMeasUnknownId = 6,
  kMeasNoWaveform = 7,
  kMeasBadRefLevels = 8,
  kMeasBadRefUnits = 9,
  kMeasBadXIncrement = 10,
  kMeasBadPercentageMethod = 11,
  kMeasEmptyCycle = 12,
  kMeasBadStatisticsMode = 15,
  kMeasTooFewHits = 16,
  kMeasZeroEdgeTime = 20,
  kMeasInterpolationWindow = 21,
  kMeasZeroDbReference = 26,
  kMeasChainFull = 30,
  kMeasNotPowerOfTwo = 31,
  kMeasBadFilterOrder = 32,
  kMeasFrequencyRange = 33,
  kMeasBadRipple = 34,
  kMeasBadFilterType = 35,
  kMeasBadTaps = 36,
  kMeasCascadeMismatch = 37,
  kMeasOtherNumeric = 38,
  kMeasBadHistogramSize = 39,
  kMeasNullOutput = 40,
  kMeasBadInterpolationOrder = 41,
  kMeasBadSamplingFactor = 42,
  kMeasBadTransientPercent = 43,
  kMeasEmptyHistogramRange = 44,
  kMeasBadFirWindow = 45,
  kMeasOtherChannelIsThis = 46,
  kMeasOtherChannelChained = 47,
  kMeasNaNResult = 48,
  kMeasSpectrumTooShort = 49,
};

// Maps a code of the numeric and filter routines to a library status.
uint32_t measStatusFromNumeric(int32_t code);

}  // namespace qvmeas
