// What a configuration document holds of the 7391's configure operations: each configuration the
// device takes, exported, imported into a fresh session and read back; a fresh session's document.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ConfigurationSession.h"
#include "TempFiles.h"

namespace {

using namespace configurationtest;

using ConfigurationDocumentTest = ConfigurationSession;

// The document with its session-wide entry of `id` holding `value`, added when it holds none.
template <class T>
std::string withValue(const std::string& document, ViAttr id, T value) {
  rapidjson::Document parsed;
  parsed.Parse<rapidjson::kParseFullPrecisionFlag>(document.c_str());
  auto& allocator = parsed.GetAllocator();
  rapidjson::Value& attributes = parsed["attributes"];
  rapidjson::Value* entry = nullptr;
  for (rapidjson::Value& a : attributes.GetArray()) {
    if (a["id"].GetInt() == static_cast<int>(id) && a["channel"].GetStringLength() == 0) entry = &a;
  }
  if (entry == nullptr) {
    rapidjson::Value added(rapidjson::kObjectType);
    added.AddMember("id", static_cast<int>(id), allocator).AddMember("channel", "", allocator);
    added.AddMember("value", 0, allocator);
    attributes.PushBack(added, allocator);
    entry = &attributes[attributes.Size() - 1];
  }
  (*entry)["value"] = rapidjson::Value(value);
  rapidjson::StringBuffer text;
  rapidjson::Writer<rapidjson::StringBuffer> writer(text);
  parsed.Accept(writer);
  return text.GetString();
}

// The typed calls of a value type.
template <class T>
struct Typed;
template <>
struct Typed<ViReal64> {
  static constexpr auto set = &TarvixSub_SetAttributeViReal64;
  static constexpr auto check = &TarvixSub_CheckAttributeViReal64;
  static constexpr auto engineSet = &Ivi_SetAttributeViReal64;
};
template <>
struct Typed<ViInt64> {
  static constexpr auto set = &TarvixSub_SetAttributeViInt64;
  static constexpr auto check = &TarvixSub_CheckAttributeViInt64;
  static constexpr auto engineSet = &Ivi_SetAttributeViInt64;
};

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

// A value no document can hold (a NaN, an infinity) is refused with 0xBFFA0010 at the set of every
// attribute a document holds, on whatever road it comes: a typed set or check, the engine's set (with
// the range check on, as this session has it), a configure operation. Nothing changes: the values, the
// user's marks and the next document, which can always be made; a configure operation checks all its
// arguments before its first write.
TEST_F(ConfigurationDocumentTest, NoValueADocumentCannotHoldIsTaken) {
  const ViStatus kRefused = static_cast<ViStatus>(0xBFFA0010);
  const struct {
    ViAttr id;
    const char* channel;
  } attributes[] = {
      {TARVIX_ATTR_ACQUISITION_START_TIME, ""},
      {TARVIX_ATTR_HORZ_RECORD_REF_POSITION, ""},
      {TARVIX_ATTR_VERTICAL_OFFSET, "0"},
      {TARVIX_ATTR_VERTICAL_RANGE, "0,1"},
      {TARVIX_ATTR_MIN_SAMPLE_RATE, ""},
      {TARVIX_ATTR_HORZ_TIME_PER_RECORD, ""},
      {TARVIX_ATTR_TRIGGER_LEVEL, ""},
      {TARVIX_ATTR_TRIGGER_HOLDOFF, ""},
      {TARVIX_ATTR_TRIGGER_DELAY_TIME, ""},
      {TARVIX_ATTR_MEAS_LOW_REF, ""},
      {TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, "1"},
      {TARVIX_ATTR_MEAS_HYSTERESIS_PERCENT, "0"},
  };
  using Road = std::function<ViStatus(ViSession, ViAttr, const char*, ViReal64)>;
  const struct {
    const char* what;
    Road set;
  } roads[] = {
      {"typed set", [](ViSession vi, ViAttr id, const char* ch,
                       ViReal64 v) { return TarvixSub_SetAttributeViReal64(vi, ch, id, v); }},
      {"typed check", [](ViSession vi, ViAttr id, const char* ch,
                         ViReal64 v) { return TarvixSub_CheckAttributeViReal64(vi, ch, id, v); }},
      {"engine's set", [](ViSession vi, ViAttr id, const char* ch,
                          ViReal64 v) { return Ivi_SetAttributeViReal64(vi, ch, id, 0, v); }},
  };
  for (const ViReal64 value : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    open();
    // What the user set, the minimum sample rate among it, which a time per record would reset.
    ASSERT_EQ(TarvixSub_ConfigureAcquisitionRecord(vi_, 1e-5, 1000, -2e-6), 0) << elaboration();
    ASSERT_EQ(TarvixSub_ConfigureTriggerEdge(vi_, "0", 0.25, TARVIX_VAL_POSITIVE, TARVIX_VAL_DC, 1e-6, 0.0),
              0);
    ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_MEAS_LOW_REF, 20.0), 0);
    const std::string document = exported();
    const auto state = [&] {
      std::vector<std::string> values;
      for (const auto& a : attributes) {
        std::string list = a.channel;
        for (size_t from = 0; from <= list.size();) {
          const size_t to = std::min(list.find(',', from), list.size());
          const Entry e{a.id, list.substr(from, to - from)};
          ViBoolean marked = 0;
          EXPECT_EQ(TarvixSub_AttributeWasSetByUser(vi_, e.channel.c_str(), e.id, &marked), 0) << e.id;
          values.push_back(valueOf(vi_, e, 1) + (marked != 0 ? " (the user's)" : ""));
          from = to + 1;
        }
      }
      return values;
    };
    const std::vector<std::string> before = state();
    for (const auto& road : roads) {
      for (const auto& a : attributes) {
        SCOPED_TRACE(::testing::Message()
                     << road.what << " of " << a.id << "/" << a.channel << " = " << value);
        EXPECT_EQ(road.set(vi_, a.id, a.channel, value), kRefused);
        EXPECT_EQ(state(), before);
      }
    }
    SCOPED_TRACE(::testing::Message() << value);
    EXPECT_EQ(withoutTimeStamp(exported()), withoutTimeStamp(document));
    // The value comes after arguments the operations would write before it.
    EXPECT_EQ(TarvixSub_ConfigureRefLevels(vi_, 30.0, value, 90.0), kRefused);
    EXPECT_EQ(TarvixSub_ConfigureHorizontalRate(vi_, value, 2000, 10.0), kRefused);
    EXPECT_EQ(TarvixSub_ConfigureAcquisitionRecord(vi_, 2e-5, 2000, value), kRefused);
    EXPECT_EQ(TarvixSub_ConfigureTriggerEdge(vi_, "1", value, TARVIX_VAL_POSITIVE, TARVIX_VAL_DC, 0.0, 0.0),
              kRefused);
    EXPECT_EQ(TarvixSub_ConfigureVertical(vi_, "0,1", 2.0, 0.0, TARVIX_VAL_DC, value, 1), kRefused);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(withoutTimeStamp(exported()), withoutTimeStamp(document));
  }
}

