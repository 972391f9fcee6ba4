// The device library's error-description files: their layout, each code once in every language,
// and the texts the translators give back from the build's shared folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CodePageText.h"
#include "errors/Status.h"
#include "platform/CodePage.h"
#include "platform/HtlString.h"
#include "xlator/DefaultTranslator.h"
#include "xlator/Translator.h"
#include "xlator/XlatorTestSupport.h"
#include "xlator/yqErrorsParser.h"

// Plug-in entry point declared with C linkage; it is given the translator name and registration
// info and reports failure through status.
extern "C" qvxlator_Translator* qvxlator_exported_create(const char* name, const char* registrationInfo,
                                                         qverr::Status* status);

namespace {

using qvtest::StatusHolder;
using qvtest::TextHolder;

// One language folder: index is the language number passed to the translators, codePage is the
// code page its file is written in, and iconvName is that same code page as iconv names it.
struct Language {
  int32_t index;
  const char* folder;
  int32_t codePage;
  const char* iconvName;
};

// Index 0 must stay English: the tests use it as the reference list of codes and as the ASCII-only
// file.
const Language kLanguages[] = {
    {0, "English", 1252, "CP1252"}, {1, "French", 1252, "CP1252"}, {2, "German", 1252, "CP1252"},
    {3, "Japanese", 932, "CP932"},  {4, "Korean", 949, "CP949"},   {5, "ChineseS", 936, "CP936"},
};

std::string pathOf(const Language& language) {
  return std::string(QV_SHARE_DIR) + "/Errors/" + language.folder + "/qv7391API.err";
}

// Reads the whole file as raw bytes; a missing file yields an empty string, which the layout test
// rejects.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits on line feeds only. Because the files may hold no carriage returns, each element is one
// line without its terminator, and a final line feed adds no empty last line.
std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The code as the reader's "%i" takes it; 0xBFFA.... wraps to the negative status code.
int32_t codeOf(const std::string& text) {
  return static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(text.c_str(), nullptr, 0)));
}

// Each entry's code (as written) and its text lines joined with line feeds, in file order.
std::vector<std::pair<std::string, std::string>> entriesOf(const std::string& bytes) {
  // regex_match anchors at both ends, so only a line that is the opening tag alone starts an
  // entry.
  static const std::regex opening(R"re(<qverror code="([^"]*)">)re");
  std::vector<std::pair<std::string, std::string>> entries;
  const std::vector<std::string> lines = linesOf(bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch match;
    if (!std::regex_match(lines[i], match, opening)) continue;
    std::string text;
    // The inner loop leaves i on the closing tag, so the outer ++i resumes after it; an entry
    // without a closing tag takes every remaining line.
    for (++i; i < lines.size() && lines[i] != "</qverror>"; ++i)
      text += (text.empty() ? "" : "\n") + lines[i];
    entries.emplace_back(match[1], text);
  }
  return entries;
}

std::map<int32_t, std::string> textsOf(const Language& language) {
  std::map<int32_t, std::string> texts;
  // emplace keeps the first text when a code repeats.
  for (const auto& [code, text] : entriesOf(readBytes(pathOf(language)))) texts.emplace(codeOf(code), text);
  return texts;
}

// Every language file must use line feeds only, hold no NUL bytes, end in a line feed, open with
// an XML declaration and <qvdocument>, and close with </qvdocument>. Codes must be unique within a
// file and appear in the same order as in English.
TEST(ErrorFiles, LayoutOfEveryFile) {
  const std::regex codeForm(R"(0x[0-9A-F]{8}|-?[1-9][0-9]*)");
  std::vector<std::string> englishCodes;
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.folder);
    const std::string bytes = readBytes(pathOf(language));
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
    EXPECT_EQ(bytes.back(), '\n');
    // Bytes that iconv refuses in code page 1252.
    for (unsigned char refused : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
      if (language.codePage == 1252) {
        EXPECT_EQ(bytes.find(static_cast<char>(refused)), std::string::npos);
      }
    }
    // English must be pure ASCII, while the other code page 1252 files may use high bytes other
    // than those refused above.
    if (language.index == 0) {
      for (unsigned char c : bytes) ASSERT_LT(c, 0x80);
    }

    const std::vector<std::string> lines = linesOf(bytes);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("<?xml version=\"1.0\" encoding=\"")) << lines[0];
    EXPECT_EQ(lines[1], "<qvdocument>");
    EXPECT_EQ(lines.back(), "</qvdocument>");
    // Tags stand alone on their lines; every other line is text inside an entry or a comment.
    enum { kTop, kEntry, kComment } where = kTop;
    // Scans from the line after <qvdocument> to the line before the closing tag; where records
    // whether the current line is at top level, inside an entry, or inside a comment.
    for (size_t i = 2; i + 1 < lines.size(); ++i) {
      const std::string& line = lines[i];
      EXPECT_LE(line.size(), 1023u);
      if (where == kTop) {
        EXPECT_TRUE(line.starts_with("<qverror code=\"") || line == "<qvcomment>") << line;
        where = line == "<qvcomment>" ? kComment : kEntry;
      } else if (line == (where == kEntry ? "</qverror>" : "</qvcomment>")) {
        where = kTop;
      } else {
        EXPECT_FALSE(line.empty() || line.front() == '<') << line;
      }
    }
    // Ending anywhere but at top level means an entry or comment was left open.
    EXPECT_EQ(where, kTop);

    std::vector<std::string> codes;
    std::map<int32_t, int> seen;
    for (const auto& [code, text] : entriesOf(bytes)) {
      EXPECT_TRUE(std::regex_match(code, codeForm)) << code;
      // Uniqueness is checked on the numeric value, so one code written once in hex and once in
      // decimal counts as a duplicate.
      EXPECT_EQ(++seen[codeOf(code)], 1) << code;
      EXPECT_FALSE(text.empty()) << code;
      codes.push_back(code);
    }
    if (language.index == 0) englishCodes = codes;
    // English comes first in kLanguages, so its list is set before any other file is compared with
    // it.
    EXPECT_EQ(codes, englishCodes);
  }
}

