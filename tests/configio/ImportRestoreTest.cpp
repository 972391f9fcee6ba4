// Import, save and restore through the exports: documents applied entry by entry, refused ones
// changing nothing, round trips byte for byte.
#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "AuxSessionFixture.h"
#include "CodePageText.h"
#include "FakeWallClock.h"
#include "TempFiles.h"
#include "configio/AuxExports.h"

namespace {

using namespace auxtest;
using zqivitest::Call;

constexpr int32_t kCorrupted = static_cast<int32_t>(0xBFFA87B6);
constexpr int32_t kModelNumber = static_cast<int32_t>(0xBFFA87B4);
constexpr int32_t kNullPointer = static_cast<int32_t>(0xBFFA9053);
const char* const kChannels[] = {"0", "1"};

// Every bit of the value: two doubles give the same text only when they are the same double.
std::string exact(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

// Values whose shortest decimal form needs 17 significant digits; most of them come back one unit in
// the last place off from a parser that reads numbers at less than full precision.
const double kSeventeenDigits[] = {0.020822991948457353,   0.30000000000000004,    192.37756155686635,
                                   -205.10909116853214,    284.25999773017659,     -458.29684811816255,
                                   124.47007332729459,     1.0000000000000002,     -0.12345678901234568,
                                   1.7976931348623157e308, 2.2250738585072014e-308};

std::string document(const std::string& attributes, int32_t model = 7391) {
  return R"({"formatVersion": 1, "oldestCompatibleFormatVersion": 1, "timeStamp": "2024-05-06T07:08:09",)"
         R"( "session": {"channels": "", "optionString": ""},)"
         R"( "generatedBy": {"name": "Tarvix7391_aux.dll", "version": "4.5.5f0"},)"
         R"( "devices": [{"modelNumber": )" +
         std::to_string(model) + R"(}], "attributes": [)" + attributes + "]}";
}

class ImportRestoreTest : public auxtest::AuxSessionFixture {
 protected:
  void SetUp() override {
    AuxSessionFixture::SetUp();
    ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
    markLog();
  }

  void setEverything() {
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kInt32, 1, -7), 0);
    ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, "", kInt64, 1, -5000000000ll), 0);
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "", kReal64, 1, 0.020822991948457353), 0);
    ASSERT_EQ(Ivi_SetAttributeViString(vi_, "", kString, 1, "a \"quoted\"\ttext \xc3\xa9"), 0);
    ASSERT_EQ(Ivi_SetAttributeViSession(vi_, "", kSession, 1, 4000000000u), 0);
    ASSERT_EQ(Ivi_SetAttributeViBoolean(vi_, "", kBoolean, 1, 1), 0);
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "0", kChannelInt32, 1, 10), 0);
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "1", kChannelInt32, 1, 11), 0);
    ASSERT_EQ(Ivi_SetAttributeViString(vi_, "1", kChannelString, 1, "only on 1"), 0);
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "0", kChannelReal64, 1, -205.10909116853214), 0);
  }
  // What the plug-in's reset of all attributes leaves: defaults, none of them the user's.
  void resetAll() {
    for (ViAttr id : {kInt32, kInt64, kReal64, kString, kSession, kBoolean}) Ivi_ResetAttribute(vi_, "", id);
    for (const char* channel : kChannels) {
      Ivi_ResetAttribute(vi_, channel, kChannelInt32);
      Ivi_ResetAttribute(vi_, channel, kChannelString);
      Ivi_ResetAttribute(vi_, channel, kChannelReal64);
    }
  }

  int32_t importText(const std::string& text) {
    return Tarvix7391_aux_ImportAttributeConfigurationBuffer(vi_, static_cast<int32_t>(text.size()),
                                                             text.c_str());
  }

  ViInt32 int32(ViAttr id, const char* channel = "") {
    ViInt32 value = -1;
    Ivi_GetAttributeViInt32(vi_, channel, id, 0, &value);
    return value;
  }
  ViReal64 real64(ViAttr id, const char* channel = "") {
    ViReal64 value = -1;
    Ivi_GetAttributeViReal64(vi_, channel, id, 0, &value);
    return value;
  }
  bool userSet(ViAttr id, const char* channel = "") {
    return Ivi_AttributeWasSetByUser(vi_, channel, id) == 1;
  }
  // Every attribute's value and whether the user set it, as one text.
  std::string state() {
    std::string text;
    auto add = [&](const std::string& v, ViAttr id, const char* channel) {
      text += std::to_string(id) + "/" + channel + "=" + v + (userSet(id, channel) ? "*" : "") + ";";
    };
    ViInt64 i64 = 0;
    ViSession session = 0;
    ViBoolean boolean = 0;
    char buffer[256] = {};
    add(std::to_string(int32(kInt32)), kInt32, "");
    Ivi_GetAttributeViInt64(vi_, "", kInt64, 0, &i64);
    add(std::to_string(i64), kInt64, "");
    add(exact(real64(kReal64)), kReal64, "");
    Ivi_GetAttributeViString(vi_, "", kString, 0, sizeof buffer, buffer);
    add(buffer, kString, "");
    Ivi_GetAttributeViSession(vi_, "", kSession, 0, &session);
    add(std::to_string(session), kSession, "");
    Ivi_GetAttributeViBoolean(vi_, "", kBoolean, 0, &boolean);
    add(std::to_string(boolean), kBoolean, "");
    for (const char* channel : kChannels) {
      add(std::to_string(int32(kChannelInt32, channel)), kChannelInt32, channel);
      Ivi_GetAttributeViString(vi_, channel, kChannelString, 0, sizeof buffer, buffer);
      add(buffer, kChannelString, channel);
      add(exact(real64(kChannelReal64, channel)), kChannelReal64, channel);
    }
    return text;
  }
};

