/*
 * Maps result codes from the numeric and filter routines to library statuses.
 */
#include "measurements/measStatus.h"

#include "measurements/analysis/AnalysisStatus.h"

namespace qvmeas {

uint32_t measStatusFromNumeric(int32_t code) {
  switch (code) {
    case kAnalysisSuccess:
      return kMeasSuccess;
    case kAnalysisOutOfMemory:
      return kMeasOutOfMemory;
    case kAnalysisSamplesNotPositive:
      return kMeasNoWaveform;
    case kAnalysisSamplesNotPowerOfTwo:
      return kMeasNotPowerOfTwo;
    case kAnalysisIntervalNotPositive:
      return kMeasBadXIncrement;
    case kAnalysisAboveNyquist:
    // Both frequency codes become one status, so a caller cannot tell which check failed.
    case kAnalysisBadFrequency:
      return kMeasFrequencyRange;
    case kAnalysisOrderNotPositive:
      return kMeasBadFilterOrder;
    case kAnalysisRippleNotPositive:
      return kMeasBadRipple;
    case kAnalysisTapsNotOdd:
      return kMeasBadTaps;
    case kAnalysisUnknownFilterType:
      return kMeasBadFilterType;
    case kAnalysisCascadeMismatch:
      return kMeasCascadeMismatch;
    default:
      // Any code not listed, including a new one, becomes kMeasOtherNumeric rather than passing
      // through.
      return kMeasOtherNumeric;
  }
}

}  // namespace qvmeas
