/*
 * Turns a caller's channel and clock requests into validated ChannelSettings and ClockSettings,
 * using the device capabilities in devCaps_ and the calibration data in calData_. Both are shared
 * pointers, and the constructor requires both to be non-null. computeChannelSettings runs each
 * argument through the capabilities in dependency order and then fills in DAC codes and
 * calibration lookups. computeClockSettings picks one of three setups: an external sample clock,
 * an onboard timebase or an outside reference. The scaling and digital-correction computations
 * share the Calibration helper. checkDeviceStatus and ensureClockConfigured guard hardware use,
 * and the second programs a default clock through a MoonriseHLCommitInterface when none is set.
 */
#include "qvMoonriseHLConfig/MoonriseHLVerifyBase.h"

#include <cmath>
#include <utility>

#include "errors/Exception.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiDevCaps/GroupB/GroupBDevCaps.h"
#include "qvHsaiUtilities/GroupB/MoonriseUtilities.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvMoonriseCalData/MoonriseCalData.h"
#include "qvMoonriseHLConfig/MoonriseHLCommitInterface.h"

namespace qvMoonriseHLConfig {

namespace {

// Passed as the source name with every error raised here, together with the fixed location number
// each call site supplies.
constexpr const char* kFile = "qvMoonriseHLConfig/MoonriseHLVerifyBase";

// The PXI backplane clock's rate is fixed; a rate passed with it means nothing.
constexpr double kPxiClockRate = 1e7;

[[noreturn]] void raiseSoftwareFault(int32_t line) {
  qverr_raise(qvmxl::kErrorSoftwareFault, "qvmxl::kErrorSoftwareFault", kFile, line);
}

// The elaboration text is attached through the cursor callback that qverr_raise receives.
[[noreturn]] void raiseWithText(int32_t code, const char* constant, int32_t line, const char* elaboration) {
  qverr_raise(code, constant, kFile, line,
              [elaboration](qverr_JsonCursor& cursor) { cursor.addElaborationText(elaboration); });
}

}  // namespace

// What the scaling and the digital correction take from the capabilities and the calibration.
struct MoonriseHLVerifyBase::Calibration {
  // Validated by devCaps_ in calibrationFor; rangeVolts comes from the channel's vertical-range
  // enum.
  double rangeAdjust = 0.0;
  double selfCalGain = 0.0;
  double selfCalOffset = 0.0;
  double rangeVolts = 0.0;

