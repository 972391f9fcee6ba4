/*
 * Turns the low, mid and high reference settings into volts: each compute hands its own setting to
 * the shared refLevelVolts, which returns it as is in volt units and otherwise evaluates the two
 * span inputs its percentage method picks.
 */
#include "measurements/refLevelMeas.h"

#include "measurements/measKeys.h"
#include "measurements/measSettings.h"

namespace qvmeas {

double measLowRefVolts::refLevelVolts(double level) {
  const measSettings& s = settings();
  if (s.refLevelUnits == 0) return level;
  // Percent to fraction: a level of 50 gives 0.5, so with minimum -1 V and peak-to-peak 4 V the
  // default branch returns 1 V.
  const double p = level * 0.01;
  switch (s.percentageMethod) {
    case 2: {
      const double base = evaluateInput(kKeyBase);
      return base + p * evaluateInput(kKeyTopMinusBase);
    }
    case 0: {
      const double low = evaluateInput(kKeyLow);
      return low + p * evaluateInput(kKeyAmplitude);
    }
    default: {
      const double min = evaluateInput(kKeyMinimum);
      return min + p * evaluateInput(kKeyPeakToPeak);
    }
  }
}

double measLowRefVolts::compute(const double*, uint32_t, double, double) {
  return refLevelVolts(settings().lowRef);
}

double measMidRefVolts::compute(const double*, uint32_t, double, double) {
  return refLevelVolts(settings().midRef);
}

double measHighRefVolts::compute(const double*, uint32_t, double, double) {
  return refLevelVolts(settings().highRef);
}

}  // namespace qvmeas
