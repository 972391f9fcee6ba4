// What a call leaves of the session's error information and configuration: a refused call changes
// no value, no user's mark and no document, and records its own refusal only where no error was
// recorded before; a call that succeeds leaves an unread error as it was.
#include <Tarvix7391_aux.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "CodePageText.h"
#include "ConfigurationSession.h"
#include "TempFiles.h"

namespace {

using namespace configurationtest;

constexpr ViStatus kRange = static_cast<ViStatus>(0xBFFA0010);
constexpr ViStatus kChannel = static_cast<ViStatus>(0xBFFA0020);
constexpr ViStatus kUnknownAttribute = static_cast<ViStatus>(0xBFFA000C);
constexpr ViStatus kChannelsDisagree = static_cast<ViStatus>(0xBFFA4028);
constexpr ViStatus kNotInCodePage = static_cast<ViStatus>(0xBFFA941B);
constexpr ViStatus kNullPointer = static_cast<ViStatus>(0xBFFA000F);

struct Record {
  ViStatus primary = 0;
  ViStatus secondary = 0;
  std::string elaboration;
  bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Record& r) {
  return out << "{" << std::hex << "0x" << r.primary << ", 0x" << r.secondary << std::dec << ", \""
             << r.elaboration << "\"}";
}

// The session's error information, read without taking it.
Record recordOf(ViSession vi) {
  Record r;
  ViChar text[1024] = {};
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi, "", qvivi::kAttrPrimaryError, 0, &r.primary), 0);
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi, "", qvivi::kAttrSecondaryError, 0, &r.secondary), 0);
  EXPECT_EQ(Ivi_GetAttributeViString(vi, "", qvivi::kAttrErrorElaboration, 0, sizeof text, text), 0);
  r.elaboration = text;
  return r;
}

// The settings the rows may touch: each desired value with the user's mark.
std::vector<std::string> settingsOf(ViSession vi) {
  const Entry settings[] = {{TARVIX_ATTR_VERTICAL_RANGE, "0"},
                            {TARVIX_ATTR_VERTICAL_RANGE, "1"},
                            {TARVIX_ATTR_VERTICAL_OFFSET, "0"},
                            {TARVIX_ATTR_VERTICAL_OFFSET, "1"},
                            {TARVIX_ATTR_CHANNEL_ENABLED, "0"},
                            {TARVIX_ATTR_CHANNEL_ENABLED, "1"},
                            {TARVIX_ATTR_PROBE_ATTENUATION, "0"},
                            {TARVIX_ATTR_POLL_INTERVAL, ""},
                            {TARVIX_ATTR_TRIGGER_TYPE, ""},
                            {TARVIX_ATTR_TRIGGER_SOURCE, ""},
                            {TARVIX_ATTR_TRIGGER_LEVEL, ""},
                            {TARVIX_ATTR_TRIGGER_HYSTERESIS, ""},
                            {TARVIX_ATTR_NUMBER_OF_SAMPLES_IS_FINITE, ""},
                            {TARVIX_ATTR_FETCH_RELATIVE_TO, ""},
                            {TARVIX_ATTR_EXPORTED_REF_TRIGGER_OUTPUT_TERMINAL, ""},
                            {TARVIX_ATTR_MEAS_LOW_REF, ""},
                            {TARVIX_ATTR_MEAS_MID_REF, ""},
                            {TARVIX_ATTR_MEAS_HIGH_REF, ""},
                            {TARVIX_ATTR_MIN_SAMPLE_RATE, ""},
                            {TARVIX_ATTR_HORZ_MIN_NUM_PTS, ""},
                            {TARVIX_ATTR_HORZ_RECORD_REF_POSITION, ""},
                            {TARVIX_ATTR_USE_SPEC_INITIAL_X, ""},
                            {TARVIX_ATTR_ACQUISITION_START_TIME, ""}};
  std::vector<std::string> values;
  for (const Entry& e : settings) {
    values.push_back(valueOf(vi, e, 1) +
                     (Ivi_AttributeWasSetByUser(vi, e.channel.c_str(), e.id) ? " (user)" : ""));
  }
  return values;
}

class ErrorInformationTest : public ConfigurationSession {
 protected:
  // A configuration of the user's on both channels, which the rows must leave as it is.
  void configure() {
    open();
    ASSERT_EQ(TarvixSub_ConfigureVertical(vi_, "0,1", 1.0, 0.0, 1, 1.0, 1), 0) << elaboration();
    ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "1", TARVIX_ATTR_VERTICAL_OFFSET, 0.125), 0);
    ASSERT_EQ(TarvixSub_ConfigureTriggerEdge(vi_, "0", 0.25, 0, 1, 0.0, 0.0), 0) << elaboration();
    ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", TARVIX_ATTR_POLL_INTERVAL, 20), 0);
  }
  // An error the user has not read: the engine's refusal of a poll interval beyond its range, or
  // of a channel name for it, which it has none of.
  Record recordEarlierError(ViStatus code = kRange) {
    EXPECT_EQ(code == kRange ? TarvixSub_SetAttributeViInt32(vi_, "", TARVIX_ATTR_POLL_INTERVAL, 32768)
                             : TarvixSub_SetAttributeViInt32(vi_, "bogus", TARVIX_ATTR_POLL_INTERVAL, 5),
              code);
    const Record earlier = recordOf(vi_);
    EXPECT_EQ(earlier.primary, code);
    return earlier;
  }
  std::string document() { return withoutTimeStamp(exported()); }
  // The session's own document up to its first attribute, which a test's entries follow.
  std::string documentHead() {
    const std::string attributes = "\"attributes\": [";
    const std::string own = exported();
    return own.substr(0, own.find(attributes) + attributes.size());
  }
};

std::string parserLines(const char* list, const char* unknown) {
  return std::string("List: ") + list + "\nUnknown name: " + unknown + "\nValid names: 0,1\n";
}

// Refuse every value but the default, as the engine's range check would, recording nothing.
ViStatus refuseDisabling(ViSession, ViConstString, ViAttr, ViBoolean value) {
  return value != 0 ? 0 : kRange;
}
ViStatus refuseSources(ViSession, ViConstString, ViAttr, ViConstString value) {
  return value != nullptr && std::string_view(value) == "VAL_IMMEDIATE" ? 0 : kRange;
}
ViStatus refuseLevels(ViSession, ViConstString, ViAttr, ViReal64 value) { return value == 10.0 ? 0 : kRange; }

// An entry as a refusal names it, in the language of the code page: the attribute, the channel unless
// it is session-wide, the value.
std::string namedEntry(const char* codePage, const char* attribute, const char* channel, const char* value) {
  const bool english = std::string_view(codePage) == "CP1252";
  std::string lines = std::string(english ? "Attribute" : "\u5c5e\u6027") + ": " + attribute + "\n";
  if (channel[0] != '\0')
    lines += std::string(english ? "Channel Name" : "\u30c1\u30e3\u30f3\u30cd\u30eb\u540d") + ": " + channel +
             "\n";
  lines += std::string(english ? "Invalid Value" : "\u7121\u52b9\u306a\u5024") + ": " + value;
  return qvtest::convertText(lines, "UTF-8", codePage);
}

