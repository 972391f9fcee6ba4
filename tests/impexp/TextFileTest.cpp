// Whole-file reads and writes of configuration documents.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RaisedError.h"
#include "TempFiles.h"
#include "impexp/file/TextFileReader.h"
#include "impexp/file/TextFileWriter.h"

namespace {

using qvtest::raised;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string usagePath(const std::string& path) {
  return R"({"type":"usage","usage":"kUsageTypeFilePath","value":")" + path + R"(","value_type":"string"})";
}

TEST(TextFileReader, ReadsBytesUnchanged) {
  qvtest::TempFolder folder;
  const std::string bytes("{\r\n\"a\":1}\0tail\xC3\xA9", 17);
  const std::string path = folder.write("doc.json", bytes);
  EXPECT_EQ(impexp::TextFileReader(path.c_str()).read(), bytes);
  EXPECT_EQ(impexp::TextFileReader(folder.write("empty.json", "").c_str()).read(), "");
  // A path in UTF-8 names the file of that name.
  const std::string named = folder.write("konfiguration-\xC3\xBC\xE6\x97\xA5.json", "x");
  EXPECT_EQ(impexp::TextFileReader(named.c_str()).read(), "x");
}

TEST(TextFileReader, RefusesWhatIsNotARegularFile) {
  qvtest::TempFolder folder;
  const std::string fifo = (folder.path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string absent = (folder.path() / "absent.json").string();
  const std::string directory = folder.path().string();
  for (const std::string& path : {absent, directory, fifo, std::string()}) {
    const qvtest::RaisedError r = raised([&] { impexp::TextFileReader reader(path.c_str()); });
    EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA0003)) << path;
    EXPECT_EQ(r.constant, "ivierrors::ERR_READING_FILE");
    EXPECT_EQ(r.file, "impexp/file/TextFileReader");
    EXPECT_EQ(r.line, 20);
    EXPECT_EQ(r.component, "Tarvix7391_aux");
    EXPECT_EQ(r.orderedData, "[" + usagePath(path) + "]");
  }
  EXPECT_EQ(raised([] { impexp::TextFileReader reader(nullptr); }).code, static_cast<int32_t>(0xBFFA0003));
}

TEST(TextFileReader, RefusesAFileAboveTheLimitBeforeReadingIt) {
  qvtest::TempFolder folder;
  const std::string path = folder.write("big.json", "");
  std::filesystem::resize_file(path, impexp::TextFileReader::kMaxSize + 1);
  impexp::TextFileReader reader(path.c_str());
  const qvtest::RaisedError r = raised([&] { reader.read(); });
  EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA0003));
  EXPECT_EQ(r.line, 46);
  EXPECT_EQ(r.orderedData, R"([{"type":"comment","comment":"Failed to read file"},)" + usagePath(path) + "]");
}

std::vector<std::string> names(const std::filesystem::path& folder) {
  std::vector<std::string> list;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    list.push_back(entry.path().filename());
  std::sort(list.begin(), list.end());
  return list;
}

TEST(TextFileWriter, ReplacesTheWholeContentOnlyWhenWriting) {
  qvtest::TempFolder folder;
  const std::string path = folder.write("doc.json", "a much longer earlier document");
  {
    impexp::TextFileWriter writer(path.c_str());
    // Opening leaves the earlier content in place.
    EXPECT_EQ(contents(path), "a much longer earlier document");
    const std::string bytes("new\0\xFF", 5);
    EXPECT_EQ(writer.write(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(contents(path), bytes);
  }
  // A new path is created only with the whole content, with the permissions any new file gets there.
  const std::string plain = folder.write("plain.json", "");
  const std::string created = (folder.path() / "\xC3\xA9t\xC3\xA9.json").string();
  { impexp::TextFileWriter writer(created.c_str()); }
  EXPECT_EQ(names(folder.path()), (std::vector<std::string>{"doc.json", "plain.json"}));
  {
    impexp::TextFileWriter writer(created.c_str());
    EXPECT_FALSE(std::filesystem::exists(created));
    writer.write("x", 1);
  }
  EXPECT_EQ(contents(created), "x");
  EXPECT_EQ(std::filesystem::status(created).permissions(), std::filesystem::status(plain).permissions());
  // The new file's hidden name is cut to what a folder takes.
  const std::string longest = (folder.path() / std::string(NAME_MAX, 'n')).string();
  impexp::TextFileWriter(longest.c_str()).write("x", 1);
  EXPECT_EQ(contents(longest), "x");
}

// A file of its own is replaced by a new one with its permissions; a file that another name shares
// is written in place, so that every name sees the new content and a link stays a link.
TEST(TextFileWriter, WritesWhereEveryNameOfTheFileSeesIt) {
  qvtest::TempFolder folder;
  const std::string own = folder.write("own.json", "earlier");
  ASSERT_EQ(::chmod(own.c_str(), 0640), 0);
  const std::string target = folder.write("target.json", "earlier");
  const std::string link = (folder.path() / "link.json").string();
  std::filesystem::create_symlink("target.json", link);
  const std::string shared = folder.write("shared.json", "earlier");
  const std::string second = (folder.path() / "second.json").string();
  std::filesystem::create_hard_link(shared, second);

  for (const std::string& path : {own, link, shared}) {
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    impexp::TextFileWriter(path.c_str()).write("new", 3);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(contents(path), "new") << path;
    EXPECT_EQ(after.st_mode, before.st_mode) << path;
    EXPECT_EQ(after.st_ino != before.st_ino, path == own) << path;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(contents(target), "new");
  EXPECT_EQ(contents(second), "new");
  EXPECT_EQ(std::filesystem::hard_link_count(shared), 2u);
  EXPECT_EQ(names(folder.path()),
            (std::vector<std::string>{"link.json", "own.json", "second.json", "shared.json", "target.json"}));
}

TEST(TextFileWriter, RefusesWhatCannotBeWritten) {
  qvtest::TempFolder folder;
  const std::string fifo = (folder.path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string directory = folder.path().string();
  const std::string noFolder = (folder.path() / "absent" / "doc.json").string();
  for (const std::string& path : {directory, noFolder, fifo, std::string()}) {
    const qvtest::RaisedError r = raised([&] { impexp::TextFileWriter writer(path.c_str()); });
    EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA0004)) << path;
    EXPECT_EQ(r.constant, "ivierrors::ERR_WRITING_FILE");
    EXPECT_EQ(r.file, "impexp/file/TextFileWriter");
    EXPECT_EQ(r.line, 25);
    EXPECT_EQ(r.orderedData, "[" + usagePath(path) + "]");
  }
  EXPECT_EQ(raised([] { impexp::TextFileWriter writer(nullptr); }).code, static_cast<int32_t>(0xBFFA0004));
}

}  // namespace
