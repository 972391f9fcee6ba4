// Whole-file reads and writes of configuration documents.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "RaisedError.h"
#include "TempFiles.h"
#include "impexp/file/TextFileReader.h"
#include "impexp/file/TextFileWriter.h"
#include "impexp/file/TextFileWriterTesting.h"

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

// Runs `check` on this file system, then as on one that makes no file without a name and reserves
// no space.
template <typename Check>
void onBothFileSystems(Check check) {
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "as on a file system without unnamed files or reservations" : "this file system");
    impexp::pretendPlainFileSystemForTesting(plain);
    check();
    impexp::pretendPlainFileSystemForTesting(false);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(TextFileWriter, ReplacesTheWholeContentOnlyWhenWriting) {
  onBothFileSystems([] {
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
    impexp::TextFileWriter(longest.c_str()).write("y", 1);
    EXPECT_EQ(contents(longest), "y");
  });
}

// A writer killed before its file is whole (opened, not yet written) leaves nothing beside the
// target where the file system makes files without a name.
TEST(TextFileWriter, AWriterKilledBeforeWritingLeavesNoFileBehind) {
  qvtest::TempFolder folder;
  const std::string path = folder.write("doc.json", "earlier");
  const pid_t child = ::fork();
  if (child == 0) {
    impexp::TextFileWriter replacing(path.c_str());
    impexp::TextFileWriter creating((folder.path() / "new.json").c_str());
    ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(names(folder.path()), std::vector<std::string>{"doc.json"});
  EXPECT_EQ(contents(path), "earlier");
}

// The longest path a file may have, made and replaced: the new file's names are within its folder,
// so they are no longer than the target's own.
TEST(TextFileWriter, WritesAFileWhosePathIsJustBelowTheLongest) {
  onBothFileSystems([] {
    qvtest::TempFolder folder;
    std::filesystem::path deep = folder.path();
    while (deep.string().size() + 1 + NAME_MAX + 1 + 40 < PATH_MAX) deep /= std::string(NAME_MAX, 'd');
    std::filesystem::create_directories(deep);
    const std::string path = (deep / std::string(PATH_MAX - 1 - deep.string().size() - 1, 'f')).string();
    ASSERT_EQ(path.size(), static_cast<size_t>(PATH_MAX - 1));
    impexp::TextFileWriter(path.c_str()).write("first", 5);
    EXPECT_EQ(contents(path), "first");
    impexp::TextFileWriter(path.c_str()).write("second", 6);
    EXPECT_EQ(contents(path), "second");
    EXPECT_EQ(names(deep), std::vector<std::string>{std::filesystem::path(path).filename()});
  });
}

// A file that is the process's own and has one name is replaced by a new one with its permissions,
// also when reached through a symbolic link, which stays a link; a file that another name shares is
// written in place, so that every name sees the new content.
TEST(TextFileWriter, WritesWhereEveryNameOfTheFileSeesIt) {
  onBothFileSystems([] {
    qvtest::TempFolder folder;
    const std::string own = folder.write("own.json", "earlier");
    ASSERT_EQ(::chmod(own.c_str(), 0640), 0);
    const std::string target = folder.write("sub/target.json", "earlier");
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    // A chain of links, relative to the folder of each.
    const std::string link = (folder.path() / "link.json").string();
    std::filesystem::create_symlink("sub/inner.json", link);
    std::filesystem::create_symlink("target.json", folder.path() / "sub" / "inner.json");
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
      EXPECT_EQ(after.st_ino != before.st_ino, path != shared) << path;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "sub" / "inner.json"));
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(contents(second), "new");
    EXPECT_EQ(std::filesystem::hard_link_count(shared), 2u);
    // A link to a file that does not exist yet makes that file, only with its whole content.
    const std::string dangling = (folder.path() / "dangling.json").string();
    std::filesystem::create_symlink("sub/made.json", dangling);
    {
      impexp::TextFileWriter writer(dangling.c_str());
      EXPECT_FALSE(std::filesystem::exists(folder.path() / "sub" / "made.json"));
      writer.write("made", 4);
    }
    EXPECT_EQ(contents(dangling), "made");
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(names(folder.path()), (std::vector<std::string>{"dangling.json", "link.json", "own.json",
                                                              "second.json", "shared.json", "sub"}));
    EXPECT_EQ(names(folder.path() / "sub"),
              (std::vector<std::string>{"inner.json", "made.json", "target.json"}));
    // A link under /proc to an open file that has a name leads to that name, as the kernel follows it.
    const int held = ::open(own.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    impexp::TextFileWriter(("/proc/self/fd/" + std::to_string(held)).c_str()).write("via proc", 8);
    ::close(held);
    EXPECT_EQ(contents(own), "via proc");
  });
}

