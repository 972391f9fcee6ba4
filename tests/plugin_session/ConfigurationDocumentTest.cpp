// What a configuration document holds of the 7391's configure operations: each configuration the
// device takes, exported, imported into a fresh session and read back; a fresh session's document.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ConfigurationSession.h"
#include "TempFiles.h"

namespace {

using namespace configurationtest;

using ConfigurationDocumentTest = ConfigurationSession;

// Nothing of a fresh session is the user's; the way back of a refused import writes what it puts back
// as the driver's, so that stays so.
TEST_F(ConfigurationDocumentTest, AFreshSessionExportsNoAttributeAlsoAfterARefusedImport) {
  open();
  const std::string document = exported();
  EXPECT_NE(document.find("\"attributes\": []"), std::string::npos) << document;
  qvtest::TempFolder folder;
  EXPECT_EQ(TarvixSub_ImportAttributeConfigurationFile(vi_, (folder.path() / "absent.json").c_str()),
            static_cast<ViStatus>(0xBFFA0003));
  EXPECT_EQ(withoutTimeStamp(exported()), withoutTimeStamp(document));
}

// A measurement's own writes (the fetch position it steps through and puts back, channel 0's other
// channel, which cannot be itself) are the driver's: the document stays as it was.
TEST_F(ConfigurationDocumentTest, AMeasurementLeavesTheDocumentAsItWas) {
  open();
  ASSERT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "0", TARVIX_ATTR_CHANNEL_ENABLED, 1), 0);
  ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0) << elaboration();
  const std::string document = exported();
  ViReal64 maximum = 0.0;
  ASSERT_EQ(TarvixSub_FetchMeasurement(vi_, "0", 5.0, TARVIX_VAL_VOLTAGE_MAX, &maximum), 0) << elaboration();
  ViInt32 size = 0;
  ASSERT_EQ(TarvixSub_ActualMeasWfmSize(vi_, TARVIX_VAL_PREPROCESSED_WAVEFORM, &size), 0) << elaboration();
  EXPECT_EQ(withoutTimeStamp(exported()), withoutTimeStamp(document));
}

