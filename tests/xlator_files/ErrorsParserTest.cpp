#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>

#include "TempFiles.h"
#include "errors/Status.h"
#include "xlator/yqErrorsParser.h"

namespace {

struct StatusHolder {
  ~StatusHolder() { qverr_freeStatus(&status); }
  std::string json() const { return status.json != nullptr ? status.json : ""; }
  qverr::Status status;
};

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<qvdocument>\n";

const std::string kDocument = kHeader +
                              "<qvcomment>\n"
                              "<qverror code=\"1\">\n"
                              "in a comment\n"
                              "</qverror>\n"
                              "</qvcomment>\n"
                              "<QVERROR CODE=\"0xBFFA000C\">\n"
                              "Line one\n"
                              "Line two\n"
                              "\n"
                              "</QVERROR>\n"
                              " <qverror code=\"5\">\n"
                              "after a blank: not an entry\n"
                              "</qverror>\n"
                              "<qverror code=\"-52006\">  trailing text ignored\n"
                              "Negative\n"
                              "</qverror>\n"
                              "<qverror code=\"010\">\n"
                              "Octal eight\n"
                              "</qverror>\n"
                              "<qverror code=\"2\">\n"
                              "\n"
                              "\n"
                              "</qverror>\n"
                              "<qverror code=\"3\">\n"
                              "</qverror>\n"
                              "<qverror code=\"3\">\n"
                              "second three\n"
                              "</qverror>\n"
                              "</qvdocument>\n"
                              "<qverror code=\"9\">\n"
                              "after the document\n"
                              "</qverror>\n";

std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

std::string errorText(int32_t line, const std::string& debug) {
  return R"({"error_constant":"qvapalerr_resourceNotFound","file":"qvxlator/yqErrorsParser","line":)" +
         std::to_string(line) + R"(,"component":"qv7391API","qvxlator_debug":{"debug":)" + debug + "}}";
}

TEST(ErrorsFile, FindsEntriesByTheTagRules) {
  qvtest::TempFolder folder;
  const std::string files[] = {folder.write("lf.txt", kDocument),
                               folder.write("crlf.txt", withCrLf(kDocument))};
  const struct {
    int32_t code;
    std::string text;
  } cases[] = {
      {-1074135028, "Line one\nLine two"},  // 0xBFFA000C
      {-52006, "Negative"},
      {8, "Octal eight"},
      {2, "\n\n"},  // only line ends: unchanged
      {3, ""},      // the first entry of a code wins, even when empty
      {1, ""},
      {5, ""},
      {9, ""},
      {4, ""},
  };
  for (const std::string& file : files) {
    for (const auto& c : cases) {
      StatusHolder s;
      qvhtl::String out;
      yqErrorsParser::findInFile(file, c.code, out, s.status);
      EXPECT_EQ(s.status.code, 0) << file << " " << c.code << " " << s.json();
      EXPECT_EQ(out.view(), c.text) << file << " " << c.code;
    }
  }
}

// Markup characters are written as XML's predefined entities; the reader gives the characters back,
// once (an encoded "&" stays "&lt;"), and leaves any other "&" as it is.
TEST(ErrorsFile, PredefinedEntitiesAreDecoded) {
  qvtest::TempFolder folder;
  const std::string file = folder.write("entities.err", kHeader +
                                                            "<qverror code=\"7\">\n"
                                                            "low &lt;= mid &gt; &quot;x&quot; &apos;y&apos;\n"
                                                            "&amp;lt; &amp &#60; &\n"
                                                            "</qverror>\n"
                                                            "</qvdocument>\n");
  StatusHolder s;
  qvhtl::String out;
  yqErrorsParser::findInFile(file, 7, out, s.status);
  EXPECT_EQ(s.status.code, 0) << s.json();
  EXPECT_EQ(out.view(), "low <= mid > \"x\" 'y'\n&lt; &amp &#60; &");
}

TEST(ErrorsFile, MalformedFiles) {
  qvtest::TempFolder folder;
  const struct {
    std::string content;
    int32_t code;
    int32_t status;
    std::string json;
  } cases[] = {
      {kHeader + "<qverror code=\"7\">\ncut off\n", 7, -52006,
       errorText(207, R"("Bad explanation file. Could not find the end of the status code definition !")")},
      {kHeader + "<qverror code=\"7\">\ncut off\n", 8, -52006,
       errorText(207, R"("Bad explanation file. Could not find the end of the status code definition !")")},
      {kHeader + "<qverror code=\"zz\">\nx\n</qverror>\n", 7, -52006,
       errorText(175, R"("Could not successfully read the status data!","sscanf":0)")},
      {kHeader + "<qverror code=\"\n", 7, -52006,
       errorText(175, R"("Could not successfully read the status data!","sscanf":-1)")},
      {kHeader + std::string("\0zero\n", 6) + "<qverror code=\"7\">\nx\n</qverror>\n", 7, -52006,
       errorText(228, R"("Bad explanation file. Unidentified section heading !")")},
      {"<?xml version=\"1.1\"?>\n<qvdocument>\n<qverror code=\"7\">\nx\n</qverror>\n", 7, 0, ""},
      {" " + kHeader + "<qverror code=\"7\">\nx\n</qverror>\n", 7, 0, ""},
      {"<?xml version=\"1.0\"?>\n<document>\n<qverror code=\"7\">\nx\n</qverror>\n", 7, 0, ""},
      {"", 7, 0, ""},
  };
  for (const auto& c : cases) {
    StatusHolder s;
    qvhtl::String out;
    yqErrorsParser::findInFile(folder.write("case.txt", c.content), c.code, out, s.status);
    EXPECT_EQ(s.status.code, c.status) << c.content;
    EXPECT_EQ(s.json(), c.json);
    EXPECT_TRUE(out.empty());
  }
}

TEST(ErrorsFile, LongLinesAreReadInPieces) {
  qvtest::TempFolder folder;
  const std::string longLine(3000, 'x');
  const std::string file =
      folder.write("long.txt", kHeader + "<qverror code=\"7\">\n" + longLine + "\nend\n</qverror>\n");
  StatusHolder s;
  qvhtl::String out;
  yqErrorsParser::findInFile(file, 7, out, s.status);
  EXPECT_EQ(out.view(), longLine + "\nend");
}

// Cut to 32 bits, an overflowing code would answer for another one; it answers for none.
TEST(ErrorsFile, CodesBeyondThirtyTwoBitsMatchNothing) {
  qvtest::TempFolder folder;
  const std::string file =
      folder.write("wide.txt", kHeader +
                                   "<qverror code=\"99999999999999999999\">\nhuge\n</qverror>\n"
                                   "<qverror code=\"-99999999999999999999\">\ntiny\n</qverror>\n"
                                   "<qverror code=\"0x1FFFFFFFF\">\nwide\n</qverror>\n"
                                   "<qverror code=\"4294967296\">\nzero\n</qverror>\n"
                                   "<qverror code=\"0xFFFFFFFF\">\nminus one\n</qverror>\n"
                                   "</qvdocument>\n");
  const struct {
    int32_t code;
    const char* text;
  } cases[] = {{-1, "minus one"}, {0, ""}, {INT32_MAX, ""}, {INT32_MIN, ""}};
  for (const auto& c : cases) {
    StatusHolder s;
    qvhtl::String out;
    yqErrorsParser::findInFile(file, c.code, out, s.status);
    EXPECT_EQ(s.status.code, 0) << s.json();
    EXPECT_EQ(out.view(), c.text) << c.code;
  }
}

// A folder opens for reading on Linux: it is still no file.
TEST(ErrorsFile, MissingFileOrAFolder) {
  qvtest::TempFolder folder;
  folder.write("Errors/x.txt", kHeader + "<qverror code=\"7\">\nx\n</qverror>\n");
  for (const std::string& path :
       {(folder.path() / "none.txt").string(), (folder.path() / "Errors").string()}) {
    StatusHolder s;
    qvhtl::String out;
    yqErrorsParser::findInFile(path, 7, out, s.status);
    EXPECT_EQ(s.status.code, -52006);
    EXPECT_EQ(s.json(),
              errorText(147, R"("Could not open status explanations file","path":")" + path + "\""));
    EXPECT_TRUE(out.empty());
  }
}