// A value the device resolves no record from (a reference position outside the record, a start time
// before it, a rate, a time per record or a count that is not positive) is refused with 0xBFFA0010 on
// every road that sets it, and so is a configure operation given one or a value no document can hold.
// Nothing changes: the values, the user's marks, the start time standing for its parts, the document;
// every horizontal read answers, and a save made then is restored.
TEST_F(ConfigurationDocumentTest, NoValueTheDeviceResolvesNoRecordFromIsTaken) {
  const ViStatus kRefused = static_cast<ViStatus>(0xBFFA0010);
  open();
  ASSERT_EQ(TarvixSub_ConfigureVertical(vi_, "0,1", 2.0, 0.0, TARVIX_VAL_DC, 10.0, 0), 0) << elaboration();
  ASSERT_EQ(TarvixSub_ConfigureAcquisitionRecord(vi_, 1e-5, 1000, -2e-6), 0) << elaboration();
  ASSERT_EQ(TarvixSub_ConfigureTriggerEdge(vi_, "1", 0.25, TARVIX_VAL_POSITIVE, TARVIX_VAL_DC, 1e-6, 0.0), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_MEAS_LOW_REF, 20.0), 0);
  const std::string document = withoutTimeStamp(exported());
  const Entry settings[] = {
      {TARVIX_ATTR_ACQUISITION_START_TIME, ""}, {TARVIX_ATTR_HORZ_RECORD_REF_POSITION, ""},
      {TARVIX_ATTR_TRIGGER_DELAY_TIME, ""},     {TARVIX_ATTR_USE_SPEC_INITIAL_X, ""},
      {TARVIX_ATTR_MIN_SAMPLE_RATE, ""},        {TARVIX_ATTR_HORZ_TIME_PER_RECORD, ""},
      {TARVIX_ATTR_HORZ_MIN_NUM_PTS, ""},       {TARVIX_ATTR_HORZ_NUM_RECORDS, ""},
      {TARVIX_ATTR_TRIGGER_TYPE, ""},           {TARVIX_ATTR_TRIGGER_SOURCE, ""},
      {TARVIX_ATTR_TRIGGER_LEVEL, ""},          {TARVIX_ATTR_TRIGGER_HOLDOFF, ""},
      {TARVIX_ATTR_CHANNEL_ENABLED, "0"},       {TARVIX_ATTR_PROBE_ATTENUATION, "0"},
      {TARVIX_ATTR_VERTICAL_RANGE, "0"},        {TARVIX_ATTR_MEAS_LOW_REF, ""},
  };
  const auto state = [&] {
    std::vector<std::string> values;
    for (const Entry& e : settings) {
      ViBoolean marked = 0;
      EXPECT_EQ(TarvixSub_AttributeWasSetByUser(vi_, e.channel.c_str(), e.id, &marked), 0) << e.id;
      values.push_back(valueOf(vi_, e, 1) + (marked != 0 ? " (the user's)" : ""));
    }
    return values;
  };
  const std::vector<std::string> before = state();

  std::vector<std::pair<std::string, std::function<ViStatus()>>> calls;
  // Every road that sets an attribute: the typed set and check, the engine's set with the range check
  // on and off, an import of a document that holds the value.
  const auto everyRoad = [&](const char* what, ViAttr id, auto value) {
    using T = Typed<decltype(value)>;
    const std::string named = ::testing::PrintToString(value) + " to " + what;
    calls.emplace_back("typed set of " + named, [=, this] { return T::set(vi_, "", id, value); });
    calls.emplace_back("typed check of " + named, [=, this] { return T::check(vi_, "", id, value); });
    calls.emplace_back("engine's set of " + named, [=, this] { return T::engineSet(vi_, "", id, 0, value); });
    calls.emplace_back("engine's set without the range check of " + named, [=, this] {
      EXPECT_EQ(Ivi_SetAttributeViBoolean(vi_, "", qvivi::kAttrRangeCheck, qvivi::kOptionDriver, 0), 0);
      const ViStatus status = T::engineSet(vi_, "", id, 0, value);
      EXPECT_EQ(Ivi_SetAttributeViBoolean(vi_, "", qvivi::kAttrRangeCheck, qvivi::kOptionDriver, 1), 0);
      return status;
    });
    calls.emplace_back("import of " + named, [=, this] { return import(withValue(exported(), id, value)); });
  };
  for (const ViReal64 percent : {-0.5, 100.5, 1e5})
    everyRoad("reference position", TARVIX_ATTR_HORZ_RECORD_REF_POSITION, percent);
  // Before the record of 1000 points at 1e8 S/s begins; -1 s would be 1e7 %.
  for (const ViReal64 start : {-1.1e-5, -1.0})
    everyRoad("start time", TARVIX_ATTR_ACQUISITION_START_TIME, start);
  for (const ViReal64 rate : {0.0, -1e8}) everyRoad("minimum sample rate", TARVIX_ATTR_MIN_SAMPLE_RATE, rate);
  everyRoad("time per record", TARVIX_ATTR_HORZ_TIME_PER_RECORD, 0.0);
  everyRoad("minimum number of points", TARVIX_ATTR_HORZ_MIN_NUM_PTS, ViInt64{0});
  everyRoad("number of records", TARVIX_ATTR_HORZ_NUM_RECORDS, ViInt64{-1});
  // Configure operations, each with arguments it would write before the one refused.
  const struct {
    const char* what;
    std::function<ViStatus(ViSession)> call;
  } operations[] = {
      {"horizontal, infinite time",
       [](ViSession vi) { return TarvixSub_ConfigureHorizontal(vi, INFINITY, 2000, 50.0); }},
      {"horizontal, time -infinity",
       [](ViSession vi) { return TarvixSub_ConfigureHorizontal(vi, -INFINITY, 2000, 50.0); }},
      {"multi horizontal, infinite time",
       [](ViSession vi) { return TarvixSub_ConfigureMultiHorizontal(vi, INFINITY, 2000, 50.0, 2); }},
      {"horizontal, no time",
       [](ViSession vi) { return TarvixSub_ConfigureHorizontal(vi, 0.0, 2000, 50.0); }},
      {"horizontal, reference position 150",
       [](ViSession vi) { return TarvixSub_ConfigureHorizontal(vi, 2e-5, 2000, 150.0); }},
      {"horizontal rate 0",
       [](ViSession vi) { return TarvixSub_ConfigureHorizontalRate(vi, 0.0, 2000, 50.0); }},
      {"multi horizontal rate, no points",
       [](ViSession vi) { return TarvixSub_ConfigureMultiHorizontalRate(vi, 2e8, 0, 50.0, 2); }},
      {"horizontal timing, no records",
       [](ViSession vi) {
         return TarvixSub_ConfigureHorizontalTiming(vi, 2e8, 2000, 50.0, 0, ViBoolean{0});
       }},
      {"acquisition record starting before the record it writes",
       [](ViSession vi) { return TarvixSub_ConfigureAcquisitionRecord(vi, 2e-5, 2000, -1e-4); }},
      {"acquisition record starting 1 s before the trigger",
       [](ViSession vi) { return TarvixSub_ConfigureAcquisitionRecord(vi, 2e-5, 2000, -1.0); }},
      {"number of records 0", [](ViSession vi) { return TarvixSub_ConfigureNumberOfRecords(vi, "", 1, 0); }},
      {"vertical, probe attenuation NaN",
       [](ViSession vi) { return TarvixSub_ConfigureVertical(vi, "0", 5.0, 0.0, TARVIX_VAL_DC, NAN, 1); }},
      {"window trigger, levels out of order",
       [](ViSession vi) { return TarvixSub_ConfigureWindowTrigger(vi, 0.5, 0.5, TARVIX_VAL_DC, 0); }},
      {"trigger window, levels out of order",
       [](ViSession vi) {
         return TarvixSub_ConfigureTriggerWindow(vi, "0", 0.5, -0.5, TARVIX_VAL_ENTERING_WINDOW,
                                                 TARVIX_VAL_DC, 0.0, 0.0);
       }},
  };
  for (const auto& o : operations) calls.emplace_back(o.what, [&, call = o.call] { return call(vi_); });

  for (const auto& [what, call] : calls) {
    SCOPED_TRACE(what);
    EXPECT_EQ(call(), kRefused) << elaboration();
    EXPECT_EQ(state(), before);
    ViInt64 length = 0;
    ViReal64 rate = 0.0, position = 0.0, start = 0.0;
    EXPECT_EQ(TarvixSub_GetAttributeViInt64(vi_, "", TARVIX_ATTR_HORZ_RECORD_LENGTH, &length), 0)
        << elaboration();
    EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_HORZ_SAMPLE_RATE, &rate), 0);
    EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_HORZ_RECORD_REF_POSITION, &position), 0);
    EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, &start), 0);
    EXPECT_EQ(withoutTimeStamp(exported()), document);
    EXPECT_EQ(TarvixSub_SaveAttributes(vi_), 0) << elaboration();
    EXPECT_EQ(TarvixSub_RestoreAttributes(vi_), 0) << elaboration();
    EXPECT_EQ(state(), before);
  }

  // The bounds themselves are taken: a start time at the beginning of the record the device takes is
  // the reference position 100 % within the device's tolerance.
  ViInt64 length = 0;
  ViReal64 rate = 0.0, position = 0.0;
  ASSERT_EQ(TarvixSub_GetAttributeViInt64(vi_, "", TARVIX_ATTR_HORZ_RECORD_LENGTH, &length), 0);
  ASSERT_EQ(TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_HORZ_SAMPLE_RATE, &rate), 0);
  EXPECT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME,
                                           -static_cast<double>(length) / rate),
            0)
      << elaboration();
  EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_HORZ_RECORD_REF_POSITION, &position), 0);
  EXPECT_NEAR(position, 100.0, 1e-9);
  for (const ViReal64 percent : {0.0, 100.0}) {
    EXPECT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_HORZ_RECORD_REF_POSITION, percent), 0);
    EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_HORZ_SAMPLE_RATE, &rate), 0);
  }
}