TEST_F(ImportRestoreTest, RoundTripThroughABuffer) {
  qvtest::FakeWallClock clock(kNow);
  setEverything();
  const std::string exported = exportBuffer();
  const std::string before = state();
  resetAll();
  ASSERT_NE(state(), before);
  ASSERT_EQ(importText(exported), 0);
  EXPECT_EQ(state(), before);
  EXPECT_EQ(exportBuffer(), exported);
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
}

TEST_F(ImportRestoreTest, RoundTripThroughAFile) {
  qvtest::FakeWallClock clock(kNow);
  setEverything();
  qvtest::TempFolder folder;
  const std::string path = (folder.path() / "config.json").string();
  ASSERT_EQ(Tarvix7391_aux_ExportAttributeConfigurationFile(vi_, path.c_str()), 0);
  const std::string before = state();
  resetAll();
  ASSERT_EQ(Tarvix7391_aux_ImportAttributeConfigurationFile(vi_, path.c_str()), 0);
  EXPECT_EQ(state(), before);
  const std::string again = (folder.path() / "again.json").string();
  ASSERT_EQ(Tarvix7391_aux_ExportAttributeConfigurationFile(vi_, again.c_str()), 0);
  std::ifstream first(path, std::ios::binary), second(again, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}),
            std::string(std::istreambuf_iterator<char>(second), {}));
}

// Each value comes back as the same double, on a session-wide and a channel attribute, through an
// export and import and through a save and restore.
TEST_F(ImportRestoreTest, DoublesComeBackBitForBit) {
  for (const double value : kSeventeenDigits) {
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "", kReal64, 1, value), 0);
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "1", kChannelReal64, 1, -value), 0);
    const std::string exported = exportBuffer();
    ASSERT_EQ(Tarvix7391_aux_SaveAttributes(vi_), 0);
    const auto change = [&] {
      ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "", kReal64, 1, 0.5), 0);
      ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "1", kChannelReal64, 1, 0.5), 0);
    };
    change();
    ASSERT_EQ(importText(exported), 0);
    EXPECT_EQ(std::bit_cast<uint64_t>(real64(kReal64)), std::bit_cast<uint64_t>(value)) << exact(value);
    EXPECT_EQ(std::bit_cast<uint64_t>(real64(kChannelReal64, "1")), std::bit_cast<uint64_t>(-value))
        << exact(value);
    change();
    ASSERT_EQ(Tarvix7391_aux_RestoreAttributes(vi_), 0);
    EXPECT_EQ(std::bit_cast<uint64_t>(real64(kReal64)), std::bit_cast<uint64_t>(value)) << exact(value);
    EXPECT_EQ(std::bit_cast<uint64_t>(real64(kChannelReal64, "1")), std::bit_cast<uint64_t>(-value))
        << exact(value);
  }
}