// Each refusal below, alone and after an unread error: the values, the user's marks and the
// document stay as they were; the record is the refusal's own, with what the plug-in knows of it,
// or the earlier error whole.
TEST_F(ErrorInformationTest, ARefusedCallChangesNothingAndAnEarlierErrorStaysWhole) {
  configure();
  ViReal64 r64 = 0.0;
  ViInt32 i32 = 0;
  ViInt64 i64 = 0;
  ViBoolean flag = 0;
  ViChar text[256] = {};
  const ViAttr range = TARVIX_ATTR_VERTICAL_RANGE;
  const struct {
    const char* what;
    ViStatus earlier;  // the code of an unread error recorded before the call, 0 for none
    std::function<ViStatus()> call;
    ViStatus code;
    Record record;  // when no error was recorded before
  } rows[] = {
      // A refusal of the plug-in's own is not merged into an unrelated error of the same code.
      {"an unknown signal to export",
       kRange,
       [&] { return TarvixSub_ExportSignal(vi_, 14, 0, "VAL_PFI_0"); },
       kRange,
       {}},
      {"a number of samples beyond 32 bits",
       kRange,
       [&] { return TarvixSub_ConfigureNumberOfSamples(vi_, "0", 1, 5000000000); },
       kRange,
       {}},
      // A list parser's refusal does not replace an unread error, nor does a configure operation
      // add its terms to it.
      {"a channel the session does not have",
       0,
       [&] { return TarvixSub_SetAttributeViReal64(vi_, "7", range, 2.0); },
       kChannel,
       {kChannel, 0, parserLines("7", "7")}},
      {"a channel the session does not have, after an unread error",
       kChannel,
       [&] { return TarvixSub_SetAttributeViReal64(vi_, "7", range, 2.0); },
       kChannel,
       {}},
      {"a vertical configuration of a channel the session does not have, after an unread error",
       kChannel,
       [&] { return TarvixSub_ConfigureVertical(vi_, "7", 2.0, 0.5, 0, 10.0, 0); },
       kChannel,
       {}},
      // A reset of a list is refused whole before anything changes.
      {"a reset of a list with a channel the session does not have",
       0,
       [&] { return TarvixSub_ResetAttribute(vi_, "0,7", range); },
       kChannel,
       {kChannel, 0, parserLines("0,7", "7")}},
      {"a reset of IVI_ALL_CHANNELS",
       0,
       [&] { return TarvixSub_ResetAttribute(vi_, "IVI_ALL_CHANNELS", range); },
       kChannel,
       {kChannel, 0, parserLines("IVI_ALL_CHANNELS", "IVI_ALL_CHANNELS")}},
      // A channel list of blanks or commas names no channel.
      {"an engine set of a blank list",
       0,
       [&] { return Ivi_SetAttributeViReal64(vi_, " ", range, 0, 2.0); },
       kChannel,
       {kChannel, 0, "Channel name:  "}},
      {"an engine set of commas",
       0,
       [&] { return Ivi_SetAttributeViReal64(vi_, ",", range, 0, 2.0); },
       kChannel,
       {kChannel, 0, "Channel name: ,"}},
      {"an engine check of a blank list",
       0,
       [&] { return Ivi_CheckAttributeViReal64(vi_, " , ", range, 0, 2.0); },
       kChannel,
       {kChannel, 0, "Channel name:  , "}},
      {"an engine reset of commas",
       0,
       [&] { return Ivi_ResetAttribute(vi_, ",,", range); },
       kChannel,
       {kChannel, 0, "Channel name: ,,"}},
      {"an engine invalidation of a blank list",
       0,
       [&] { return Ivi_InvalidateAttribute(vi_, "\t", range); },
       kChannel,
       {kChannel, 0, "Channel name: \t"}},
      // The refused parameter of the vertical configuration is its channel list.
      {"a vertical configuration of a channel the session does not have",
       0,
       [&] { return TarvixSub_ConfigureVertical(vi_, "7", 2.0, 0.5, 0, 10.0, 0); },
       kChannel,
       {kChannel, Ivi_ParamPositionError(2), parserLines("7", "7")}},
      {"a vertical configuration of a list with a channel the session does not have",
       0,
       [&] { return TarvixSub_ConfigureVertical(vi_, "0,7", 2.0, 0.5, 0, 10.0, 0); },
       kChannel,
       {kChannel, Ivi_ParamPositionError(2), parserLines("0,7", "7")}},
      // The number of samples is the class driver's attribute, which this session does not have.
      {"a finite number of samples",
       0,
       [&] { return TarvixSub_ConfigureNumberOfSamples(vi_, "0", 1, 1000); },
       kUnknownAttribute,
       {kUnknownAttribute, 0, "Attribute: Number of Samples"}},
      // The plug-in's typed calls reach several channels through a list or "", not IVI_ALL_CHANNELS,
      // and a read answers only when the channels agree.
      {"a typed set of IVI_ALL_CHANNELS",
       0,
       [&] { return TarvixSub_SetAttributeViReal64(vi_, "IVI_ALL_CHANNELS", range, 2.0); },
       kChannel,
       {kChannel, 0, parserLines("IVI_ALL_CHANNELS", "IVI_ALL_CHANNELS")}},
      // A value no setting can hold is refused before anything changes, named where the call has a
      // parameter for it.
      {"a vertical configuration with a probe attenuation that is not finite",
       0,
       [&] { return TarvixSub_ConfigureVertical(vi_, "0", 2.0, 0.5, 0, NAN, 0); },
       kRange,
       {kRange, Ivi_ParamPositionError(6), "The probe attenuation could not be set."}},
      {"a vertical configuration with a probe attenuation that is not finite, after an unread error",
       kRange,
       [&] { return TarvixSub_ConfigureVertical(vi_, "0", 2.0, 0.5, 0, NAN, 0); },
       kRange,
       {}},
      {"a trigger window with its levels out of order",
       0,
       [&] { return TarvixSub_ConfigureTriggerWindow(vi_, "1", 0.5, -0.5, 0, 1, 0.0, 0.0); },
       kRange,
       {kRange, Ivi_ParamPositionError(3),
        "The low level of the trigger window must lie below its high level."}},
      {"a reference position beyond the record",
       0,
       [&] { return TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_HORZ_RECORD_REF_POSITION, 150.0); },
       kRange,
       {kRange, 0, ""}},
      {"a start time before the record, after an unread error",
       kRange,
       [&] { return TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, -1.0); },
       kRange,
       {}},
      // The start time of an acquisition record is known to lie within the record only once the record
      // is written: refused, the record's settings go back as they were.
      {"an acquisition record that starts before its record",
       0,
       [&] { return TarvixSub_ConfigureAcquisitionRecord(vi_, 2e-5, 2000, -1e-4); },
       kRange,
       {kRange, Ivi_ParamPositionError(4), "The acquisition start time could not be set."}},
      {"an acquisition record that starts before its record, after an unread error",
       kRange,
       [&] { return TarvixSub_ConfigureAcquisitionRecord(vi_, 2e-5, 2000, -1e-4); },
       kRange,
       {}},
      {"a read of channels that disagree",
       0,
       [&] { return TarvixSub_GetAttributeViReal64(vi_, "", TARVIX_ATTR_VERTICAL_OFFSET, &r64); },
       kChannelsDisagree,
       {kChannelsDisagree, 0, ""}},
      // A read past the engine refuses a channel name for a session-wide attribute as the plain
      // read does, whatever its type.
      {"a plain read of a session-wide attribute with a channel name",
       0,
       [&] { return TarvixSub_GetAttributeViReal64(vi_, "0", TARVIX_ATTR_HORZ_RECORD_REF_POSITION, &r64); },
       kChannel,
       {kChannel, 0, "Channel name: 0"}},
      {"a desired-value read of a session-wide double with a channel name",
       0,
       [&] {
         return TarvixSub_GetAttributeWithOptionsViReal64(vi_, "0", TARVIX_ATTR_HORZ_RECORD_REF_POSITION, 1,
                                                          &r64);
       },
       kChannel,
       {kChannel, 0, "Channel name: 0"}},
      {"a desired-value read of a session-wide integer with a channel name",
       0,
       [&] { return TarvixSub_GetAttributeWithOptionsViInt32(vi_, "1", TARVIX_ATTR_TRIGGER_TYPE, 1, &i32); },
       kChannel,
       {kChannel, 0, "Channel name: 1"}},
      {"a desired-value read of a session-wide 64-bit integer with a channel name",
       0,
       [&] {
         return TarvixSub_GetAttributeWithOptionsViInt64(vi_, "0", TARVIX_ATTR_HORZ_MIN_NUM_PTS, 1, &i64);
       },
       kChannel,
       {kChannel, 0, "Channel name: 0"}},
      {"a desired-value read of a session-wide boolean with a channel name",
       0,
       [&] {
         return TarvixSub_GetAttributeWithOptionsViBoolean(vi_, "0", TARVIX_ATTR_HORZ_ENFORCE_REALTIME, 1,
                                                           &flag);
       },
       kChannel,
       {kChannel, 0, "Channel name: 0"}},
      {"a desired-value read of a session-wide text with a channel name",
       0,
       [&] {
         return TarvixSub_GetAttributeWithOptionsViString(vi_, "0", TARVIX_ATTR_TRIGGER_SOURCE, 1,
                                                          sizeof text, text);
       },
       kChannel,
       {kChannel, 0, "Channel name: 0"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Ivi_ClearErrorInfo(vi_);
    const std::vector<std::string> settings = settingsOf(vi_);
    const std::string before = document();
    const Record expected = row.earlier != 0 ? recordEarlierError(row.earlier) : row.record;
    EXPECT_EQ(row.call(), row.code);
    EXPECT_EQ(recordOf(vi_), expected);
    EXPECT_EQ(settingsOf(vi_), settings);
    EXPECT_EQ(document(), before);
  }
}

// Calls that succeed on a session holding an error the user has not read leave it as it was: the
// trigger source's test whether it names a channel, the flags question about an unknown attribute,
// the resets and imports that write the trigger source back to its default.
TEST_F(ErrorInformationTest, ACallThatSucceedsLeavesAnUnreadErrorAsItWas) {
  configure();
  ViInt32 flags = 0;
  ViBoolean exists = 1;
  const struct {
    const char* what;
    std::function<ViStatus()> call;
  } rows[] = {
      {"an edge trigger on the external source",
       [&] { return TarvixSub_ConfigureEdgeTriggerSource(vi_, "VAL_EXTERNAL", 0.0, 1); }},
      {"a trigger edge on the external source",
       [&] { return TarvixSub_ConfigureTriggerEdge(vi_, "VAL_EXTERNAL", 0.0, 1, 1, 0.0, 0.0); }},
      {"a typed set of the trigger source",
       [&] {
         return TarvixSub_SetAttributeViString(vi_, "", TARVIX_ATTR_TRIGGER_SOURCE, "VAL_SW_TRIG_FUNC");
       }},
      {"the flags of an unknown attribute",
       [&] { return TarvixSub_GetAttributeFlags(vi_, 1159999, &flags, &exists); }},
      {"an export", [&] { return exported().empty() ? -1 : 0; }},
      {"a save and a restore",
       [&] {
         const ViStatus saved = TarvixSub_SaveAttributes(vi_);
         return saved < 0 ? saved : TarvixSub_RestoreAttributes(vi_);
       }},
      {"an import of the session's own document", [&] { return import(exported()); }},
      {"a reset of two channels",
       [&] { return TarvixSub_ResetAttribute(vi_, "0,1", TARVIX_ATTR_VERTICAL_RANGE); }},
      {"a reset of all attributes", [&] { return TarvixSub_ResetAllAttributes(vi_); }},
      {"a reset", [&] { return TarvixSub_reset(vi_); }},
      {"an auto-setup", [&] { return TarvixSub_AutoSetup(vi_); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Ivi_ClearErrorInfo(vi_);
    ASSERT_EQ(TarvixSub_ConfigureTriggerEdge(vi_, "0", 0.25, 0, 1, 0.0, 0.0), 0) << elaboration();
    const Record earlier = recordEarlierError();
    EXPECT_GE(row.call(), 0);
    EXPECT_EQ(recordOf(vi_), earlier);
  }
  EXPECT_EQ(exists, 0);
}

// A reset of a list resets each channel it names: the values and the user's marks go, and the
// document no longer holds them; so does a reset of every instance of a session-wide attribute.
TEST_F(ErrorInformationTest, AResetOfAListResetsEachChannelItNames) {
  configure();
  ASSERT_EQ(TarvixSub_ResetAttribute(vi_, "1, 0", TARVIX_ATTR_VERTICAL_RANGE), 0) << elaboration();
  for (const char* channel : {"0", "1"}) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(valueOf(vi_, {TARVIX_ATTR_VERTICAL_RANGE, channel}, 1),
              valueOf(vi_, {TARVIX_ATTR_VERTICAL_RANGE, channel}, 2));
    EXPECT_FALSE(Ivi_AttributeWasSetByUser(vi_, channel, TARVIX_ATTR_VERTICAL_RANGE));
  }
  EXPECT_EQ(document().find("TARVIX_ATTR_VERTICAL_RANGE"), std::string::npos);
  // IVI_ALL_CHANNELS reaches the one value of a session-wide attribute, as for the engine's set.
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_MIN_SAMPLE_RATE, 2e8), 0);
  ASSERT_EQ(TarvixSub_ResetAttribute(vi_, "IVI_ALL_CHANNELS", TARVIX_ATTR_MIN_SAMPLE_RATE), 0)
      << elaboration();
  EXPECT_EQ(valueOf(vi_, {TARVIX_ATTR_MIN_SAMPLE_RATE, ""}, 1),
            valueOf(vi_, {TARVIX_ATTR_MIN_SAMPLE_RATE, ""}, 2));
  EXPECT_FALSE(Ivi_AttributeWasSetByUser(vi_, "", TARVIX_ATTR_MIN_SAMPLE_RATE));
  EXPECT_EQ(recordOf(vi_), Record{});
}

