#pragma once

#include <cstdint>

namespace qvmeas {

// Status codes shared by the numeric and filter routines; the measurement library maps them to its own.
enum AnalysisStatus : int32_t {
  kAnalysisSuccess = 0,
  kAnalysisOutOfMemory = -20001,
  kAnalysisSamplesNotPositive = -20003,
  kAnalysisSamplesNotPowerOfTwo = -20009,
  kAnalysisIntervalNotPositive = -20016,
  kAnalysisAboveNyquist = -20020,
  kAnalysisOrderNotPositive = -20021,
  kAnalysisBadFrequency = -20023,
  kAnalysisRippleNotPositive = -20024,
  kAnalysisTapsNotOdd = -20033,
  kAnalysisEqualAbscissas = -20049,
  kAnalysisUnknownFilterType = -20061,
  kAnalysisCascadeMismatch = -20066,
};

// Filter-type codes of every filter design.
enum FilterType : int32_t {
  kLowPass = 0,
  kHighPass = 1,
  kBandPass = 2,
  kBandStop = 3,
};

}  // namespace qvmeas