TEST_F(ImportRestoreTest, FailingThirdEntryLeavesTheFirstTwoApplied) {
  const std::string text = document(
      R"({"id": 1150001, "channel": "", "value": 5}, {"id": 1150011, "channel": "1", "value": 6},)"
      R"( {"id": 1150003, "channel": "", "value": 7.5}, {"id": 1150006, "channel": "", "value": true})");
  const int32_t refused = static_cast<int32_t>(0xBFFA0044);
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViReal64, refused);
  EXPECT_EQ(importText(text), refused);
  EXPECT_EQ(int32(kInt32), 5);
  EXPECT_EQ(int32(kChannelInt32, "1"), 6);
  EXPECT_TRUE(userSet(kInt32));
  EXPECT_FALSE(userSet(kReal64));
  EXPECT_FALSE(userSet(kBoolean));
  EXPECT_TRUE(callsOf(Call::Ivi_SetAttributeViBoolean).empty());
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
}

TEST_F(ImportRestoreTest, RefusedDocumentsChangeNothing) {
  setEverything();
  const std::string before = state();
  markLog();
  const std::string good = document(R"({"id": 1150001, "channel": "", "value": 5})");
  EXPECT_EQ(importText("{"), kCorrupted);
  EXPECT_EQ(importText(document(R"({"id": 1150001, "channel": "", "value": 5})", 7392)), kModelNumber);
  // The size cuts the document.
  EXPECT_EQ(Tarvix7391_aux_ImportAttributeConfigurationBuffer(vi_, static_cast<int32_t>(good.size() - 1),
                                                              good.c_str()),
            kCorrupted);
  EXPECT_EQ(Tarvix7391_aux_ImportAttributeConfigurationBuffer(vi_, 0, good.c_str()), kCorrupted);
  for (int32_t size : {0, 10, -1})
    EXPECT_EQ(Tarvix7391_aux_ImportAttributeConfigurationBuffer(vi_, size, nullptr), kNullPointer) << size;
  EXPECT_EQ(state(), before);
  EXPECT_TRUE(callsOf(Call::Ivi_SetAttributeViInt32).empty());
}

// A refused document's error names what is wrong with labels in the session's language, never with
// the library's own identifiers.
TEST_F(ImportRestoreTest, RefusalsShowLabels) {
  const std::string good = document("");
  const auto changed = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string noDevices = changed(R"( "devices": [{"modelNumber": 7391}],)", "");
  ASSERT_EQ(importText(noDevices), static_cast<int32_t>(0xBFFA87B7));
  EXPECT_EQ(elaboration(vi_),
            "Schema Rule Violation: #\nSchema Violation Type: required\nSchema Error Path: #");

  const std::vector<std::string> refused = {
      noDevices,
      changed(R"("oldestCompatibleFormatVersion": 1)", R"("oldestCompatibleFormatVersion": 2)"),
      changed(R"("modelNumber": 7391)", R"("modelNumber": 7392)"),
      changed(R"("channels": "")", R"("channels": "0")"),
      changed(R"("version": "4.5.5f0")", R"("version": "4.5.5")"),
  };
  for (ViInt32 language = 0; language <= 5; ++language) {
    ASSERT_EQ(Tarvix7391_aux_Close(vi_), 0);
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kLanguage, 0, language), 0);
    ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
    for (const std::string& text : refused) {
      Ivi_ClearErrorInfo(vi_);
      EXPECT_LT(importText(text), 0);
      const std::string shown = elaboration(vi_);
      EXPECT_NE(shown.find(": "), std::string::npos) << language << ": " << shown;
      EXPECT_EQ(shown.find("kUsageType"), std::string::npos) << language << ": " << shown;
    }
  }
}