// Each configuration the device takes comes back in a fresh session from the document it exports:
// the document names the operation's settings, the importing session reads every value of it as
// the exporting one did, commits, and exports the same document.
TEST_F(ConfigurationDocumentTest, EachConfigureOperationComesBackFromItsDocument) {
  const struct {
    const char* what;
    std::function<ViStatus(ViSession)> configure;
    std::vector<Entry> held;
  } cases[] = {
      {"horizontal timing",
       [](ViSession vi) { return TarvixSub_ConfigureHorizontalTiming(vi, 2e8, 2000, 30.0, 1, ViBoolean{1}); },
       {{TARVIX_ATTR_MIN_SAMPLE_RATE, ""},
        {TARVIX_ATTR_HORZ_MIN_NUM_PTS, ""},
        {TARVIX_ATTR_HORZ_RECORD_REF_POSITION, ""},
        {TARVIX_ATTR_HORZ_NUM_RECORDS, ""},
        {TARVIX_ATTR_HORZ_ENFORCE_REALTIME, ""},
        {TARVIX_ATTR_USE_SPEC_INITIAL_X, ""}}},
      {"acquisition record",
       [](ViSession vi) { return TarvixSub_ConfigureAcquisitionRecord(vi, 1e-5, 1000, -2e-6); },
       {{TARVIX_ATTR_MIN_SAMPLE_RATE, ""},
        {TARVIX_ATTR_HORZ_MIN_NUM_PTS, ""},
        {TARVIX_ATTR_HORZ_RECORD_REF_POSITION, ""},
        {TARVIX_ATTR_TRIGGER_DELAY_TIME, ""},
        {TARVIX_ATTR_USE_SPEC_INITIAL_X, ""},
        {TARVIX_ATTR_ACQUISITION_START_TIME, ""}}},
      {"acquisition record with a trigger delay",
       [](ViSession vi) { return TarvixSub_ConfigureAcquisitionRecord(vi, 2e-5, 2000, 3e-6); },
       {{TARVIX_ATTR_TRIGGER_DELAY_TIME, ""}, {TARVIX_ATTR_ACQUISITION_START_TIME, ""}}},
      {"edge trigger",
       [](ViSession vi) {
         return TarvixSub_ConfigureTriggerEdge(vi, "1", 0.25, TARVIX_VAL_NEGATIVE, TARVIX_VAL_DC, 0.0, 0.0);
       },
       {{TARVIX_ATTR_TRIGGER_TYPE, ""},
        {TARVIX_ATTR_TRIGGER_SOURCE, ""},
        {TARVIX_ATTR_TRIGGER_LEVEL, ""},
        {TARVIX_ATTR_TRIGGER_SLOPE, ""},
        {TARVIX_ATTR_TRIGGER_COUPLING, ""},
        {TARVIX_ATTR_TRIGGER_DELAY_TIME, ""},
        {TARVIX_ATTR_TRIGGER_HOLDOFF, ""}}},
      {"edge trigger with a holdoff",
       [](ViSession vi) {
         return TarvixSub_ConfigureTriggerEdge(vi, "0", -0.5, TARVIX_VAL_POSITIVE, TARVIX_VAL_HF_REJECT, 1e-6,
                                               0.0);
       },
       {{TARVIX_ATTR_TRIGGER_HOLDOFF, ""}, {TARVIX_ATTR_TRIGGER_COUPLING, ""}}},
      {"window trigger",
       [](ViSession vi) {
         return TarvixSub_ConfigureTriggerWindow(vi, "0", -0.125, 0.5, TARVIX_VAL_LEAVING_WINDOW,
                                                 TARVIX_VAL_DC, 0.0, 2e-6);
       },
       {{TARVIX_ATTR_TRIGGER_TYPE, ""},
        {TARVIX_ATTR_TRIGGER_SOURCE, ""},
        {TARVIX_ATTR_TRIGGER_WINDOW_LOW_LEVEL, ""},
        {TARVIX_ATTR_TRIGGER_WINDOW_HIGH_LEVEL, ""},
        {TARVIX_ATTR_TRIGGER_WINDOW_MODE, ""},
        {TARVIX_ATTR_TRIGGER_DELAY_TIME, ""}}},
      {"hysteresis trigger",
       [](ViSession vi) {
         return TarvixSub_ConfigureTriggerHysteresis(vi, "1", 0.1, 0.05, TARVIX_VAL_NEGATIVE, TARVIX_VAL_DC,
                                                     0.0, 0.0);
       },
       {{TARVIX_ATTR_TRIGGER_TYPE, ""},
        {TARVIX_ATTR_TRIGGER_SOURCE, ""},
        {TARVIX_ATTR_TRIGGER_LEVEL, ""},
        {TARVIX_ATTR_TRIGGER_HYSTERESIS, ""},
        {TARVIX_ATTR_TRIGGER_SLOPE, ""}}},
      {"digital trigger",
       [](ViSession vi) {
         return TarvixSub_ConfigureTriggerDigital(vi, "VAL_PFI_0", TARVIX_VAL_POSITIVE, 0.0, 3e-6);
       },
       {{TARVIX_ATTR_TRIGGER_TYPE, ""},
        {TARVIX_ATTR_TRIGGER_SOURCE, ""},
        {TARVIX_ATTR_TRIGGER_DELAY_TIME, ""}}},
      {"records, reference levels and an exported trigger",
       [](ViSession vi) {
         ViStatus status = TarvixSub_ConfigureNumberOfRecords(vi, "", 1, 3);
         if (status >= 0) status = TarvixSub_ConfigureRefLevels(vi, 20.0, 40.0, 80.0);
         if (status >= 0) status = TarvixSub_ConfigureTriggerOutput(vi, 1, "VAL_PFI_1");
         return status;
       },
       {{TARVIX_ATTR_HORZ_NUM_RECORDS, ""},
        {TARVIX_ATTR_NUMBER_OF_RECORDS_IS_FINITE, ""},
        {TARVIX_ATTR_MEAS_LOW_REF, ""},
        {TARVIX_ATTR_MEAS_HIGH_REF, ""},
        {TARVIX_ATTR_EXPORTED_REF_TRIGGER_OUTPUT_TERMINAL, ""}}},
      {"channel characteristics",
       [](ViSession vi) {
         ViStatus status = TarvixSub_ConfigureVertical(vi, "0,1", 1.0, 0.0, TARVIX_VAL_DC, 1.0, ViBoolean{1});
         if (status >= 0) status = TarvixSub_ConfigureChanCharacteristics(vi, "0", 50.0, 20e6);
         if (status >= 0) status = TarvixSub_ConfigureChanCharacteristics(vi, "1", 1e6, 100e6);
         return status;
       },
       {{TARVIX_ATTR_INPUT_IMPEDANCE, "0"},
        {TARVIX_ATTR_INPUT_IMPEDANCE, "1"},
        {TARVIX_ATTR_MAX_INPUT_FREQUENCY, "0"},
        {TARVIX_ATTR_MAX_INPUT_FREQUENCY, "1"},
        {TARVIX_ATTR_VERTICAL_RANGE, "0"}}},
      {"all of them",
       [](ViSession vi) {
         ViStatus status = TarvixSub_ConfigureVertical(vi, "0,1", 2.0, 0.0, TARVIX_VAL_DC, 1.0, ViBoolean{1});
         if (status >= 0) status = TarvixSub_ConfigureChanCharacteristics(vi, "1", 50.0, 20e6);
         if (status >= 0) status = TarvixSub_ConfigureHorizontalTiming(vi, 5e8, 4000, 25.0, 2, ViBoolean{1});
         if (status >= 0) {
           status = TarvixSub_ConfigureTriggerWindow(vi, "1", -0.25, 0.25, TARVIX_VAL_ENTERING_WINDOW,
                                                     TARVIX_VAL_DC, 0.0, 0.0);
         }
         return status;
       },
       {{TARVIX_ATTR_MIN_SAMPLE_RATE, ""},
        {TARVIX_ATTR_TRIGGER_WINDOW_MODE, ""},
        {TARVIX_ATTR_INPUT_IMPEDANCE, "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    ASSERT_EQ(c.configure(vi_), 0) << elaboration();
    ASSERT_EQ(TarvixSub_Commit(vi_), 0) << elaboration();
    const std::string document = exported();
    const std::vector<Entry> entries = entriesOf(document);
    for (const Entry& held : c.held) {
      EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                              [&](const Entry& e) { return e.id == held.id && e.channel == held.channel; }))
          << held.id << "/" << held.channel << " not in\n"
          << document;
    }
    const std::vector<std::string> values = valuesOf(entries);

    open();
    ASSERT_EQ(import(document), 0) << elaboration();
    EXPECT_EQ(TarvixSub_Commit(vi_), 0) << elaboration();
    EXPECT_EQ(valuesOf(entries), values);
    EXPECT_EQ(withoutTimeStamp(exported()), withoutTimeStamp(document));
  }
}

}  // namespace
