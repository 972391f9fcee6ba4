#include <gtest/gtest.h>

#include <string>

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

}  // namespace