// A document written while the user could still set what the driver and the instrument are (here a
// logical name) imports without that entry: the session's own stays, unmarked, and out of documents.
TEST_F(ErrorInformationTest, AnOlderDocumentImportsWithoutWhatTheDriverAndTheInstrumentAre) {
  open();
  ViChar name[256] = {};
  ASSERT_EQ(Ivi_GetAttributeViString(vi_, "", qvivi::kAttrLogicalName, 0, sizeof name, name), 0);
  std::string older = exported();
  const std::string attributes = "\"attributes\": [";
  older.replace(
      older.find(attributes + "]"), attributes.size() + 1,
      attributes +
          R"({"id": 1050305, "name": "IVI_ATTR_LOGICAL_NAME", "channel": "", "value": "MyScope"},)"
          R"( {"id": 1250002, "name": "TARVIX_ATTR_VERTICAL_OFFSET", "channel": "1", "value": 0.125}])");
  ASSERT_EQ(import(older), 0) << elaboration();
  ViReal64 offset = 0.0;
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViReal64(vi_, "1", TARVIX_ATTR_VERTICAL_OFFSET, 1, &offset), 0);
  EXPECT_EQ(offset, 0.125);
  ViChar now[256] = {};
  ASSERT_EQ(Ivi_GetAttributeViString(vi_, "", qvivi::kAttrLogicalName, 0, sizeof now, now), 0);
  EXPECT_STREQ(now, name);
  EXPECT_FALSE(Ivi_AttributeWasSetByUser(vi_, "", qvivi::kAttrLogicalName));
  const std::vector<Entry> entries = entriesOf(exported());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id, static_cast<ViAttr>(TARVIX_ATTR_VERTICAL_OFFSET));
}

// A language of each kind of code page.
constexpr struct {
  ViInt32 language;
  const char* codePage;
} kSingleAndDoubleByteLanguages[] = {{0, "CP1252"}, {3, "CP932"}};

// A refused entry of an import or a restore is named in the session's language: its attribute, its
// channel (none for a session-wide one) and the value, whatever its type and whatever refused it (a
// check of the plug-in's, the write of an attribute that sets others, the engine). The status stays
// the refusal's, the configuration comes back, and an error the user has not read stays whole.
TEST_F(ErrorInformationTest, ARefusedEntryOfAnImportOrARestoreIsNamed) {
  for (const auto& language : kSingleAndDoubleByteLanguages) {
    SCOPED_TRACE(language.codePage);
    open(language.language);
    ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "1", TARVIX_ATTR_VERTICAL_OFFSET, 0.125), 0);
    ASSERT_EQ(Ivi_SetAttrCheckCallbackViBoolean(vi_, TARVIX_ATTR_CHANNEL_ENABLED, refuseDisabling), 0);
    ASSERT_EQ(Ivi_SetAttrCheckCallbackViString(vi_, TARVIX_ATTR_TRIGGER_SOURCE, refuseSources), 0);
    ASSERT_EQ(Ivi_SetAttrCheckCallbackViReal64(vi_, TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, refuseLevels), 0);
    // The session's own document, holding the one entry as its attributes, which come last.
    const std::string head = documentHead();
    const auto with = [&](const std::string& entry) { return head + entry + "]}"; };
    const qvtest::TempFolder folder;
    const std::string path =
        folder.write("records.json", with(R"({"id": 1150001, "name": "", "channel": "", "value": -1})"));
    const struct {
      const char* what;
      std::function<ViStatus()> call;
      const char* attribute;
      const char* channel;
      const char* value;
    } rows[] = {
        {"an import of a voltage histogram size below 0",
         [&] { return import(with(R"({"id": 1150021, "name": "", "channel": "0", "value": -1})")); },
         "V. Hist. Size", "0", "-1"},
        {"a file import of a number of records below 1",
         [&] { return TarvixSub_ImportAttributeConfigurationFile(vi_, path.c_str()); }, "Number of Records",
         "", "-1"},
        {"an import of a reference position beyond the record",
         [&] { return import(with(R"({"id": 1250011, "name": "", "channel": "", "value": 150})")); },
         "Reference Position", "", "150.0"},
        {"an import of a session-wide reference level the channels' levels refuse",
         [&] { return import(with(R"({"id": 1250608, "name": "", "channel": "", "value": 20})")); },
         "TARVIX_ATTR_MEAS_LOW_REF", "", "20.0"},
        {"an import of a trigger source the engine refuses",
         [&] { return import(with(R"({"id": 1250013, "name": "", "channel": "", "value": "VAL_PFI_1"})")); },
         "Trigger Source", "", "VAL_PFI_1"},
        {"an import of a channel the engine refuses to disable",
         [&] { return import(with(R"({"id": 1250005, "name": "", "channel": "1", "value": false})")); },
         "Channel Enabled", "1", "false"},
    };
    const auto refused = [&](const char* what, const std::function<ViStatus()>& call, const Record& named) {
      SCOPED_TRACE(what);
      const std::string before = document();
      Ivi_ClearErrorInfo(vi_);
      EXPECT_EQ(call(), kRange);
      EXPECT_EQ(recordOf(vi_), named);
      EXPECT_EQ(document(), before);
      const Record earlier = recordEarlierError();
      EXPECT_EQ(call(), kRange);
      EXPECT_EQ(recordOf(vi_), earlier);
      EXPECT_EQ(document(), before);
    };
    for (const auto& row : rows) {
      refused(row.what, row.call,
              {kRange, 0, namedEntry(language.codePage, row.attribute, row.channel, row.value)});
    }
    // The saved start lies before the record of 1000 points at 1 GS/s that a later call made; a
    // restore does not reset first.
    ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, -3e-6), 0);
    ASSERT_EQ(TarvixSub_SaveAttributes(vi_), 0);
    ASSERT_EQ(TarvixSub_ConfigureHorizontalRate(vi_, 1e9, 1000, 50.0), 0);
    refused("a restore of a start time before the record", [&] { return TarvixSub_RestoreAttributes(vi_); },
            {kRange, 0, namedEntry(language.codePage, "Acq Start Time", "", "-3.0e-6")});
  }
}

// A restore that answers 0 gives back every saved entry as it was saved. Where later calls made a record
// that cannot place the saved start time at the reference position saved with it, the restore is
// refused as for a record that the start lies before, and the session stays as it was.
TEST_F(ErrorInformationTest, ARestoreGivesTheStartTimeBackOrIsRefused) {
  open();
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, -3e-6), 0);
  ASSERT_EQ(TarvixSub_SaveAttributes(vi_), 0);
  const Entry start{TARVIX_ATTR_ACQUISITION_START_TIME, ""};
  const std::string saved = valueOf(vi_, start, 1);
  ASSERT_EQ(TarvixSub_ConfigureHorizontalRate(vi_, 2e8, 2000, 80.0), 0) << elaboration();
  // No longer the user's once the record changed, as the user is told.
  ViBoolean setByUser = 1;
  EXPECT_EQ(TarvixSub_AttributeWasSetByUser(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, &setByUser), 0);
  EXPECT_EQ(setByUser, 0);
  const std::vector<std::string> settings = settingsOf(vi_);
  const std::string before = document();
  Ivi_ClearErrorInfo(vi_);
  EXPECT_EQ(TarvixSub_RestoreAttributes(vi_), kRange);
  EXPECT_EQ(recordOf(vi_), (Record{kRange, 0, "Attribute: Acq Start Time\nInvalid Value: -3.0e-6"}));
  EXPECT_EQ(settingsOf(vi_), settings);
  EXPECT_EQ(document(), before);

  // Over the record it was saved with, the same restore gives it back, the user's.
  ASSERT_EQ(TarvixSub_ResetAllAttributes(vi_), 0);
  EXPECT_EQ(TarvixSub_RestoreAttributes(vi_), 0) << elaboration();
  EXPECT_EQ(valueOf(vi_, start, 1), saved);
  EXPECT_EQ(TarvixSub_AttributeWasSetByUser(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, &setByUser), 0);
  EXPECT_EQ(setByUser, 1);

  // Saved with the record it was written through, it comes back with that record.
  ASSERT_EQ(TarvixSub_ResetAllAttributes(vi_), 0);
  ASSERT_EQ(TarvixSub_ConfigureHorizontalRate(vi_, 2e8, 2000, 80.0), 0) << elaboration();
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, -3e-6), 0);
  const std::string written = valueOf(vi_, start, 1);
  ASSERT_EQ(TarvixSub_SaveAttributes(vi_), 0);
  const std::string kept = document();
  ASSERT_EQ(TarvixSub_ConfigureHorizontalRate(vi_, 1e8, 5000, 10.0), 0) << elaboration();
  EXPECT_EQ(TarvixSub_RestoreAttributes(vi_), 0) << elaboration();
  EXPECT_EQ(valueOf(vi_, start, 1), written);
  EXPECT_EQ(document(), kept);
}