// Every code in the English file must be found by the production parser in each language's file,
// and its text must convert to UTF-8 from that language's code page without error.
TEST(ErrorFiles, EveryTextReadsBackInItsCodePage) {
  const std::map<int32_t, std::string> english = textsOf(kLanguages[0]);
  ASSERT_FALSE(english.empty());
  for (const Language& language : kLanguages) {
    for (const auto& entry : english) {
      const int32_t code = entry.first;
      StatusHolder status;
      qvhtl::String text;
      yqErrorsParser::findInFile(pathOf(language), code, text, status.value);
      ASSERT_EQ(status.value.code, 0) << language.folder << " " << code << " " << status.json();
      ASSERT_FALSE(text.empty()) << language.folder << " " << code;
      qvhtl::String utf8;
      qvsstutf8_mbsToUtf8(text.view(), language.codePage, utf8, status.value);
      EXPECT_EQ(status.value.code, 0) << language.folder << " " << code << " " << status.json();
    }
  }
}

// Creates the plug-in translator on first use and destroys it when the test object goes away.
class Translators : public ::testing::Test {
 protected:
  // Destroyed through the translator's own destroy pointer, and only if lua() created one.
  ~Translators() override {
    if (lua_ != nullptr) lua_->destroy(lua_);
  }

  // The file's own text of the code, converted here with iconv.
  static std::string expected(const Language& language, int32_t code) {
    // Parses the file again on every call; a code with no entry gives "<absent>" so the mismatch
    // is readable in the failure output.
    const auto texts = textsOf(language);
    const auto found = texts.find(code);
    return found != texts.end() ? qvtest::convertText(found->second, language.iconvName, "UTF-8")
                                : "<absent>";
  }

  // On failure the status JSON is returned inside "<failed ...>", so the comparison that follows
  // fails with the reason in its message.
  static std::string describe(qvxlator_Translator* translator, int32_t code, int32_t language) {
    StatusHolder status;
    TextHolder text(
        translator->getStaticDesc(translator, code, language, &qvtest::allocText, nullptr, &status.value));
    return text.get() != nullptr ? text.get() : "<failed " + std::string(status.json()) + ">";
  }

  qvxlator_Translator* lua() {
    if (lua_ == nullptr) {
      StatusHolder status;
      lua_ = qvxlator_exported_create("mxlator_qv7391API", qvxlator_kLuaRegistrationInfo, &status.value);
      EXPECT_NE(lua_, nullptr) << status.json();
    }
    return lua_;
  }

  qvxlator_Translator* lua_ = nullptr;
};

TEST_F(Translators, DeviceLibraryTranslatorGivesTheTexts) {
  // The test refuses to run without QV_REGISTRY_FILE set in the environment.
  ASSERT_NE(std::getenv("QV_REGISTRY_FILE"), nullptr);
  ASSERT_NE(lua(), nullptr);
  // The codes include warnings, errors and a negative decimal code. In each of the six languages,
  // every one must come back exactly as its file spells it after iconv conversion.
  const uint32_t codes[] = {static_cast<uint32_t>(-52005),
                            0xBFFA000C,
                            0xBFFA4009,
                            0xBFFA8117,
                            0xBFFA8187,
                            0xBFFA81C0,
                            0xBFFA8306,
                            0xBFFA8320,
                            0xBFFA8604,
                            0xBFFA9171,
                            0x3FFA9000};
  for (const uint32_t code : codes) {
    for (const Language& language : kLanguages) {
      const std::string text = describe(lua(), static_cast<int32_t>(code), language.index);
      EXPECT_EQ(text, expected(language, static_cast<int32_t>(code)))
          << std::hex << code << " " << language.folder;
      EXPECT_NE(text, "Error description not found");
    }
  }
  // A code with no entry yields the fixed not-found text, which is why the loop above rules that
  // text out.
  EXPECT_EQ(describe(lua(), static_cast<int32_t>(0xBFFA8111), 0), "Error description not found");
}

// Called with no translator object, the default translator must give the same converted text as
// the file, checked for one multibyte code page language and one code page 1252 language.
TEST_F(Translators, DefaultTranslatorGivesTheSameTexts) {
  for (const int32_t code : {static_cast<int32_t>(0xBFFA8306), -52005}) {
    for (const Language& language : {kLanguages[3], kLanguages[1]}) {
      StatusHolder status;
      TextHolder text(qvxlator_defaultGetStaticDesc(nullptr, code, language.index, &qvtest::allocText,
                                                    nullptr, &status.value));
      ASSERT_NE(text.get(), nullptr) << status.json();
      EXPECT_EQ(text.get(), expected(language, code)) << code << " " << language.folder;
    }
  }
}

}  // namespace
