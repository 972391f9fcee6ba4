// What the vertical search keeps per channel while auto-setup runs.
#pragma once

#include "ivibinding/IviEngine.h"

namespace tarvixcommon {

struct tAutoSetupChannelInfo {
  // Ranges are volts at the probe tip.
  ViReal64 smallestRange = 0.0;
  ViReal64 largestRange = 0.0;
  ViReal64 probeAttenuation = 1.0;
  ViReal64 currentRange = 0.0;
  ViBoolean done = 0;
  ViBoolean signalFound = 0;
  ViReal64 minimumVoltage = 0.0;
  ViReal64 maximumVoltage = 0.0;
  ViReal64 triggerLevel = 0.0;
  ViReal64 inputImpedance = 0.0;
  ViInt32 coupling = 0;
  IviRangeTablePtr rangeTable = nullptr;
  IviRangeTablePtr thresholdTable = nullptr;
  ViBoolean enabled = 0;
};

}  // namespace tarvixcommon
