// The capability tables and validators of the device family; each model fills the tables.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "qvHsaiDevCaps/GroupB/BaseDevCaps.h"

namespace hsaiGroupB {

// Implements every BaseDevCaps query from public tables, adds family-only lookups, and leaves
// initialize to each model. With the empty default lists, every list-based validator refuses every
// value it checks until a model fills them.
class GroupBDevCaps : public hsaiCommon::BaseDevCaps {
 public:
  GroupBDevCaps() = default;
  // Pure yet defined in the source file; together with the pure initialize, this keeps the class
  // from being instantiated directly.
  ~GroupBDevCaps() override = 0;

  double validateBandwidth(double bandwidth, int32_t impedance) const override;
  uint32_t validateChannel(uint32_t channel) const override;
  int32_t validateImpedance(int32_t impedance) const override;
  int32_t validateCoupling(int32_t coupling) const override;
  double validateRangeAdjust(double rangeAdjust) const override;
  double validateVerticalOffset(double offset, double range, int32_t impedance) const override;
  double validateVerticalRange(double range, int32_t impedance) const override;
  int32_t validateSettlingTimeout(int32_t timeout) const override;
  double validateExternalSampleClockRate(double rate) const override;
  int32_t validateExternalSampleClockSource(int32_t source) const override;
  int32_t validateExportedClock(int32_t exportedClock) const override;
  int32_t validateOutputTerminal(int32_t terminal) const override;
  double validateReferenceClockRate(double rate) const override;
  int32_t validateReferenceClockSource(int32_t source) const override;
  int32_t getModelConstantA() const override;
  int32_t getNumberOfChannels() const override;
  int32_t getResolution() const override;
  double getSampleRate() const override;
  double getDataClockRate() const override;
  int32_t getOverloadRecoveryDelay() const override;
  int32_t getDcPowerTimeout() const override;
  int32_t getModelConstantB() const override;
  int32_t getPhaseDacSettlingTime() const override;
  int32_t getSettlingParameter0() const override;
  int32_t getSettlingParameter1() const override;
  int32_t getSettlingParameter2() const override;
  int32_t getSettlingParameter3(int32_t key) const override;
  double getFullBandwidth(int32_t impedance) const override;
  double getMaximumSampleRate() const override;
  double getTdcClockPeriod() const override;
  double getPhaseAdjustmentPeriod() const override;
  double getBandwidthForType(int32_t selector, int32_t impedance) const override;
  std::vector<int32_t> getBandwidthTypes() const override;
  std::vector<int32_t> getValidCouplings() const override;
  std::vector<int32_t> getValidImpedances() const override;
  std::vector<double> getValidVerticalRanges(int32_t impedance) const override;
  // The table argument selects offsetLimits (0) or maximumOffsets1MOhm (1), and range is a range
  // enumeration.
  virtual double getOffsetLimit(int32_t table, int32_t range) const;
  virtual int32_t getMaximumRangeForPath(int32_t attenuationPath) const;
  virtual std::vector<int32_t> getBinaryChoices() const;
  virtual std::vector<int32_t> getChoicesOfTwo(int32_t selector) const;
  virtual std::vector<int32_t> getChoicesOfThree(int32_t selector) const;
  // Fills every table once, before the object is shared.
  virtual void initialize() = 0;

  // The narrowest filter that reaches the requested bandwidth.
  int32_t bandwidthToType(double bandwidth, int32_t impedance) const;
  // The smallest range that holds the requested one.
  int32_t verticalRangeToEnum(double range) const;
  // Reads offsetLimits by range enumeration; a magnitude over the limit by no more than the
  // tolerance still counts as within.
  bool isOffsetBeyondRangeLimit(double offset, int32_t verticalRange) const;

