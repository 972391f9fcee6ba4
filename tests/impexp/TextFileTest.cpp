// Whole-file reads and writes of configuration documents.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
  const std::string created = (folder.path() / "\xC3\xA9t\xC3\xA9.json").string();
  {
    impexp::TextFileWriter writer(created.c_str());
    EXPECT_TRUE(std::filesystem::exists(created));
    writer.write("x", 1);
  }
  EXPECT_EQ(contents(created), "x");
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