// A restore the device refuses over another saved setting names that setting, not the start time whose
// write asked the device for its record.
TEST_F(ErrorInformationTest, ARestoreRefusedOverAnotherSettingNamesThatSetting) {
  open();
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, -3e-6), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "0", TARVIX_ATTR_VERTICAL_RANGE, 500.0), 0);
  ASSERT_EQ(TarvixSub_SaveAttributes(vi_), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "0", TARVIX_ATTR_VERTICAL_RANGE, 1.0), 0);
  ASSERT_EQ(TarvixSub_ConfigureHorizontalRate(vi_, 2e8, 2000, 80.0), 0) << elaboration();
  const std::string before = document();
  Ivi_ClearErrorInfo(vi_);
  const ViStatus refused = TarvixSub_RestoreAttributes(vi_);
  EXPECT_LT(refused, 0);
  const Record record = recordOf(vi_);
  EXPECT_EQ(record.primary, refused);
  EXPECT_EQ(record.elaboration.find("Acq Start Time"), std::string::npos) << record;
  EXPECT_EQ(record.elaboration.rfind("Attribute: Vertical Range\nChannel Name: 0\nInvalid Value: 500.0", 0),
            0u)
      << record;
  EXPECT_EQ(document(), before);
}

// A refused value is shown so that it reads back as itself, not as a value the session takes.
TEST_F(ErrorInformationTest, ARefusedValueReadsBackAsItself) {
  open();
  const std::string head = documentHead();
  Ivi_ClearErrorInfo(vi_);
  EXPECT_EQ(import(head + R"({"id": 1250011, "name": "", "channel": "", "value": 100.00000000011}]})"),
            kRange);
  EXPECT_EQ(recordOf(vi_),
            (Record{kRange, 0, "Attribute: Reference Position\nInvalid Value: 100.00000000011"}));
}

// Entries the import refuses before it sets them are named as the entries a set refuses, and a typed or
// engine set of a measurement setting no measurement can use names it the same way.
TEST_F(ErrorInformationTest, EveryRefusedEntryIsNamed) {
  open();
  const std::string head = documentHead();
  const auto with = [&](const std::string& entry) { return head + entry + "]}"; };
  const struct {
    const char* what;
    std::function<ViStatus()> call;
    ViStatus code;
    std::string elaboration;
  } rows[] = {
      {"an attribute the session does not have",
       [&] { return import(with(R"({"id": 1150999, "name": "", "channel": "", "value": 7})")); },
       kUnknownAttribute, "Attribute: 0x00119017\nInvalid Value: 7"},
      {"a per-channel entry without a channel",
       [&] { return import(with(R"({"id": 1250001, "name": "", "channel": "", "value": 2.0})")); }, kChannel,
       "Attribute: Vertical Range\nInvalid Value: 2.0\nChannel name: "},
      // A text cut in the middle of a character, which the session's code page does not take either.
      {"a text that is not UTF-8",
       [&] {
         return import(
             with("{\"id\": 1150002, \"name\": \"\", \"channel\": \"\", \"value\": \"VAL_\xe3\x81\"}"));
       },
       kNotInCodePage, "Attribute: Reference Clock Source\nInvalid Value: VAL_\\xE3\\x81"},
      {"a typed set of a voltage histogram size below 0",
       [&] { return TarvixSub_SetAttributeViInt32(vi_, "0", TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_SIZE, -1); },
       kRange, "Attribute: V. Hist. Size\nChannel Name: 0\nInvalid Value: -1"},
      {"an engine set of a voltage histogram size below 0",
       [&] { return Ivi_SetAttributeViInt32(vi_, "1", TARVIX_ATTR_MEAS_VOLTAGE_HISTOGRAM_SIZE, 0, -1); },
       kRange, "Attribute: V. Hist. Size\nChannel Name: 1\nInvalid Value: -1"},
      {"an import of a voltage histogram size below 0",
       [&] { return import(with(R"({"id": 1150021, "name": "", "channel": "0", "value": -1})")); }, kRange,
       "Attribute: V. Hist. Size\nChannel Name: 0\nInvalid Value: -1"},
      {"an engine set of an array gain that is not finite",
       [&] { return Ivi_SetAttributeViReal64(vi_, "0", TARVIX_ATTR_MEAS_ARRAY_GAIN, 0, NAN); }, kRange,
       "Attribute: Array Gain\nChannel Name: 0\nInvalid Value: NaN"},
      {"an engine set of a session-wide low reference level that is not finite",
       [&] { return Ivi_SetAttributeViReal64(vi_, "", TARVIX_ATTR_MEAS_LOW_REF, 0, NAN); }, kRange,
       "Attribute: TARVIX_ATTR_MEAS_LOW_REF\nInvalid Value: NaN"},
      {"an engine set of a session-wide mid reference level that is not finite",
       [&] { return Ivi_SetAttributeViReal64(vi_, "", TARVIX_ATTR_MEAS_MID_REF, 0, INFINITY); }, kRange,
       "Attribute: TARVIX_ATTR_MEAS_MID_REF\nInvalid Value: Infinity"},
      {"an engine set of a session-wide high reference level that is not finite",
       [&] { return Ivi_SetAttributeViReal64(vi_, "", TARVIX_ATTR_MEAS_HIGH_REF, 0, -INFINITY); }, kRange,
       "Attribute: TARVIX_ATTR_MEAS_HIGH_REF\nInvalid Value: -Infinity"},
      {"an engine set of an acquisition start time that is not finite",
       [&] { return Ivi_SetAttributeViReal64(vi_, "", TARVIX_ATTR_ACQUISITION_START_TIME, 0, NAN); }, kRange,
       "Attribute: Acq Start Time\nInvalid Value: NaN"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string before = document();
    Ivi_ClearErrorInfo(vi_);
    EXPECT_EQ(row.call(), row.code);
    EXPECT_EQ(recordOf(vi_), (Record{row.code, 0, row.elaboration}));
    EXPECT_EQ(document(), before);
  }
}

// The session's error information, however long its elaboration, read without taking it.
Record wholeRecordOf(ViSession vi) {
  Record r;
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi, "", qvivi::kAttrPrimaryError, 0, &r.primary), 0);
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi, "", qvivi::kAttrSecondaryError, 0, &r.secondary), 0);
  const ViStatus size = Ivi_GetAttributeViString(vi, "", qvivi::kAttrErrorElaboration, 0, 0, nullptr);
  std::string text(static_cast<size_t>(std::max<ViStatus>(size, 1)), '\0');
  EXPECT_GE(Ivi_GetAttributeViString(vi, "", qvivi::kAttrErrorElaboration, 0, size, text.data()), 0);
  r.elaboration = text.c_str();
  return r;
}

// A channel name that a session-wide attribute does not have is refused as the engine refuses it,
// whether the value is one no setting can hold or one the attribute takes; with a name that reaches its
// one value, a value no setting can hold is refused and named with no channel.
TEST_F(ErrorInformationTest, AChannelNameIsRefusedBeforeAValueNoSettingCanHold) {
  open();
  std::string longList;
  while (longList.size() < 100000) longList += "0,1,";
  longList += "1";
  const ViAttr attributes[] = {TARVIX_ATTR_ACQUISITION_START_TIME, TARVIX_ATTR_MIN_SAMPLE_RATE,
                               TARVIX_ATTR_HORZ_RECORD_REF_POSITION, TARVIX_ATTR_MEAS_LOW_REF,
                               TARVIX_ATTR_TRIGGER_LEVEL};
  const struct {
    const char* what;
    ViStatus (*call)(ViSession, ViConstString, ViAttr, ViReal64);
  } calls[] = {{"set", TarvixSub_SetAttributeViReal64}, {"check", TarvixSub_CheckAttributeViReal64}};
  const std::string before = document();
  for (const auto& call : calls) {
    for (const ViAttr id : attributes) {
      for (const std::string& channel : {std::string("1"), std::string("0,1"), longList}) {
        SCOPED_TRACE(std::string(call.what) + " of " + std::to_string(id) + " on " + channel.substr(0, 8));
        Ivi_ClearErrorInfo(vi_);
        EXPECT_EQ(call.call(vi_, channel.c_str(), id, 1.0), kChannel);
        const Record held = wholeRecordOf(vi_);
        EXPECT_EQ(held.primary, kChannel);
        for (const ViReal64 unheld : {ViReal64{NAN}, ViReal64{INFINITY}}) {
          Ivi_ClearErrorInfo(vi_);
          EXPECT_EQ(call.call(vi_, channel.c_str(), id, unheld), kChannel);
          // A record of the long list is not printed whole.
          const Record record = wholeRecordOf(vi_);
          EXPECT_TRUE(record == held) << record.elaboration.substr(0, 80);
        }
        EXPECT_EQ(document(), before);
      }
    }
    for (const char* channel : {"", "IVI_ALL_CHANNELS"}) {
      SCOPED_TRACE(std::string(call.what) + " on \"" + channel + "\"");
      Ivi_ClearErrorInfo(vi_);
      EXPECT_EQ(call.call(vi_, channel, TARVIX_ATTR_ACQUISITION_START_TIME, NAN), kRange);
      EXPECT_EQ(recordOf(vi_), (Record{kRange, 0, "Attribute: Acq Start Time\nInvalid Value: NaN"}));
      EXPECT_EQ(document(), before);
    }
  }
}

