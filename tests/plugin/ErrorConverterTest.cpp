// Device-support statuses handed to the IVI session: mapped and wrapped codes, and the elaboration
// of the device line and the translated description.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PluginSessionFixture.h"
#include "QvIviTestControl.h"
#include "TarvixSDI/utilities/ErrorConverter.h"
#include "errors/Json.h"
#include "errors/Status.h"
#include "qvmxl/Mxlate.h"
#include "qvxlator/Session.h"

namespace {

using qvivi_test::Call;

constexpr ViStatus kInternal = static_cast<ViStatus>(0xBFFA4001);
constexpr ViAttr kLanguage = 1199999;
constexpr ViAttr kDeviceName = 1050304;
// As the device-support library describes a failure.
constexpr const char* kForeignDescription =
    R"({"error_constant":"kErrorX","file":"f","line":3,"component":"qv7391API","translator":"mxlator_qv7391API",)"
    R"("translator_info":{"is_debug":"0","version":1,"ordered_data":[{"type":"comment","comment":"probe text"}]}})";

// Returns the raw text of the named member, from where qverr_jsonFindMember points to where
// qverr_jsonParseValue stops, so an array keeps its brackets; a status without JSON, a missing
// member or an unparsable value gives an empty string.
std::string member(const qverr::Status& status, const char* name) {
  const char* value = status.json != nullptr ? qverr_jsonFindMember(status.json, name) : nullptr;
  qverr_JsonToken token;
  const char* end = value != nullptr ? qverr_jsonParseValue(value, &token) : nullptr;
  return end != nullptr ? std::string(value, end) : "";
}

// One Ivi_SetErrorInfo call, rebuilt from the argument string the test control recorded for it.
struct Recorded {
  ViStatus primary = 0;
  ViStatus secondary = 0;
  std::string elaboration;
  // False when the engine was given no text at all.
  bool text = false;
};

class ErrorConverter : public qvtest::PluginSessionFixture {
 protected:
  // Every test starts with this device name, which is the name shown in the elaboration's device
  // line.
  ErrorConverter() { EXPECT_EQ(qvivi_test::setInherentString(vi_, kDeviceName, "PXI1Slot2"), 0); }

  // Tests that change the language delete the attribute before calling this again.
  void setLanguage(ViInt32 language) {
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi_, kLanguage, "LANGUAGE", language, 0, nullptr, nullptr, nullptr), 0);
  }

  // What the conversion handed to Ivi_SetErrorInfo; none when it made no call.
  std::vector<Recorded> recorded() const {
    std::vector<Recorded> found;
    const auto calls = qvivi_test::calls();
    // Starting at mark_ skips calls made before the last mark(), such as those from earlier cases
    // in the same test.
    for (size_t i = mark_; i < calls.size(); ++i) {
      const auto& record = calls[i];
      if (record.call != Call::Ivi_SetErrorInfo) continue;
      Recorded r;
      const std::string& a = record.arguments;
      // Arguments read "session,overwrite,primary,secondary,text": "7,0,-5,0,\"Device: X\"" gives
      // primary -5, secondary 0 and the elaboration Device: X.
      size_t p = a.find(',');  // session
      p = a.find(',', p + 1);  // overwrite
      const size_t q = a.find(',', p + 1);
      r.primary = std::stoi(a.substr(p + 1, q - p - 1));
      const size_t s = a.find(',', q + 1);
      r.secondary = std::stoi(a.substr(q + 1, s - q - 1));
      const std::string text = a.substr(s + 1);
      // The text is either the bare word null or a quoted string, and the quotes are stripped by
      // dropping the first and last characters.
      r.text = text != "null";
      if (r.text) r.elaboration = text.substr(1, text.size() - 2);
      found.push_back(r);
    }
    return found;
  }
  // Calls before this are not looked at.
  void mark() { mark_ = qvivi_test::calls().size(); }
  // Left at zero when mark() is never called, so every call recorded since the session opened is
  // counted.
  size_t mark_ = 0;

  // The text the translator gives the description alone.
  static std::string errorText(const qverr::Status& status, uint32_t language) {
    // Translates the status without the device line, which lets tests build the elaboration they
    // expect; the status produced by the translation is discarded.
    qverr::OwnedStatus result;
    qvhtl::String text;
    qvmxl::translateStatus(status, language, 0x4000000A, text, result.status);
    return std::string(text.view());
  }
};

