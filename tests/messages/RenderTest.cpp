// Raw-text rendering of error statuses, the translation fallbacks of mxlate and nested errors, over
// the plug-in's own translators and a shared folder of this test's making.
#include <gtest/gtest.h>

#include <string>

#include "QvXlatorTestControl.h"
#include "StatusHolder.h"
#include "TempFiles.h"
#include "errors/Json.h"
#include "qvmxl/Mxlate.h"
#include "qvmxl/NestedError.h"
#include "qvxlator/Json1.h"
#include "qvxlator/Session.h"

namespace {

using qvtest::StatusHolder;
using namespace qvxlator::json1;

constexpr int32_t kCode = 4711;  // described in the plug-in's driver folder
// Only the plug-in's English error file describes this code; its French file has no entry for it.
constexpr int32_t kOtherCode = 4712;
// None of the error files the fixture writes has an entry for this code, so no translator can
// describe it.
constexpr int32_t kUndescribed = -52999;

// Wraps qverror entries in a qvdocument root in the order given, so errorFile(entry(a) + entry(b))
// lists a before b.
std::string errorFile(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"x\">\n<qvdocument>\n" + entries + "</qvdocument>\n";
}
// The text sits on its own line between the tags, yet the expected renderings show it without
// those line breaks, as in "Static text.".
std::string entry(int32_t code, const std::string& text) {
  return "<qverror code=\"" + std::to_string(code) + "\">\n" + text + "\n</qverror>\n";
}

// A description of the plug-in's translator with the given ordered data.
std::string described(const std::string& orderedData, const std::string& more = "") {
  // `more` is spliced in after translator_info's closing brace and before the outer one, so it
  // must begin with a comma, as in `,"nested_error":...`. The result always begins with '{', which
  // callers drop with substr(1) so that they can put a "code" member first.
  return R"({"error_constant":"c","translator":"mxlator_Tarvix","translator_info":{"is_debug":"0","version":1,)"
         R"("ordered_data":[)" +
         orderedData + "]}" + more + "}";
}
// The value goes in as raw JSON, so a string must bring its own quotes: usage("key1", R"("v1")")
// yields {"type":"usage","usage":"key1","value":"v1"}. An array value renders joined with ", ".
std::string usage(const std::string& name, const std::string& value) {
  return R"({"type":"usage","usage":")" + name + R"(","value":)" + value + "}";
}

// Each test gets a fresh temporary folder. It holds a registry file whose QVSHAREDDIR points at
// the folder's shared directory, and the error files below that directory. Members are initialized
// before the constructor body runs, so env_ already names registry.ini when the files are written.
// The session is created only on first use, after the files exist.
class Rendering : public ::testing::Test {
 protected:
  Rendering() {
    // Resets the translator test control before anything of this test is loaded;
    // TranslateStatusLeavesNothingBehind reads its counts as totals for a single test.
    qvxlator_test::resetAll();
    folder_.write("registry.ini",
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nQVSHAREDDIR=" +
                      (folder_.path() / "shared").string() + "\n");
    // Gives -52005 a text for the default translator; the fallback tests expect exactly "The
    // parameter is invalid.".
    folder_.write("shared/Errors/English/platform.txt",
                  errorFile(entry(-52005, "The parameter is invalid.")));
    folder_.write("shared/ZQerrors/Tarvix/English/m.err",
                  errorFile(entry(kCode, "Static text.") + entry(kOtherCode, "Other static.")));
    // "Texte é" in code page 1252.
    folder_.write("shared/ZQerrors/Tarvix/French/m.err", errorFile(entry(kCode, "Texte \xE9.")));
  }
  // The destructor body runs before members are destroyed, so the session goes while env_ still
  // names the registry file and folder_ still holds the files.
  ~Rendering() override { qvxlator::destroySession(session_); }

  // Creates the session lazily and keeps it for the rest of the test. A failed creation is
  // reported together with the status JSON and leaves session_ null, so the next call tries again.
  qvxlator::Session* session() {
    if (session_ == nullptr) {
      StatusHolder status;
      session_ = qvxlator::createSession(status.status);
      EXPECT_NE(session_, nullptr) << status.json();
    }
    return session_;
  }

