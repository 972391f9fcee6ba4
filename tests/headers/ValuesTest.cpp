// The values of the enumerated attributes in both public headers are the libraries' own.
#include <Tarvix7391.h>
#include <TarvixSDI.h>
#include <gtest/gtest.h>

#include <set>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "measurements/arrayMeas.h"
#include "measurements/edgeMeas.h"
#include "measurements/filterMeas.h"
#include "measurements/histogramMeas.h"
#include "measurements/levelMeas.h"
#include "measurements/measArray.h"
#include "measurements/measEngine.h"
#include "measurements/measSettings.h"
#include "measurements/measStatus.h"
#include "measurements/refLevelMeas.h"
#include "measurements/spectrumMeas.h"
#include "measurements/timeMeas.h"
#include "plugin/WaveformInfo.h"
#include "qvsdo/ScopeValueTypes.h"
#include "qvsdo/session/ScopeSession.h"

// Both headers give the value the same name.
#define QV_VALUE(suffix, value) \
  static_assert(TARVIXSDI_VAL_##suffix == (value) && TARVIX_VAL_##suffix == (value), #suffix)

// AC and DC are checked again below against the trigger coupling constants. So each single value
// from the headers must equal both the vertical and the trigger constant of the library.
QV_VALUE(AC, qvsdo::kVerticalCouplingAc);
QV_VALUE(DC, qvsdo::kVerticalCouplingDc);
QV_VALUE(GND, qvsdo::kVerticalCouplingGround);
QV_VALUE(AC, qvsdo::kTriggerCouplingAc);
QV_VALUE(DC, qvsdo::kTriggerCouplingDc);
QV_VALUE(HF_REJECT, qvsdo::kTriggerCouplingHfReject);
QV_VALUE(LF_REJECT, qvsdo::kTriggerCouplingLfReject);
QV_VALUE(AC_PLUS_HF_REJECT, qvsdo::kTriggerCouplingAcPlusHfReject);
// The headers call the library's video trigger type the TV trigger. The headers' names are checked
// against the library's constants as they stand.
QV_VALUE(EDGE_TRIGGER, qvsdo::kTriggerTypeEdge);
QV_VALUE(TV_TRIGGER, qvsdo::kTriggerTypeVideo);
QV_VALUE(IMMEDIATE_TRIGGER, qvsdo::kTriggerTypeImmediate);
QV_VALUE(HYSTERESIS_TRIGGER, qvsdo::kTriggerTypeHysteresis);
QV_VALUE(DIGITAL_TRIGGER, qvsdo::kTriggerTypeDigital);
QV_VALUE(WINDOW_TRIGGER, qvsdo::kTriggerTypeWindow);
QV_VALUE(SOFTWARE_TRIGGER, qvsdo::kTriggerTypeSoftware);
QV_VALUE(NEGATIVE, qvsdo::kTriggerSlopeNegative);
QV_VALUE(POSITIVE, qvsdo::kTriggerSlopePositive);
QV_VALUE(ENTERING_WINDOW, qvsdo::kTriggerWindowModeEntering);
QV_VALUE(LEAVING_WINDOW, qvsdo::kTriggerWindowModeLeaving);
// Trigger modifiers: "no modifier" and auto-trigger.
QV_VALUE(NO_TRIGGER_MOD, qvsdo::kTriggerModifierNone);
QV_VALUE(AUTO, qvsdo::kTriggerModifierAutoTrigger);
// TV trigger events and polarities, each named the same in both headers.
QV_VALUE(TV_EVENT_FIELD1, qvsdo::kTvTriggerEventField1);
QV_VALUE(TV_EVENT_FIELD2, qvsdo::kTvTriggerEventField2);
QV_VALUE(TV_EVENT_ANY_FIELD, qvsdo::kTvTriggerEventAnyField);
QV_VALUE(TV_EVENT_ANY_LINE, qvsdo::kTvTriggerEventAnyLine);
QV_VALUE(TV_EVENT_LINE_NUMBER, qvsdo::kTvTriggerEventLineNumber);
QV_VALUE(TV_POSITIVE, qvsdo::kTvTriggerPolarityPositive);
QV_VALUE(TV_NEGATIVE, qvsdo::kTvTriggerPolarityNegative);
// Each TV signal format is named by line count, scan type and rate in the headers. Each is checked
// against the library's constant for the same format.
QV_VALUE(TV_FORMAT_M_NTSC, qvsdo::kTvTriggerSignalFormatMNtsc);
QV_VALUE(TV_FORMAT_BG_PAL, qvsdo::kTvTriggerSignalFormatBgPal);
QV_VALUE(TV_FORMAT_SECAM, qvsdo::kTvTriggerSignalFormatSecam);
QV_VALUE(TV_FORMAT_M_PAL, qvsdo::kTvTriggerSignalFormatMPal);
QV_VALUE(TV_FORMAT_480I_59_94, qvsdo::kTvTriggerSignalFormat480i5994);
QV_VALUE(TV_FORMAT_480I_60, qvsdo::kTvTriggerSignalFormat480i60);
QV_VALUE(TV_FORMAT_480P_59_94, qvsdo::kTvTriggerSignalFormat480p5994);
QV_VALUE(TV_FORMAT_480P_60, qvsdo::kTvTriggerSignalFormat480p60);
QV_VALUE(TV_FORMAT_576I_60, qvsdo::kTvTriggerSignalFormat576i60);
QV_VALUE(TV_FORMAT_576P_50, qvsdo::kTvTriggerSignalFormat576p50);
QV_VALUE(TV_FORMAT_720P_30, qvsdo::kTvTriggerSignalFormat720p30);
QV_VALUE(TV_FORMAT_720P_50, qvsdo::kTvTriggerSignalFormat720p50);
QV_VALUE(TV_FORMAT_720P_59_94, qvsdo::kTvTriggerSignalFormat720p5994);
QV_VALUE(TV_FORMAT_720P_60, qvsdo::kTvTriggerSignalFormat720p60);
QV_VALUE(TV_FORMAT_1080I_50, qvsdo::kTvTriggerSignalFormat1080i50);
QV_VALUE(TV_FORMAT_1080I_59_94, qvsdo::kTvTriggerSignalFormat1080i5994);
QV_VALUE(TV_FORMAT_1080I_60, qvsdo::kTvTriggerSignalFormat1080i60);
QV_VALUE(TV_FORMAT_1080P_24, qvsdo::kTvTriggerSignalFormat1080p24);
// Acquisition types accepted by the session.
QV_VALUE(NORMAL, qvsdo::kAcquisitionTypeNormal);
QV_VALUE(FLEXRES, qvsdo::kAcquisitionTypeFlexRes);
QV_VALUE(DDC, qvsdo::kAcquisitionTypeDdc);
// RIS methods. The header's `RIS_LIMITED_BIN_WIDTH` is tied to the library's
// `kRisMethodLimitBinWidth` despite the different spelling.
QV_VALUE(RIS_EXACT_NUM_AVERAGES, qvsdo::kRisMethodExactNumAverages);
QV_VALUE(RIS_MIN_NUM_AVERAGES, qvsdo::kRisMethodMinNumAverages);
QV_VALUE(RIS_INCOMPLETE, qvsdo::kRisMethodIncomplete);
QV_VALUE(RIS_LIMITED_BIN_WIDTH, qvsdo::kRisMethodLimitBinWidth);
// The positions a fetch can be taken relative to.
QV_VALUE(READ_POINTER, qvsdo::kFetchRelativeToReadPointer);
QV_VALUE(PRETRIGGER, qvsdo::kFetchRelativeToPretrigger);
QV_VALUE(NOW, qvsdo::kFetchRelativeToNow);
QV_VALUE(START, qvsdo::kFetchRelativeToStart);
QV_VALUE(TRIGGER, qvsdo::kFetchRelativeToTrigger);
// Acquisition status values returned when a session is asked whether acquisition has finished.
QV_VALUE(ACQ_IN_PROGRESS, qvsdo::kAcquisitionStatusInProgress);
QV_VALUE(ACQ_COMPLETE, qvsdo::kAcquisitionStatusComplete);
#undef QV_VALUE

// Values only one header has.
static_assert(TARVIX_VAL_SINGLE_ENDED == qvsdo::kChannelTerminalConfigurationSingleEnded);
// Only the plug-in's header names the channel terminal configurations, so these are checked
// against the library on that side alone.
static_assert(TARVIX_VAL_UNBALANCED_DIFFERENTIAL ==
              qvsdo::kChannelTerminalConfigurationUnbalancedDifferential);
static_assert(TARVIX_VAL_DIFFERENTIAL == qvsdo::kChannelTerminalConfigurationDifferential);
// The fetch data types of the device-support header are checked against the session library's
// constants.
static_assert(TARVIXSDI_VAL_FETCH_INT8 == qvsdo::kFetchDataTypeInt8);
static_assert(TARVIXSDI_VAL_FETCH_INT16 == qvsdo::kFetchDataTypeInt16);
static_assert(TARVIXSDI_VAL_FETCH_INT32 == qvsdo::kFetchDataTypeInt32);
static_assert(TARVIXSDI_VAL_FETCH_DOUBLE == qvsdo::kFetchDataTypeDouble);
// The plug-in's fetch types come from the common library. `REAL64` is the scaled fetch, and the
// complex variants pair with each real one.
static_assert(TARVIX_VAL_FETCH_BINARY8 == tarvixcommon::kFetchBinary8);
static_assert(TARVIX_VAL_FETCH_BINARY16 == tarvixcommon::kFetchBinary16);
static_assert(TARVIX_VAL_FETCH_BINARY32 == tarvixcommon::kFetchBinary32);
static_assert(TARVIX_VAL_FETCH_REAL64 == tarvixcommon::kFetchScaled);
static_assert(TARVIX_VAL_FETCH_COMPLEX_BINARY8 == tarvixcommon::kFetchComplexBinary8);
static_assert(TARVIX_VAL_FETCH_COMPLEX_BINARY16 == tarvixcommon::kFetchComplexBinary16);
static_assert(TARVIX_VAL_FETCH_COMPLEX_BINARY32 == tarvixcommon::kFetchComplexBinary32);
static_assert(TARVIX_VAL_FETCH_COMPLEX_REAL64 == tarvixcommon::kFetchComplexScaled);
// These two must match the measurement engine. The second test scans every number from 0 up to and
// including `kAllMeasurements`.
static_assert(TARVIX_VAL_PREPROCESSED_WAVEFORM == qvmeas::measEngine::kPreprocessedId);
static_assert(TARVIX_VAL_ALL_MEASUREMENTS == qvmeas::measEngine::kAllMeasurements);

namespace {

// The measurement library takes each named value of its enumerated settings and refuses the
// first value past them.
TEST(PublicHeaderValues, MeasurementSettingsTakeEveryNamedValue) {
  // A row of the settings test. It names a field, lists the values that must be accepted, and
  // gives the code that `validate` must return for the value after them.
  struct Case {
    const char* name;
    // A pointer to member, so one loop can write whichever `int32_t` setting the row names.
    int32_t qvmeas::measSettings::*field;
    std::vector<int32_t> named;
    // The code `validate` returns when this field holds `named.back() + 1`.
    uint32_t refusal;
  };
  // The last entry of each list must be its highest value. Otherwise `back() + 1` could itself be
  // a named value. For the filter type, the value after `BANDSTOP` must be refused with
  // `kMeasBadFilterType`.
  const Case cases[] = {
      {"percentage method",
       &qvmeas::measSettings::percentageMethod,
       {TARVIX_VAL_MEAS_LOW_HIGH, TARVIX_VAL_MEAS_MIN_MAX, TARVIX_VAL_MEAS_BASE_TOP},
       qvmeas::kMeasBadPercentageMethod},
      {"reference level units",
       &qvmeas::measSettings::refLevelUnits,
       {TARVIX_VAL_MEAS_VOLTAGE, TARVIX_VAL_MEAS_PERCENTAGE},
       qvmeas::kMeasBadRefUnits},
      {"filter type",
       &qvmeas::measSettings::filterType,
       {TARVIX_VAL_MEAS_LOWPASS, TARVIX_VAL_MEAS_HIGHPASS, TARVIX_VAL_MEAS_BANDPASS,
        TARVIX_VAL_MEAS_BANDSTOP},
       qvmeas::kMeasBadFilterType},
  };
  // Each row checks only its own field, and all other settings stay as a freshly built
  // `measSettings` has them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built inside the loop, so the refused value left by one row is not seen when the next row
    // validates.
    qvmeas::measSettings settings;
    for (int32_t value : c.named) {
      // `.*` writes through the row's member pointer into this object's field.
      settings.*c.field = value;
      EXPECT_EQ(settings.validate(), qvmeas::kMeasSuccess) << value;
    }
    // One past the highest named value is the first number the library must refuse for this field.
    settings.*c.field = c.named.back() + 1;
    EXPECT_EQ(settings.validate(), c.refusal);
  }
}

// Each measurement function names the measurement the library computes under that number, and
// every number of the library's table is named (500 runs the processing chain and is no function).
TEST(PublicHeaderValues, MeasurementFunctionsNameTheLibrarysMeasurements) {
  using namespace qvmeas;
  // Holds `type_index` rather than `type_info`, because `type_info` cannot be copied into an
  // array. Several functions share one class, e.g. peak-to-peak, amplitude and top-minus-base all
  // use `measDifference`. The test checks only the class, not its parameters.
  const struct {
    int32_t function;
    std::type_index measurement;
  } cases[] = {
      {TARVIX_VAL_RISE_TIME, typeid(measRiseFallTime)},
      {TARVIX_VAL_FALL_TIME, typeid(measRiseFallTime)},
      {TARVIX_VAL_FREQUENCY, typeid(measFrequency)},
      {TARVIX_VAL_PERIOD, typeid(measPeriod)},
      {TARVIX_VAL_VOLTAGE_RMS, typeid(measVoltageRMS)},
      {TARVIX_VAL_VOLTAGE_PEAK_TO_PEAK, typeid(measDifference)},
      {TARVIX_VAL_VOLTAGE_MAX, typeid(measVoltageMax)},
      {TARVIX_VAL_VOLTAGE_MIN, typeid(measVoltageMin)},
      {TARVIX_VAL_VOLTAGE_HIGH, typeid(measVoltageHi)},
      {TARVIX_VAL_VOLTAGE_LOW, typeid(measVoltageLo)},
      {TARVIX_VAL_VOLTAGE_AVERAGE, typeid(measVoltageAverage)},
      {TARVIX_VAL_WIDTH_NEG, typeid(measWidthNegative)},
      {TARVIX_VAL_WIDTH_POS, typeid(measWidthPositive)},
      {TARVIX_VAL_DUTY_CYCLE_NEG, typeid(measDutyCycleNegative)},
      {TARVIX_VAL_DUTY_CYCLE_POS, typeid(measDutyCyclePositive)},
      {TARVIX_VAL_AMPLITUDE, typeid(measDifference)},
      {TARVIX_VAL_VOLTAGE_CYCLE_RMS, typeid(measVoltageCycleRMS)},
      {TARVIX_VAL_VOLTAGE_CYCLE_AVERAGE, typeid(measVoltageCycleAverage)},
      {TARVIX_VAL_OVERSHOOT, typeid(measOvershoot)},
      {TARVIX_VAL_PRESHOOT, typeid(measPreshoot)},
      {TARVIX_VAL_LOW_REF_VOLTS, typeid(measLowRefVolts)},
      {TARVIX_VAL_MID_REF_VOLTS, typeid(measMidRefVolts)},
      {TARVIX_VAL_HIGH_REF_VOLTS, typeid(measHighRefVolts)},
      {TARVIX_VAL_AREA, typeid(measArea)},
      {TARVIX_VAL_CYCLE_AREA, typeid(measCycleArea)},
      {TARVIX_VAL_INTEGRAL, typeid(measIntegral)},
      {TARVIX_VAL_VOLTAGE_BASE, typeid(measVoltageBase)},
      {TARVIX_VAL_VOLTAGE_TOP, typeid(measVoltageTop)},
      {TARVIX_VAL_FFT_FREQUENCY, typeid(measFFTFrequency)},
      {TARVIX_VAL_FFT_AMPLITUDE, typeid(measExploiter)},
      {TARVIX_VAL_RISE_SLEW_RATE, typeid(measSlewRate)},
      {TARVIX_VAL_FALL_SLEW_RATE, typeid(measSlewRate)},
      {TARVIX_VAL_AC_ESTIMATE, typeid(measACEstimate)},
      {TARVIX_VAL_DC_ESTIMATE, typeid(measDCEstimate)},
      {TARVIX_VAL_TIME_DELAY, typeid(measTimeDelay)},
      {TARVIX_VAL_AVERAGE_PERIOD, typeid(measAvgPeriod)},
      {TARVIX_VAL_AVERAGE_FREQUENCY, typeid(measFrequency)},
      {TARVIX_VAL_VOLTAGE_TOP_MINUS_BASE, typeid(measDifference)},
      {TARVIX_VAL_PHASE_DELAY, typeid(measPhaseDelay)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM_MEAN, typeid(measHistogramMean)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM_STDEV, typeid(measExploiter)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM_PEAK_TO_PEAK, typeid(measDifference)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM_MEDIAN, typeid(measExploiter)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM_HITS, typeid(measExploiter)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM_MAX, typeid(measExploiter)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM_MIN, typeid(measExploiter)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM_MEAN_PLUS_STDEV, typeid(measHistogramMeanPlusStdev)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM_MEAN_PLUS_2_STDEV, typeid(measExploiter)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM_MEAN_PLUS_3_STDEV, typeid(measExploiter)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM_MODE, typeid(measExploiter)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM_NEW_HITS, typeid(measExploiter)},
      {TARVIX_VAL_TIME_HISTOGRAM_MEAN, typeid(measHistogramMean)},
      {TARVIX_VAL_TIME_HISTOGRAM_STDEV, typeid(measExploiter)},
      {TARVIX_VAL_TIME_HISTOGRAM_PEAK_TO_PEAK, typeid(measDifference)},
      {TARVIX_VAL_TIME_HISTOGRAM_MEDIAN, typeid(measExploiter)},
      {TARVIX_VAL_TIME_HISTOGRAM_HITS, typeid(measExploiter)},
      {TARVIX_VAL_TIME_HISTOGRAM_MAX, typeid(measExploiter)},
      {TARVIX_VAL_TIME_HISTOGRAM_MIN, typeid(measExploiter)},
      {TARVIX_VAL_TIME_HISTOGRAM_MEAN_PLUS_STDEV, typeid(measHistogramMeanPlusStdev)},
      {TARVIX_VAL_TIME_HISTOGRAM_MEAN_PLUS_2_STDEV, typeid(measExploiter)},
      {TARVIX_VAL_TIME_HISTOGRAM_MEAN_PLUS_3_STDEV, typeid(measExploiter)},
      {TARVIX_VAL_TIME_HISTOGRAM_MODE, typeid(measExploiter)},
      {TARVIX_VAL_TIME_HISTOGRAM_NEW_HITS, typeid(measExploiter)},
      {TARVIX_VAL_PREPROCESSED_WAVEFORM, typeid(measPreprocessed)},
      {TARVIX_VAL_LAST_ACQ_HISTOGRAM, typeid(measHistogram)},
      {TARVIX_VAL_PHASE_SPECTRUM, typeid(measPhaseSpectrum)},
      {TARVIX_VAL_AMPLITUDE_SPECTRUM, typeid(measAmpSpectrum)},
      {TARVIX_VAL_VOLTAGE_HISTOGRAM, typeid(measRunVoltageHistogram)},
      {TARVIX_VAL_TIME_HISTOGRAM, typeid(measRunTimeHistogram)},
      {TARVIX_VAL_ARRAY_INTEGRAL, typeid(measArrayIntegral)},
      {TARVIX_VAL_DERIVATIVE, typeid(measDerivative)},
      {TARVIX_VAL_INVERSE, typeid(measInverse)},
      {TARVIX_VAL_HANNING_WINDOW, typeid(measHanningWindow)},
      {TARVIX_VAL_FLAT_TOP_WINDOW, typeid(measFlatTopWindow)},
      {TARVIX_VAL_POLYNOMIAL_INTERPOLATION, typeid(measPolyInterpolate)},
      {TARVIX_VAL_MULTIPLY_CHANNELS, typeid(measMultChannels)},
      {TARVIX_VAL_ADD_CHANNELS, typeid(measAddChannels)},
      {TARVIX_VAL_SUBTRACT_CHANNELS, typeid(measSubChannels)},
      {TARVIX_VAL_DIVIDE_CHANNELS, typeid(measDivChannels)},
      {TARVIX_VAL_ARRAY_AVERAGE, typeid(measArrayAverage)},
      {TARVIX_VAL_BUTTERWORTH_FILTER, typeid(measButterworthFilter)},
      {TARVIX_VAL_CHEBYSHEV_FILTER, typeid(measChebyshevFilter)},
      {TARVIX_VAL_AMPLITUDE_SPECTRUM_DB, typeid(measDbConversion)},
      {TARVIX_VAL_HAMMING_WINDOW, typeid(measHammingWindow)},
      {TARVIX_VAL_FIR_FILTER, typeid(measFIRFilter)},
      {TARVIX_VAL_BESSEL_FILTER, typeid(measBesselFilter)},
      {TARVIX_VAL_TRIANGLE_WINDOW, typeid(measTriangleWindow)},
      {TARVIX_VAL_BLACKMAN_WINDOW, typeid(measBlackmanWindow)},
      {TARVIX_VAL_ARRAY_OFFSET, typeid(measArrayOffset)},
      {TARVIX_VAL_ARRAY_GAIN, typeid(measArrayGain)},
      {TARVIX_VAL_IMPULSE, typeid(measImpulse)},
  };
  // The engine is built over an empty input array. Only its table of measurements is used, and
  // `usable()` must hold before any lookup.
  measArray input;
  measEngine engine(&input);
  ASSERT_TRUE(engine.usable());
  // Seeded with the chain runner's number, so the table entry for it counts as named even though
  // no row lists it.
  std::set<int32_t> named = {measEngine::kChainRunnerId};
  for (const auto& c : cases) {
    // The scan below treats `&engine.invalid` as the answer for a number the table does not hold.
    // So a row with a wrong number fails the type comparison here.
    const baseMeas* measurement = engine.table.find(static_cast<uint32_t>(c.function));
    // Compares the class of the object found, so `RISE_TIME` and `FALL_TIME` both pass with
    // `measRiseFallTime`.
    EXPECT_EQ(std::type_index(typeid(*measurement)), c.measurement) << c.function;
    // `insert` returns false for a value already present. This catches two header names given the
    // same number, or a row repeating the chain runner's number.
    EXPECT_TRUE(named.insert(c.function).second) << c.function << " named twice";
  }
  std::set<int32_t> held;
  // Tries every number from 0 through `kAllMeasurements` inclusive, and keeps those the table
  // holds. Numbers above `kAllMeasurements` are not looked at.
  for (int32_t id = 0; id <= measEngine::kAllMeasurements; ++id) {
    if (engine.table.find(static_cast<uint32_t>(id)) != &engine.invalid) held.insert(id);
  }
  // Equal sets prove both directions: every listed function is in the table, and every number the
  // table holds has a name, the chain runner included.
  EXPECT_EQ(held, named);
}

}  // namespace