// A status as the device-support library returns it.
struct DeviceStatus {
  qverr::OwnedStatus owned;
  // Without JSON the description stays null, as ForeignCodeWithoutTextNestsItsCode asserts.
  explicit DeviceStatus(int32_t code, const char* json = nullptr) {
    qverr_setCode(&owned.status, code);
    if (json != nullptr) qverr_setJson(&owned.status, json);
  }
  qverr::Status& operator*() { return owned.status; }
};

// A success status is returned as 0 and records no error.
TEST_F(ErrorConverter, SuccessRecordsNothing) {
  qverr::OwnedStatus none;
  mark();
  EXPECT_EQ(tarvixsdi::convertErrorStatus(vi_, none.status), 0);
  EXPECT_TRUE(recorded().empty());
}

// For each case the conversion rewrites the code, leaves the description untouched and records
// exactly one call with secondary 0; in the last two cases the code is unchanged.
TEST_F(ErrorConverter, MappedCodesAreNotWrapped) {
  const struct {
    int32_t code;
    ViStatus converted;
  } cases[] = {
      {static_cast<int32_t>(0xBFFA8117), static_cast<ViStatus>(0xBFFA2003)},
      {-52005, static_cast<ViStatus>(0xBFFA9405)},
      {52001, 0x3FFA9401},
      {0x3FFA1234, 0x3FFA1234},
      {static_cast<int32_t>(0xBFFF0011), static_cast<ViStatus>(0xBFFF0011)},
  };
  for (const auto& c : cases) {
    DeviceStatus status(c.code, kForeignDescription);
    mark();
    EXPECT_EQ(tarvixsdi::convertErrorStatus(vi_, *status), c.converted) << c.code;
    EXPECT_EQ((*status).code, c.converted);
    EXPECT_STREQ((*status).json, kForeignDescription);
    const auto info = recorded();
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].primary, c.converted);
    EXPECT_EQ(info[0].secondary, 0);
    // Clears this case's recorded error so it cannot carry into the next case.
    Ivi_ClearErrorInfo(vi_);
  }
}

// An unmapped code becomes kInternal, and the original description, with its code appended, is
// stored as the only element of a nested_error array.
TEST_F(ErrorConverter, ForeignCodeTravelsNested) {
  DeviceStatus status(-50352, kForeignDescription);
  mark();
  EXPECT_EQ(tarvixsdi::convertErrorStatus(vi_, *status), kInternal);
  EXPECT_EQ((*status).code, kInternal);
  std::string nested = kForeignDescription;
  // Inserting at size()-1 puts the code before the final brace, giving ...}},"code":-50352}.
  nested.insert(nested.size() - 1, R"(,"code":-50352)");
  EXPECT_EQ(member(*status, "nested_error"), "[" + nested + "]");
  const auto info = recorded();
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].primary, kInternal);
  // The device line, then the nested description's text.
  const std::string text = errorText(*status, 0);
  EXPECT_NE(text, "");
  EXPECT_EQ(info[0].elaboration, "Device: PXI1Slot2\n" + text);
}

// With no description, the nested entry holds only the code.
TEST_F(ErrorConverter, ForeignCodeWithoutTextNestsItsCode) {
  DeviceStatus status(-50352);
  ASSERT_EQ((*status).json, nullptr);
  EXPECT_EQ(tarvixsdi::convertErrorStatus(vi_, *status), kInternal);
  EXPECT_EQ(member(*status, "nested_error"), R"([{"code":-50352}])");
}