  // Builds a status with the given code and JSON and renders it with the fixture's session. out
  // carries the text and result carries only the renderer's own errors, so callers check the two
  // apart.
  std::string render(int32_t code, const std::string& json, uint32_t flags, StatusHolder& result) {
    StatusHolder status(code);
    qverr_setJson(&status.status, json.c_str());
    qvhtl::String out;
    translateErrStatusToRawText(session(), status.status, 0, flags, out, result.status);
    return std::string(out.view());
  }

  // Takes the same input as render but goes through qvmxl::mxlate, which gets
  // translateErrStatusToRawText as its renderer along with a language index. Its fallbacks
  // therefore wrap the same rendering.
  std::string mxlate(int32_t code, const std::string& json, uint32_t language, uint32_t flags,
                     StatusHolder& result) {
    StatusHolder status(code);
    qverr_setJson(&status.status, json.c_str());
    qvhtl::String out;
    qvmxl::mxlate(session(), status.status, language, flags, &translateErrStatusToRawText, out,
                  result.status);
    return std::string(out.view());
  }

  qvtest::TempFolder folder_;
  // Declared after folder_, so folder_ exists when its path is taken here, and env_ is destroyed
  // before folder_.
  qvtest::ScopedEnv env_{"QV_REGISTRY_FILE", (folder_.path() / "registry.ini").c_str()};
  qvxlator::Session* session_ = nullptr;
};

TEST_F(Rendering, LevelsOfOneStatus) {
  // Two usage items, the second with an array value; several cases share them.
  const std::string twoUsages = described(usage("key1", R"("v1")") + "," + usage("key2", R"(["a","b"])"));
  // The cases show the separators: items are joined by a line break, a key and its value by ": ",
  // array values by ", ", static text and items by a blank line, and an elaboration is appended
  // with no separator. A code of 0 renders nothing whatever the flags. Without a translator member
  // no dynamic report is made.
  struct Case {
    const char* name;
    int32_t code;
    std::string json;
    uint32_t flags;
    std::string expected;
  } cases[] = {
      {"code 0 renders nothing", 0, twoUsages, 3, ""},
      {"static alone, no trailing break", kCode, described(""), kStatic, "Static text."},
      {"no translator: no report", kCode, R"({"error_constant":"c"})", kDynamic, ""},
      {"usage items", kCode, twoUsages, kDynamic, "key1: v1\nkey2: a, b"},
      {"static then items", kCode, twoUsages, kStatic | kDynamic, "Static text.\n\nkey1: v1\nkey2: a, b"},
      {"elaboration follows directly", kCode,
       described(usage("key1", R"("v1")") + R"(,{"type":"elaboration","usage":" and more"})"), kDynamic,
       "key1: v1 and more"},
  };
  for (const Case& c : cases) {
    StatusHolder result;
    EXPECT_EQ(render(c.code, c.json, c.flags, result), c.expected) << c.name;
    // Every case, including those that render nothing, must leave the result at zero.
    EXPECT_EQ(result.code(), 0) << c.name << " " << result.json();
  }
}

// Without kStatic the top level shows only its item, yet each nested level shows its own code's
// static text and then its items. Every nested line, including the blank one between text and
// items, is prefixed with three spaces, and a blank line separates levels.
TEST_F(Rendering, NestedLevelsAreIndentedAndSeparated) {
  // substr(1) drops described()'s opening brace so that "code" can come first; a nested
  // description carries its code as a member.
  const std::string nested1 = R"({"code":4711,)" + described(usage("n1", R"("x")")).substr(1);
  const std::string nested2 = R"({"code":4712,)" + described(usage("n2", R"(["y","z"])")).substr(1);
  const std::string json =
      described(usage("top", R"("t")"), R"(,"nested_error":[)" + nested1 + "," + nested2 + "]");
  StatusHolder result;
  EXPECT_EQ(render(-1, json, kDynamic | kNested, result),
            "top: t\n\n"
            "   Static text.\n   \n   n1: x\n\n"
            "   Other static.\n   \n   n2: y, z")
      << result.json();
  EXPECT_EQ(result.code(), 0) << result.json();

  // A single object, and a second level below it.
  const std::string deeper = R"({"code":4712,"translator":"mxlator_Tarvix","nested_error":{"code":4711,)"
                             R"("translator":"mxlator_Tarvix"}})";
  StatusHolder second;
  // nested_error may also be a single object, and that object's own nested_error is a second
  // level, indented by six spaces.
  EXPECT_EQ(render(kCode, described("", R"(,"nested_error":)" + deeper), kStatic | kNested, second),
            "Static text.\n\n   Other static.\n\n      Static text.");
  EXPECT_EQ(second.code(), 0) << second.json();
}

// A nested_error that is a string, or an array with a non-object element, fails the render with
// -52005 and a qvxlator_debug member naming the problem.
TEST_F(Rendering, MalformedNestedErrors) {
  struct Case {
    std::string nested;
    const char* text;
    const char* kindMember;
  } cases[] = {
      {R"("text")", "nested_error contains invalid json type", "jsonz_type"},
      {R"([{"code":4711,"translator":"mxlator_Tarvix"},"text"])",
       "nested_error contains invalid json type on one of the element", "invalid json_type"},
  };
  for (const Case& c : cases) {
    const std::string json = R"({"error_constant":"c","nested_error":)" + c.nested + "}";
    StatusHolder result;
    render(kCode, json, kNested, result);
    EXPECT_EQ(result.code(), -52005) << c.text;
    EXPECT_EQ(result.text("component"), "Tarvix7391");
    // The expected debug member is built with the same JSON writer, so the comparison covers
    // member order and the escaping of the embedded json text.
    StatusHolder expected;
    qverr_setJson(&expected.status, "{}");
    qverr_openRoot(expected.status)
        .beginObject("qvxlator_debug")
        .addString("translateErrStatusToFormattedText", c.text)
        .addString("json", json)
        .addInt(c.kindMember, 4);
    EXPECT_EQ(result.member("qvxlator_debug"), expected.member("qvxlator_debug"));
  }
}

// Descriptions from other libraries and files may nest without end; the stack must not.
TEST_F(Rendering, NestingDepthIsBounded) {
  // chain(n) wraps one innermost description n times, so the top status has n levels below it;
  // chain(1) is one object with one nested_error.
  auto chain = [](int levels) {
    std::string json = R"({"code":4711,"translator":"mxlator_Tarvix"})";
    for (int i = 0; i < levels; ++i)
      json = R"({"code":4711,"translator":"mxlator_Tarvix","nested_error":)" + json + "}";
    return json;
  };
  StatusHolder deepest;
  const std::string allowed = render(kCode, chain(kMaxDepth), kStatic | kNested, deepest);
  EXPECT_EQ(deepest.code(), 0) << deepest.json();
  // The innermost level of chain(kMaxDepth) sits at depth kMaxDepth, so its static text follows 3
  // * kMaxDepth spaces.
  EXPECT_NE(allowed.find(std::string(3 * kMaxDepth, ' ') + "Static text."), std::string::npos);

  StatusHolder tooDeep;
  const std::string refused = render(kCode, chain(kMaxDepth + 1), kStatic | kNested, tooDeep);
  // One level more is refused as a whole: the result is -52005 with a debug text, and no output
  // line is indented to the extra depth.
  EXPECT_EQ(tooDeep.code(), -52005);
  EXPECT_NE(tooDeep.member("qvxlator_debug").find("nests too deeply"), std::string::npos) << tooDeep.json();
  EXPECT_EQ(refused.find(std::string(3 * (kMaxDepth + 1), ' ')), std::string::npos);
}

// Calls formatDynamicReportItems directly with a one-entry format table. The cases show that a
// refused item list leaves the output exactly as it was, even when earlier items are valid.
TEST(ReportItems, RefusedItemsWriteNothing) {
  struct Case {
    const char* items;
    const char* text;
    const char* member;
    int32_t kind;
  } cases[] = {
      {R"([{"type":"usage","key":"k","value":"v"},{"type":"usage","key":"k","value":5}])",
       "json1 dynamic object invalid. value can only be string", "value type", 3},
      {R"([{"type":"usage","key":"k","value":["a",true]}])",
       "json1 dynamic object invalid. value can only be string", "value type", 2},
      {R"([{"type":"usage","key":"k","value":"v"},"text"])",
       "json1 dynamic object invalid. each array item must be an object", nullptr, 0},
  };
  const ItemFormatEntry items[] = {
      {nullptr, {"\n", nullptr, nullptr, ": ", nullptr, nullptr, nullptr, nullptr, ", "}}};
  for (const Case& c : cases) {
    StatusHolder result;
    qvhtl::String out;
    // The output is filled beforehand so that any partial write would show.
    out.assign("kept", result.status);
    formatDynamicReportItems(items, c.items, out, result.status);
    EXPECT_EQ(out.view(), "kept") << c.items;
    EXPECT_EQ(result.code(), -52005) << c.items;
    const std::string debug = result.member("qvxlator_debug");
    // The debug member begins with the function's message. The value-type cases also carry a
    // numeric kind, and the non-object case carries the item list as given.
    EXPECT_NE(debug.find(std::string(R"({"formatDynamicReportItems":")") + c.text + "\""), std::string::npos)
        << debug;
    if (c.member != nullptr) {
      EXPECT_NE(debug.find("\"" + std::string(c.member) + "\":" + std::to_string(c.kind)), std::string::npos)
          << debug;
    } else {
      EXPECT_NE(debug.find(R"("json1DynamicObjectBegin":"[{)"), std::string::npos) << debug;
    }
  }
  // Not an array, or an empty one: nothing, and no error.
  for (const char* items_ : {"{}", "[]", "\"x\""}) {
    StatusHolder result;
    qvhtl::String out;
    formatDynamicReportItems(items, items_, out, result.status);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(result.code(), 0);
  }
}

// Each of mxlate's fallback steps runs in its own scope with a fresh result.
TEST_F(Rendering, MxlateFallsBack) {
  {
    StatusHolder result(3);
    // A zero code produces no text, and a positive code already in the result is kept.
    EXPECT_EQ(mxlate(0, described(""), 0, 0x40000001, result), "");
    EXPECT_EQ(result.code(), 3);
  }
  {
    // The nested level cannot be rendered: the top level's dynamic items alone.
    StatusHolder result;
    // The nested_error string makes the full rendering fail, so mxlate returns the top level's
    // items and the result stays at zero.
    EXPECT_EQ(
        mxlate(kCode, described(usage("key1", R"("v1")"), R"(,"nested_error":"bad")"), 0, 0x4000000A, result),
        "key1: v1");
    EXPECT_EQ(result.code(), 0) << result.json();
  }
  // From here on, the translator named mxlator_qv7391API fails; the JSON below names that
  // translator.
  qvxlator_test::failName("mxlator_qv7391API");
  const std::string device = R"({"error_constant":"c","translator":"mxlator_qv7391API"})";
  {
    // The named translator fails: the default translator's text of the code.
    StatusHolder result;
    EXPECT_EQ(mxlate(-52005, device, 0, 0x40000001, result), "The parameter is invalid.");
    EXPECT_EQ(result.code(), 0) << result.json();
  }
  {
    // No translator knows the code: the failure's JSON, and the error stays.
    StatusHolder result;
    // When no translator gives any text, the output is the failure's own JSON, equal to what the
    // result holds.
    const std::string text = mxlate(kUndescribed, device, 0, 0x40000001, result);
    EXPECT_LT(result.code(), 0);
    EXPECT_EQ(text, result.json());
  }
}

// Language 1 selects the French file. With flags 0x40000001 its text comes back in that file's
// code page; with the 0x40000000 bit clear, the same text comes back as UTF-8, two bytes for the
// accented letter. Language 9 has no code page, so only the failure's JSON is returned.
TEST_F(Rendering, MxlateConvertsIntoTheLanguagesCodePage) {
  StatusHolder french;
  EXPECT_EQ(mxlate(kCode, described(""), 1, 0x40000001, french), "Texte \xE9.");
  EXPECT_EQ(french.code(), 0) << french.json();
  StatusHolder utf8;
  EXPECT_EQ(mxlate(kCode, described(""), 1, 0x00000001, utf8), "Texte \xC3\xA9.");
  // No code page for the language: no text, only the failure.
  StatusHolder unknown;
  const std::string text = mxlate(kCode, described(""), 9, 0x40000001, unknown);
  EXPECT_LT(unknown.code(), 0);
  EXPECT_EQ(text, unknown.json());
}

// qvmxl::translateStatus runs without the fixture's session. session() is never called here, so
// every load, session and translator in the counts belongs to this call, and each one created is
// destroyed again by the time it returns.
TEST_F(Rendering, TranslateStatusLeavesNothingBehind) {
  const std::string json =
      R"({"error_constant":"errorAttributeNotFound","file":"f","line":1,"component":"qv7391API",)"
      R"("translator":"mxlator_qv7391API","translator_info":{"is_debug":"0","version":1,"ordered_data":[)"
      R"({"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150087,"value_type":"uint32_t"}]}})";
  StatusHolder status(-52005);
  qverr_setJson(&status.status, json.c_str());
  StatusHolder result;
  qvhtl::String out;
  qvmxl::translateStatus(status.status, 0, 0x40000003, out, result.status);
  EXPECT_EQ(result.code(), 0) << result.json();
  // The default translator's text of -52005 comes first, followed by the named translator's
  // rendering of the numeric usage value as a name.
  EXPECT_TRUE(out.view().starts_with("The parameter is invalid.\n")) << out.view();
  EXPECT_NE(out.view().find("Sample Clock Timebase Source"), std::string::npos) << out.view();
  const qvxlator_test::Counts counts = qvxlator_test::counts();
  EXPECT_EQ(counts.loads, 1);
  EXPECT_EQ(counts.unloads, 1);
  EXPECT_EQ(counts.sessionsDestroyed, counts.sessionsCreated);
  EXPECT_EQ(counts.xlatorsDestroyed, counts.xlatorsCreated);
}