// A text of a document holding a NUL, where the engine and the parsers would read a shorter text than
// the document's, is refused before the session is touched: an entry's channel as a channel the
// session lacks, a text value as a value no setting can hold, both named with the NUL as a byte; the
// session's channels and the version as the schema check refuses a value it cannot read.
TEST_F(ImportRestoreTest, ADocumentsTextWithANulIsRefusedBeforeAnythingIsSet) {
  setEverything();
  const std::string before = state();
  const std::string good = document("");
  const auto changed = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string text;
    int32_t code;
    const char* named;
  } rows[] = {
      {document(R"({"id": 1150011, "channel": "1\u0000x", "value": 12})"), static_cast<int32_t>(0xBFFA0020),
       "Channel Name: 1\\x00x\nInvalid Value: 12"},
      {document(R"({"id": 1150004, "channel": "\u0000", "value": "a"})"), static_cast<int32_t>(0xBFFA0020),
       "Attribute: Enforce Realtime\nChannel Name: \\x00\nInvalid Value: a"},
      {document(R"({"id": 1150004, "channel": "", "value": "a\u0000b"})"), static_cast<int32_t>(0xBFFA0010),
       "Attribute: Enforce Realtime\nInvalid Value: a\\x00b"},
      {changed(R"("channels": "")", R"("channels": "\u0000x")"), static_cast<int32_t>(0xBFFA87B7),
       "Schema Error Path: #/session/channels"},
      {changed(R"("version": "4.5.5f0")", R"("version": "4.5.5f0\u0000x")"), static_cast<int32_t>(0xBFFA87B7),
       "Schema Error Path: #/generatedBy/version"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.named);
    markLog();
    Ivi_ClearErrorInfo(vi_);
    EXPECT_EQ(importText(row.text), row.code);
    const std::string shown = elaboration(vi_);
    EXPECT_NE(shown.find(row.named), std::string::npos) << shown;
    EXPECT_EQ(state(), before);
    for (const Call set : {Call::Ivi_SetAttributeViInt32, Call::Ivi_SetAttributeViString})
      EXPECT_TRUE(callsOf(set).empty());
  }
}

// Records why it refuses, as the plug-in's checks do.
ViStatus refuseWithAReason(ViSession vi, ViConstString, ViAttr, ViInt32) {
  Ivi_SetErrorInfo(vi, 0, static_cast<ViStatus>(0xBFFA0010), 0, "Out of range.");
  return static_cast<ViStatus>(0xBFFA0010);
}

