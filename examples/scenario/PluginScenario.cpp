/*
 * Drives a simulated digitizer through the class driver: it opens the engine session, binds and
 * initializes the plug-in, configures and acquires, then fetches both channels and a table of
 * measurements. After that it provokes a refused channel list in English and in German, and
 * closes. A Steps object records each call in the PluginReport and stops running steps after the
 * first negative code. openConfigureAcquire returns which set-up stages passed, and runPlugin
 * seeds a new Steps with that outcome so that fetching and measuring are skipped after a failed
 * set-up.
 */
#include "PluginScenario.h"

#include <Tarvix7391.h>
#include <iconv.h>

#include <functional>

#include "ClassDriver.h"

namespace qvdemo {

namespace {

constexpr ViInt32 kLanguageGerman = 2;
constexpr ViReal64 kFetchTimeoutSeconds = 5.0;

struct Measured {
  int channel;
  ViInt32 function;
  const char* name;
  const char* unit;
};
// Seven measurements are fetched in this order, four on channel 0 and three on channel 1;
// report.measurements keeps the order of those that passed.
constexpr Measured kMeasurements[] = {
    {0, TARVIX_VAL_FREQUENCY, "frequency", "Hz"}, {0, TARVIX_VAL_VOLTAGE_PEAK_TO_PEAK, "peak to peak", "V"},
    {0, TARVIX_VAL_VOLTAGE_RMS, "RMS", "V"},      {0, TARVIX_VAL_FFT_FREQUENCY, "FFT frequency", "Hz"},
    {1, TARVIX_VAL_FREQUENCY, "frequency", "Hz"}, {1, TARVIX_VAL_VOLTAGE_PEAK_TO_PEAK, "peak to peak", "V"},
    {1, TARVIX_VAL_VOLTAGE_RMS, "RMS", "V"},
};

// The engine's elaborations are in code page 1252; the terminal reads UTF-8.
std::string fromCodePage1252(const std::string& text) {
  iconv_t converter = ::iconv_open("UTF-8", "CP1252");
  if (converter == reinterpret_cast<iconv_t>(-1)) return text;
  std::string in = text;
  // Each code page 1252 byte becomes at most three UTF-8 bytes, so three times the input plus one
  // is enough room for the whole conversion; for example, 10 bytes get a 31-byte buffer.
  std::string out(text.size() * 3 + 1, '\0');
  char* source = in.data();
  size_t sourceLeft = in.size();
  char* target = out.data();
  size_t targetLeft = out.size();
  const size_t converted = ::iconv(converter, &source, &sourceLeft, &target, &targetLeft);
  ::iconv_close(converter);
  if (converted == static_cast<size_t>(-1)) return text;
  // targetLeft is the unused tail of the buffer, so cutting it off leaves only the converted
  // bytes; for example, nine plain bytes and one three-byte character give 31 - 19 = 12 bytes.
  out.resize(out.size() - targetLeft);
  return out;
}

}  // namespace

namespace {

// Records a call; after the first error the good steps stop.
class Steps {
 public:
  Steps(classdriver::ClassDriver& driver, PluginReport& report, bool failed)
      : driver_(driver), report_(report), failed_(failed) {}
  // Runs call only while no earlier step failed. A non-zero code stores the driver's elaboration
  // in json, but only a negative code marks the failure, so a warning is recorded and later steps
  // still run.
  bool operator()(const char* name, const std::function<ViStatus()>& call) {
    if (failed_) return false;
    CallResult result{name, call(), ""};
    if (result.code != 0) result.json = driver_.errorInfo().elaboration;
    failed_ = result.code < 0;
    report_.calls.push_back(std::move(result));
    return !failed_;
  }
  bool failed() const { return failed_; }