// Every real of the driver the user may write: the engine's own check refuses what the engine's own set
// and the typed check refuse, a value no setting can hold, and names it as they do; a value the set
// takes checks as before.
TEST_F(ErrorInformationTest, TheEnginesCheckRefusesWhatItsSetRefuses) {
  open();
  const std::string before = document();
  ViInt32 count = 0;
  ASSERT_EQ(Ivi_GetNumAttributes(vi_, &count), 0);
  int checked = 0;
  for (ViInt32 n = 1; n <= count; ++n) {
    ViAttr id = 0;
    ViInt32 type = 0;
    ViInt32 flags = 0;
    ASSERT_EQ(Ivi_GetNthAttribute(vi_, n, &id), 0);
    ASSERT_EQ(Ivi_GetAttributeType(vi_, id, &type), 0);
    ASSERT_EQ(Ivi_GetAttributeFlags(vi_, id, &flags), 0);
    // The engine's own attributes are not the driver's.
    if (type != qvivi::kTypeViReal64 || id < 1100000) continue;
    if ((flags & (qvivi::kFlagNotWritable | qvivi::kFlagNotUserWritable)) != 0) continue;
    ViConstString repCap = nullptr;
    ASSERT_EQ(Ivi_GetAttributeRepCapName(vi_, id, &repCap), 0);
    const char* channel = repCap != nullptr && repCap[0] != '\0' ? "1" : "";
    for (const ViReal64 unheld : {ViReal64{NAN}, ViReal64{INFINITY}, ViReal64{-INFINITY}}) {
      SCOPED_TRACE(std::to_string(id) + " " + std::to_string(unheld));
      Ivi_ClearErrorInfo(vi_);
      EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, channel, id, 0, unheld), kRange);
      const Record set = recordOf(vi_);
      EXPECT_EQ(set.elaboration.rfind("Attribute: ", 0), 0u) << set.elaboration;
      Ivi_ClearErrorInfo(vi_);
      EXPECT_EQ(TarvixSub_CheckAttributeViReal64(vi_, channel, id, unheld), kRange);
      EXPECT_EQ(recordOf(vi_), set);
      Ivi_ClearErrorInfo(vi_);
      EXPECT_EQ(Ivi_CheckAttributeViReal64(vi_, channel, id, 0, unheld), kRange);
      EXPECT_EQ(recordOf(vi_), set);
    }
    ViReal64 held = 0.0;
    if (Ivi_GetAttributeViReal64(vi_, channel, id, 0, &held) == 0) {
      Ivi_ClearErrorInfo(vi_);
      EXPECT_EQ(Ivi_CheckAttributeViReal64(vi_, channel, id, 0, held), 0) << id;
      EXPECT_EQ(recordOf(vi_), Record{}) << id;
    }
    ++checked;
  }
  // The session-wide reference levels, the trigger's levels and times, the channels' vertical settings,
  // the measurement settings among them.
  EXPECT_GT(checked, 40);
  EXPECT_EQ(document(), before);
}

// A text refused from a document shows its control characters as their bytes (\xHH), as it shows the
// bytes that are not UTF-8: a line break starts no line that reads as another entry's, a NUL ends
// nothing; a character that is none stays as it is.
TEST_F(ErrorInformationTest, ARefusedTextShowsItsControlCharactersAsBytes) {
  open();
  ASSERT_EQ(Ivi_SetAttrCheckCallbackViString(vi_, TARVIX_ATTR_TRIGGER_SOURCE, refuseSources), 0);
  const std::string head = documentHead();
  const auto with = [&](const char* id, const char* value) {
    return head + R"({"id": )" + id + R"(, "name": "", "channel": "", "value": ")" + value + "\"}]}";
  };
  const struct {
    const char* id;
    const char* value;  // as the document writes it
    std::string named;
  } rows[] = {
      {"1250013", R"(VAL_PFI_1\nAttribute: Vertical Range)",
       "Attribute: Trigger Source\nInvalid Value: VAL_PFI_1\\x0AAttribute: Vertical Range"},
      {"1250013", R"(VAL_PFI_1\u0000VAL_IMMEDIATE)",
       "Attribute: Trigger Source\nInvalid Value: VAL_PFI_1\\x00VAL_IMMEDIATE"},
      {"1250013", R"(VAL\tPFI_1\r)", "Attribute: Trigger Source\nInvalid Value: VAL\\x09PFI_1\\x0D"},
      {"1250013", R"(VAL_PFI_1\u007f\u0085)",
       "Attribute: Trigger Source\nInvalid Value: VAL_PFI_1\\x7F\\xC2\\x85"},
      {"1250013", R"(VAL_PFI_\u00e9)", "Attribute: Trigger Source\nInvalid Value: VAL_PFI_\xe9"},
      // Refused before it is set: the session does not have the attribute.
      {"1150999", R"(a\nb)", "Attribute: 0x00119017\nInvalid Value: a\\x0Ab"},
  };
  const std::string before = document();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    Ivi_ClearErrorInfo(vi_);
    const ViStatus refused = import(with(row.id, row.value));
    EXPECT_LT(refused, 0);
    EXPECT_EQ(recordOf(vi_), (Record{refused, 0, row.named}));
    EXPECT_EQ(document(), before);
  }
}

// A text of a document that holds a NUL is not the text the engine would read, which ends there: the
// entry is refused before anything is set, as a channel the session lacks or as a value no setting can
// hold, and named with the NUL as a byte, on every road a document comes in by.
TEST_F(ErrorInformationTest, ADocumentsTextWithANulIsRefusedWhereItEnters) {
  configure();
  const std::string head = documentHead();
  const qvtest::TempFolder folder;
  const struct {
    const char* road;
    std::function<ViStatus(const std::string&)> import;
  } roads[] = {
      {"the plug-in's import", [&](const std::string& text) { return import(text); }},
      {"the plug-in's file import",
       [&](const std::string& text) {
         return TarvixSub_ImportAttributeConfigurationFile(vi_, folder.write("plugin.json", text).c_str());
       }},
      {"the auxiliary library's own import",
       [&](const std::string& text) {
         return Tarvix7391_aux_ImportAttributeConfigurationBuffer(
             static_cast<uint32_t>(vi_), static_cast<int32_t>(text.size() + 1), text.c_str());
       }},
      {"the auxiliary library's own file import",
       [&](const std::string& text) {
         return Tarvix7391_aux_ImportAttributeConfigurationFile(static_cast<uint32_t>(vi_),
                                                                folder.write("aux.json", text).c_str());
       }},
  };
  const struct {
    const char* entry;
    ViStatus code;
    const char* named;
  } entries[] = {
      {R"({"id": 1250001, "name": "", "channel": "1\u0000x", "value": 2.0})", kChannel,
       "Attribute: Vertical Range\nChannel Name: 1\\x00x\nInvalid Value: 2.0"},
      {R"({"id": 1250013, "name": "", "channel": "\u0000", "value": "VAL_IMMEDIATE"})", kChannel,
       "Attribute: Trigger Source\nChannel Name: \\x00\nInvalid Value: VAL_IMMEDIATE"},
      {R"({"id": 1250013, "name": "", "channel": "", "value": "VAL_IMMEDIATE\u0000x"})", kRange,
       "Attribute: Trigger Source\nInvalid Value: VAL_IMMEDIATE\\x00x"},
  };
  const std::string before = document();
  for (const auto& road : roads) {
    for (const auto& entry : entries) {
      SCOPED_TRACE(std::string(road.road) + ": " + entry.entry);
      Ivi_ClearErrorInfo(vi_);
      EXPECT_EQ(road.import(head + entry.entry + "]}"), entry.code);
      EXPECT_EQ(recordOf(vi_), (Record{entry.code, 0, entry.named}));
      EXPECT_EQ(document(), before);
    }
  }
}

