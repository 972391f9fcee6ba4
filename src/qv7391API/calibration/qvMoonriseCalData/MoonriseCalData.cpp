/*
 * Holds the factory, external and self calibration parts read from byte spans at construction, and
 * answers lookups from them. Lookups by ChannelSettings first run checkChannelSettings, then build
 * a tDeviceConfigurationKey for one table and copy the entry out. Flagged data raises when its
 * valid flag is false. Phase DAC codes come from wrapping the total adjustment into one period and
 * evaluating the phase polynomial.
 */
#include "qvMoonriseCalData/MoonriseCalData.h"

#include <cmath>

#include "errors/Exception.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvMoonriseCalData/CalDataErrors.h"
#include "qvMoonriseCalData/calarchive/portable_binary_iarchive.h"

namespace qvMoonriseCalData {

namespace {

constexpr const char* kFile = "qvMoonriseCalData/MoonriseCalData";

template <class Part>
void loadPart(std::span<const uint8_t> bytes, Part& part) {
  // Each part gets its own archive over its own span, and >> reaches the part's serialize, where
  // the revision checks run.
  calbs::portable_binary_iarchive archive(bytes);
  archive >> part;
}

// Every refusal gives the same code and an empty elaboration, so the error does not say which rule
// failed.
[[noreturn]] void raiseInvalidChannelSettings() {
  qverr_raise(hsaiCalDataErrors::kErrorChannelConfigurationNotFound,
              "hsaiCalDataErrors::kErrorChannelConfigurationNotFound", kFile, 117,
              [](qverr_JsonCursor& cursor) { cursor.addElaborationText(""); });
}

}  // namespace

MoonriseCalData::MoonriseCalData(std::span<const uint8_t> factory, std::span<const uint8_t> external,
                                 std::span<const uint8_t> self) {
  // If one load raises, the later parts are not read.
  loadFactoryCalData(factory);
  loadExternalCalData(external);
  loadSelfCalData(self);
}

void MoonriseCalData::loadFactoryCalData(std::span<const uint8_t> bytes) { loadPart(bytes, factory_); }

void MoonriseCalData::loadExternalCalData(std::span<const uint8_t> bytes) { loadPart(bytes, external_); }

void MoonriseCalData::loadSelfCalData(std::span<const uint8_t> bytes) { loadPart(bytes, self_); }

void MoonriseCalData::checkChannelSettings(const hsaiGroupB::ChannelSettings& s) const {
  if (s.channel >= 2) raiseInvalidChannelSettings();
  // Zero is the unset default of ChannelConfiguration, so each of these fields must be chosen
  // first.
  if (s.impedance == 0) raiseInvalidChannelSettings();
  if (s.coupling == 0) raiseInvalidChannelSettings();
  if (s.verticalRange == 0) raiseInvalidChannelSettings();
  if (s.impedance == 1) {
    // 50 ohm has neither the high ranges nor an offset beyond the range limit.
    if (s.verticalRange >= 6) raiseInvalidChannelSettings();
    if (s.offsetBeyondRangeLimit == 1) raiseInvalidChannelSettings();
  }
  // Impedance 2 with range 2 and this flag set is refused here, while impedance 2 with range 4
  // passes.
  if (s.offsetBeyondRangeLimit == 1 && s.verticalRange >= 1 && s.verticalRange <= 3)
    raiseInvalidChannelSettings();
}

hsaiCommon::GainOffset MoonriseCalData::getOffsetDacGainOffset(const hsaiGroupB::ChannelSettings& s) const {
  checkChannelSettings(s);
  const OffsetDacGainOffset& entry =
      external_.dcCompensationAttenuation.offsetDacCalibration.at(tDeviceConfigurationKey::forOffsetDac(s));
  hsaiCommon::GainOffset result;
  result.gain = entry.gain;
  result.offset = entry.offset;
  return result;
}

hsaiGroupB::EqualizationFilter MoonriseCalData::getEqualizationFilter(
    const hsaiGroupB::ChannelSettings& s) const {
  checkChannelSettings(s);
  const EqualizationFilterData& entry =
      external_.equalization.equalizationFilters.at(tDeviceConfigurationKey::forEqualizationFilter(s));
  hsaiGroupB::EqualizationFilter result;
  result.coefficients = entry.coefficients;
  result.filterValue = entry.filterValue;
  return result;
}

hsaiCommon::GainOffset MoonriseCalData::getSelfCalGainOffset(const hsaiGroupB::ChannelSettings& s) const {
  checkChannelSettings(s);
  const SelfCalGainOffset& entry = self_.gainAndOffset.at(tDeviceConfigurationKey::forSelfCalGainOffset(s));
  hsaiCommon::GainOffset result;
  result.gain = entry.gain;
  // Coupling 1 takes offsetDc and every other coupling, such as 2, takes offsetOther; the gain is
  // the same for both.
  result.offset = s.coupling == 1 ? entry.offsetDc : entry.offsetOther;
  return result;
}

hsaiGroupB::AdcCoreOffsets MoonriseCalData::getAdcCoreOffsets(const hsaiGroupB::ChannelSettings& s) const {
  checkChannelSettings(s);
  hsaiGroupB::AdcCoreOffsets result;
  result.coreOffsets = self_.adcCalibration.at(tDeviceConfigurationKey::forAdcCoreOffsets(s)).coreOffsets;
  return result;
}

hsaiGroupB::InterleavingOffsetCorrectionConfiguration MoonriseCalData::getInterleavingOffsetCorrection()
    const {
  if (!factory_.interleavingOffsetCorrectionValid) {
    qverr_raise(hsaiCalDataErrors::kErrorIocDataInvalid, "hsaiCalDataErrors::kErrorIocDataInvalid", kFile,
                203, [](qverr_JsonCursor& cursor) { cursor.addElaborationText("IOC cal data invalid"); });
  }
  hsaiGroupB::InterleavingOffsetCorrectionConfiguration result;
  result.header = factory_.interleavingOffsetCorrection.header;
  result.values = factory_.interleavingOffsetCorrection.values;
  return result;
}

uint16_t MoonriseCalData::getTimebaseCalibration() const {
  if (!external_.timebase.timebaseValueValid) {
    qverr_raise(hsaiCalDataErrors::kErrorTimebaseCalibrationInvalid,
                "hsaiCalDataErrors::kErrorTimebaseCalibrationInvalid", kFile, 216);
  }
  return external_.timebase.timebaseValue;
}

uint16_t MoonriseCalData::getTimebaseCalibrationValue() const { return getTimebaseCalibration(); }

std::vector<double> MoonriseCalData::getTdcCoefficients() const {
  if (!self_.tdcCoefficientsValid) {
    qverr_raise(hsaiCalDataErrors::kErrorTdcCalibrationInvalid,
                "hsaiCalDataErrors::kErrorTdcCalibrationInvalid", kFile, 228);
  }
  return self_.tdcCoefficients;
}

std::vector<double> MoonriseCalData::getPhaseCoefficients() const {
  if (!self_.phaseCoefficientsValid) {
    qverr_raise(hsaiCalDataErrors::kErrorPhaseCalibrationInvalid,
                "hsaiCalDataErrors::kErrorPhaseCalibrationInvalid", kFile, 237);
  }
  return self_.phaseCoefficients;
}

double MoonriseCalData::evaluatePolynomial(const std::vector<double>& coefficients, double x) {
  double value = 0.0;
  // Uses Horner's rule from the highest coefficient down. For example, {1, 2, 3} at x = 2 gives 3,
  // then 3·2 + 2 = 8, then 8·2 + 1 = 17. An empty vector gives 0.
  for (auto c = coefficients.rbegin(); c != coefficients.rend(); ++c) value = value * x + *c;
  return value;
}

double MoonriseCalData::getTdcPolynomialValue(uint32_t code, double scale) const {
  // The argument is code times scale, so code 100 with scale 0.5 gives x = 50.
  return evaluatePolynomial(getTdcCoefficients(), static_cast<double>(code) * scale);
}

uint32_t MoonriseCalData::getPhaseDacCode(double currentAdjustment, double requestedAdjustment, double period,
                                          double* appliedAdjustment) const {
  const double sum = currentAdjustment + requestedAdjustment;
  const double half = period * 0.5;
  // Takes the floored remainder of sum + half by period, which lies in [0, period). For period 1,
  // current 0.3 and requested 0.4: the sum is 0.7, excess is 1.2 − 1 = 0.2, and wrapped is −0.3.
  const double excess = (sum + half) - std::floor((sum + half) / period) * period;
  double wrapped;
  // For period 1, sum 0.5 becomes 0.5 and sum −0.5 stays −0.5 in the branch below.
  if (excess != 0.0) {
    wrapped = excess - half;
  } else {
    // On an odd multiple of half a period: keep the sign of where the adjustment came from.
    wrapped = sum > -half ? half : -half;
  }
  // The applied change can differ from the request by whole periods. In the example above it is
  // −0.3 − 0.3 = −0.6, against a requested 0.4.
  if (appliedAdjustment != nullptr) *appliedAdjustment = wrapped - currentAdjustment;

  const double code = evaluatePolynomial(getPhaseCoefficients(), wrapped);
  // Written so that a NaN fails too: converting it to an integer is undefined.
  if (!(code >= 0.0 && code <= 4294967295.0))
    qverr_raise(qvmxl::kErrorSoftwareFault, "qvmxl::kErrorSoftwareFault", kFile, 281);
  // Truncates toward zero, so 2047.9 becomes 2047.
  return static_cast<uint32_t>(code);
}

}  // namespace qvMoonriseCalData