// The refused entry of an import or a restore is named in the error information, whatever its type: its
// attribute, its channel (none for a session-wide one) and the value refused. A record the refusal left
// itself keeps its reason after those lines; an error recorded before the call and not read stays whole.
TEST_F(ImportRestoreTest, ARefusedEntryIsNamedWithItsValue) {
  const int32_t refused = static_cast<int32_t>(0xBFFA0010);
  const auto errorOf = [&](ViAttr id) {
    ViInt32 code = -1;
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi_, "", id, 0, &code), 0);
    return code;
  };
  const struct {
    const char* entry;
    Call set;
    const char* named;
  } rows[] = {
      {R"({"id": 1150001, "channel": "", "value": -7})", Call::Ivi_SetAttributeViInt32,
       "Attribute: Number of Records\nInvalid Value: -7"},
      {R"({"id": 1150002, "channel": "", "value": -5000000000})", Call::Ivi_SetAttributeViInt64,
       "Attribute: Reference Clock Source\nInvalid Value: -5000000000"},
      {R"({"id": 1150003, "channel": "", "value": 0.5})", Call::Ivi_SetAttributeViReal64,
       "Attribute: Output Clock Source\nInvalid Value: 500.0e-3"},
      {R"({"id": 1150004, "channel": "", "value": "a \"quoted\" text"})", Call::Ivi_SetAttributeViString,
       "Attribute: Enforce Realtime\nInvalid Value: a \"quoted\" text"},
      {R"({"id": 1150005, "channel": "", "value": 4000000000})", Call::Ivi_SetAttributeViSession,
       "Attribute: Binary Sample Width\nInvalid Value: 4000000000"},
      {R"({"id": 1150006, "channel": "", "value": true})", Call::Ivi_SetAttributeViBoolean,
       "Attribute: Trigger Hysteresis\nInvalid Value: true"},
      {R"({"id": 1150011, "channel": "1", "value": 11})", Call::Ivi_SetAttributeViInt32,
       "Attribute: 0x00118C3B\nChannel Name: 1\nInvalid Value: 11"},
      {R"({"id": 1150013, "channel": "0", "value": "on 0"})", Call::Ivi_SetAttributeViString,
       "Attribute: Trigger Window Low Level\nChannel Name: 0\nInvalid Value: on 0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.entry);
    Ivi_ClearErrorInfo(vi_);
    qvivi_test::setNextResult(row.set, refused);
    EXPECT_EQ(importText(document(row.entry)), refused);
    EXPECT_EQ(errorOf(qvivi::kAttrPrimaryError), refused);
    EXPECT_EQ(errorOf(qvivi::kAttrSecondaryError), 0);
    EXPECT_EQ(elaboration(vi_), row.named);
  }

  // The reason the refusal recorded stays, after the lines that name the entry; so does its record
  // when the same refusal comes again.
  ASSERT_EQ(Ivi_SetAttributeViBoolean(vi_, "", qvivi::kAttrRangeCheck, qvivi::kOptionDriver, 1), 0);
  ASSERT_EQ(Ivi_SetAttrCheckCallbackViInt32(vi_, kInt32, refuseWithAReason), 0);
  const std::string text = document(R"({"id": 1150001, "channel": "", "value": -7})");
  Ivi_ClearErrorInfo(vi_);
  EXPECT_EQ(importText(text), refused);
  EXPECT_EQ(elaboration(vi_), "Attribute: Number of Records\nInvalid Value: -7\nOut of range.");
  EXPECT_EQ(errorOf(qvivi::kAttrSecondaryError), 0);
  EXPECT_EQ(importText(text), refused);
  EXPECT_EQ(elaboration(vi_), "Attribute: Number of Records\nInvalid Value: -7\nOut of range.");

  // A restore names the entry it applies as an import does.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "0", kChannelInt32, 1, 10), 0);
  ASSERT_EQ(Tarvix7391_aux_SaveAttributes(vi_), 0);
  ASSERT_EQ(Ivi_SetAttrCheckCallbackViInt32(vi_, kChannelInt32, refuseWithAReason), 0);
  Ivi_ClearErrorInfo(vi_);
  EXPECT_EQ(Tarvix7391_aux_RestoreAttributes(vi_), refused);
  EXPECT_EQ(elaboration(vi_), "Attribute: 0x00118C3B\nChannel Name: 0\nInvalid Value: 10\nOut of range.");

  // An error the user has not read is neither replaced nor added to.
  ASSERT_EQ(Ivi_SetErrorInfo(vi_, 1, refused, 0, "unread"), 0);
  EXPECT_EQ(Tarvix7391_aux_RestoreAttributes(vi_), refused);
  EXPECT_EQ(importText(text), refused);
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViInt32, refused);
  EXPECT_EQ(importText(text), refused);
  EXPECT_EQ(elaboration(vi_), "unread");
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
}