// Two writers through one name never mix their documents: through a symbolic link each replaces the
// file whole, so a reader always finds one whole document; a file with a second hard link is written
// in place under an exclusive lock, so a reader that takes a shared lock does too.
TEST(TextFileWriter, TwoWritersThroughOneNameNeverMixTheirDocuments) {
  const std::string shortDocument = "{\"short\":1}";
  const std::string longDocument = "{\"long\":\"" + std::string(100000, 'l') + "\"}";
  qvtest::TempFolder folder;
  const std::string target = folder.write("target.json", shortDocument);
  const std::string link = (folder.path() / "link.json").string();
  std::filesystem::create_symlink("target.json", link);
  const std::string shared = folder.write("shared.json", shortDocument);
  std::filesystem::create_hard_link(shared, folder.path() / "second.json");

  for (const std::string& path : {link, shared}) {
    SCOPED_TRACE(path);
    const bool locking = path == shared;
    std::atomic<int> writing{2};
    std::atomic<int> failures{0};
    const auto writer = [&](const std::string& first, const std::string& then) {
      for (int round = 0; round < 60; ++round) {
        const std::string& document = round % 2 == 0 ? first : then;
        try {
          impexp::TextFileWriter(path.c_str()).write(document.data(), document.size());
        } catch (...) {
          ++failures;
        }
      }
      --writing;
    };
    std::thread one(writer, shortDocument, longDocument);
    std::thread other(writer, longDocument, shortDocument);
    std::vector<std::string> mixed;
    int reads = 0;
    while (writing > 0 || reads == 0) {
      const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (descriptor < 0) {
        mixed.push_back("cannot open");
        break;
      }
      if (locking) ::flock(descriptor, LOCK_SH);
      std::string text;
      char buffer[65536];
      ssize_t got = 0;
      while ((got = ::read(descriptor, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
      ::close(descriptor);
      ++reads;
      if (text != shortDocument && text != longDocument && mixed.size() < 3)
        mixed.push_back(std::to_string(text.size()) + " bytes: " + text.substr(0, 40));
      std::this_thread::sleep_for(std::chrono::microseconds{200});
    }
    one.join();
    other.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(mixed, std::vector<std::string>{}) << reads << " reads";
    const std::string last = contents(path);
    EXPECT_TRUE(last == shortDocument || last == longDocument) << last.size() << " bytes";
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::hard_link_count(shared), 2u);
  EXPECT_EQ(names(folder.path()),
            (std::vector<std::string>{"link.json", "second.json", "shared.json", "target.json"}));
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
  onBothFileSystems([&] {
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
  });
}

// An access-control list in the binary form of its extended attribute: entries of tag, permission
// bits and user or group id, in the order the kernel wants (by tag, then id).
std::string accessList(const std::vector<std::tuple<uint16_t, uint16_t, uint32_t>>& entries) {
  std::string value;
  const auto put = [&](uint32_t number, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) value.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
  };
  put(2, 4);
  for (const auto& [tag, permissions, id] : entries) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  }
  return value;
}

constexpr uint16_t kUserObject = 0x01, kUser = 0x02, kGroupObject = 0x04, kMask = 0x10, kOther = 0x20;
constexpr uint32_t kNoId = 0xFFFFFFFF;

std::optional<std::string> attribute(const std::string& path, const char* name) {
  std::string value(4096, '\0');
  const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
  if (got < 0) return std::nullopt;
  value.resize(static_cast<size_t>(got));
  return value;
}

// The new file keeps the access-control list and extended attributes of the file it replaces: the
// group keeps the rights of its own entry, not the mask's, and a named user keeps theirs. A file
// without a list stays without one in a folder whose default list new files inherit.
TEST(TextFileWriter, KeepsTheAccessListAndAttributesOfAFileItReplaces) {
  // u::rw,u:<another user>:rw,g::r,m::rw,o::r
  const std::string list = accessList({{kUserObject, 6, kNoId},
                                       {kUser, 6, ::geteuid() + 1000},
                                       {kGroupObject, 4, kNoId},
                                       {kMask, 6, kNoId},
                                       {kOther, 4, kNoId}});
  onBothFileSystems([&] {
    qvtest::TempFolder folder;
    const std::string path = folder.write("config.json", "earlier");
    if (::setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
      GTEST_SKIP() << "the file system of " << folder.path()
                   << " keeps no access-control lists: " << std::strerror(errno);
    }
    const bool userAttributes = ::setxattr(path.c_str(), "user.origin", "lab", 3, 0) == 0;
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_EQ(before.st_mode & 07777, 0664u);
    impexp::TextFileWriter(path.c_str()).write("new", 3);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(contents(path), "new");
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), list);
    if (userAttributes) {
      EXPECT_EQ(attribute(path, "user.origin"), "lab");
    }

    const std::string inner = (folder.path() / "inherits").string();
    std::filesystem::create_directories(inner);
    ASSERT_EQ(::setxattr(inner.c_str(), "system.posix_acl_default", list.data(), list.size(), 0), 0);
    const std::string plain = folder.write("inherits/plain.json", "earlier");
    ::removexattr(plain.c_str(), "system.posix_acl_access");
    ASSERT_EQ(::chmod(plain.c_str(), 0640), 0);
    impexp::TextFileWriter(plain.c_str()).write("new", 3);
    EXPECT_EQ(contents(plain), "new");
    EXPECT_EQ(attribute(plain, "system.posix_acl_access"), std::nullopt);
    ASSERT_EQ(::stat(plain.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(names(folder.path()), (std::vector<std::string>{"config.json", "inherits"}));
    EXPECT_EQ(names(inner), std::vector<std::string>{"plain.json"});
  });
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
  const std::string loop = (folder.path() / "loop.json").string();
  std::filesystem::create_symlink("loop.json", loop);
  const std::string intoNoFolder = (folder.path() / "into-absent.json").string();
  std::filesystem::create_symlink("absent/doc.json", intoNoFolder);
  // A path the reader refuses as too long, though its folders could be walked apart.
  std::filesystem::path deep = folder.path();
  while (deep.string().size() + 1 + NAME_MAX + 1 + 40 < PATH_MAX) deep /= std::string(NAME_MAX, 'd');
  std::filesystem::create_directories(deep);
  const std::string tooLong = (deep / std::string(PATH_MAX - deep.string().size() - 1, 'f')).string();
  ASSERT_EQ(tooLong.size(), static_cast<size_t>(PATH_MAX));
  // A link under /proc to an open file that no longer has a name: its text names no path.
  const std::string deleted = folder.write("del.json", "earlier");
  const int held = ::open(deleted.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::unlink(deleted.c_str()), 0);
  const std::string heldLink = "/proc/self/fd/" + std::to_string(held);
  for (const std::string& path :
       {directory, noFolder, fifo, loop, intoNoFolder, directory + "/", tooLong, heldLink, std::string()}) {
    const qvtest::RaisedError r = raised([&] { impexp::TextFileWriter writer(path.c_str()); });
    EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA0004)) << path;
    EXPECT_EQ(r.constant, "ivierrors::ERR_WRITING_FILE");
    EXPECT_EQ(r.file, "impexp/file/TextFileWriter");
    EXPECT_EQ(r.line, 25);
    EXPECT_EQ(r.orderedData, "[" + usagePath(path) + "]");
  }
  EXPECT_EQ(raised([] { impexp::TextFileWriter writer(nullptr); }).code, static_cast<int32_t>(0xBFFA0004));
  EXPECT_EQ(raised([&] { impexp::TextFileReader reader(tooLong.c_str()); }).code,
            static_cast<int32_t>(0xBFFA0003));
  EXPECT_EQ(names(deep), std::vector<std::string>{});
  EXPECT_EQ(names(folder.path()),
            (std::vector<std::string>{std::string(NAME_MAX, 'd'), "fifo", "into-absent.json", "loop.json"}));
  char bytes[16] = {};
  EXPECT_EQ(::pread(held, bytes, sizeof bytes, 0), 7);
  EXPECT_EQ(std::string(bytes), "earlier");
  ::close(held);
}