// An acquisition record's start time lies within the record or not only once the record is written:
// refused, the horizontal timing the user set comes back as it was, with what the device makes of it
// (the time per record or the minimum sample rate, whichever the user set last, gives the rate).
TEST_F(ConfigurationDocumentTest, ARefusedAcquisitionRecordLeavesTheHorizontalTimingAsItWas) {
  const std::function<ViStatus(ViSession)> timings[] = {
      [](ViSession vi) {
        return TarvixSub_SetAttributeViReal64(vi, "", TARVIX_ATTR_HORZ_TIME_PER_RECORD, 2e-3);
      },
      [](ViSession vi) { return TarvixSub_SetAttributeViReal64(vi, "", TARVIX_ATTR_MIN_SAMPLE_RATE, 5e6); },
      [](ViSession vi) {
        return TarvixSub_SetAttributeViReal64(vi, "", TARVIX_ATTR_ACQUISITION_START_TIME, -1e-4);
      },
  };
  const ViAttr settings[] = {TARVIX_ATTR_HORZ_TIME_PER_RECORD, TARVIX_ATTR_MIN_SAMPLE_RATE,
                             TARVIX_ATTR_HORZ_MIN_NUM_PTS, TARVIX_ATTR_ACQUISITION_START_TIME,
                             TARVIX_ATTR_USE_SPEC_INITIAL_X};
  for (const auto& timing : timings) {
    open();
    ASSERT_EQ(timing(vi_), 0) << elaboration();
    const auto state = [&] {
      std::vector<std::string> values;
      for (const ViAttr id : settings) {
        ViBoolean marked = 0;
        EXPECT_EQ(TarvixSub_AttributeWasSetByUser(vi_, "", id, &marked), 0);
        values.push_back(valueOf(vi_, {id, ""}, 1) + (marked != 0 ? " (the user's)" : ""));
      }
      ViInt64 length = 0;
      ViReal64 rate = 0.0;
      EXPECT_EQ(TarvixSub_GetAttributeViInt64(vi_, "", TARVIX_ATTR_HORZ_RECORD_LENGTH, &length), 0);
      EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_HORZ_SAMPLE_RATE, &rate), 0);
      values.push_back(std::to_string(length) + " samples at " + std::to_string(rate) + " S/s");
      return values;
    };
    const std::vector<std::string> before = state();
    const std::string document = withoutTimeStamp(exported());
    SCOPED_TRACE(before.back());
    EXPECT_EQ(TarvixSub_ConfigureAcquisitionRecord(vi_, 2e-5, 2000, -1e-2),
              static_cast<ViStatus>(0xBFFA0010));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(withoutTimeStamp(exported()), document);
  }
}