// A refused text shows its control characters as their bytes (\xHH), as it shows the bytes that are not
// UTF-8: a line break starts no line that reads as another entry's, a NUL ends nothing; a character that
// is none stays as it is. An import and a restore alike.
TEST_F(ImportRestoreTest, ARefusedTextShowsItsControlCharactersAsBytes) {
  const int32_t refused = static_cast<int32_t>(0xBFFA0010);
  const struct {
    const char* value;  // as the document writes it
    std::string shown;
  } rows[] = {
      {R"(a\nAttribute: Vertical Range)", "a\\x0AAttribute: Vertical Range"},
      {R"(a\u0000b)", "a\\x00b"},
      {R"(a\tb\r)", "a\\x09b\\x0D"},
      {R"(a\u007fb\u0085)", "a\\x7Fb\\xC2\\x85"},
      {R"(a\u00e9)", "a\xe9"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    Ivi_ClearErrorInfo(vi_);
    qvivi_test::setNextResult(Call::Ivi_SetAttributeViString, refused);
    EXPECT_EQ(
        importText(document(std::string(R"({"id": 1150004, "channel": "", "value": ")") + row.value + "\"}")),
        refused);
    EXPECT_EQ(elaboration(vi_), "Attribute: Enforce Realtime\nInvalid Value: " + row.shown);
  }
  ASSERT_EQ(Ivi_SetAttributeViString(vi_, "", kString, 1, "a\nb"), 0);
  ASSERT_EQ(Tarvix7391_aux_SaveAttributes(vi_), 0);
  Ivi_ClearErrorInfo(vi_);
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViString, refused);
  EXPECT_EQ(Tarvix7391_aux_RestoreAttributes(vi_), refused);
  EXPECT_EQ(elaboration(vi_), "Attribute: Enforce Realtime\nInvalid Value: a\\x0Ab");
}

// A description too long for the engine is marked as cut where the engine keeps it whole: the periods
// stand on whole characters of the session's code page, ending at byte 1022, and what follows them
// begins with a whole character too, wherever a character of two bytes falls.
TEST_F(ImportRestoreTest, ALongDescriptionIsCutOnACharacterBoundary) {
  const int32_t refused = static_cast<int32_t>(0xBFFA0010);
  const struct {
    ViInt32 language;
    const char* codePage;
    const char* character;  // two bytes in the code page
  } languages[] = {{3, "CP932", "\u30a2"}, {4, "CP949", "\uac00"}, {5, "CP936", "\u4e2d"}};
  for (const auto& language : languages) {
    ASSERT_EQ(Tarvix7391_aux_Close(vi_), 0);
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kLanguage, 0, language.language), 0);
    ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
    for (const size_t shift : {0u, 1u}) {
      SCOPED_TRACE(std::string(language.codePage) + " shifted by " + std::to_string(shift));
      std::string value(shift, 'v');
      for (int i = 0; i < 600; ++i) value += language.character;
      Ivi_ClearErrorInfo(vi_);
      qvivi_test::setNextResult(Call::Ivi_SetAttributeViString, refused);
      ASSERT_EQ(importText(document(R"({"id": 1150004, "channel": "", "value": ")" + value + "\"}")),
                refused);
      const std::string shown = elaboration(vi_);
      ASSERT_GT(shown.size(), 1023u);
      const size_t periods = shown.find("...");
      ASSERT_NE(periods, std::string::npos);
      EXPECT_GE(periods, 1019u);
      EXPECT_EQ(shown.find_first_not_of('.', periods), 1023u);
      EXPECT_TRUE(qvtest::tryConvertText(shown.substr(0, 1023), language.codePage, "UTF-8").has_value());
      EXPECT_TRUE(qvtest::tryConvertText(shown, language.codePage, "UTF-8").has_value());
    }
  }
}

TEST_F(ImportRestoreTest, TextIsJudgedOnTheBytesBeforeItsSizeOrItsNul) {
  const std::string good = document(R"({"id": 1150001, "channel": "", "value": 5})");
  // Bytes past the size are not read, whatever they are: the text has no NUL of its own there.
  std::vector<char> unterminated(good.begin(), good.end());
  unterminated.push_back('x');
  EXPECT_EQ(Tarvix7391_aux_ImportAttributeConfigurationBuffer(vi_, static_cast<int32_t>(good.size()),
                                                              unterminated.data()),
            0);
  EXPECT_EQ(int32(kInt32), 5);
  const std::string withTail = document(R"({"id": 1150001, "channel": "", "value": 8})") + '\0' + "garbage";
  EXPECT_EQ(Tarvix7391_aux_ImportAttributeConfigurationBuffer(vi_, static_cast<int32_t>(withTail.size()),
                                                              withTail.data()),
            0);
  EXPECT_EQ(int32(kInt32), 8);
  // A negative size reads up to the NUL.
  EXPECT_EQ(Tarvix7391_aux_ImportAttributeConfigurationBuffer(
                vi_, -1, document(R"({"id": 1150001, "channel": "", "value": 9})").c_str()),
            0);
  EXPECT_EQ(int32(kInt32), 9);
}