// Every text the user gave that a refusal shows (a document entry's channel, a channel list or name, a
// file path, a value the device refuses) shows its control characters as their bytes, as values show
// them: no line of the record reads as another's. Nothing changes.
TEST_F(ErrorInformationTest, EveryTextTheUserGaveIsShownWithItsControlCharactersAsBytes) {
  configure();
  const std::string head = documentHead();
  const auto entry = [&](const char* id, const char* channel) {
    return import(head + R"({"id": )" + id + R"(, "name": "", "channel": ")" + channel +
                  R"(", "value": 2.0}]})");
  };
  constexpr ViStatus kBadList = static_cast<ViStatus>(0xBFFA0054);
  const std::string path = "/nonexistent/a\nb\x1b[31m.json";
  const struct {
    const char* what;
    std::function<ViStatus()> call;
    Record record;
  } rows[] = {
      {"an entry's channel with a line break",
       [&] { return entry("1250001", R"(0\nAttribute: Trigger Source)"); },
       {kChannel, 0,
        "Attribute: Vertical Range\nChannel Name: 0\\x0AAttribute: Trigger Source\nInvalid Value: 2.0"}},
      {"an entry's channel with a tab",
       [&] { return entry("1250001", R"(9\t)"); },
       {kChannel, 0, "Attribute: Vertical Range\nChannel Name: 9\\x09\nInvalid Value: 2.0"}},
      {"an unknown attribute's channel",
       [&] { return entry("1150999", R"(0\nAttribute: Trigger Source)"); },
       {kUnknownAttribute, 0,
        "Attribute: 0x00119017\nChannel Name: 0\\x0AAttribute: Trigger Source\nInvalid Value: 2.0"}},
      {"a typed set's channel list",
       [&] {
         return TarvixSub_SetAttributeViReal64(vi_, "0\nAttribute: Trigger Level", TARVIX_ATTR_VERTICAL_RANGE,
                                               2.0);
       },
       {kBadList, 0, "List: 0\\x0AAttribute: Trigger Level\n"}},
      {"a configure operation's channel list",
       [&] { return TarvixSub_ConfigureVertical(vi_, "0\x1b[2J", 2.0, 0.0, 1, 1.0, 1); },
       {kBadList, Ivi_ParamPositionError(2), "List: 0\\x1B[2J\n"}},
      {"a typed set's name of a session-wide setting",
       [&] { return TarvixSub_SetAttributeViReal64(vi_, "\tx", TARVIX_ATTR_TRIGGER_LEVEL, 2.0); },
       {kChannel, 0, "Attribute: Trigger Level\nChannel Name: \\x09x"}},
      {"a typed read's name of a session-wide setting",
       [&] {
         ViReal64 level = 0.0;
         return TarvixSub_GetAttributeViReal64(vi_, "a\nb", TARVIX_ATTR_TRIGGER_LEVEL, &level);
       },
       {kChannel, 0, "Attribute: Trigger Level\nChannel Name: a\\x0Ab"}},
      {"a reset's name of a session-wide setting",
       [&] { return TarvixSub_ResetAttribute(vi_, "a\nb", TARVIX_ATTR_TRIGGER_LEVEL); },
       {kChannel, 0, "Attribute: Trigger Level\nChannel Name: a\\x0Ab"}},
      {"a file import's path",
       [&] { return TarvixSub_ImportAttributeConfigurationFile(vi_, path.c_str()); },
       {static_cast<ViStatus>(0xBFFA0003), 0, "File Path: /nonexistent/a\\x0Ab\\x1B[31m.json"}},
      {"a file export's path",
       [&] { return TarvixSub_ExportAttributeConfigurationFile(vi_, path.c_str()); },
       {static_cast<ViStatus>(0xBFFA0004), 0, "File Path: /nonexistent/a\\x0Ab\\x1B[31m.json"}},
  };
  const std::string before = document();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Ivi_ClearErrorInfo(vi_);
    EXPECT_EQ(row.call(), row.record.primary);
    EXPECT_EQ(recordOf(vi_), row.record);
    EXPECT_EQ(document(), before);
  }
  // A value the session holds and the device refuses once it verifies the configuration.
  ASSERT_EQ(TarvixSub_SetAttributeViString(vi_, "", TARVIX_ATTR_TRIGGER_SOURCE, "VAL\nX"), 0);
  Ivi_ClearErrorInfo(vi_);
  EXPECT_EQ(TarvixSub_Commit(vi_), kRange);
  EXPECT_NE(recordOf(vi_).elaboration.find("Invalid Value: VAL\\x0AX\n"), std::string::npos)
      << recordOf(vi_).elaboration;
}

// Refuse every value, as the engine's range check would, recording nothing.
ViStatus refuseReal(ViSession, ViConstString, ViAttr, ViReal64) { return kRange; }
ViStatus refuseInt32(ViSession, ViConstString, ViAttr, ViInt32) { return kRange; }
ViStatus refuseInt64(ViSession, ViConstString, ViAttr, ViInt64) { return kRange; }
ViStatus refuseFlag(ViSession, ViConstString, ViAttr, ViBoolean) { return kRange; }
ViStatus refuseText(ViSession, ViConstString, ViAttr, ViConstString) { return kRange; }

// Auto-setup takes no parameters: a setting refused while it runs is named by the setting's line alone,
// whether auto-setup writes it itself or through a configure operation that names a parameter for it.
TEST_F(ErrorInformationTest, AnAutoSetupNamesARefusedSettingByItsLineAlone) {
  const struct {
    const char* what;
    std::function<ViStatus(ViSession)> refuse;
    const char* line;
  } rows[] = {
      {"the acquisition type",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViInt32(vi, TARVIX_ATTR_ACQUISITION_TYPE, refuseInt32);
       },
       "The acquisition type could not be set."},
      {"the input clock source",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViString(vi, TARVIX_ATTR_INPUT_CLOCK_SOURCE, refuseText);
       },
       "The input clock source could not be set."},
      {"the number of records",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViInt64(vi, TARVIX_ATTR_HORZ_NUM_RECORDS, refuseInt64);
       },
       "The number of records could not be set."},
      {"a channel's enabled setting",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViBoolean(vi, TARVIX_ATTR_CHANNEL_ENABLED, refuseFlag);
       },
       "The channel enabled setting could not be set."},
      {"a vertical range",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViReal64(vi, TARVIX_ATTR_VERTICAL_RANGE, refuseReal);
       },
       "The vertical range could not be set."},
      {"a maximum input frequency",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViReal64(vi, TARVIX_ATTR_MAX_INPUT_FREQUENCY, refuseReal);
       },
       "The maximum input frequency could not be set."},
      {"the minimum sample rate",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViReal64(vi, TARVIX_ATTR_MIN_SAMPLE_RATE, refuseReal);
       },
       "The minimum sample rate could not be set."},
      {"the reference position",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViReal64(vi, TARVIX_ATTR_HORZ_RECORD_REF_POSITION, refuseReal);
       },
       "The reference position could not be set."},
      {"the exported reference trigger's terminal",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViString(vi, TARVIX_ATTR_EXPORTED_REF_TRIGGER_OUTPUT_TERMINAL,
                                                 refuseText);
       },
       "Attribute: RefTrig.OutputTerm"},
      {"the initial x",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViBoolean(vi, TARVIX_ATTR_USE_SPEC_INITIAL_X, refuseFlag);
       },
       "Attribute: TARVIX_ATTR_USE_SPEC_INITIAL_X"},
      {"the fetch record number",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViInt64(vi, TARVIX_ATTR_FETCH_RECORD_NUMBER, refuseInt64);
       },
       "Attribute: Fetch Record Number"},
      {"the number of records to fetch",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViInt64(vi, TARVIX_ATTR_FETCH_NUM_RECORDS, refuseInt64);
       },
       "Attribute: Fetch Number of Records"},
      // Of two channels, channel 0 names itself as the other channel until a measurement corrects it.
      {"the measurement's other channel",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViString(vi, TARVIX_ATTR_MEAS_OTHER_CHANNEL, refuseText);
       },
       "Attribute: Other Channel"},
      {"enforce real time",
       [](ViSession vi) {
         return Ivi_SetAttrCheckCallbackViBoolean(vi, TARVIX_ATTR_HORZ_ENFORCE_REALTIME, refuseFlag);
       },
       "Attribute: Enforce Realtime"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    open();
    ASSERT_EQ(row.refuse(vi_), 0);
    Ivi_ClearErrorInfo(vi_);
    EXPECT_EQ(TarvixSub_AutoSetup(vi_), kRange);
    EXPECT_EQ(recordOf(vi_), (Record{kRange, 0, row.line}));
  }
}

// Refuses with a reason of its own, longer than the 256 bytes Ivi_GetErrorInfo hands over once the
// entry's lines come before it, in the session's code page.
std::string gLongReason;
ViStatus refuseWithALongReason(ViSession vi, ViConstString, ViAttr, ViReal64 value) {
  if (value != 20.0) return 0;
  Ivi_SetErrorInfo(vi, 0, kRange, 0, gLongReason.c_str());
  return kRange;
}

// The reason a refusal recorded itself stays whole after the lines that name the entry, across the way
// back of an import, a file import and a restore, in single- and double-byte code pages.
TEST_F(ErrorInformationTest, ARefusalsReasonStaysWhole) {
  for (const auto& language : kSingleAndDoubleByteLanguages) {
    SCOPED_TRACE(language.codePage);
    open(language.language);
    // 228 bytes in either code page: a character of two bytes in the Japanese one.
    std::string reason = "r";
    for (int i = 0; i < 113; ++i) reason += language.language == 0 ? "rr" : "\u30a2";
    gLongReason = qvtest::convertText(reason + "r", "UTF-8", language.codePage);
    ASSERT_EQ(gLongReason.size(), 228u);
    ASSERT_EQ(
        Ivi_SetAttrCheckCallbackViReal64(vi_, TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, refuseWithALongReason), 0);
    const std::string head = documentHead();
    const std::string text = head + R"({"id": 1150038, "name": "", "channel": "1", "value": 20}]})";
    const qvtest::TempFolder folder;
    const std::string path = folder.write("refused.json", text);
    const std::string named =
        namedEntry(language.codePage, "Chan. Based Low Ref", "1", "20.0") + "\n" + gLongReason;
    Ivi_ClearErrorInfo(vi_);
    EXPECT_EQ(import(text), kRange);
    EXPECT_EQ(recordOf(vi_), (Record{kRange, 0, named}));
    Ivi_ClearErrorInfo(vi_);
    EXPECT_EQ(TarvixSub_ImportAttributeConfigurationFile(vi_, path.c_str()), kRange);
    EXPECT_EQ(recordOf(vi_), (Record{kRange, 0, named}));
    ASSERT_EQ(Ivi_SetAttrCheckCallbackViReal64(vi_, TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, nullptr), 0);
    ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "1", TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, 20.0), 0);
    ASSERT_EQ(TarvixSub_SaveAttributes(vi_), 0);
    ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "1", TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, 30.0), 0);
    ASSERT_EQ(
        Ivi_SetAttrCheckCallbackViReal64(vi_, TARVIX_ATTR_MEAS_CHAN_LOW_REF_LEVEL, refuseWithALongReason), 0);
    Ivi_ClearErrorInfo(vi_);
    EXPECT_EQ(TarvixSub_RestoreAttributes(vi_), kRange);
    EXPECT_EQ(recordOf(vi_), (Record{kRange, 0, named}));
  }
}