// A start time whose write is refused (a start before the trigger needs the record length, which a
// trigger source the device does not have keeps it from resolving) leaves the session as it was: the
// initial-x choice the user made, with the user's mark, and the next document.
TEST_F(ConfigurationDocumentTest, ARefusedStartTimeWriteChangesNothing) {
  open();
  ASSERT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "", TARVIX_ATTR_USE_SPEC_INITIAL_X, ViBoolean{0}), 0);
  ASSERT_EQ(TarvixSub_ConfigureTriggerEdge(vi_, "VAL_EXTERNAL", -0.187, 1, 1, 0.0, 0.0), 0);
  const std::string document = exported();
  EXPECT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, -1e-6),
            static_cast<ViStatus>(0xBFFA0010));
  ViBoolean useSpec = 1, marked = 0;
  EXPECT_EQ(TarvixSub_GetAttributeViBoolean(vi_, "", TARVIX_ATTR_USE_SPEC_INITIAL_X, &useSpec), 0);
  EXPECT_EQ(useSpec, ViBoolean{0});
  EXPECT_EQ(TarvixSub_AttributeWasSetByUser(vi_, "", TARVIX_ATTR_USE_SPEC_INITIAL_X, &marked), 0);
  EXPECT_EQ(marked, ViBoolean{1});
  EXPECT_EQ(withoutTimeStamp(exported()), withoutTimeStamp(document));
}