 private:
  classdriver::ClassDriver& driver_;
  PluginReport& report_;
  bool failed_;
};

}  // namespace

PluginSetUp openConfigureAcquire(classdriver::ClassDriver& driver, PluginReport& report, int32_t recordLength) {
  PluginSetUp setUp;
  Steps step(driver, report, false);
  auto failed = [&] { return step.failed(); };

  step("open", [&] { return driver.open(kPluginOptions, 0); });
  step("MakeMeAScope", [&] { return driver.makeMeAScope(kEndToEndProduct); });
  step("TarvixSub_IviInit", [&] { return driver.init("PXI1Slot2", 0); });
  const ViSession vi = driver.session();
  // Initialized means open, MakeMeAScope and init all passed; runPlugin uses it to decide whether
  // the refused-setting calls and the end-to-end close may run.
  setUp.initialized = !failed();
  if (setUp.initialized) endToEndInitialized(driver, report.endToEnd);

  step("TarvixSub_ConfigureVertical", [&] {
    return driver.call("TarvixSub_ConfigureVertical", vi, "0,1", kPluginRange, 0.0, ViInt32{TARVIX_VAL_DC},
                       1.0, ViBoolean{1});
  });
  step("TarvixSub_ConfigureHorizontalTiming", [&] {
    return driver.call("TarvixSub_ConfigureHorizontalTiming", vi, kPluginSampleRate, recordLength,
                       50.0, ViInt32{1}, ViBoolean{1});
  });
  step("TarvixSub_ConfigureTriggerEdge", [&] {
    return driver.call("TarvixSub_ConfigureTriggerEdge", vi, "0", 0.0, ViInt32{TARVIX_VAL_POSITIVE},
                       ViInt32{TARVIX_VAL_DC}, 0.0, 0.0);
  });
  step("TarvixSub_GetAttributeViReal64", [&] {
    return driver.call("TarvixSub_GetAttributeViReal64", vi, "0", ViAttr{TARVIX_ATTR_VERTICAL_RANGE},
                       &report.range);
  });
  step("TarvixSub_SampleRate", [&] { return driver.call("TarvixSub_SampleRate", vi, &report.sampleRate); });
  step("TarvixSub_ActualRecordLength",
       [&] { return driver.call("TarvixSub_ActualRecordLength", vi, &report.recordLength); });
  // Two records and the typed sets, before the one acquisition.
  if (!failed()) endToEndConfigure(driver, report.endToEnd);

  step("TarvixSub_InitiateAcquisition", [&] { return driver.call("TarvixSub_InitiateAcquisition", vi); });
  step("TarvixSub_WaitForAcquisitionToFinish",
       [&] { return driver.call("TarvixSub_WaitForAcquisitionToFinish", vi, ViInt32{5000}); });
  step("TarvixSub_AcquisitionStatus",
       [&] { return driver.call("TarvixSub_AcquisitionStatus", vi, &report.acquisitionStatus); });
  // True only when no step recorded a negative code; the acquisition status read just above is
  // stored but not checked here.
  setUp.acquired = !failed();
  return setUp;
}

PluginReport runPlugin() {
  PluginReport report;
  classdriver::ClassDriver driver;
  const PluginSetUp setUp = openConfigureAcquire(driver, report, kPluginRecordLength);
  const bool initialized = setUp.initialized;
  const ViSession vi = driver.session();
  // Seeded with the set-up's outcome, so when any set-up step failed, the fetch and measurement
  // steps are skipped and not recorded.
  Steps step(driver, report, !setUp.acquired);
  auto failed = [&] { return step.failed(); };

  if (!failed() && report.recordLength > 0) {
    const size_t length = static_cast<size_t>(report.recordLength);
    // One buffer holds both channels: channel 0 fills the first recordLength values and channel 1
    // the next, so 1000 samples each give indexes 0 to 999 and 1000 to 1999.
    std::vector<double> data(2 * length);
    tarvixcommon::tWaveformInfo infos[2] = {};
    if (step("TarvixSub_Fetch", [&] {
          return driver.call("TarvixSub_Fetch", vi, "0,1", kFetchTimeoutSeconds, report.recordLength,
                             data.data(), &infos[0]);
        })) {
      for (size_t k = 0; k < 2; ++k) {
        report.waveforms.push_back(
            {std::vector<double>(data.begin() + static_cast<ptrdiff_t>(k * length),
                                 data.begin() + static_cast<ptrdiff_t>((k + 1) * length)),
             infos[k]});
      }
    }
  }
  for (const Measured& m : kMeasurements) {
    PluginMeasurement measurement{m.channel, m.function, m.name, m.unit, 0.0};
    const char* channel = m.channel == 0 ? "0" : "1";
    // After the first failed measurement the remaining ones are skipped, so report.measurements
    // holds only a leading run of the table.
    if (step("TarvixSub_FetchMeasurement", [&] {
          return driver.call("TarvixSub_FetchMeasurement", vi, channel, kFetchTimeoutSeconds, m.function,
                             &measurement.value);
        })) {
      report.measurements.push_back(measurement);
    }
  }

  // Copied whether or not the steps passed; it keeps its default of -1 when the status call never
  // ran.
  report.endToEnd.acquisitionStatus = report.acquisitionStatus;
  if (!failed()) endToEndAfterAcquisition(driver, report.endToEnd);

  // The refused channel list, whatever the good steps did, once per language.
  if (initialized) {
    // These calls bypass Steps, so they run even after a failure and are not added to
    // report.calls; their codes and elaborations go to their own report fields.
    report.badSettingCode = driver.call("TarvixSub_ConfigureVertical", vi, kPluginBadChannels, kPluginRange,
                                        0.0, ViInt32{TARVIX_VAL_DC}, 1.0, ViBoolean{1});
    report.englishElaboration = fromCodePage1252(driver.errorInfo().elaboration);
    // The framework's own choice, not a setting of the user's: no document holds it.
    const ViStatus german =
        Ivi_SetAttributeViInt32(vi, "", TARVIX_ATTR_LANGUAGE_INDEX, QVIVI_OPTION_DRIVER, kLanguageGerman);
    // The German call is made only if the language could be set; otherwise germanCode and
    // germanElaboration keep their defaults.
    if (german >= 0) {
      report.germanCode = driver.call("TarvixSub_ConfigureVertical", vi, kPluginBadChannels, kPluginRange,
                                      0.0, ViInt32{TARVIX_VAL_DC}, 1.0, ViBoolean{1});
      report.germanElaboration = fromCodePage1252(driver.errorInfo().elaboration);
    }
  }
  // The plug-in's close first, then the class driver's, which disposes the engine session.
  if (initialized) endToEndClose(driver, report.endToEnd);
  report.closeCode = driver.close();
  return report;
}

}  // namespace qvdemo
