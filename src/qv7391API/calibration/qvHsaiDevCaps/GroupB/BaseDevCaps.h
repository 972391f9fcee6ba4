// What one model of a digitizer family can do, independent of the family.
#pragma once

#include <cstdint>
#include <vector>

namespace hsaiCommon {

// Validators return their argument when it is allowed and throw otherwise.
class BaseDevCaps {
 public:
  // Virtual, so a model deleted through a BaseDevCaps pointer runs its own destructor.
  virtual ~BaseDevCaps() = default;

  virtual double validateBandwidth(double bandwidth, int32_t impedance) const = 0;
  virtual uint32_t validateChannel(uint32_t channel) const = 0;
  // In GroupBDevCaps, 0 is not refused but replaced by the model's default, so the result can
  // differ from the argument; validateCoupling does the same.
  virtual int32_t validateImpedance(int32_t impedance) const = 0;
  virtual int32_t validateCoupling(int32_t coupling) const = 0;
  virtual double validateRangeAdjust(double rangeAdjust) const = 0;
  // Takes the range and impedance because the allowed offset can depend on both. GroupBDevCaps
  // validates the range first, so a bad range raises the range error rather than the offset error.
  virtual double validateVerticalOffset(double offset, double range, int32_t impedance) const = 0;
  virtual double validateVerticalRange(double range, int32_t impedance) const = 0;
  virtual int32_t validateSettlingTimeout(int32_t timeout) const = 0;
  virtual double validateExternalSampleClockRate(double rate) const = 0;
  virtual int32_t validateExternalSampleClockSource(int32_t source) const = 0;
  virtual int32_t validateExportedClock(int32_t exportedClock) const = 0;
  virtual int32_t validateOutputTerminal(int32_t terminal) const = 0;
  virtual double validateReferenceClockRate(double rate) const = 0;
  virtual int32_t validateReferenceClockSource(int32_t source) const = 0;
  virtual int32_t getModelConstantA() const = 0;
  virtual int32_t getNumberOfChannels() const = 0;
  virtual int32_t getResolution() const = 0;
  virtual double getSampleRate() const = 0;
  virtual double getDataClockRate() const = 0;
  virtual int32_t getOverloadRecoveryDelay() const = 0;
  virtual int32_t getDcPowerTimeout() const = 0;
  virtual int32_t getModelConstantB() const = 0;
  virtual int32_t getPhaseDacSettlingTime() const = 0;
  virtual int32_t getSettlingParameter0() const = 0;
  virtual int32_t getSettlingParameter1() const = 0;
  virtual int32_t getSettlingParameter2() const = 0;
  // The key picks one of several stored values; GroupBDevCaps accepts only keys 1 and 2.
  virtual int32_t getSettlingParameter3(int32_t key) const = 0;
  virtual double getFullBandwidth(int32_t impedance) const = 0;
  virtual double getMaximumSampleRate() const = 0;
  virtual double getTdcClockPeriod() const = 0;
  virtual double getPhaseAdjustmentPeriod() const = 0;
  // The selector is a type code, not hertz. GroupBDevCaps accepts the codes getBandwidthTypes
  // returns, plus 0.
  virtual double getBandwidthForType(int32_t selector, int32_t impedance) const = 0;
  // The list getters return vectors by value, so callers receive copies that they can change
  // without touching the model.
  virtual std::vector<int32_t> getBandwidthTypes() const = 0;
  virtual std::vector<int32_t> getValidCouplings() const = 0;
  virtual std::vector<int32_t> getValidImpedances() const = 0;
  virtual std::vector<double> getValidVerticalRanges(int32_t impedance) const = 0;
};

}  // namespace hsaiCommon
