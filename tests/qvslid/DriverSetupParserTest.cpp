// Driver-setup parsing: registration, parse errors, lookups, typed readers, the DriverSetup part
// and its Language entry, and the usages' texts in the translator's six dictionaries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "ParserTestSupport.h"
#include "TempFiles.h"
#include "qvslid/utilities/DriverSetupParser.h"
#include "qvxlator/Session.h"

namespace {

using qvslidtest::elaboration;
using qvslidtest::expectParserError;
using qvslidtest::kBadOptionValue;
using qvslidtest::usage;
using qvtest::StatusHolder;

// Exercises DriverSetupParser: tags registered with addTag, parseSetup with or without validation
// of names against those tags, findTag, and typed readers that convert a found value. It also
// covers extractDriverSetup and extractLanguage, which cut pieces out of a whole options string.
// Refusals are checked through expectParserError by code, constant, source file, line and the
// elements built by usage or elaboration. The last test hands such statuses' JSON to a translator
// session and looks for each usage's wording in six dictionaries. Most tests build a parser that
// registers the two bitfile tags first, because parseSetupStrict on a parser without tags is a
// software fault.
constexpr int32_t kSoftwareFault = -52003;
constexpr const char* kFaultConstant = "qvapalerr_softwareFaultAPALInternalUseOnly";
constexpr const char* kBadValueConstant = "ivierrors::ERR_BAD_OPTION_VALUE";

// The value type of a typed reader.
template <class F>
struct MemberArgument;
// Matches a reader's member-function pointer and exposes T, the type of its value parameter, so
// that the reader lambda can declare a local of the right type. The primary template is left
// undefined, so any other signature fails to compile.
template <class C, class T>
struct MemberArgument<void (C::*)(const char*, T&, bool&, qverr::Status&)> {
  using type = T;
};

class DriverSetup : public ::testing::Test {
 protected:
  DriverSetup() {
    // Registering in the constructor gives every TEST_F a parser_ that already knows QVBitfile and
    // Bitfile. setup_ keeps the status for the check that follows.
    registerBitfileTags(parser_, setup_);
    EXPECT_EQ(setup_.code(), 0) << setup_.json();
  }

  // The plug-in's two tags.
  static void registerBitfileTags(qvslid::DriverSetupParser& parser, StatusHolder& status) {
    parser.addTag("QVBitfile", status.status);
    parser.addTag("Bitfile", status.status);
  }

  // The tag's value, "<none>" when it has none, "<error>" after a failed lookup.
  std::string value(const char* name, StatusHolder& status) {
    qvhtl::String out;
    const bool found = parser_.findTag(name, out, status.status);
    if (status.code() < 0) return "<error>";
    return found ? std::string(out.view()) : "<none>";
  }

