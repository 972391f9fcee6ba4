// The device's calibration data for the life of a session: read once, then only asked.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvHsaiUtilities/hsai/GainOffset.h"
#include "qvMoonriseCalData/ExternalCal/ExternalCalData.h"
#include "qvMoonriseCalData/FactoryCal/FactoryCalData.h"
#include "qvMoonriseCalData/SelfCal/SelfCalData.h"
#include "qvMoonriseCalData/iHsaiCalData.h"

namespace qvMoonriseCalData {

// Implements iHsaiCalData for this family: three overrides serve the shared interface, and the
// other methods are lookups by ChannelSettings or by part.
class MoonriseCalData : public hsaiCommon::iHsaiCalData {
 public:
  // Reads the factory, external and self archives, in this order.
  MoonriseCalData(std::span<const uint8_t> factory, std::span<const uint8_t> external,
                  std::span<const uint8_t> self);

  double getTdcPolynomialValue(uint32_t code, double scale) const override;
  uint32_t getPhaseDacCode(double currentAdjustment, double requestedAdjustment, double period,
                           double* appliedAdjustment) const override;
  // Same value and check as getTimebaseCalibration.
  uint16_t getTimebaseCalibrationValue() const override;

  // Public so callers can validate settings on their own; every ChannelSettings lookup below also
  // runs it.
  void checkChannelSettings(const hsaiGroupB::ChannelSettings& settings) const;
  hsaiCommon::GainOffset getOffsetDacGainOffset(const hsaiGroupB::ChannelSettings& settings) const;
  hsaiGroupB::EqualizationFilter getEqualizationFilter(const hsaiGroupB::ChannelSettings& settings) const;
  hsaiCommon::GainOffset getSelfCalGainOffset(const hsaiGroupB::ChannelSettings& settings) const;
  hsaiGroupB::AdcCoreOffsets getAdcCoreOffsets(const hsaiGroupB::ChannelSettings& settings) const;

  // These raise when the matching valid flag in the stored parts is false.
  hsaiGroupB::InterleavingOffsetCorrectionConfiguration getInterleavingOffsetCorrection() const;
  uint16_t getTimebaseCalibration() const;
  std::vector<double> getTdcCoefficients() const;
  std::vector<double> getPhaseCoefficients() const;

  // Read-only views of the whole parts, valid for this object's lifetime.
  const FactoryCalData& factoryCalData() const { return factory_; }
  const ExternalCalData& externalCalData() const { return external_; }
  const SelfCalData& selfCalData() const { return self_; }

  // Constant term first.
  static double evaluatePolynomial(const std::vector<double>& coefficients, double x);

 private:
  // Called only from the constructor; each one reads one archive into its member.
  void loadFactoryCalData(std::span<const uint8_t> bytes);
  void loadExternalCalData(std::span<const uint8_t> bytes);
  void loadSelfCalData(std::span<const uint8_t> bytes);

  // Default-constructed before the constructor body fills them, and declared in the order they are
  // loaded.
  FactoryCalData factory_;
  ExternalCalData external_;
  SelfCalData self_;
};

}  // namespace qvMoonriseCalData
