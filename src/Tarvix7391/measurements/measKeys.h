/*
 * Gives fixed unsigned 32-bit numbers to the inputs a measurement can rest on: level and timing
 * results, spectra, histogram statistics, reference levels and the operands of channel arithmetic.
 * Only names and values are declared here.
 */
#pragma once

#include <cstdint>

namespace qvmeas {

// Keys of the inputs and partners in a measurement's dependency table.
enum measKey : uint32_t {
  // The values have gaps (3, then 5 to 12, then 14), so each is a key to match, not a dense array
  // index.
  kKeyPeriod = 3,
  kKeyPeakToPeak = 5,
  kKeyMaximum = 6,
  kKeyMinimum = 7,
  kKeyHigh = 8,
  kKeyLow = 9,
  kKeyAverage = 10,
  kKeyWidthNegative = 11,
  kKeyWidthPositive = 12,
  kKeyDutyPositive = 14,
  kKeyAmplitude = 15,
  kKeyCycleAverage = 17,
  kKeyLastAcqHistogram = 20,
  kKeyLowRefVolts = 21,
  kKeyMidRefVolts = 22,
  kKeyHighRefVolts = 23,
  kKeyBase = 27,
  kKeyTop = 28,
  kKeyAmpSpectrum = 29,
  kKeyPhaseSpectrum = 30,
  kKeyFftAmplitude = 32,
  kKeyDcEstimate = 35,
  kKeyTimeDelay = 37,
  kKeyTopMinusBase = 38,
  kKeyHistMean = 50,
  kKeyHistStdev = 51,
  kKeyHistMedian = 53,
  kKeyHistHits = 54,
  kKeyHistMax = 55,
  kKeyHistMin = 56,
  kKeyHistogram = 57,
  kKeyHistWithin2 = 59,
  kKeyHistWithin3 = 60,
  kKeySource = 61,
  kKeyMinuend = 62,
  kKeySubtrahend = 63,
  kKeyStartLevel = 64,
  kKeyEndLevel = 65,
  kKeyEdgeTime = 66,
  kKeyDbSpectrum = 67,
  kKeyNewHits = 68,
  kKeyHistMode = 69,
};

}  // namespace qvmeas