std::string entry(int32_t code, const std::string& text) {
  return kHeader + "<qverror code=\"" + std::to_string(code) + "\">\n" + text +
         "\n</qverror>\n</qvdocument>\n";
}

TEST(ErrorsFolder, ReadsTxtAndErrFilesInNameOrder) {
  qvtest::TempFolder folder;
  folder.write("Errors/a.TXT", entry(7, "upper-case extension"));
  folder.write("Errors/b.xml", entry(7, "other extension"));
  folder.write("Errors/c.txt/inner.txt", entry(7, "a folder"));
  folder.write("Errors/d", entry(7, "no extension"));
  folder.write("Errors/e.txt", entry(8, "eight"));
  folder.write("Errors/f.err", entry(7, "seven from f"));
  folder.write("Errors/g.txt", entry(7, "seven from g"));
  const std::string errors = (folder.path() / "errors").string();  // found without regard to case
  const struct {
    int32_t code;
    const char* text;
  } cases[] = {{7, "seven from f"}, {8, "eight"}, {9, ""}};
  for (const auto& c : cases) {
    StatusHolder s;
    qvhtl::String out;
    yqErrorsParser::findInDir(errors, c.code, out, s.status);
    EXPECT_EQ(s.status.code, 0) << s.json();
    EXPECT_EQ(out.view(), c.text);
  }
}