// setNestedError appends a copy of the source's description to the target's nested_error array, in
// call order, and adds the source's code as a "code" member. A source without JSON becomes
// {"code":-7}. The target's code and the source's JSON stay unchanged.
TEST(NestedError, AppendsCopiesInCallOrder) {
  StatusHolder target(-3);
  qverr_setJson(&target.status, R"({"error_constant":"top"})");
  StatusHolder first(-52005);
  qverr_setJson(&first.status, R"({"error_constant":"first"})");
  StatusHolder second(-7);  // a code without text
  EXPECT_TRUE(qverr::setNestedError(target.status, first.status));
  EXPECT_TRUE(qverr::setNestedError(target.status, second.status));
  EXPECT_EQ(target.code(), -3);
  EXPECT_EQ(
      target.json(),
      R"({"error_constant":"top","nested_error":[{"error_constant":"first","code":-52005},{"code":-7}]})");
  EXPECT_EQ(first.json(), R"({"error_constant":"first"})");

  // A description that already names its code keeps it; a target without text gets one.
  StatusHolder bare;
  // A target with no JSON gets an object holding just the array. A description that already has
  // "code" is copied without a second one.
  StatusHolder coded(-9);
  qverr_setJson(&coded.status, R"({"code":-9,"x":1})");
  EXPECT_TRUE(qverr::setNestedError(bare.status, coded.status));
  EXPECT_EQ(bare.json(), R"({"nested_error":[{"code":-9,"x":1}]})");
  EXPECT_EQ(bare.code(), 0);
}

// Insertion is refused, with the target JSON left unchanged, in three cases: when nested_error is
// an object or a string, when the target is not an object, and when the source's description is
// not an object.
TEST(NestedError, RefusesWhatAnInsertionWouldCorrupt) {
  StatusHolder source(-1);
  for (const char* target : {R"({"nested_error":{"code":1}})", R"({"nested_error":"x"})", "[1]"}) {
    StatusHolder holder(-3);
    qverr_setJson(&holder.status, target);
    EXPECT_FALSE(qverr::setNestedError(holder.status, source.status)) << target;
    EXPECT_EQ(holder.json(), target);
  }
  StatusHolder malformed(-1);
  qverr_setJson(&malformed.status, "[1,2]");
  StatusHolder holder(-3);
  EXPECT_FALSE(qverr::setNestedError(holder.status, malformed.status));
}

}  // namespace