// Runs `work` in a child process: its exit code, or 200 plus the signal that ended it.
int inChild(const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work());
  int status = -1;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

constexpr int kCannotSwitch = 100;
// Runs `work` in a child process that has become the user `uid` (group `gid`, supplementary groups
// `groups`); its exit code, or kCannotSwitch when the process may not switch.
int asUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<int()>& work) {
  return inChild([&] {
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
      return kCannotSwitch;
    return work();
  });
}

// An export of `document` to `path`: 0, or 1 when refused with 0xBFFA0004 (2 for another failure).
int exportNew(const std::string& path, const std::string& document = "new") {
  const qvtest::RaisedError r =
      raised([&] { impexp::TextFileWriter(path.c_str()).write(document.data(), document.size()); });
  return !r.thrown ? 0 : r.code == static_cast<int32_t>(0xBFFA0004) ? 1 : 2;
}

// Whether a plain open of `path` for writing with creation succeeds (0) or is refused (1).
int openForWriting(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) return 1;
  ::close(descriptor);
  return 0;
}

// A user id that names no user here.
uid_t unusedId() {
  uid_t id = 62011;
  while (::getpwuid(id) != nullptr || ::getgrgid(id) != nullptr) ++id;
  return id;
}

// A file's content and inode.
std::pair<std::string, ino_t> identity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {contents(path), info.st_ino};
}

