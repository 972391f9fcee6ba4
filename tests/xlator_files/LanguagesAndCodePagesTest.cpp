#include <gtest/gtest.h>

#include <string>

#include "CodePageText.h"
#include "errors/Status.h"
#include "platform/CodePage.h"
#include "xlator/Languages.h"

namespace {

struct StatusHolder {
  ~StatusHolder() { qverr_freeStatus(&status); }
  std::string json() const { return status.json != nullptr ? status.json : ""; }
  qverr::Status status;
};

TEST(Languages, FolderNamesAndCodePages) {
  const struct {
    int32_t language;
    const char* folder;
    int32_t codePage;
  } cases[] = {{0, "English", 1252}, {1, "French", 1252}, {2, "German", 1252},
               {3, "Japanese", 932}, {4, "Korean", 949},  {5, "ChineseS", 936}};
  for (const auto& c : cases) {
    StatusHolder s;
    EXPECT_STREQ(qvxlator_languageFolder(c.language, s.status), c.folder);
    EXPECT_EQ(qvxlator_languageCodePage(c.language, s.status), c.codePage);
    EXPECT_EQ(s.status.code, 0);
  }
}

TEST(Languages, IndexOutsideTheTable) {
  for (int32_t language : {6, -1}) {
    const std::string debug =
        R"("qvxlator_debug":{"yqerrorsparser":"invalid language","lang":)" + std::to_string(language) + "}}";
    StatusHolder folder;
    EXPECT_STREQ(qvxlator_languageFolder(language, folder.status), "");
    EXPECT_EQ(folder.status.code, -52005);
    EXPECT_EQ(folder.json(),
              R"({"error_constant":"qvapalerr_invalidParameter","file":"qvxlator/yqErrorsParser",)"
              R"("line":42,"component":"qv7391API",)" +
                  debug);
    StatusHolder codePage;
    qvxlator_languageCodePage(language, codePage.status);
    EXPECT_EQ(codePage.status.code, -52005);
    EXPECT_EQ(codePage.json(),
              R"({"error_constant":"qvapalerr_invalidParameter","file":"qvxlator/utils_mbs",)"
              R"("line":26,"component":"qv7391API",)" +
                  debug);
  }
}

TEST(CodePages, ConvertToUtf8) {
  const struct {
    std::string text;
    int32_t codePage;
    std::string utf8;
  } cases[] = {
      {"\x83\x65", 932, "\xE3\x83\x86"},
      {"\xB0\xA1", 949, "\xEA\xB0\x80"},
      {"\xC4\xE3", 936, "\xE4\xBD\xA0"},
      {"caf\xE9 \x80", 1252, "caf\xC3\xA9 \xE2\x82\xAC"},
      {"plain ASCII", 932, "plain ASCII"},
      {"plain ASCII", 424242, "plain ASCII"},  // ASCII never needs the code page
      {"", 932, ""},
  };
  for (const auto& c : cases) {
    StatusHolder s;
    qvhtl::String out;
    out.assign(">", s.status);
    qvsstutf8_mbsToUtf8(c.text, c.codePage, out, s.status);
    EXPECT_EQ(s.status.code, 0) << c.text;
    EXPECT_EQ(out.view(), ">" + c.utf8);
  }
}

TEST(CodePages, InvalidOrCutSequenceFails) {
  const struct {
    std::string text;
    int32_t codePage;
  } cases[] = {{"\x83", 932}, {"ab\x83\x20", 932}, {"\x81", 1252}, {"\xE9", 424242}};
  for (const auto& c : cases) {
    StatusHolder s;
    qvhtl::String out;
    qvsstutf8_mbsToUtf8(c.text, c.codePage, out, s.status);
    EXPECT_EQ(s.status.code, -52027);
    EXPECT_EQ(s.json(),
              R"({"error_constant":"err","file":"qvsstutf8/mbsToUtf8","line":33,"component":"qv7391API"})");
    EXPECT_TRUE(out.empty());
  }
}

TEST(CodePageKinds, CodePagesAndLanguages) {
  const int32_t expected[] = {0, 1252, 1252, 1252, 932, 949, 936, 0xFFFF};
  for (int32_t kind = 0; kind < 8; ++kind) EXPECT_EQ(qvsstutf8_codePageForKind(kind), expected[kind]) << kind;
  EXPECT_EQ(qvsstutf8_codePageForKind(-1), 0xFFFF);
  for (int32_t language = 0; language < qvxlator_kLanguageCount; ++language) {
    StatusHolder s;
    EXPECT_EQ(qvxlator_languageCodePage(language, s.status), qvsstutf8_codePageForKind(language + 1));
    EXPECT_EQ(qvxlator::languageToCodePageKind(language, s.status, "Tarvix7391"), language + 1);
    EXPECT_EQ(s.status.code, 0);
  }
  StatusHolder invalid;
  qverr_setCode(&invalid.status, 5);  // a warning gives way
  EXPECT_EQ(qvxlator::languageToCodePageKind(6, invalid.status, "Tarvix7391"), 1);
  EXPECT_EQ(invalid.status.code, -52005);
  EXPECT_EQ(invalid.json(),
            R"({"error_constant":"qvapalerr_invalidParameter","file":"qvxlator/utils_mbs","line":26,)"
            R"("component":"Tarvix7391","qvxlator_debug":{"yqerrorsparser":"invalid language","lang":6}})");
  qvxlator::languageToCodePageKind(-1, invalid.status, "Tarvix7391");
  EXPECT_NE(invalid.json().find(R"("lang":6)"), std::string::npos);  // the first error stays
}

TEST(CodePageKinds, Utf8ToCodePage) {
  const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // three kanji
  const struct {
    std::string utf8;
    int32_t kind;
    int32_t result;
    std::string bytes;
  } cases[] = {
      {"\xC3\xA9", 2, 0, "\xE9"},
      {"\xC3\xA9", 9, -52027, ""},
      {"\xC3\xA9", -1, -52027, ""},
      {japanese, 4, 0, qvtest::convertText(japanese, "UTF-8", "CP932")},
      {japanese, 6, 0, qvtest::convertText(japanese, "UTF-8", "CP936")},
      {"\xEA\xB0\x80", 5, 0, "\xB0\xA1"},
      {japanese, 1, 0, "???"},  // not in the page: its default character
      {"a\xF0\x9F\x98\x80"
       "b",
       4, 0, "a?b"},  // a surrogate pair is one character
      {"x\xE2\x82\xAC", 3, 0, "x\x80"},
      {"\xC3\xA9\xC3", 2, -52027, ""},  // cut short: nothing converted
      {"\xED\xA0\x80", 2, -52027, ""},  // encoded surrogate
      {"", 9, 0, ""},
  };
  for (const auto& c : cases) {
    StatusHolder s;
    qvhtl::String out;
    out.assign(">", s.status);
    EXPECT_EQ(qvsstutf8_utf8ToCodePage(c.utf8, c.kind, out, s.status), c.result) << c.utf8 << " " << c.kind;
    EXPECT_EQ(out.view(), ">" + c.bytes) << c.utf8 << " " << c.kind;
    EXPECT_EQ(s.status.code, 0);
  }
  for (int32_t kind = 0; kind <= 9; ++kind) {
    StatusHolder s;
    qvhtl::String out;
    EXPECT_EQ(qvsstutf8_utf8ToCodePage("plain text 123", kind, out, s.status), 0) << kind;
    EXPECT_EQ(out.view(), "plain text 123");
  }
}

TEST(CodePageKinds, AppendUtf8) {
  StatusHolder s;
  qvhtl::String out;
  out.assign("a", s.status);
  qvsstutf8_appendUtf8(0x20AC, qvsstutf8_appendUtf8(0x1F600, out, s.status), s.status);
  EXPECT_EQ(out.view(), "a\xF0\x9F\x98\x80\xE2\x82\xAC");
}

TEST(CodePageKinds, StatusPassingConversions) {
  const std::string japanese = "\xE3\x83\x87\xE3\x83\x90\xE3\x82\xA4\xE3\x82\xB9 OK";
  StatusHolder s;
  qvhtl::String mbs;
  qvxlator::utf8ToMbs(japanese, 4, mbs, s.status, "Tarvix7391");
  EXPECT_EQ(mbs.view(), qvtest::convertText(japanese, "UTF-8", "CP932"));
  qvhtl::String back;
  qvxlator::mbsToUtf8(mbs.view(), 4, back, s.status, "Tarvix7391");
  EXPECT_EQ(back.view(), japanese);
  EXPECT_EQ(s.status.code, 0) << s.json();

  const struct {
    bool toMbs;
    std::string text;
    int32_t kind;
  } failures[] = {{true, "\xC3\xA9", 9}, {true, "\xFF", 1}, {false, "\x83", 4}, {false, "\xE9", 9}};
  for (const auto& f : failures) {
    StatusHolder failed;
    qvhtl::String out;
    if (f.toMbs) {
      qvxlator::utf8ToMbs(f.text, f.kind, out, failed.status, "Tarvix7391");
    } else {
      qvxlator::mbsToUtf8(f.text, f.kind, out, failed.status, "Tarvix7391");
    }
    EXPECT_EQ(failed.status.code, -52027) << f.text;
    EXPECT_TRUE(out.empty());
    EXPECT_NE(failed.json().find(R"({"error_constant":"err","file":"qvxlator/utils_mbs")"), std::string::npos)
        << failed.json();
    EXPECT_NE(failed.json().find(R"("component":"Tarvix7391")"), std::string::npos) << failed.json();
  }

  StatusHolder earlier;
  qverr_setCode(&earlier.status, -7);
  qvhtl::String untouched;
  qvxlator::utf8ToMbs("abc", 1, untouched, earlier.status, "Tarvix7391");
  qvxlator::mbsToUtf8("abc", 1, untouched, earlier.status, "Tarvix7391");
  EXPECT_TRUE(untouched.empty());
  EXPECT_EQ(earlier.status.code, -7);
}

}  // namespace