// With an external sample clock the record is the points at the clock's rate, not the time per
// record asked for: a start written reads back within one sample, and stands in the document only
// until the clock that made its reference position changes.
TEST_F(ConfigurationDocumentTest, AStartTimeWrittenUnderAnExternalSampleClockReadsBack) {
  open();
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_MIN_SAMPLE_RATE, 1e8), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViString(vi_, "", TARVIX_ATTR_SAMP_CLK_TIMEBASE_SRC, "VAL_CLK_IN"), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_SAMP_CLK_TIMEBASE_RATE, 1e9), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", TARVIX_ATTR_SAMP_CLK_TIMEBASE_DIV, 2), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, -1.5e-6), 0)
      << elaboration();
  ViReal64 rate = 0.0, start = 0.0;
  ASSERT_EQ(TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_HORZ_SAMPLE_RATE, &rate), 0);
  ASSERT_EQ(rate, 5e8);
  ASSERT_EQ(TarvixSub_GetAttributeWithOptionsViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, 0, &start),
            0);
  EXPECT_NEAR(start, -1.5e-6, 1.0 / rate);
  ViBoolean stands = 0;
  ASSERT_EQ(TarvixSub_AttributeWasSetByUser(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, &stands), 0);
  EXPECT_EQ(stands, ViBoolean{1});
  ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", TARVIX_ATTR_SAMP_CLK_TIMEBASE_DIV, 4), 0);
  ASSERT_EQ(TarvixSub_AttributeWasSetByUser(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, &stands), 0);
  EXPECT_EQ(stands, ViBoolean{0});
}

}  // namespace