TEST_F(ImportRestoreTest, EmptyAttributeListExportsAndImportsWithoutChange) {
  const std::string exported = exportBuffer();
  EXPECT_NE(exported.find("\"attributes\": []"), std::string::npos);
  const std::string before = state();
  markLog();
  EXPECT_EQ(importText(exported), 0);
  EXPECT_EQ(state(), before);
  for (Call set : {Call::Ivi_SetAttributeViInt32, Call::Ivi_SetAttributeViString})
    EXPECT_TRUE(callsOf(set).empty());
}

TEST_F(ImportRestoreTest, RestoreBeforeAnySaveTouchesNothing) {
  setEverything();
  const std::string before = state();
  EXPECT_EQ(Tarvix7391_aux_RestoreAttributes(vi_), kCorrupted);
  EXPECT_EQ(state(), before);
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
}

TEST_F(ImportRestoreTest, RestoreAppliesTheLastSuccessfulSaveAndCanBeRepeated) {
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kInt32, 1, 1), 0);
  ASSERT_EQ(Tarvix7391_aux_SaveAttributes(vi_), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kInt32, 1, 2), 0);
  ASSERT_EQ(Tarvix7391_aux_SaveAttributes(vi_), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kInt32, 1, 3), 0);
  // Not a finite number: the document cannot be rendered, the kept one stays.
  ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "", kReal64, 1, std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(Tarvix7391_aux_SaveAttributes(vi_), static_cast<int32_t>(0xBFFA0010));
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
  ASSERT_EQ(Tarvix7391_aux_RestoreAttributes(vi_), 0);
  EXPECT_EQ(int32(kInt32), 2);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kInt32, 1, 4), 0);
  ASSERT_EQ(Tarvix7391_aux_RestoreAttributes(vi_), 0);
  EXPECT_EQ(int32(kInt32), 2);
}

TEST_F(ImportRestoreTest, SaveAndRestoreLeaveTheImportExportDocumentAlone) {
  // Save renders with its own snapshot; an export in between does not change what restore applies.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kInt32, 1, 1), 0);
  ASSERT_EQ(Tarvix7391_aux_SaveAttributes(vi_), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kInt32, 1, 5), 0);
  const std::string exported = exportBuffer();
  ASSERT_EQ(Tarvix7391_aux_RestoreAttributes(vi_), 0);
  EXPECT_EQ(int32(kInt32), 1);
  ASSERT_EQ(importText(exported), 0);
  EXPECT_EQ(int32(kInt32), 5);
}

