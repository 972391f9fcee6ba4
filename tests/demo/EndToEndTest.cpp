// The whole stack through the class driver and the loaded plug-in on a simulated device.
#include <Tarvix7391.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "PluginRun.h"

namespace {

// Codes specific refused operations must return, compared as signed 32-bit values.
constexpr int32_t kUnsupportedDataType = static_cast<int32_t>(0xBFFA0010);
constexpr int32_t kNotSupported = static_cast<int32_t>(0xBFFA0011);
constexpr int32_t kTriggerSourceRefused = static_cast<int32_t>(0xBFFA4076);
constexpr int32_t kNoSessionObject = static_cast<int32_t>(0xBFFA1190);

// The end-to-end steps of the plug-in scenario's run.
class EndToEnd : public ::testing::Test {
 protected:
  // Each test reads the endToEnd part of the report that pluginRun() returns and never changes it.
  static const qvdemo::EndToEndReport& report() { return pluginRun().endToEnd; }
};

TEST_F(EndToEnd, EveryCallSucceedsAndTheSettingsReadBack) {
  for (const qvdemo::PluginCall& call : report().calls) EXPECT_GE(call.code, 0) << call.call << ": " << call.elaboration;
  // The streamed message is evaluated only on failure, when firstError() is non-null, so ->call
  // names the first failing call.
  ASSERT_EQ(report().firstError(), nullptr) << report().firstError()->call;
  EXPECT_TRUE(report().auxiliaryObjectAtInit);

  EXPECT_EQ(report().recordLength, qvdemo::kPluginRecordLength);
  EXPECT_GE(report().sampleRate, qvdemo::kPluginSampleRate);
  EXPECT_GE(report().range, qvdemo::kPluginRange);
  // Whole values read back as set; the edge trigger's hysteresis and the bandwidth are coerced.
  // Each is shown by the header's name.
  for (const qvdemo::SetAndRead& setting : report().settings) {
    // rfind starting at position 0 is a prefix test: it yields 0 only when the name begins with
    // the prefix.
    EXPECT_EQ(setting.name.rfind("TARVIX_ATTR_", 0), 0u) << setting.name;
    if (setting.id == TARVIX_ATTR_TRIGGER_HYSTERESIS || setting.id == TARVIX_ATTR_MAX_INPUT_FREQUENCY)
      continue;
    EXPECT_EQ(setting.read, setting.set) << setting.name << " on \"" << setting.channel << "\"";
  }
  EXPECT_EQ(report().acquisitionStatus, 1);
  EXPECT_EQ(report().waveforms, 2);  // one record of each channel to fetch
}

TEST_F(EndToEnd, EveryFetchKindGivesTheSimulatedSignal) {
  const int32_t n = report().recordLength;
  ASSERT_EQ(report().reference.size(), 2u * static_cast<size_t>(n));
  ASSERT_FALSE(report().fetches.empty());
  for (const qvdemo::FetchComparison& fetch : report().fetches) {
    EXPECT_EQ(fetch.code, 0) << fetch.kind;
    // The from-offset fetch expects 100 fewer samples; for example, n = 1000 expects 900.
    const int64_t expected = fetch.kind == "TarvixSub_FetchWaveformFromOffset" ? n - 100 : n;
    EXPECT_EQ(fetch.samples, expected) << fetch.kind;
    // Binary samples through their gain and offset within one step; another record within its phase.
    EXPECT_LE(fetch.deviation, fetch.step + 1e-12 * report().range) << fetch.kind << " step " << fetch.step;
  }
  // The simulated board scales without widening the span: one code step is the range over 2^bits.
  for (const qvdemo::FetchComparison& fetch : report().fetches) {
    const double range = report().range;
    // bits stays 0 for kinds not named here, so only binary fetches get a gain check. "Binary16"
    // is matched as a substring, so every kind containing it counts as 16 bits.
    double bits = 0.0;
    if (fetch.kind == "TarvixSub_FetchBinary8") bits = 8.0;
    if (fetch.kind.find("Binary16") != std::string::npos) bits = 16.0;
    if (fetch.kind == "TarvixSub_FetchBinary32") bits = 32.0;
    if (bits > 0.0) {
      // For example, range 2 with 16 bits expects a gain of 2/65536 ≈ 3.05e-5.
      EXPECT_DOUBLE_EQ(fetch.gain, range / std::exp2(bits)) << fetch.kind;
    }
  }
  EXPECT_EQ(report().complexCode, kUnsupportedDataType);
  // The device-support refusal names the resource the class driver opened, and the attribute by its name.
  EXPECT_EQ(report().complexElaboration.rfind("Device: PXI1Slot2\nAttribute: Fetch Data Type\n", 0), 0u)
      << report().complexElaboration;
  EXPECT_EQ(report().commitFetchCode, kNotSupported);

  // Channel 0 a sine of 0.85 of the range, channel 1 a square of 0.408, both around offset 0.
  auto span = [&](int channel) {
    const auto first = report().reference.begin() + channel * n;
    const auto [low, high] = std::minmax_element(first, first + n);
    return *high - *low;
  };
  EXPECT_NEAR(span(0), 0.85 * report().range, 0.01 * report().range);
  EXPECT_NEAR(span(1), 0.408 * report().range, 0.01 * report().range);
}

TEST_F(EndToEnd, MeasurementsSeeTenPeriodsPerRecord) {
  // Ten periods over recordLength/sampleRate seconds; for example, 1 MS/s and 1000 samples give 10
  // kHz.
  const double tone = 10.0 * report().sampleRate / report().recordLength;
  EXPECT_NEAR(report().frequency, tone, 0.01 * tone);
  EXPECT_NEAR(report().peakToPeak, 0.85 * report().range, 0.01 * report().range);
  EXPECT_EQ(report().statsCount, 2);
  // The statistics must have counted two values, and their mean must also be within 1% of the
  // tone.
  EXPECT_NEAR(report().statsMean, tone, 0.01 * tone);
  EXPECT_GT(report().spectrumBin, 0.0);
  // The spectrum peak may be off by up to one bin width, which must be positive for this tolerance
  // to mean anything.
  EXPECT_NEAR(report().spectrumPeakFrequency, tone, report().spectrumBin);
  EXPECT_TRUE(report().secondMeasurementSame);
}

TEST_F(EndToEnd, ARefusedTriggerSourceComesBackWithItsElaboration) {
  EXPECT_EQ(report().triggerSourceCode, kTriggerSourceRefused);
  EXPECT_FALSE(report().triggerSourceElaboration.empty());
}

TEST_F(EndToEnd, TheConfigurationDocumentRoundTrips) {
  const std::string& text = report().document;
  // The export size is one more than the text length, counting the terminating null character.
  EXPECT_EQ(report().exportSize, static_cast<int32_t>(text.size() + 1));
  rapidjson::Document document;
  ASSERT_FALSE(document.Parse(text.c_str()).HasParseError()) << text;
  ASSERT_TRUE(document.IsObject());
  EXPECT_EQ(document["devices"][0]["modelNumber"].GetInt(), qvdemo::kEndToEndProduct);  // the product code
  const std::string options = document["session"]["optionString"].GetString();
  EXPECT_NE(options.find("Simulate=1"), std::string::npos) << options;

  // Pairs of attribute id and channel from the document. The set drops duplicates, so the count
  // checks below test only presence.
  std::set<std::pair<int, std::string>> listed;
  for (const auto& attribute : document["attributes"].GetArray()) {
    listed.emplace(attribute["id"].GetInt(), attribute["channel"].GetString());
  }
  for (const qvdemo::SetAndRead& setting : report().settings) {
    EXPECT_EQ(listed.count({setting.id, setting.channel}), 1u) << setting.name;
  }
  // What the vertical, horizontal and edge-trigger configurations set.
  const std::pair<int, const char*> configured[] = {{TARVIX_ATTR_VERTICAL_RANGE, "0"},
                                                    {TARVIX_ATTR_VERTICAL_RANGE, "1"},
                                                    {TARVIX_ATTR_MIN_SAMPLE_RATE, ""},
                                                    {TARVIX_ATTR_HORZ_MIN_NUM_PTS, ""},
                                                    {TARVIX_ATTR_HORZ_RECORD_REF_POSITION, ""},
                                                    {TARVIX_ATTR_TRIGGER_TYPE, ""},
                                                    {TARVIX_ATTR_TRIGGER_SOURCE, ""},
                                                    {TARVIX_ATTR_TRIGGER_LEVEL, ""},
                                                    {TARVIX_ATTR_TRIGGER_SLOPE, ""}};
  // Vertical range is expected once per channel "0" and "1"; the other attributes use an empty
  // channel string.
  for (const auto& [id, channel] : configured) {
    EXPECT_EQ(listed.count({id, channel}), 1u) << id << " on \"" << channel << "\"";
  }

  // front() is evaluated only when the assertion fails, that is, when the list is non-empty.
  EXPECT_TRUE(report().changedBackAfterBufferImport.empty()) << report().changedBackAfterBufferImport.front() << "\n" << text;
  EXPECT_TRUE(report().changedBackAfterFileImport.empty()) << report().changedBackAfterFileImport.front();
  EXPECT_TRUE(report().changedBackAfterRestore.empty()) << report().changedBackAfterRestore.front();
  // A second export must equal the first once time stamps are removed, so only the time stamp may
  // differ.
  EXPECT_EQ(qvdemo::withoutTimeStamp(report().secondDocument), qvdemo::withoutTimeStamp(text));
}

TEST_F(EndToEnd, CloseLeavesNothingBehind) {
  EXPECT_EQ(report().closeCode, 0);
  EXPECT_FALSE(report().auxiliaryObjectAfterClose);
  // After close, exporting the closed session returns the no-session-object code.
  EXPECT_EQ(report().exportAfterClose, kNoSessionObject);
}

}  // namespace
