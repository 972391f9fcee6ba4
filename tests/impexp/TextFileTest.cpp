// Whole-file reads and writes of configuration documents.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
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
    EXPECT_EQ(after.st_uid, before.st_uid) << path;
    EXPECT_EQ(after.st_gid, before.st_gid) << path;
    EXPECT_EQ(after.st_ino != before.st_ino, path == own) << path;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(contents(target), "new");
  EXPECT_EQ(contents(second), "new");
  EXPECT_EQ(std::filesystem::hard_link_count(shared), 2u);
  EXPECT_EQ(names(folder.path()),
            (std::vector<std::string>{"link.json", "own.json", "second.json", "shared.json", "target.json"}));
}

// A group of which the process may make a file, other than the one its new files get; as root any.
std::optional<gid_t> otherGroup() {
  const int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
  if (count > 0 && ::getgroups(count, groups.data()) != count) groups.clear();
  for (const gid_t group : groups) {
    if (group != ::getegid()) return group;
  }
  if (::geteuid() == 0) return ::getegid() == 1 ? 2 : 1;
  return std::nullopt;
}

// The new file that replaces one of the process's own takes its owner, group and mode, set-id bits
// included, so those who shared the file through its group keep it.
TEST(TextFileWriter, KeepsOwnerGroupAndModeOfAFileItReplaces) {
  const std::optional<gid_t> group = otherGroup();
  if (!group) GTEST_SKIP() << "the test process has no supplementary group to give a file of its own";
  qvtest::TempFolder folder;
  for (const mode_t mode : {0664, 02664, 0640, 04750, 02750}) {
    const std::string path = folder.write("config.json", "earlier");
    // chmod after chown, which clears the set-id bits.
    ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), *group), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_EQ(before.st_mode & 07777, mode);
    impexp::TextFileWriter(path.c_str()).write("new", 3);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(contents(path), "new");
    EXPECT_NE(after.st_ino, before.st_ino) << std::oct << mode;
    EXPECT_EQ(after.st_uid, before.st_uid) << std::oct << mode;
    EXPECT_EQ(after.st_gid, *group) << std::oct << mode;
    EXPECT_EQ(after.st_mode, before.st_mode) << std::oct << mode;
    EXPECT_EQ(names(folder.path()), std::vector<std::string>{"config.json"});
  }
}

// A file of the process's user whose group the process may not give a new file is written in place,
// so it keeps its group. Made as root for a child that becomes another user.
TEST(TextFileWriter, WritesInPlaceAFileWhoseGroupItMayNotGive) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make a file of a user in a group that user is not in";
  constexpr uid_t kUser = 65534;
  constexpr gid_t kUserGroup = 65534;
  constexpr gid_t kFileGroup = 0;
  qvtest::TempFolder folder;
  ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
  const std::string path = folder.write("config.json", "earlier");
  ASSERT_EQ(::chown(path.c_str(), kUser, kFileGroup), 0);
  // Not set-group-id: a write by a user outside the group clears that bit, in place or not.
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUserGroup) != 0 || ::setuid(kUser) != 0) ::_exit(2);
    if (::access(folder.path().c_str(), W_OK | X_OK) != 0) ::_exit(3);
    try {
      impexp::TextFileWriter(path.c_str()).write("new", 3);
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = -1;
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "the process may not become user " << kUser;
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "user " << kUser << " cannot reach " << folder.path();
  ASSERT_EQ(WEXITSTATUS(status), 0);
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(contents(path), "new");
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, kUser);
  EXPECT_EQ(after.st_gid, kFileGroup);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(names(folder.path()), std::vector<std::string>{"config.json"});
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