// Every configure operation that refuses an argument names it by the step the argument is for (its
// elaboration) and by its position in the call; the engine has a status for the first eight positions
// only, and a later one is named in the elaboration. Nothing changes.
TEST_F(ErrorInformationTest, EachConfigureOperationNamesTheArgumentItRefuses) {
  open();
  ASSERT_EQ(TarvixSub_ConfigureHorizontal(vi_, 1e-5, 1000, 50.0), 0) << elaboration();
  const ViReal64 nan = std::nan("");
  const ViStatus kFiniteFlag = static_cast<ViStatus>(0xBFFA4001);
  const struct {
    const char* what;
    std::function<ViStatus()> call;
    ViStatus code;
    ViInt32 position;
    std::string step;  // the elaboration's first lines
  } rows[] = {
      {"vertical, probe attenuation",
       [&] { return TarvixSub_ConfigureVertical(vi_, "0", 2.0, 0.0, TARVIX_VAL_DC, nan, 1); }, kRange, 6,
       "The probe attenuation could not be set."},
      {"channel, range",
       [&] { return TarvixSub_ConfigureChannel(vi_, "0", nan, 0.0, TARVIX_VAL_DC, 1.0, 1); }, kRange, 3,
       "The vertical range could not be set."},
      {"channel characteristics, a channel the session does not have",
       [&] { return TarvixSub_ConfigureChanCharacteristics(vi_, "7", 50.0, 2e8); }, kChannel, 2,
       parserLines("7", "7")},
      {"number of samples, finite flag",
       [&] { return TarvixSub_ConfigureNumberOfSamples(vi_, "0", 2, 1000); }, kFiniteFlag, 3,
       "The finite flag must be true: only finite acquisitions are supported."},
      {"number of samples, beyond 32 bits",
       [&] { return TarvixSub_ConfigureNumberOfSamples(vi_, "0", 1, 5000000000); }, kRange, 4,
       "The number of samples could not be set."},
      {"number of records, none", [&] { return TarvixSub_ConfigureNumberOfRecords(vi_, "0", 1, 0); }, kRange,
       4, "The number of records could not be set."},
      {"number of records, finite flag", [&] { return TarvixSub_ConfigureNumberOfRecords(vi_, "0", 7, 1); },
       kFiniteFlag, 3, "The finite flag must be true: only finite acquisitions are supported."},
      {"horizontal, no time", [&] { return TarvixSub_ConfigureHorizontal(vi_, 0.0, 2000, 50.0); }, kRange, 2,
       "The time per record could not be set."},
      {"multi horizontal, no records",
       [&] { return TarvixSub_ConfigureMultiHorizontal(vi_, 2e-5, 2000, 50.0, 0); }, kRange, 5,
       "The number of records could not be set."},
      {"horizontal rate, NaN", [&] { return TarvixSub_ConfigureHorizontalRate(vi_, nan, 2000, 50.0); },
       kRange, 2, "The minimum sample rate could not be set."},
      {"multi horizontal rate, no points",
       [&] { return TarvixSub_ConfigureMultiHorizontalRate(vi_, 1e8, 0, 50.0, 1); }, kRange, 3,
       "The minimum number of points could not be set."},
      {"horizontal timing, beyond the record",
       [&] { return TarvixSub_ConfigureHorizontalTiming(vi_, 1e8, 2000, 150.0, 1, 0); }, kRange, 4,
       "The reference position could not be set."},
      {"acquisition record, a time per record the device takes no record from",
       [&] { return TarvixSub_ConfigureAcquisitionRecord(vi_, 1e300, 2000, -5e-5); }, kRange, 2,
       "The time per record could not be set.\n"},
      {"acquisition record, a start before its record",
       [&] { return TarvixSub_ConfigureAcquisitionRecord(vi_, 2e-5, 2000, -1e-4); }, kRange, 4,
       "The acquisition start time could not be set."},
      {"sample clock delay", [&] { return TarvixSub_AdjustSampleClockRelativeDelay(vi_, nan); }, kRange, 2,
       "The relative delay of the sample clock could not be adjusted."},
      {"trigger source, delay", [&] { return TarvixSub_ConfigureTriggerSource(vi_, "0", 1, nan, 0.0); },
       kRange, 4, "The trigger delay could not be set."},
      {"trigger, holdoff", [&] { return TarvixSub_ConfigureTrigger(vi_, 1, nan); }, kRange, 3,
       "The trigger holdoff could not be set."},
      {"edge trigger, level",
       [&] { return TarvixSub_ConfigureEdgeTrigger(vi_, nan, TARVIX_VAL_DC, TARVIX_VAL_POSITIVE); }, kRange,
       2, "The trigger level could not be set."},
      {"edge trigger source, level",
       [&] { return TarvixSub_ConfigureEdgeTriggerSource(vi_, "0", nan, TARVIX_VAL_POSITIVE); }, kRange, 3,
       "The trigger level could not be set."},
      {"hysteresis trigger, hysteresis",
       [&] {
         return TarvixSub_ConfigureHysteresisTrigger(vi_, 0.0, nan, TARVIX_VAL_DC, TARVIX_VAL_POSITIVE);
       },
       kRange, 3, "The trigger hysteresis could not be set."},
      {"window trigger, high level",
       [&] {
         return TarvixSub_ConfigureWindowTrigger(vi_, 0.0, nan, TARVIX_VAL_DC, TARVIX_VAL_ENTERING_WINDOW);
       },
       kRange, 3, "The high level of the trigger window could not be set."},
      {"trigger edge, holdoff",
       [&] {
         return TarvixSub_ConfigureTriggerEdge(vi_, "0", 0.0, TARVIX_VAL_POSITIVE, TARVIX_VAL_DC, nan, 0.0);
       },
       kRange, 6, "The trigger holdoff could not be set."},
      {"trigger hysteresis, hysteresis",
       [&] {
         return TarvixSub_ConfigureTriggerHysteresis(vi_, "0", 0.0, nan, TARVIX_VAL_POSITIVE, TARVIX_VAL_DC,
                                                     0.0, 0.0);
       },
       kRange, 4, "The trigger hysteresis could not be set."},
      {"trigger window, low level",
       [&] {
         return TarvixSub_ConfigureTriggerWindow(vi_, "0", nan, 0.5, TARVIX_VAL_ENTERING_WINDOW,
                                                 TARVIX_VAL_DC, 0.0, 0.0);
       },
       kRange, 3, "The low level of the trigger window could not be set."},
      {"trigger digital, delay",
       [&] { return TarvixSub_ConfigureTriggerDigital(vi_, "VAL_PFI_0", TARVIX_VAL_POSITIVE, 0.0, nan); },
       kRange, 5, "The trigger delay could not be set."},
      {"trigger software, holdoff", [&] { return TarvixSub_ConfigureTriggerSoftware(vi_, nan, 0.0); }, kRange,
       2, "The trigger holdoff could not be set."},
      {"trigger video, holdoff",
       [&] {
         return TarvixSub_ConfigureTriggerVideo(vi_, "0", 0, 1, TARVIX_VAL_TV_EVENT_ANY_LINE, 1, 1,
                                                TARVIX_VAL_DC, nan, 0.0);
       },
       kRange, 9, "The trigger holdoff could not be set.\nParameter position: 9"},
      {"trigger video, delay",
       [&] {
         return TarvixSub_ConfigureTriggerVideo(vi_, "0", 0, 1, TARVIX_VAL_TV_EVENT_ANY_LINE, 1, 1,
                                                TARVIX_VAL_DC, 0.0, nan);
       },
       kRange, 10, "The trigger delay could not be set.\nParameter position: 10"},
      {"reference levels, middle", [&] { return TarvixSub_ConfigureRefLevels(vi_, 30.0, nan, 90.0); }, kRange,
       3, "The middle reference level of the measurement could not be set."},
      {"trigger output, an unknown signal",
       [&] { return TarvixSub_ConfigureTriggerOutput(vi_, 14, "VAL_PFI_0"); }, kRange, 2,
       "The signal to export is unknown."},
      {"exported signal, an unknown signal", [&] { return TarvixSub_ExportSignal(vi_, 14, 0, "VAL_PFI_0"); },
       kRange, 2, "The signal to export is unknown."},
      // The terminal is the third parameter of one export and the fourth of the other.
      {"trigger output, no terminal", [&] { return TarvixSub_ConfigureTriggerOutput(vi_, 1, nullptr); },
       kNullPointer, 3, ""},
      {"exported signal, no terminal", [&] { return TarvixSub_ExportSignal(vi_, 1, 0, nullptr); },
       kNullPointer, 4, ""},
  };
  const std::string before = document();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Ivi_ClearErrorInfo(vi_);
    EXPECT_EQ(row.call(), row.code);
    const Record record = recordOf(vi_);
    EXPECT_EQ(record.primary, row.code);
    EXPECT_EQ(record.secondary, row.position <= 8 ? Ivi_ParamPositionError(row.position) : 0);
    EXPECT_EQ(record.elaboration.substr(0, row.step.size()), row.step);
    if (row.position > 8) {
      EXPECT_EQ(record.elaboration, row.step);
    }
    EXPECT_EQ(document(), before);
  }
}