int kernelSetting(const char* name) {
  int value = 0;
  std::ifstream((std::string("/proc/sys/fs/") + name)) >> value;
  return value;
}

// In a sticky folder that others may write to, a symbolic link or a file that another user planted
// (owned by neither the exporter nor the folder's owner) would let that user choose where an export
// writes or read what it wrote: refused, where the kernel's protections (fs.protected_symlinks,
// fs.protected_regular) refuse a plain open, and also where the system has them off. An export is
// refused wherever a plain open for writing with creation by the same user is.
TEST(TextFileWriter, RefusesALinkOrFileThatAnotherUserPlantedInAStickyFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as two other users";
  const uid_t kPlanter = 65534;
  const uid_t kExporter = unusedId();
  constexpr gid_t kShared = 65534;
  const int symlinks = kernelSetting("protected_symlinks");
  const int regular = kernelSetting("protected_regular");
  struct Case {
    const char* what;
    uid_t exporter;
    std::function<std::string(const qvtest::TempFolder&)> plant;  // the path exported to
    std::string file;  // the file the path leads to (relative), "" for one not made yet
    bool refused;      // the export, which leaves that file as it was
    bool openRefused;  // a plain open for writing with creation, with the system's settings
  };
  const auto planted = [](const qvtest::TempFolder& folder, const std::string& name,
                          const std::string& target, uid_t owner) {
    const std::string link = (folder.path() / "sticky" / name).string();
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(::lchown(link.c_str(), owner, owner), 0);
    return link;
  };
  const std::vector<Case> cases = {
      {"another user's link to the exporter's file", kExporter,
       [&](const qvtest::TempFolder& f) {
         return planted(f, "link.json", (f.path() / "home/own.json"), kPlanter);
       },
       "home/own.json", true, symlinks >= 1},
      {"another user's link to a file of root, exported by root", 0,
       [&](const qvtest::TempFolder& f) {
         return planted(f, "link.json", (f.path() / "root.json"), kPlanter);
       },
       "root.json", true, symlinks >= 1},
      {"another user's link to a file not made yet in the exporter's folder", kExporter,
       [&](const qvtest::TempFolder& f) {
         return planted(f, "link.json", (f.path() / "home/new.json"), kPlanter);
       },
       "", true, symlinks >= 1},
      {"another user's file, writable by all", kExporter,
       [&](const qvtest::TempFolder& f) {
         const std::string file = f.write("sticky/file.json", "planted");
         EXPECT_EQ(::chown(file.c_str(), kPlanter, kPlanter), 0);
         EXPECT_EQ(::chmod(file.c_str(), 0666), 0);
         return file;
       },
       "sticky/file.json", true, regular >= 1},
      {"the exporter's own link", kExporter,
       [&](const qvtest::TempFolder& f) {
         return planted(f, "link.json", (f.path() / "home/own.json"), kExporter);
       },
       "home/own.json", false, false},
      {"a link of the folder's owner", kExporter,
       [&](const qvtest::TempFolder& f) { return planted(f, "link.json", (f.path() / "home/own.json"), 0); },
       "home/own.json", false, false},
      // Such a folder is left to its group at the usual level 1.
      {"another user's file in a sticky folder of a group", kExporter,
       [&](const qvtest::TempFolder& f) {
         const std::string file = f.write("group/file.json", "planted");
         EXPECT_EQ(::chown((f.path() / "group").c_str(), 0, kShared), 0);
         EXPECT_EQ(::chmod((f.path() / "group").c_str(), 01770), 0);
         EXPECT_EQ(::chown(file.c_str(), kPlanter, kShared), 0);
         EXPECT_EQ(::chmod(file.c_str(), 0666), 0);
         return file;
       },
       "group/file.json", regular >= 2, regular >= 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    std::filesystem::create_directories(folder.path() / "sticky");
    ASSERT_EQ(::chmod((folder.path() / "sticky").c_str(), 01777), 0);
    const std::string own = folder.write("home/own.json", "own");
    ASSERT_EQ(::chown((folder.path() / "home").c_str(), kExporter, kExporter), 0);
    ASSERT_EQ(::chown(own.c_str(), kExporter, kExporter), 0);
    folder.write("root.json", "root");
    const std::string path = c.plant(folder);
    const std::vector<std::string> planted = names(folder.path() / "sticky");
    const std::string file = c.file.empty() ? "" : (folder.path() / c.file).string();
    const std::pair<std::string, ino_t> before = identity(file);
    const std::vector<gid_t> groups = c.exporter == 0 ? std::vector<gid_t>{} : std::vector<gid_t>{kShared};
    const int exported = asUser(c.exporter, c.exporter, groups, [&] { return exportNew(path); });
    if (exported == kCannotSwitch) GTEST_SKIP() << "the process may not become user " << c.exporter;
    EXPECT_EQ(exported, c.refused ? 1 : 0);
    if (c.refused) {
      EXPECT_EQ(identity(file), before);
    } else {
      EXPECT_EQ(contents(file), "new");
    }
    EXPECT_EQ(names(folder.path() / "home"), std::vector<std::string>{"own.json"});
    EXPECT_EQ(names(folder.path() / "sticky"), planted);
    // What the kernel does with the system's settings, which the export never refuses less than.
    EXPECT_EQ(asUser(c.exporter, c.exporter, groups, [&] { return openForWriting(path); }),
              c.openRefused ? 1 : 0)
        << "fs.protected_symlinks " << symlinks << ", fs.protected_regular " << regular;
  }
}

// A writer in place whose file another writer replaced or removed while it waited for the lock:
// written then, the document would go where the name no longer shows it, under a success. It is
// written where the name leads once the lock is granted.
TEST(TextFileWriter, WritesInPlaceWhereTheNameLeadsOnceItHasTheLock) {
  struct Case {
    const char* what;
    bool secondName;  // else another user's file, written in place by root
    bool removed;     // else replaced
  };
  onBothFileSystems([] {
    for (const Case& c :
         {Case{"a shared file replaced", true, false}, Case{"a shared file removed", true, true},
          Case{"another user's file replaced", false, false}}) {
      SCOPED_TRACE(c.what);
      if (!c.secondName && ::geteuid() != 0) continue;
      qvtest::TempFolder folder;
      const std::string path = folder.write("config.json", "earlier");
      const std::string second = (folder.path() / "second.json").string();
      if (c.secondName) {
        std::filesystem::create_hard_link(path, second);
      } else {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
      }
      const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(held, 0);
      impexp::TextFileWriter writer(path.c_str());
      if (c.removed) {
        ASSERT_EQ(::unlink(path.c_str()), 0);
      } else {
        ASSERT_EQ(::rename(folder.write("other.json", "v0").c_str(), path.c_str()), 0);
      }
      EXPECT_EQ(writer.write("v1", 2), 0);
      EXPECT_EQ(contents(path), "v1");
      char bytes[16] = {};
      EXPECT_EQ(::pread(held, bytes, sizeof bytes, 0), 7);
      EXPECT_EQ(std::string(bytes), "earlier");
      ::close(held);
      EXPECT_EQ(names(folder.path()), c.secondName ? (std::vector<std::string>{"config.json", "second.json"})
                                                   : std::vector<std::string>{"config.json"});
    }
  });
}

// A file that a writer in place holds (exclusively) keeps its name until that writer is done: a
// replacement waits for it, so the document written in place is not one that no name shows.
TEST(TextFileWriter, AReplacementWaitsForAWriterInPlaceOfTheFile) {
  qvtest::TempFolder folder;
  const std::string path = folder.write("config.json", "earlier");
  const int held = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::atomic<int> result{-1};
  std::thread replacing([&] { result = exportNew(path); });
  std::this_thread::sleep_for(std::chrono::milliseconds{100});
  EXPECT_EQ(result, -1);
  EXPECT_EQ(contents(path), "earlier");
  ::flock(held, LOCK_UN);
  replacing.join();
  ::close(held);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(contents(path), "new");
}

// A new path that another user took between the export's start and its write is decided again: in
// a sticky folder that others may write to, that user's file is refused as it would have been at the
// start, not replaced.
TEST(TextFileWriter, DecidesAgainForAPathThatAnotherUserTookMeanwhile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make a file of another user";
  onBothFileSystems([] {
    qvtest::TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
    const std::string path = (folder.path() / "config.json").string();
    impexp::TextFileWriter writer(path.c_str());
    folder.write("config.json", "planted");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    const std::pair<std::string, ino_t> before = identity(path);
    EXPECT_EQ(raised([&] { writer.write("new", 3); }).code, static_cast<int32_t>(0xBFFA0004));
    EXPECT_EQ(identity(path), before);
    EXPECT_EQ(names(folder.path()), std::vector<std::string>{"config.json"});
  });
}

// A write longer than the process's file-size limit is refused before anything changes: in place,
// the kernel would cut it at the limit, leaving the new document's start before the rest of the
// earlier one; its signal would end a process that does not ignore it. The earlier file's length
// does not matter, as the new content ends within the limit.
TEST(TextFileWriter, RefusesAWriteBeyondTheFileSizeLimitBeforeAnythingChanges) {
  constexpr rlim_t kLimit = 1024;
  struct Case {
    const char* what;
    bool inPlace;
    size_t length;
    bool refused;
  };
  const std::string earlier(3551, 'e');
  onBothFileSystems([&] {
    for (const Case& c :
         {Case{"in place", true, 1775, true}, Case{"in place, as long as the limit", true, kLimit, false},
          Case{"in place, shorter", true, 500, false}, Case{"replaced", false, 1775, true},
          Case{"replaced, as long as the limit", false, kLimit, false}}) {
      SCOPED_TRACE(c.what);
      qvtest::TempFolder folder;
      const std::string path = folder.write("config.json", earlier);
      if (c.inPlace) std::filesystem::create_hard_link(path, folder.path() / "second.json");
      const std::string document(c.length, 'n');
      const auto limited = [&](const std::string& to) {
        return inChild([&] {
          ::signal(SIGXFSZ, SIG_DFL);
          const struct rlimit limit { kLimit, kLimit };
          if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
          return exportNew(to, document);
        });
      };
      EXPECT_EQ(limited(path), c.refused ? 1 : 0);
      const std::string now = contents(path);
      EXPECT_TRUE(now == (c.refused ? earlier : document))
          << now.size() << " bytes: " << now.substr(0, 4) << "..."
          << now.substr(now.size() - std::min<size_t>(now.size(), 4));
      if (c.refused) {
        EXPECT_EQ(limited((folder.path() / "new.json").string()), 1);
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "new.json"));
      }
    }
  });
}

// The room of a longer document is taken without changing the file's size, so a reader without a
// lock (or a kill) meets the earlier document there, not one followed by NUL bytes.
TEST(TextFileWriter, TakesTheRoomOfAnInPlaceWriteWithoutChangingTheFile) {
  static std::string watched;
  static std::string seen;
  qvtest::TempFolder folder;
  watched = folder.write("config.json", "earlier");
  std::filesystem::create_hard_link(watched, folder.path() / "second.json");
  impexp::onInPlaceRoomReservedForTesting([] { seen = contents(watched); });
  const std::string document(1000, 'n');
  impexp::TextFileWriter(watched.c_str()).write(document.data(), document.size());
  impexp::onInPlaceRoomReservedForTesting(nullptr);
  EXPECT_EQ(seen, "earlier");
  EXPECT_EQ(contents(watched), document);
}

}  // namespace