  // The tables are read directly by the verification and the board driver; they do not change
  // after initialize.
  int32_t modelConstantA = 0;
  int32_t numberOfChannels = 0;
  int32_t resolution = 0;
  // Scans stop at the first entry in key order that reaches the value, so volts must rise with the
  // key for the smallest match to be found.
  std::map<int32_t, double> verticalRanges;  // range enumeration -> volts
  // validateVerticalRange accepts ranges from 0 up to these caps inclusive, and
  // getValidVerticalRanges stops listing above them.
  double maximumRange50Ohm = 0.0;
  double maximumRange1MOhm = 0.0;
  int32_t rangeCount = 0;
  // Checked by validateCoupling; defaultCoupling is returned for a request of 0 without being
  // checked against this list.
  std::vector<int32_t> validCouplings;
  int32_t defaultCoupling = 0;
  // validImpedances and defaultImpedance follow the same rule in validateImpedance.
  std::vector<int32_t> validImpedances;
  int32_t defaultImpedance = 0;
  // Key 0 is the filter named "150 MHz" and key 1 is "Full Bandwidth"; bandwidthToType needs the
  // narrower filter under the lower key.
  std::map<int32_t, double> bandwidths50Ohm;  // bandwidth type -> Hz
  std::map<int32_t, double> bandwidths1MOhm;
  // Inclusive upper bounds for validateBandwidth; a request above them is refused before any
  // filter lookup.
  double maximumBandwidth50Ohm = 0.0;
  double maximumBandwidth1MOhm = 0.0;
  // Fixed 50 ohm offset bounds that apply to every range, unlike the per-range 1M ohm tables that
  // follow.
  double minimumOffset50Ohm = 0.0;
  double maximumOffset50Ohm = 0.0;
  std::map<int32_t, double> minimumOffsets1MOhm;  // range enumeration -> volts
  std::map<int32_t, double> maximumOffsets1MOhm;
  // Keyed by range enumeration. It limits the offset magnitude in isOffsetBeyondRangeLimit and
  // supplies table 0 of getOffsetLimit.
  std::map<int32_t, double> offsetLimits;
  double minimumReferenceClockRate = 0.0;
  double maximumReferenceClockRate = 0.0;
  // Each list holds the only values its validateFromList check accepts, and a refusal prints their
  // names in this order.
  std::vector<int32_t> validReferenceClockSources;
  std::vector<int32_t> validExternalSampleClockSources;
  double minimumExternalSampleClockRate = 0.0;
  double maximumExternalSampleClockRate = 0.0;
  double sampleRate = 0.0;
  double dataClockRate = 0.0;
  std::vector<int32_t> validExportedClocks;
  std::vector<int32_t> validOutputTerminals;
  std::vector<std::pair<uint16_t, uint16_t>> dacCodePairs;
  int32_t phaseDacSettlingTime = 0;
  int32_t noReferenceSettlingTime = 0;
  int32_t overloadRecoveryDelay = 0;  // ms
  int32_t settlingParameter0 = 0;
  int32_t settlingParameter1 = 0;
  int32_t settlingParameter2 = 0;
  // Only keys 1 and 2 are read, through getSettlingParameter3.
  std::map<int32_t, int32_t> settlingParameter3;
  int32_t settlingParameter5 = 0;
  int32_t spareSettlingValueA = 0;
  int32_t spareSettlingValueB = 0;
  int32_t calDacSettlingTime = 0;
  double maximumSampleRate = 0.0;
  int32_t dcPowerTimeout = 0;  // ms
  int32_t modelConstantB = 0;
  double tdcClockPeriod = 0.0;         // s
  double phaseAdjustmentPeriod = 0.0;  // s
  uint8_t frontEndCode = 0;
  uint16_t spareCode = 0;
  int32_t clockDividerKind = 0;
  int32_t coarseStepMultiplier = 0;
  int32_t clockReservedValue = 0;
  int32_t referenceModeValue = 0;
  int32_t noReferenceModeValue = 0;
  int32_t externalClockModeValue = 0;
  int32_t referencePhaseDacCode = 0;
  int32_t spareValue = 0;
};

// Phase-DAC adjustments need the onboard sample clock locked to an outside reference.
void checkPhaseDacClockConfiguration(int32_t referenceClockSource, int32_t sampleClockType,
                                     bool clockConfigured);

}  // namespace hsaiGroupB
