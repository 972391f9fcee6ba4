// Turns the values the board driver gathers into settings records, checked against the device's
// capabilities and calibration data, and checks the device's status.
#pragma once

#include <cstdint>
#include <memory>

#include "qvHsaiUtilities/GroupB/ChannelSettings.h"
#include "qvHsaiUtilities/GroupB/ClockSettings.h"
#include "qvHsaiUtilities/GroupB/DeviceStatus.h"
#include "qvHsaiUtilities/hsai/GainOffset.h"

namespace hsaiGroupB {
class GroupBDevCaps;
}
namespace qvMoonriseCalData {
class MoonriseCalData;
}

namespace qvMoonriseHLConfig {

class MoonriseHLCommitInterface;

// Every computation is a pure function of its arguments and the two shared collaborators; a failed
// one leaves nothing behind.
class MoonriseHLVerifyBase {
 public:
  MoonriseHLVerifyBase(std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps,
                       std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData);
  virtual ~MoonriseHLVerifyBase();

  hsaiGroupB::ChannelSettings computeChannelSettings(uint32_t channel, int32_t coupling, int32_t impedance,
                                                     double bandwidth, double verticalRange,
                                                     double verticalOffset) const;
  hsaiGroupB::ClockSettings computeClockSettings(int32_t sampleClockType, int32_t referenceClockSource,
                                                 double referenceClockRate, int32_t externalSampleClockSource,
                                                 double externalSampleClockRate) const;
  hsaiCommon::ScalingCoefficients computeScalingCoefficients(const hsaiGroupB::ChannelSettings& settings,
                                                             double verticalOffset, double rangeAdjust,
                                                             bool uncalibrated) const;
  hsaiCommon::DigitalCorrectionSettings computeDigitalCorrectionSettings(
      const hsaiGroupB::ChannelSettings& settings, double verticalOffset, double rangeAdjust,
      bool correctionEnabled) const;
  // floor(x * gain + offset), which must fit the DAC's 16 bits.
  uint16_t computeOffsetDacCode(double x, double gain, double offset) const;
  void checkDeviceStatus(const hsaiGroupB::DeviceStatus& status) const;
  // Commits the default clock (internal, no reference) unless a clock is configured already.
  void ensureClockConfigured(MoonriseHLCommitInterface& commit) const;

 private:
  struct Calibration;
  Calibration calibrationFor(const hsaiGroupB::ChannelSettings& settings, double rangeAdjust) const;

  std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps_;
  std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData_;
};

}  // namespace qvMoonriseHLConfig