// When the description does not parse, both the status and its code are left as they were.
TEST_F(ErrorConverter, MalformedDescriptionKeepsItsCode) {
  DeviceStatus status(-50352, "not json");
  EXPECT_EQ(tarvixsdi::convertErrorStatus(vi_, *status), -50352);
  EXPECT_STREQ((*status).json, "not json");
}

TEST_F(ErrorConverter, LanguagesOutsideTheSixGiveEnglish) {
  DeviceStatus english(-50352, kForeignDescription);
  mark();
  tarvixsdi::convertErrorStatus(vi_, *english);
  // Captured before any language attribute exists, so it serves as the baseline that languages 7
  // and -1 must match.
  const std::string expected = recorded().at(0).elaboration;
  EXPECT_EQ(expected.rfind("Device: PXI1Slot2\n", 0), 0u) << expected;
  for (const ViInt32 language : {7, -1}) {
    // Removes the attribute added in the previous pass so that setLanguage can add it again.
    Ivi_DeleteAttribute(vi_, kLanguage);
    setLanguage(language);
    Ivi_ClearErrorInfo(vi_);
    DeviceStatus status(-50352, kForeignDescription);
    mark();
    tarvixsdi::convertErrorStatus(vi_, *status);
    EXPECT_EQ(recorded().at(0).elaboration, expected) << language;
  }
  // A language of the six changes the text.
  Ivi_DeleteAttribute(vi_, kLanguage);
  // Language 2 must give a different elaboration than the baseline.
  setLanguage(2);
  Ivi_ClearErrorInfo(vi_);
  DeviceStatus german(-50352, kForeignDescription);
  mark();
  tarvixsdi::convertErrorStatus(vi_, *german);
  EXPECT_NE(recorded().at(0).elaboration, expected);
}

// Each of the four ways of spoiling the name drops the device line and leaves only the translated
// description.
TEST_F(ErrorConverter, NoDeviceLineWithoutTheWholeName) {
  // Unreadable, too long for the engine's buffer, not text of the language's code page, or empty.
  const std::function<void()> breakName[] = {
      [] { qvivi_test::setNextResult(Call::Ivi_GetAttributeViString, static_cast<int32_t>(0xBFFA000C)); },
      [this] { qvivi_test::setInherentString(vi_, kDeviceName, std::string(300, 'n').c_str()); },
      [this] { qvivi_test::setInherentString(vi_, kDeviceName, "Slot\x81"); },
      [this] { qvivi_test::setInherentString(vi_, kDeviceName, ""); },
  };
  for (const auto& spoil : breakName) {
    spoil();
    DeviceStatus status(-50352, kForeignDescription);
    mark();
    EXPECT_EQ(tarvixsdi::convertErrorStatus(vi_, *status), kInternal);
    const auto info = recorded();
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].elaboration, errorText(*status, 0));
    Ivi_ClearErrorInfo(vi_);
  }
}

// Conversion still returns kInternal and records a call, even when both the string read and every
// translator allocation fail.
TEST_F(ErrorConverter, FailedTranslationLeavesNoText) {
  qvivi_test::setEveryResult(Call::Ivi_GetAttributeViString, static_cast<int32_t>(0xBFFA000C));
  qvxlator_setReallocator([](void*, size_t) -> void* { return nullptr; });
  DeviceStatus status(-50352, kForeignDescription);
  mark();
  EXPECT_EQ(tarvixsdi::convertErrorStatus(vi_, *status), kInternal);
  // Restored before the ASSERT below, so that an early return cannot leave failing allocations or
  // reads in place for later tests.
  qvxlator_setReallocator(nullptr);
  qvivi_test::setEveryResult(Call::Ivi_GetAttributeViString, 0);
  const auto info = recorded();
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].primary, kInternal);
  EXPECT_FALSE(info[0].text);
}

}  // namespace