  StatusHolder setup_;
  qvslid::DriverSetupParser parser_;
};

TEST_F(DriverSetup, Parsing) {
  struct Case {
    const char* setup;
    bool validate;
    const char* bitfile;  // the value of "bitfile" after a successful parse
    int32_t line;
    const char* file;
    std::string elements;
  };
  // Tag names fold case and lose surrounding blanks, and values are trimmed ("bitFILE : a b ;"
  // gives "a b"). A repeated tag is refused with its second spelling. An empty name or value is
  // refused by parserStringUtils, and a final entry without a colon is refused separately (790)
  // from a string with no colon at all (431). "Other:1" is an invalid tag only when validate is
  // true.
  const Case cases[] = {
      {"", true, "<none>", 0, "", ""},
      {" \t\r\n", true, "<none>", 0, "", ""},
      {"Bitfile:C:\\dir\\a.yqbitx", true, "C:\\dir\\a.yqbitx", 0, "", ""},
      {" bitFILE : a b ;", true, "a b", 0, "", ""},
      {"QVBitfile:q;Bitfile:a", true, "a", 0, "", ""},
      {"Bitfile:a;Bitfile:b", false, "", 486, "DriverSetupParser", usage("kSidlRepeatedTag", "Bitfile")},
      {"Bitfile:a; BITFILE :b", false, "", 486, "DriverSetupParser", usage("kSidlRepeatedTag", "BITFILE")},
      {"X:1;X:2", false, "", 486, "DriverSetupParser", usage("kSidlRepeatedTag", "X")},
      {"Bitfile=a", false, "", 422, "DriverSetupParser", elaboration("kSidlSetupContainsEqual")},
      {"abc", false, "", 431, "DriverSetupParser", elaboration("kSidlSetupNotParsed")},
      {"Bitfile:", false, "", 52, "parserStringUtils", "[]"},
      {"Bitfile: ;", false, "", 52, "parserStringUtils", "[]"},
      {":a", false, "", 52, "parserStringUtils", "[]"},
      {"Bitfile:a;Other", false, "", 790, "DriverSetupParser", "[]"},
      {"Other:1", true, "", 470, "DriverSetupParser", usage("kSidlInvalidTag", "Other")},
      {"Other:1", false, "<none>", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    qvslid::DriverSetupParser parser;
    StatusHolder status;
    registerBitfileTags(parser, status);
    parser.parseSetup(c.setup, c.validate, status.status);
    // A line of 0 marks a case that must parse.
    if (c.line == 0) {
      EXPECT_EQ(status.code(), 0) << status.json();
      qvhtl::String out;
      const bool found = parser.findTag("bitfile", out, status.status);
      EXPECT_EQ(found ? std::string(out.view()) : "<none>", c.bitfile);
    } else {
      expectParserError(status, kBadOptionValue, kBadValueConstant, c.file, c.line, c.elements);
      // A failed parse leaves the parser unparsed.
      StatusHolder lookup;
      qvhtl::String out;
      EXPECT_FALSE(parser.findTag("Bitfile", out, lookup.status));
      // After a refusal, findTag fails at the same line as a lookup made before any parse.
      EXPECT_EQ(lookup.integer("line"), 727);
    }
  }
}

TEST_F(DriverSetup, UnknownTagsJoinTheTableWithoutValidation) {
  StatusHolder status;
  // An entry without a colon runs into the next tag; two semicolons make a tag beginning with one.
  parser_.parseSetup("Bitfile:a;;x:1;y;Straße:2", false, status.status);
  EXPECT_EQ(value(";x", status), "1");
  EXPECT_EQ(value("y;Straße", status), "2");
  EXPECT_EQ(value("BITFILE", status), "a");
  EXPECT_EQ(value("QVBitfile", status), "<none>");
  EXPECT_EQ(status.code(), 0) << status.json();
}

TEST_F(DriverSetup, TagNamesFoldFullCase) {
  StatusHolder status;
  parser_.addTag("Straße", status.status);
  // Strict parsing accepts "STRASSE" as the registered "Straße", so folding maps one character to
  // two and not merely upper to lower case.
  parser_.parseSetupStrict("STRASSE:1", status.status);
  EXPECT_EQ(value("strasse", status), "1");
  EXPECT_EQ(status.code(), 0) << status.json();
}

TEST_F(DriverSetup, SoftwareFaults) {
  struct Case {
    const char* what;
    std::function<void(qvslid::DriverSetupParser&, qverr::Status&)> run;
    int32_t line;
  };
  // Registering an empty or null tag, registering an existing tag a second time under another case
  // and with blanks, looking up before a parse, and reading a name the table lacks are each faults
  // at a distinct line. The last one also resets the outputs to 0 and false.
  const Case cases[] = {
      {"empty tag", [](auto& p, auto& s) { p.addTag("", s); }, 56},
      {"null tag", [](auto& p, auto& s) { p.addTag(nullptr, s); }, 56},
      {"tag twice", [](auto& p, auto& s) { p.addTag(" bitfile ", s); }, 75},
      {"lookup before a parse",
       [](auto& p, auto& s) {
         qvhtl::String out;
         p.findTag("Bitfile", out, s);
       },
       727},
      {"name not in the table",
       [](auto& p, auto& s) {
         p.parseSetup("Bitfile:a", false, s);
         bool found = true;
         int32_t v = 5;
         p.getInt32Value("Noise", v, found, s);
         EXPECT_FALSE(found);
         EXPECT_EQ(v, 0);
       },
       743},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvslid::DriverSetupParser parser;
    StatusHolder status;
    registerBitfileTags(parser, status);
    c.run(parser, status.status);
    expectParserError(status, kSoftwareFault, kFaultConstant, "DriverSetupParser", c.line);
  }
  qvslid::DriverSetupParser empty;
  StatusHolder status;
  empty.parseSetupStrict("Bitfile:a", status.status);
  // A parser without registered tags refuses strict parsing as a software fault, not as a bad
  // option value.
  expectParserError(status, kSoftwareFault, kFaultConstant, "DriverSetupParser", 411);
}

TEST_F(DriverSetup, TypedReaders) {
  StatusHolder status;
  // Values sit at the edges of each type: the largest u32 and i64, the lowest i32, one past the
  // i32 and u64 ranges, and "-0", which only the signed readers accept.
  parser_.parseSetup(
      "B:TRUE;Y:yes;S:-0;U:-0;L:4294967295;P:sameprocess;A:ANYPROCESS;X:x;N:18446744073709551616;"
      "I:2147483648;J:-2147483648;Q:9223372036854775807",
      false, status.status);
  ASSERT_EQ(status.code(), 0) << status.json();
  struct Case {
    const char* what;
    std::function<std::string(qverr::Status&, bool&)> read;
    std::string value;
    bool found;
    int32_t line;
    std::string elements;
  };
  // Reads the tag with one of the typed readers; the value output starts at 9 (or true).
  const auto reader = [this](auto get, const char* tag) {
    return [this, get, tag](qverr::Status& s, bool& f) {
      using T = std::remove_reference_t<typename MemberArgument<decltype(get)>::type>;
      // Starting at 9 (true for bool) shows that a reader which reports 0 or false actually wrote
      // it.
      T v = static_cast<T>(9);
      (parser_.*get)(tag, v, f, s);
      return std::to_string(v);
    };
  };
  using P = qvslid::DriverSetupParser;
  const auto b = [&](const char* tag) { return reader(&P::getBooleanValue, tag); };
  const auto i64 = [&](const char* tag) { return reader(&P::getInt64Value, tag); };
  const auto u64 = [&](const char* tag) { return reader(&P::getUInt64Value, tag); };
  const auto i32 = [&](const char* tag) { return reader(&P::getInt32Value, tag); };
  const auto u32 = [&](const char* tag) { return reader(&P::getUInt32Value, tag); };
  const auto scope = [&](const char* tag) { return reader(&P::getProcessScope, tag); };
  // A failed conversion still reports found. It writes 0 for integers and booleans, while a scope
  // that is absent or not understood comes out as 1, the value "sameprocess" gives. "anyprocess"
  // gives 2, and both are matched ignoring case.
  const Case cases[] = {
      {"boolean", b("B"), "1", true, 0, ""},
      {"not a boolean", b("Y"), "0", true, 803, usage("kSidlNotBoolean", "yes")},
      {"signed -0", i64("S"), "0", true, 0, ""},
      {"unsigned -0", u64("U"), "0", true, 803, usage("kSidlNotInteger", "-0")},
      {"u64 overflow", u64("N"), "0", true, 803, usage("kSidlNotInteger", "18446744073709551616")},
      {"i64 largest", i64("Q"), "9223372036854775807", true, 0, ""},
      {"u32 largest", u32("L"), "4294967295", true, 0, ""},
      {"u32 of -0", u32("U"), "0", true, 803, usage("kSidlNotInteger", "-0")},
      {"i32 lowest", i32("J"), "-2147483648", true, 0, ""},
      {"i32 overflow", i32("I"), "0", true, 803, usage("kSidlNotInteger", "2147483648")},
      {"registered without value", i32("Bitfile"), "0", false, 0, ""},
      {"same process", scope("P"), "1", true, 0, ""},
      {"any process", scope("A"), "2", true, 0, ""},
      {"no scope value", scope("QVBitfile"), "1", false, 0, ""},
      {"not a scope", scope("X"), "1", true, 708, "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Successful or absent reads leave the warning 7 in place. A conversion failure replaces it
    // with the error.
    StatusHolder read(7);  // a warning that a conversion failure clears
    // found starts opposite to the expected result, so a reader that never writes it fails the
    // check.
    bool found = !c.found;
    EXPECT_EQ(c.read(read.status, found), c.value);
    EXPECT_EQ(found, c.found);
    if (c.line == 0) {
      EXPECT_EQ(read.code(), 7) << read.json();
    } else {
      expectParserError(read, kBadOptionValue, kBadValueConstant, "DriverSetupParser", c.line, c.elements);
    }
  }
  // An earlier error: nothing read, nothing found.
  StatusHolder failed(-1);
  bool found = true;
  int64_t v = 3;
  parser_.getInt64Value("S", v, found, failed.status);
  EXPECT_FALSE(found);
  EXPECT_EQ(v, 0);
  // The status keeps its -1 code and gains no error detail, so json() stays empty.
  EXPECT_EQ(failed.json(), "");
}

TEST_F(DriverSetup, StringValueWithItsSize) {
  StatusHolder status;
  parser_.parseSetup("Bitfile:a.yqbitx", false, status.status);
  char buffer[16] = "untouched";
  bool found = false;
  // "a.yqbitx" has 8 characters. With 8 bytes the reader returns the 9 it needs and leaves the
  // buffer untouched; with 9 bytes it copies the value and returns 8. A null buffer also returns
  // 9, and a tag without a value returns 0.
  EXPECT_EQ(parser_.getStringValue("Bitfile", buffer, 8, found, status.status), 9);
  EXPECT_TRUE(found);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(parser_.getStringValue("Bitfile", buffer, 9, found, status.status), 8);
  EXPECT_STREQ(buffer, "a.yqbitx");
  EXPECT_EQ(parser_.getStringValue("Bitfile", nullptr, 9, found, status.status), 9);
  EXPECT_EQ(parser_.getStringValue("QVBitfile", buffer, 16, found, status.status), 0);
  EXPECT_FALSE(found);
  EXPECT_EQ(status.code(), 0) << status.json();
}

TEST_F(DriverSetup, DriverSetupPart) {
  struct Case {
    const char* options;
    const char* part;
  };
  // The part runs from "DriverSetup=" (any case) to the next comma with trailing blanks cut,
  // though a leading blank stays. Text without "=" is taken whole and trimmed. Text that has "="
  // but no DriverSetup entry leaves the output as it was ("kept"), and null gives "".
  const Case cases[] = {
      {"Simulate=1, DriverSetup=Bitfile:a;Noise:1, Cache=0", "Bitfile:a;Noise:1"},
      {"  driversetup= Bitfile:a ", " Bitfile:a"},
      {" Bitfile:a;Noise:1 ", "Bitfile:a;Noise:1"},
      {"Simulate=1", "kept"},
      {"DriverSetup", "DriverSetup"},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options != nullptr ? c.options : "null");
    StatusHolder status;
    qvhtl::String part;
    part.assign("kept", status.status);
    parser_.extractDriverSetup(c.options, part, status.status);
    EXPECT_EQ(std::string(part.view()), c.part);
    EXPECT_EQ(status.code(), 0);
  }
}

TEST_F(DriverSetup, LanguageEntry) {
  // With the 600 extra characters the remainder is longer than its 512-byte buffer, so only 511
  // characters come back.
  const std::string longOptions = "Simulate=1, DriverSetup=Language:eng, " + std::string(600, 'x');
  struct Case {
    const char* options;
    const char* language;
    std::string remainder;
  };
  // The value runs to ";" or "," and is trimmed, then cut to 15 characters for the 16-byte buffer.
  // The entry and its ";" are removed, and when it was the part's only entry, "DriverSetup=" and a
  // following comma go as well. A name that does not begin an entry ("xLanguage") and an empty
  // value are both ignored.
  const Case cases[] = {
      {"Simulate=1, DriverSetup=Language:jpn", "jpn", "Simulate=1, "},
      {"DriverSetup=Language:jpn;, Simulate=1", "jpn", " Simulate=1"},
      {"Simulate=1, DriverSetup=Bitfile:a.yqbitx; Language : kor", "kor",
       "Simulate=1, DriverSetup=Bitfile:a.yqbitx; "},
      {"DriverSetup=language:chs ;Bitfile:a", "chs", "DriverSetup=Bitfile:a"},
      // The entry goes, the options after the DriverSetup part stay.
      {"DriverSetup=Bitfile:a;Language:fra, Cache=0", "fra", "DriverSetup=Bitfile:a;, Cache=0"},
      {"DriverSetup=Language:abcdefghijklmnop", "abcdefghijklmno", ""},
      {"DriverSetup=Bitfile:xLanguage:jpn", "", "DriverSetup=Bitfile:xLanguage:jpn"},
      {"DriverSetup=Language:", "", "DriverSetup=Language:"},
      {" Language:deu ", "deu", ""},
      {"  Simulate=1 ", "", "Simulate=1"},
      {nullptr, "", ""},
      {longOptions.c_str(), "eng", ("Simulate=1,  " + std::string(600, 'x')).substr(0, 511)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options != nullptr ? c.options : "null");
    StatusHolder status;
    // Exact sizes, so that a write beyond them is caught.
    auto* language = static_cast<char*>(std::malloc(16));
    auto* remainder = static_cast<char*>(std::malloc(512));
    parser_.extractLanguage(c.options, language, remainder, status.status);
    EXPECT_STREQ(language, c.language);
    EXPECT_EQ(std::string(remainder), c.remainder);
    // A null remainder is accepted, and the language is still written.
    parser_.extractLanguage(c.options, language, nullptr, status.status);
    EXPECT_STREQ(language, c.language);
    EXPECT_EQ(status.code(), 0);
    std::free(language);
    std::free(remainder);
  }
}

// Each usage's text in the words of each language's dictionary (UTF-8 here).
TEST_F(DriverSetup, UsagesInEveryLanguage) {
  qvtest::TempFolder folder;
  folder.write("registry.ini",
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nQVSHAREDDIR=" +
                   (folder.path() / "shared").string() + "\n");
  // While env lives, QV_REGISTRY_FILE names the written file, whose QVSHAREDDIR entry points
  // inside the temporary folder.
  qvtest::ScopedEnv env("QV_REGISTRY_FILE", (folder.path() / "registry.ini").c_str());

  using Make = std::function<void(qverr::Status&)>;
  // Each maker builds its own parser, so every usage's error starts from a clean status. The maker
  // below reads "T" as an integer or a boolean after an unvalidated parse.
  const auto parse = [](const char* setup, bool validate) -> Make {
    return [=](qverr::Status& s) {
      qvslid::DriverSetupParser p;
      p.addTag("Bitfile", s);
      p.parseSetup(setup, validate, s);
    };
  };
  const auto read = [](const char* setup, bool integer) -> Make {
    return [=](qverr::Status& s) {
      qvslid::DriverSetupParser p;
      p.parseSetup(setup, false, s);
      bool found = false;
      int32_t i = 0;
      bool b = false;
      integer ? p.getInt32Value("T", i, found, s) : p.getBooleanValue("T", b, found, s);
    };
  };
  const struct {
    Make make;
    const char* words[6];  // English, French, German, Japanese, Korean, Simplified Chinese
  } usages[] = {
      {parse("Bitfile=a", false),
       {"DriverSetup string cannot contain a '='", "La chaîne DriverSetup ne peut pas contenir de '='",
        "Die DriverSetup-Zeichenfolge darf kein '=' enthalten",
        "DriverSetup 文字列に '=' を含めることはできません",
        "DriverSetup 문자열에는 '='를 포함할 수 없습니다", "DriverSetup 字符串不能包含 '='"}},
      {parse("abc", false),
       {"DriverSetup string cannot be parsed! Please refer to documentation for the string format.",
        "Impossible d'analyser la chaîne DriverSetup ! Reportez-vous à la documentation pour le format de la "
        "chaîne.",
        "Die DriverSetup-Zeichenfolge kann nicht analysiert werden! Das Format der Zeichenfolge ist in der "
        "Dokumentation beschrieben.",
        "DriverSetup 文字列を解析できません。文字列の形式についてはドキュメントを参照してください。",
        "DriverSetup 문자열을 구문 분석할 수 없습니다! 문자열 형식은 설명서를 참조하십시오.",
        "无法解析 DriverSetup 字符串！有关字符串格式，请参阅文档。"}},
      {parse("Other:1", true),
       {"Invalid DriverSetup tag", "Balise DriverSetup non valide", "Ungültiger DriverSetup-Tag",
        "無効な DriverSetup タグ", "잘못된 DriverSetup 태그", "无效的 DriverSetup 标记"}},
      {parse("Bitfile:a;bitfile:b", false),
       {"Repeated DriverSetup tag.", "Balise DriverSetup répétée.", "Wiederholter DriverSetup-Tag.",
        "DriverSetup タグが重複しています。", "DriverSetup 태그가 반복되었습니다.",
        "DriverSetup 标记重复。"}},
      {read("T:x", true),
       {"DriverSetup value is not an integer.", "La valeur DriverSetup n'est pas un entier.",
        "Der DriverSetup-Wert ist keine ganze Zahl.", "DriverSetup の値が整数ではありません。",
        "DriverSetup 값이 정수가 아닙니다.", "DriverSetup 值不是整数。"}},
      {read("T:x", false),
       {"DriverSetup value is not a boolean.  Please use either 0 or 1.",
        "La valeur DriverSetup n'est pas un booléen. Utilisez 0 ou 1.",
        "Der DriverSetup-Wert ist kein boolescher Wert. Verwenden Sie 0 oder 1.",
        "DriverSetup の値がブール値ではありません。0 または 1 を使用してください。",
        "DriverSetup 값이 부울 값이 아닙니다. 0 또는 1을 사용하십시오.",
        "DriverSetup 值不是布尔值。请使用 0 或 1。"}},
  };
  StatusHolder sessionStatus;
  qvxlator::Session* session = qvxlator::createSession(sessionStatus.status);
  ASSERT_NE(session, nullptr) << sessionStatus.json();
  for (const auto& u : usages) {
    StatusHolder error;
    u.make(error.status);
    // Each maker must leave an error, whose JSON is what the translator is given.
    ASSERT_LT(error.code(), 0);
    for (uint32_t language = 0; language < 6; ++language) {
      SCOPED_TRACE(u.words[language]);
      StatusHolder status;
      // The language index follows the order of words. The returned text is allocated and is
      // released with free below.
      char* text = qvxlator::getDynamicDesc(session, error.status.json, language, status.status);
      ASSERT_NE(text, nullptr) << status.json();
      // Only containment is checked, since the description can hold more than the usage's
      // sentence.
      EXPECT_NE(std::string(text).find(u.words[language]), std::string::npos) << text;
      std::free(text);
    }
  }
  qvxlator::destroySession(session);
}

}  // namespace
