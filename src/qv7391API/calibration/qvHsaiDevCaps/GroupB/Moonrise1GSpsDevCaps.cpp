/*
 * Assigns the 1 GS/s model's constants to the fields it inherits from GroupBDevCaps: channel count
 * and resolution, nine vertical ranges, coupling and impedance sets with their defaults, bandwidth
 * and offset tables per impedance, clock sources and rates, and DAC and settling values.
 */
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"

namespace hsaiGroupB {

Moonrise1GSpsDevCaps::~Moonrise1GSpsDevCaps() = default;

// Assignments rather than insertions, so a second call leaves the same tables.
void Moonrise1GSpsDevCaps::initialize() {
  modelConstantA = 7;
  numberOfChannels = 2;
  resolution = 14;
  // Keys 1..9 give the same volts as verticalRangeToVolts, and rangeCount below counts these nine
  // entries.
  verticalRanges = {{1, 0.25}, {2, 0.5},  {3, 1.0},  {4, 2.5},  {5, 5.0},
                    {6, 10.0}, {7, 25.0}, {8, 50.0}, {9, 100.0}};
  // This is range 5, and checkChannelSettings refuses ranges 6 and up at impedance 1.
  maximumRange50Ohm = 5.0;
  maximumRange1MOhm = 100.0;
  rangeCount = 9;
  validCouplings = {1, 2};
  defaultCoupling = 1;
  validImpedances = {1, 2};
  defaultImpedance = 2;
  bandwidths50Ohm = {{0, 1.5e8}, {1, 4e8}};
  bandwidths1MOhm = {{0, 1.5e8}, {1, 3e8}};
  maximumBandwidth50Ohm = 4e8;
  maximumBandwidth1MOhm = 3e8;
  // Only a zero offset at 50 ohm.
  minimumOffset50Ohm = 0.0;
  maximumOffset50Ohm = 0.0;
  // From 2.5 V up the 1 Mohm bound is 250 V minus half the range.
  minimumOffsets1MOhm = {{1, -5.0},   {2, -5.0},   {3, -5.0},   {4, -248.75}, {5, -247.5},
                         {6, -245.0}, {7, -237.5}, {8, -225.0}, {9, -200.0}};
  // Mirrors the minimums, so range 9 (100 V) gives 250 − 50 = 200.
  maximumOffsets1MOhm = {{1, 5.0},   {2, 5.0},   {3, 5.0},   {4, 248.75}, {5, 247.5},
                         {6, 245.0}, {7, 237.5}, {8, 225.0}, {9, 200.0}};
  // Steps in the same groups of three as verticalRangeToAttenuationPath: 5, then 10, then 25.
  offsetLimits = {{1, 5.0},  {2, 5.0},  {3, 5.0},  {4, 10.0}, {5, 10.0},
                  {6, 10.0}, {7, 25.0}, {8, 25.0}, {9, 25.0}};
  minimumReferenceClockRate = 1e7;
  maximumReferenceClockRate = 1e7;
  validReferenceClockSources = {0, 1, 2, 3};
  validExternalSampleClockSources = {0, 1};
  // The external sample clock is fixed at 1e9, the same as sampleRate, and dataClockRate is one
  // eighth of that.
  minimumExternalSampleClockRate = 1e9;
  maximumExternalSampleClockRate = 1e9;
  sampleRate = 1e9;
  dataClockRate = 1.25e8;
  validExportedClocks = {0, 2};
  validOutputTerminals = {0, 1, 2};
  dacCodePairs = {{65535, 0}, {65535, 0}, {2047, 0}, {4095, 0}, {4095, 0}};
  phaseDacSettlingTime = 750000;
  noReferenceSettlingTime = 10000;
  overloadRecoveryDelay = 10;
  settlingParameter0 = 100000;
  settlingParameter1 = 75000;
  settlingParameter2 = 1;
  settlingParameter3 = {{1, 50000}, {2, 100000}};
  settlingParameter5 = 50000;
  spareSettlingValueA = 1250000;
  spareSettlingValueB = 200000;
  calDacSettlingTime = 500000;
  maximumSampleRate = 1e9;
  dcPowerTimeout = 100;
  modelConstantB = 50;
  tdcClockPeriod = 4e-9;
  // Equals one period of the 1e9 sample rate.
  phaseAdjustmentPeriod = 1e-9;
  frontEndCode = 0;
  spareCode = 920;
  clockDividerKind = 0;
  coarseStepMultiplier = 2;
  clockReservedValue = 0;
  referenceModeValue = 3000;
  noReferenceModeValue = 25;
  externalClockModeValue = 1;
  referencePhaseDacCode = 2048;
  spareValue = 2703;
}

}  // namespace hsaiGroupB