TEST(ErrorsFolder, BadFileEndsTheSearch) {
  qvtest::TempFolder folder;
  folder.write("a.txt", kHeader + "<qverror code=\"1\">\n");
  folder.write("b.txt", entry(7, "seven"));
  StatusHolder s;
  qvhtl::String out;
  yqErrorsParser::findInDir(folder.path().string(), 7, out, s.status);
  EXPECT_EQ(s.status.code, -52006);
  EXPECT_TRUE(out.empty());
}

TEST(ErrorsFolder, LanguageSubfolderComesFirst) {
  qvtest::TempFolder folder;
  folder.write("withLanguage/English/x.txt", entry(7, "english seven"));
  folder.write("withLanguage/plain.txt", entry(7, "plain seven"));
  folder.write("withLanguage/more.txt", entry(8, "plain eight"));
  folder.write("emptyLanguage/German/readme.md", "");
  folder.write("emptyLanguage/plain.txt", entry(7, "plain seven"));
  folder.write("noLanguage/plain.txt", entry(7, "plain seven"));
  const std::string base = folder.path().string();
  const struct {
    std::string folder;
    int32_t language;
    int32_t code;
    const char* text;
  } cases[] = {
      {base + "/withLanguage", 0, 7, "english seven"},
      {base + "/withLanguage", 0, 8, "plain eight"},
      {base + "/withlanguage", 0, 7, "english seven"},
      {base + "/emptyLanguage", 2, 7, "plain seven"},
  };
  for (const auto& c : cases) {
    StatusHolder s;
    qvhtl::String out;
    yqErrorsParser::findInErrorsDir(c.folder, c.code, c.language, out, s.status);
    EXPECT_EQ(s.status.code, 0) << s.json();
    EXPECT_EQ(out.view(), c.text) << c.folder;
  }
}

// A folder and entry name longer than 4092 bytes together cannot be read; one byte less can.
TEST(ErrorsFolder, EntryPathsBeyondTheLimitEndTheSearch) {
  qvtest::TempFolder root;
  std::string folder = root.path().string();
  while (folder.size() < 3850) folder += "/" + std::string(100, 'd');
  std::filesystem::create_directories(folder);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  const std::string document = entry(7, "seven");
  for (const size_t extra : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(extra);
    // Made relative to the folder: the whole path may pass what the system takes in one call.
    const std::string name = std::string(4092 - folder.size() - 1 - 4 + extra, 'n') + ".txt";
    ASSERT_LT(name.size(), 256u);
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, document.data(), document.size()), static_cast<ssize_t>(document.size()));
    ::close(fd);
    StatusHolder s;
    qvhtl::String out;
    yqErrorsParser::findInDir(folder, 7, out, s.status);
    ::unlinkat(dir, name.c_str(), 0);
    if (extra == 0) {
      EXPECT_EQ(s.status.code, 0) << s.json();
      EXPECT_EQ(out.view(), "seven");
    } else {
      EXPECT_EQ(s.status.code, -52006);
      EXPECT_NE(s.json().find(R"("line":95)"), std::string::npos) << s.json();
      EXPECT_NE(s.json().find(R"("qvxlator":"get file info failed")"), std::string::npos) << s.json();
      EXPECT_TRUE(out.empty());
    }
  }
  ::close(dir);
}

TEST(ErrorsFolder, MissingOrInvalidFolders) {
  qvtest::TempFolder folder;
  folder.write("noLanguage/plain.txt", entry(7, "plain seven"));
  const std::string noLanguage = folder.path().string() + "/noLanguage";
  {
    StatusHolder s;
    qvhtl::String out;
    yqErrorsParser::findInErrorsDir(noLanguage, 7, 3, out, s.status);
    EXPECT_EQ(s.status.code, -52006);
    EXPECT_EQ(s.json(),
              R"({"error_constant":"qvapalerr_resourceNotFound","file":"qvxlator/qvxlator_internal",)"
              R"("line":63,"component":"qv7391API",)"
              R"("internal_error":{"api":"errno","code":2,"string":"No such file or directory"},)"
              R"("qvxlator_debug":{"debug":"open dir failed","path":")" +
                  noLanguage + R"(/Japanese"}})");
    EXPECT_TRUE(out.empty());
  }
  {
    StatusHolder s;
    qvhtl::String out;
    yqErrorsParser::findInErrorsDir(noLanguage, 7, 6, out, s.status);
    EXPECT_EQ(s.status.code, -52005);
    EXPECT_NE(s.json().find(R"("lang":6)"), std::string::npos);
  }
  for (const std::string& path : {std::string(), std::string(5000, 'a')}) {
    StatusHolder s;
    qvhtl::String out;
    yqErrorsParser::findInDir(path, 7, out, s.status);
    EXPECT_EQ(s.status.code, -52006);
    EXPECT_NE(s.json().find(R"("debug":"open dir failed")"), std::string::npos);
  }
}

}  // namespace