  // Dividing by it would turn all-zero data into NaN waveforms.
  void refuseZeroRangeAdjust() const {
    if (rangeAdjust == 0.0)
      qverr_raise(hsaiDevCapsErrors::kErrorInvalidRangeAdjust, "hsaiDevCapsErrors::kErrorInvalidRangeAdjust",
                  kFile, 312);
  }
  // The gain comes from the archive; zero or non-finite would spread through every sample.
  void refuseUnusableSelfCalGain() const {
    if (selfCalGain == 0.0 || !std::isfinite(selfCalGain)) raiseSoftwareFault(314);
  }
};

MoonriseHLVerifyBase::MoonriseHLVerifyBase(std::shared_ptr<hsaiGroupB::GroupBDevCaps> devCaps,
                                           std::shared_ptr<qvMoonriseCalData::MoonriseCalData> calData)
    : devCaps_(std::move(devCaps)), calData_(std::move(calData)) {
  // Every operation consults both; refuse here rather than fail later.
  if (!devCaps_ || !calData_) raiseSoftwareFault(44);
}

MoonriseHLVerifyBase::~MoonriseHLVerifyBase() = default;

hsaiGroupB::ChannelSettings MoonriseHLVerifyBase::computeChannelSettings(uint32_t channel, int32_t coupling,
                                                                         int32_t impedance, double bandwidth,
                                                                         double verticalRange,
                                                                         double verticalOffset) const {
  const hsaiGroupB::GroupBDevCaps& caps = *devCaps_;
  const qvMoonriseCalData::MoonriseCalData& cal = *calData_;

  hsaiGroupB::ChannelSettings s;
  // The impedance is validated before bandwidth, range and offset because their validators take
  // it, and the range is validated before the offset for the same reason.
  s.channel = caps.validateChannel(channel);
  s.coupling = caps.validateCoupling(coupling);
  s.impedance = caps.validateImpedance(impedance);
  const double validBandwidth = caps.validateBandwidth(bandwidth, s.impedance);
  s.bandwidthType = caps.bandwidthToType(validBandwidth, s.impedance);
  const double range = caps.validateVerticalRange(verticalRange, s.impedance);
  s.verticalRange = caps.verticalRangeToEnum(range);
  const double offset = caps.validateVerticalOffset(verticalOffset, range, s.impedance);

  // The DAC code is computed for the negated offset, so computeOffsetDacCode's range check applies
  // here. For example, with dac gain 1000, dac offset 32768 and an offset of 0.5, the code is
  // floor(-500 + 32768) = 32268.
  if (s.impedance == 2) {
    s.offsetBeyondRangeLimit = caps.isOffsetBeyondRangeLimit(offset, s.verticalRange) ? 1 : 0;
    const hsaiCommon::GainOffset dac = cal.getOffsetDacGainOffset(s);
    s.offsetDacCode = computeOffsetDacCode(-offset, dac.gain, dac.offset);
  } else {
    // The 50 ohm path has no offset DAC to drive.
    s.offsetBeyondRangeLimit = 0;
    // 0x8000 is the middle of the 0..65535 range that computeOffsetDacCode allows.
    s.offsetDacCode = 0x8000;
  }
  s.frontEndCode = caps.frontEndCode;

  cal.checkChannelSettings(s);
  s.bandwidthCode = cal.factoryCalData().bandwidthCodes.getCode(
      qvMoonriseCalData::tDeviceConfigurationKey::forFrontEndCodes(s));
  // Checked again now that bandwidthCode is filled in, before the AC DAC code lookup with the same
  // kind of key.
  cal.checkChannelSettings(s);
  s.acDacCode = cal.externalCalData().dcCompensationAttenuation.acDacCodes.getCode(
      qvMoonriseCalData::tDeviceConfigurationKey::forFrontEndCodes(s));

  // These three lookups run last, so they see the settings with every code filled in.
  s.coreOffsets = cal.getAdcCoreOffsets(s);
  s.equalizationFilter = cal.getEqualizationFilter(s);
  s.interleavingOffsetCorrection = cal.getInterleavingOffsetCorrection();
  return s;
}

hsaiGroupB::ClockSettings MoonriseHLVerifyBase::computeClockSettings(int32_t sampleClockType,
                                                                     int32_t referenceClockSource,
                                                                     double referenceClockRate,
                                                                     int32_t externalSampleClockSource,
                                                                     double externalSampleClockRate) const {
  const hsaiGroupB::GroupBDevCaps& caps = *devCaps_;
  hsaiGroupB::ClockSettings s;
  s.sampleClockType = sampleClockType;
  s.settlingTime = static_cast<uint32_t>(caps.getPhaseDacSettlingTime());
  const double sampleRate = caps.getSampleRate();
  const double dataClockRate = caps.getDataClockRate();

  // A non-zero type selects an external sample clock, and the reference fields keep their
  // defaults.
  if (sampleClockType != 0) {
    // The reference arguments mean nothing when the sample clock comes from outside.
    s.externalSampleClockSource = caps.validateExternalSampleClockSource(externalSampleClockSource);
    s.externalSampleClockRate = caps.validateExternalSampleClockRate(externalSampleClockRate);
    // The data clock keeps the onboard ratio between the two rates. For example, with a sample
    // rate of 2e9 and a data clock rate of 2.5e8 the ratio is 8, so an external rate of 1.6e9
    // gives a data clock of 2e8.
    s.dataClockRate = s.externalSampleClockRate / (sampleRate / dataClockRate);
    s.sampleClockRate = s.externalSampleClockRate;
    s.modeValue = static_cast<uint32_t>(caps.externalClockModeValue);
    return s;
  }

  s.referenceClockSource = caps.validateReferenceClockSource(referenceClockSource);
  s.dataClockRate = dataClockRate;
  s.sampleClockRate = sampleRate;
  s.dividerKind = static_cast<uint32_t>(caps.clockDividerKind);
  s.reservedValue = static_cast<uint32_t>(caps.clockReservedValue);
  // Source 0 uses the calibrated timebase value as the phase DAC code and replaces the settling
  // time set above. Sources 1 and 3 take the caller's validated rate, while source 2 fixes the
  // rate whatever the caller passed.
  switch (s.referenceClockSource) {
    case 0:
      s.referenceClockRate = 0.0;
      s.phaseDacCode = calData_->getTimebaseCalibrationValue();
      s.modeValue = static_cast<uint32_t>(caps.noReferenceModeValue);
      s.settlingTime = static_cast<uint32_t>(caps.noReferenceSettlingTime);
      break;
    case 1:
    case 3:
      s.referenceClockRate = caps.validateReferenceClockRate(referenceClockRate);
      s.phaseDacCode = static_cast<uint32_t>(caps.referencePhaseDacCode);
      s.modeValue = static_cast<uint32_t>(caps.referenceModeValue);
      break;
    case 2:
      s.referenceClockRate = kPxiClockRate;
      s.phaseDacCode = static_cast<uint32_t>(caps.referencePhaseDacCode);
      s.modeValue = static_cast<uint32_t>(caps.referenceModeValue);
      break;
    default:
      raiseWithText(hsaiDevCapsErrors::kErrorInvalidReferenceClockSource,
                    "hsaiDevCapsErrors::kErrorInvalidReferenceClockSource", 331,
                    "Invalid reference clock source");
  }
  return s;
}

MoonriseHLVerifyBase::Calibration MoonriseHLVerifyBase::calibrationFor(const hsaiGroupB::ChannelSettings& s,
                                                                       double rangeAdjust) const {
  // Both are obtained whatever the path, so their failures reach every caller.
  Calibration c;
  c.rangeAdjust = devCaps_->validateRangeAdjust(rangeAdjust);
  const hsaiCommon::GainOffset selfCal = calData_->getSelfCalGainOffset(s);
  c.selfCalGain = selfCal.gain;
  c.selfCalOffset = selfCal.offset;
  c.rangeVolts = hsaiGroupB::verticalRangeToVolts(s.verticalRange);
  return c;
}

hsaiCommon::ScalingCoefficients MoonriseHLVerifyBase::computeScalingCoefficients(
    const hsaiGroupB::ChannelSettings& settings, double verticalOffset, double rangeAdjust,
    bool uncalibrated) const {
  // calibrationFor runs before the branch, so its validation failures reach callers even in the
  // uncalibrated case.
  const Calibration c = calibrationFor(settings, rangeAdjust);
  const double halfRange = c.rangeVolts * 0.5;
  hsaiCommon::ScalingCoefficients result;
  if (uncalibrated) {
    c.refuseZeroRangeAdjust();
    // For example, a 2 V range gives a half range of 1, and with a rangeAdjust of 0.5 the gain is
    // 2.
    result.gain = halfRange / c.rangeAdjust;
    result.offset = verticalOffset;
  } else {
    c.refuseUnusableSelfCalGain();
    // This undoes the self-calibration. For example, with a 2 V range, selfCalGain 0.8,
    // selfCalOffset 0.1 and verticalOffset 0, the gain is 1.25 and the offset is -0.125.
    result.gain = (1.0 / c.selfCalGain) * halfRange;
    result.offset = verticalOffset - (c.selfCalOffset / c.selfCalGain) * halfRange;
  }
  return result;
}

hsaiCommon::DigitalCorrectionSettings MoonriseHLVerifyBase::computeDigitalCorrectionSettings(
    const hsaiGroupB::ChannelSettings& settings, double verticalOffset, double rangeAdjust,
    bool correctionEnabled) const {
  const Calibration c = calibrationFor(settings, rangeAdjust);
  hsaiCommon::DigitalCorrectionSettings result;
  // Disabled correction is the identity, and it skips both refusals below.
  if (!correctionEnabled) {
    result.gain = 1.0;
    result.offset = 0.0;
    return result;
  }
  c.refuseZeroRangeAdjust();
  c.refuseUnusableSelfCalGain();
  // k and b invert the self-calibration gain and offset, in full-scale units.
  const double k = 1.0 / c.selfCalGain;
  const double b = -(c.selfCalOffset * k);
  if (settings.impedance == 2) {
    const hsaiCommon::GainOffset dac = calData_->getOffsetDacGainOffset(settings);
    // Also refuses a NaN gain.
    if (!(dac.gain > 0.0)) raiseSoftwareFault(356);
    // The part of the offset that the DAC code does not produce.
    const double residual =
        verticalOffset + (static_cast<double>(settings.offsetDacCode) - dac.offset) / dac.gain;
    // The residual is scaled by 2/rangeVolts into full-scale units, combined with b, and
    // multiplied by rangeAdjust like the gain below.
    result.offset = (2.0 / c.rangeVolts * residual + b) * c.rangeAdjust;
  } else {
    result.offset = b * c.rangeAdjust;
  }
  result.gain = k * c.rangeAdjust;
  return result;
}

uint16_t MoonriseHLVerifyBase::computeOffsetDacCode(double x, double gain, double offset) const {
  // The result is floored rather than rounded, so a value such as 32267.6 gives 32267.
  const double y = std::floor(x * gain + offset);
  // Written so that NaN and infinities fail too: converting them to an integer is undefined.
  if (!(y >= 0.0 && y <= 65535.0)) raiseSoftwareFault(363);
  return static_cast<uint16_t>(y);
}

void MoonriseHLVerifyBase::checkDeviceStatus(const hsaiGroupB::DeviceStatus& status) const {
  // Power readings mean little before the warm-up is over, so that is reported first.
  if (!status.warmUpDone) {
    raiseWithText(hsaiConfigErrors::kErrorDeviceInitialization,
                  "hsaiConfigErrors::kErrorDeviceInitialization", 235, "Warm-up not done");
  }
  // This is reached only once warm-up is done, so at most one error is raised per call.
  if (status.dcPowerFault) {
    raiseWithText(hsaiConfigErrors::kErrorDcPower, "hsaiConfigErrors::kErrorDcPower", 238,
                  "DC power not good");
  }
}

void MoonriseHLVerifyBase::ensureClockConfigured(MoonriseHLCommitInterface& commit) const {
  int32_t referenceClockSource = 0;
  int32_t sampleClockType = 0;
  bool configured = false;
  // The bool result is ignored, and only `configured` decides what happens next.
  commit.readClockConfiguration(referenceClockSource, sampleClockType, configured);
  if (configured) return;
  // All-zero arguments select an onboard clock with reference source 0, which uses the calibrated
  // timebase phase DAC code.
  commit.applyClockSettings(computeClockSettings(0, 0, 0.0, 0, 0.0));
}

}  // namespace qvMoonriseHLConfig