// A write that sets other attributes of the session (the acquisition start time its reference position,
// trigger delay and initial-x choice; a session-wide measurement level every channel's own level) goes
// before the attributes it sets, so that their own entries keep their values, and after the attributes
// its write reads (the start time's horizontal timing). An import, over the reset configuration, applies
// it right after those and before the rest; a restore, over what later calls left, after every other
// entry, and the ones it sets once more after it. The others keep the document's order.
TEST_F(ImportRestoreTest, WritesThatSetOtherAttributesGoAfterWhatTheyReadAndBeforeWhatTheySet) {
  const ViAttr startTime = 1250109, position = 1250011, delay = 1250015, initialX = 1150067, lowRef = 1250608,
               channelLowRef = 1150038, points = 1250009, rate = 1150009;
  // In the session's order, as documents list them: the attributes set before those that set them.
  ASSERT_EQ(Ivi_AddAttributeViInt64(vi_, points, "POINTS", 1000, 0, nullptr, nullptr, nullptr), 0);
  for (ViAttr id : {rate, position, delay})
    ASSERT_EQ(Ivi_AddAttributeViReal64(vi_, id, "PART", 0, 0, nullptr, nullptr, nullptr, 0), 0);
  ASSERT_EQ(Ivi_AddAttributeViBoolean(vi_, initialX, "INITIAL_X", 0, 0, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_AddRepeatedAttributeViReal64(vi_, "Channel", channelLowRef, "LOW", 0, 0, nullptr, nullptr,
                                             nullptr, 0),
            0);
  for (ViAttr id : {startTime, lowRef})
    ASSERT_EQ(Ivi_AddAttributeViReal64(vi_, id, "SETS", 0, 0, nullptr, nullptr, nullptr, 0), 0);
  // Saved from here on.
  ASSERT_EQ(Tarvix7391_aux_Close(vi_), 0);
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  const auto entry = [](ViAttr id, const char* channel, const char* value) {
    return std::string(R"({"id": )") + std::to_string(id) + R"(, "channel": ")" + channel +
           R"(", "value": )" + value + "}";
  };
  const struct {
    std::vector<std::string> entries;
    std::vector<ViAttr> imported;
    std::vector<ViAttr> restored;
  } cases[] = {
      {{entry(1150001, "", "5"), entry(position, "", "26.32"), entry(delay, "", "3e-6"),
        entry(initialX, "", "false"), entry(startTime, "", "-0.0")},
       {startTime, 1150001, position, delay, initialX},
       {1150001, position, delay, initialX, startTime, position, delay, initialX}},
      {{entry(channelLowRef, "0", "21.867"), entry(channelLowRef, "1", "16.217"),
        entry(lowRef, "", "16.217")},
       {lowRef, channelLowRef, channelLowRef},
       {channelLowRef, channelLowRef, lowRef, channelLowRef, channelLowRef}},
      // Nothing the start time sets or reads.
      {{entry(1150001, "", "5"), entry(1150003, "", "2.5"), entry(startTime, "", "-1e-6")},
       {startTime, 1150001, 1150003},
       {1150001, 1150003, startTime}},
      // What an earlier build wrote: the horizontal timing, a delay and no reference position.
      {{entry(points, "", "1000"), entry(rate, "", "1e8"), entry(1150003, "", "2.5"), entry(delay, "", "0"),
        entry(startTime, "", "-2e-6")},
       {points, rate, startTime, 1150003, delay},
       // The saved document lists them in the session's order.
       {1150003, points, rate, delay, startTime, delay}},
  };
  for (const auto& c : cases) {
    std::string attributes;
    for (const std::string& e : c.entries) attributes += (attributes.empty() ? "" : ", ") + e;
    const std::string text = document(attributes);
    const auto applied = [&] {
      std::vector<ViAttr> ids;
      for (const qvivi_test::CallRecord& record : callsSinceMark()) {
        if (record.call == Call::Ivi_SetAttributeViReal64 || record.call == Call::Ivi_SetAttributeViBoolean ||
            record.call == Call::Ivi_SetAttributeViInt32 || record.call == Call::Ivi_SetAttributeViInt64) {
          const size_t channel = record.arguments.find(',') + 1;
          ids.push_back(static_cast<ViAttr>(
              std::stoul(record.arguments.substr(record.arguments.find(',', channel) + 1))));
        }
      }
      return ids;
    };
    resetAll();
    for (ViAttr id : {startTime, position, delay, lowRef, initialX, points, rate})
      Ivi_ResetAttribute(vi_, "", id);
    for (const char* channel : kChannels) Ivi_ResetAttribute(vi_, channel, channelLowRef);
    markLog();
    ASSERT_EQ(importText(text), 0) << attributes;
    EXPECT_EQ(applied(), c.imported) << attributes;
    ASSERT_EQ(Tarvix7391_aux_SaveAttributes(vi_), 0);
    markLog();
    ASSERT_EQ(Tarvix7391_aux_RestoreAttributes(vi_), 0);
    EXPECT_EQ(applied(), c.restored) << attributes;
  }
}

}  // namespace