// Installs `check` as the engine's check of attribute `id` on a session.
using Refusal = std::function<ViStatus(ViSession)>;
Refusal refusing(ViAttr id, ViStatus (*check)(ViSession, ViConstString, ViAttr, ViBoolean)) {
  return [=](ViSession vi) { return Ivi_SetAttrCheckCallbackViBoolean(vi, id, check); };
}
Refusal refusing(ViAttr id, ViStatus (*check)(ViSession, ViConstString, ViAttr, ViInt64)) {
  return [=](ViSession vi) { return Ivi_SetAttrCheckCallbackViInt64(vi, id, check); };
}
Refusal refusing(ViAttr id, ViStatus (*check)(ViSession, ViConstString, ViAttr, ViConstString)) {
  return [=](ViSession vi) { return Ivi_SetAttrCheckCallbackViString(vi, id, check); };
}

// Refuses every value with a reason of its own.
ViStatus refuseFlagWithAReason(ViSession vi, ViConstString, ViAttr, ViBoolean) {
  Ivi_SetErrorInfo(vi, 0, kRange, 0, "The reason.");
  return kRange;
}

// A setting the engine refuses inside an operation is named as the configure operations name a refused
// argument: by its line, or by its attribute's name where it has none, and by the position of the
// caller's argument it holds; a value the operation chooses itself is named alone. A reason the refusal
// recorded follows the name; an earlier unread error stays whole.
TEST_F(ErrorInformationTest, EachOperationNamesTheSettingTheEngineRefuses) {
  ViReal64 result = 0.0;
  ViReal64 statistics[4] = {};
  ViInt32 count = 0;
  std::vector<ViReal64> buffer(1000);
  ViReal64* const samples = buffer.data();
  const auto readMeasurement = [&](ViSession vi) {
    return TarvixSub_ReadMeasurement(vi, "0", 2.0, TARVIX_VAL_VOLTAGE_MAX, &result);
  };
  const struct {
    const char* what;
    Refusal refuse;
    std::function<ViStatus(ViSession)> call;
    ViInt32 position;
    std::string elaboration;
  } rows[] = {
      {"horizontal timing, enforce real time", refusing(TARVIX_ATTR_HORZ_ENFORCE_REALTIME, refuseFlag),
       [](ViSession vi) { return TarvixSub_ConfigureHorizontalTiming(vi, 1e8, 2000, 50.0, 1, 1); }, 6,
       "Attribute: Enforce Realtime"},
      {"horizontal timing, enforce real time refused with a reason",
       refusing(TARVIX_ATTR_HORZ_ENFORCE_REALTIME, refuseFlagWithAReason),
       [](ViSession vi) { return TarvixSub_ConfigureHorizontalTiming(vi, 1e8, 2000, 50.0, 1, 0); }, 6,
       "Attribute: Enforce Realtime\nThe reason."},
      {"horizontal rate, the initial x", refusing(TARVIX_ATTR_USE_SPEC_INITIAL_X, refuseFlag),
       [](ViSession vi) { return TarvixSub_ConfigureHorizontalRate(vi, 1e8, 2000, 50.0); }, 0,
       "Attribute: TARVIX_ATTR_USE_SPEC_INITIAL_X"},
      {"trigger output, the reference trigger's terminal",
       refusing(TARVIX_ATTR_EXPORTED_REF_TRIGGER_OUTPUT_TERMINAL, refuseText),
       [](ViSession vi) { return TarvixSub_ConfigureTriggerOutput(vi, 1, "VAL_PFI_0"); }, 3,
       "Attribute: RefTrig.OutputTerm"},
      {"exported signal, the reference trigger exported nowhere",
       refusing(TARVIX_ATTR_EXPORTED_REF_TRIGGER_OUTPUT_TERMINAL, refuseText),
       [](ViSession vi) { return TarvixSub_ExportSignal(vi, 1, 0, "VAL_NO_SOURCE"); }, 4,
       "Attribute: RefTrig.OutputTerm"},
      {"trigger output, the output clock", refusing(TARVIX_ATTR_OUTPUT_CLOCK_SOURCE, refuseText),
       [](ViSession vi) { return TarvixSub_ConfigureTriggerOutput(vi, 100, "VAL_PFI_0"); }, 3,
       "The output clock source could not be set."},
      {"exported signal, the output clock", refusing(TARVIX_ATTR_OUTPUT_CLOCK_SOURCE, refuseText),
       [](ViSession vi) { return TarvixSub_ExportSignal(vi, 100, 0, "VAL_PFI_0"); }, 4,
       "The output clock source could not be set."},
      {"read measurement, a channel it enables", refusing(TARVIX_ATTR_CHANNEL_ENABLED, refuseFlag),
       readMeasurement, 0, "The channel enabled setting could not be set."},
      {"read measurement, the record to fetch", refusing(TARVIX_ATTR_FETCH_RECORD_NUMBER, refuseInt64),
       readMeasurement, 0, "Attribute: Fetch Record Number"},
      {"read measurement, the number of records to fetch",
       refusing(TARVIX_ATTR_FETCH_NUM_RECORDS, refuseInt64), readMeasurement, 0,
       "Attribute: Fetch Number of Records"},
      // Of two channels, channel 0 names itself as the other channel until a measurement corrects it.
      {"read measurement, the other channel", refusing(TARVIX_ATTR_MEAS_OTHER_CHANNEL, refuseText),
       readMeasurement, 0, "Attribute: Other Channel"},
      {"multi-waveform measurement, its record", refusing(TARVIX_ATTR_FETCH_RECORD_NUMBER, refuseInt64),
       [&](ViSession vi) {
         return TarvixSub_FetchMultiWaveformMeasurement(vi, "0", 0, TARVIX_VAL_VOLTAGE_MAX, &result);
       },
       3, "Attribute: Fetch Record Number"},
      {"waveform measurement, the first record", refusing(TARVIX_ATTR_FETCH_RECORD_NUMBER, refuseInt64),
       [&](ViSession vi) {
         return TarvixSub_FetchWaveformMeasurement(vi, "0", TARVIX_VAL_VOLTAGE_MAX, &result);
       },
       0, "Attribute: Fetch Record Number"},
      {"waveform measurement statistics, its record", refusing(TARVIX_ATTR_FETCH_RECORD_NUMBER, refuseInt64),
       [&](ViSession vi) {
         return TarvixSub_FetchWaveformMeasurementStats(vi, "0", 0, TARVIX_VAL_VOLTAGE_MAX, &result,
                                                        &statistics[0], &statistics[1], &statistics[2],
                                                        &statistics[3], &count);
       },
       3, "Attribute: Fetch Record Number"},
      {"waveform fetch from an offset, the offset", refusing(TARVIX_ATTR_FETCH_OFFSET, refuseInt64),
       [&](ViSession vi) {
         return TarvixSub_FetchWaveformFromOffset(vi, "0", 10, 1000, samples, &count, &result, &result);
       },
       3, "Attribute: Fetch Offset"},
      {"multi-waveform fetch, the offset", refusing(TARVIX_ATTR_FETCH_OFFSET, refuseInt64),
       [&](ViSession vi) {
         return TarvixSub_FetchMultiWaveform(vi, "0", 0, 10, 1000, samples, &count, &result, &result);
       },
       4, "Attribute: Fetch Offset"},
      {"multi-waveform fetch, its record", refusing(TARVIX_ATTR_FETCH_RECORD_NUMBER, refuseInt64),
       [&](ViSession vi) {
         return TarvixSub_FetchMultiWaveform(vi, "0", 0, 10, 1000, samples, &count, &result, &result);
       },
       3, "Attribute: Fetch Record Number"},
      {"multi-waveform fetch, one record", refusing(TARVIX_ATTR_FETCH_NUM_RECORDS, refuseInt64),
       [&](ViSession vi) {
         return TarvixSub_FetchMultiWaveform(vi, "0", 0, 10, 1000, samples, &count, &result, &result);
       },
       0, "Attribute: Fetch Number of Records"},
      {"generic read, the channel it enables", refusing(TARVIX_ATTR_CHANNEL_ENABLED, refuseFlag),
       [&](ViSession vi) {
         return TarvixSub_YQGenericRead(vi, "0", 2.0, 1000, 0, &count, &result, &result, &result, &result,
                                        &result, &result, &result, samples);
       },
       0, "The channel enabled setting could not be set."},
      {"measurement waveform size, the number of records to fetch",
       refusing(TARVIX_ATTR_FETCH_NUM_RECORDS, refuseInt64),
       [&](ViSession vi) { return TarvixSub_ActualMeasWfmSize(vi, TARVIX_VAL_DERIVATIVE, &count); }, 0,
       "Attribute: Fetch Number of Records"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    open();
    ASSERT_EQ(row.refuse(vi_), 0);
    Ivi_ClearErrorInfo(vi_);
    EXPECT_EQ(row.call(vi_), kRange);
    EXPECT_EQ(recordOf(vi_), (Record{kRange, row.position != 0 ? Ivi_ParamPositionError(row.position) : 0,
                                     row.elaboration}));
    const Record earlier = recordEarlierError();
    EXPECT_EQ(row.call(vi_), kRange);
    EXPECT_EQ(recordOf(vi_), earlier);
  }
}

}  // namespace
