// The plug-in's message files: a text for every message number and status code the plug-in names,
// in each language folder and in that language's code page.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "StatusHolder.h"
#include "platform/CodePage.h"
#include "platform/HtlString.h"
#include "xlator/yqErrorsParser.h"

namespace {

using qvtest::StatusHolder;

// A language folder and the code page its message file is written in.
struct Folder {
  const char* name;
  int32_t codePage;
};
const Folder kFolders[] = {{"English", 1252}, {"French", 1252}, {"German", 1252},
                           {"Japanese", 932}, {"Korean", 949},  {"ChineseS", 936}};

// Message numbers of the plug-in's elaborations, as inclusive ranges.
const std::pair<int32_t, int32_t> kMessages[] = {
    {3000, 3037}, {3050, 3050}, {3053, 3054}, {3059, 3067}, {3071, 3071}, {3081, 3087},
    {3089, 3090}, {3092, 3103}, {3128, 3130}, {3132, 3133}, {3136, 3136}, {3141, 3164},
    {3167, 3167}, {3175, 3176}, {3182, 3184}, {3198, 3204}, {3219, 3222}, {3224, 3235}};

// Status codes that the plug-in and its auxiliary library report themselves.
const uint32_t kCodes[] = {0xBFFA0000u, 0xBFFA0003u, 0xBFFA0004u, 0xBFFA0009u, 0xBFFA0011u,
                           0xBFFA0012u, 0xBFFA0020u, 0xBFFA003Eu, 0xBFFA0046u, 0xBFFA004Cu,
                           0xBFFA0054u, 0xBFFA0056u, 0xBFFA0058u, 0xBFFA0062u, 0xBFFA2001u,
                           0xBFFA2002u, 0xBFFA4014u, 0xBFFA4017u, 0xBFFA4027u, 0xBFFA4028u,
                           0xBFFA402Bu, 0xBFFA402Cu, 0xBFFA4036u, 0xBFFA4076u, 0xBFFA40B0u,
                           0xBFFA87B0u, 0xBFFA87B2u, 0xBFFA87B3u, 0xBFFA87B4u, 0xBFFA87B5u,
                           0xBFFA87B6u, 0xBFFA87B7u, 0xBFFA9053u, 0xBFFA914Du, 0xBFFA916Eu,
                           0xBFFA9186u, 0xBFFF0011u, 0x3FFA4004u, 0x3FFC0104u, static_cast<uint32_t>(-50352)};

// Expands each inclusive range into single numbers, so {3053, 3054} adds 3053 and 3054, then
// appends each status code reinterpreted as int32_t, so codes above INT32_MAX become the negative
// values the parser is asked for.
std::vector<int32_t> listed() {
  std::vector<int32_t> all;
  for (const auto& [first, last] : kMessages) {
    for (int32_t n = first; n <= last; ++n) all.push_back(n);
  }
  for (uint32_t code : kCodes) all.push_back(static_cast<int32_t>(code));
  return all;
}

// For each language folder, every listed number must be found in its message file, English texts
// must be ASCII, and each text must convert to UTF-8 from the folder's code page.
TEST(MessageFiles, EveryListedTextInEveryLanguage) {
  for (const Folder& folder : kFolders) {
    const std::string path =
        std::string(QV_SHARE_DIR) + "/ZQerrors/Tarvix/" + folder.name + "/Tarvix7391.err";
    for (int32_t code : listed()) {
      StatusHolder status;
      qvhtl::String text;
      yqErrorsParser::findInFile(path, code, text, status.status);
      // The same holder then takes the conversion status, so it must be clean after the lookup.
      ASSERT_EQ(status.code(), 0) << folder.name << " " << code << " " << status.json();
      ASSERT_FALSE(text.empty()) << folder.name << " " << code;
      if (std::string(folder.name) == "English") {
        for (unsigned char c : text.view()) EXPECT_LT(c, 0x80) << code;
      }
      qvhtl::String utf8;
      qvsstutf8_mbsToUtf8(text.view(), folder.codePage, utf8, status.status);
      EXPECT_EQ(status.code(), 0) << folder.name << " " << code << " " << status.json();
    }
  }
}

// The shipped text of message 3007 is written with an entity and read as "<=".
TEST(MessageFiles, MarkupCharactersReadAsThemselves) {
  StatusHolder status;
  qvhtl::String text;
  yqErrorsParser::findInFile(std::string(QV_SHARE_DIR) + "/ZQerrors/Tarvix/English/Tarvix7391.err", 3007, text,
                             status.status);
  ASSERT_EQ(status.code(), 0) << status.json();
  // Searched for anywhere in the text, so the wording around the comparison may change without
  // breaking the test.
  EXPECT_NE(text.view().find("low <= mid <= high"), std::string_view::npos) << text.view();
}

}  // namespace
