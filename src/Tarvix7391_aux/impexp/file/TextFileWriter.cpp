#include "impexp/file/TextFileWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <thread>
#include <tuple>

#include "impexp/file/RegularFile.h"
#include "impexp/file/TextFileWriterTesting.h"
#include "qvslid/utilities/IviErrors.h"
#include "zqivi/Raise.h"

namespace impexp {

namespace {

constexpr const char* kFile = "impexp/file/TextFileWriter";
// As many symbolic links as the kernel follows in one path.
constexpr int kMaxLinks = 40;
// How often the way to write is decided again when another writer changed what the name holds
// between two steps.
constexpr int kMaxDecisions = 40;
// How long a write waits for other writers' locks: a holder that keeps one longer fails the export
// instead of hanging it.
constexpr std::chrono::seconds kLockWait{10};

std::atomic<bool> plainFileSystem{false};
std::atomic<void (*)()> reservedHook{nullptr};

[[noreturn]] void fail(const std::string& path, int32_t line) {
  zqivi::raise(ivierrors::ERR_WRITING_FILE, "ivierrors::ERR_WRITING_FILE", kFile, line,
               [&](qverr_JsonCursor& cursor) { cursor.addStringUsage("kUsageTypeFilePath", path); });
}

bool writeAllAt(int descriptor, const char* bytes, size_t length, off_t offset) {
  size_t done = 0;
  while (done < length) {
    const ssize_t put = ::pwrite(descriptor, bytes + done, length - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// The folder part of a path (with its slash, or "." for none) and the name after it.
std::pair<std::string, std::string> split(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// A name in the folder that nobody can foresee, `.NAME.XXXXXX` (NAME cut so that it stays within
// the longest name a folder takes), for which `make` answers success; -1 when it fails for another
// reason than an existing name.
template <typename Make>
int underHiddenName(const std::string& name, std::string& hidden, Make make) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr size_t kRandom = 6;
  std::string candidate = "." + name.substr(0, NAME_MAX - 2 - kRandom) + "." + std::string(kRandom, 'X');
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[kRandom];
    ssize_t got = 0;
    do {
      got = ::getrandom(random, sizeof random, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof random)) return -1;
    for (size_t i = 0; i < kRandom; ++i)
      candidate[candidate.size() - kRandom + i] = kLetters[random[i] % (sizeof kLetters - 1)];
    const int made = make(candidate.c_str());
    if (made >= 0) {
      hidden = candidate;
      return made;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

std::string procPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// Whether a file without a name can be given one: through its /proc entry, which needs no privilege.
bool linkable(int descriptor) {
  struct stat own {};
  struct stat seen {};
  return ::fstat(descriptor, &own) == 0 && ::stat(procPath(descriptor).c_str(), &seen) == 0 &&
         own.st_dev == seen.st_dev && own.st_ino == seen.st_ino;
}

// A list or value whose size may change between asking for it and reading it, read whole.
template <typename Read>
bool readWhole(std::string& text, Read read) {
  for (;;) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return false;
    text.resize(static_cast<size_t>(size));
    const ssize_t got = size == 0 ? 0 : read(text.data(), text.size());
    if (got >= 0) {
      text.resize(static_cast<size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

// A file's extended attributes, sorted; a file system that keeps none gives none. False when one
// cannot be read (then the file cannot be reproduced).
bool readAttributes(int descriptor, TextFileWriter::Attributes& attributes) {
  attributes.clear();
  std::string list;
  if (!readWhole(list, [&](char* into, size_t size) { return ::flistxattr(descriptor, into, size); }))
    return errno == ENOTSUP;
  // The names, each ended by a NUL.
  for (size_t start = 0; start < list.size();) {
    const size_t end = std::min(list.find('\0', start), list.size());
    std::string name = list.substr(start, end - start);
    start = end + 1;
    std::string value;
    if (!readWhole(value, [&](char* into, size_t size) {
          return ::fgetxattr(descriptor, name.c_str(), into, size);
        }))
      return false;
    attributes.emplace_back(std::move(name), std::move(value));
  }
  std::sort(attributes.begin(), attributes.end());
  return true;
}

// Makes the file's extended attributes exactly `wanted` (sorted), access-control list included, and
// reads them back; false when the process may not.
bool giveAttributes(int descriptor, const TextFileWriter::Attributes& wanted) {
  TextFileWriter::Attributes has;
  if (!readAttributes(descriptor, has)) return false;
  if (has == wanted) return true;
  for (const auto& [name, value] : has) {
    const auto same = std::lower_bound(wanted.begin(), wanted.end(), std::make_pair(name, std::string()));
    if ((same == wanted.end() || same->first != name) && ::fremovexattr(descriptor, name.c_str()) != 0)
      return false;
  }
  for (const auto& attribute : wanted) {
    if (!std::binary_search(has.begin(), has.end(), attribute) &&
        ::fsetxattr(descriptor, attribute.first.c_str(), attribute.second.data(), attribute.second.size(),
                    0) != 0)
      return false;
  }
  return readAttributes(descriptor, has) && has == wanted;
}

// Gives the new file the owner, group, mode and extended attributes of the one it replaces, or
// answers false when the process may not (then the target is written in place). Through the
// descriptor, so that nothing but the new file changes; chown first, as it clears the set-id bits,
// and chmod drops set-group-id silently for a group the process is not in, so the outcome is read
// back. The access-control list after the mode: its mask is the mode's group bits, as on the target.
bool reproduce(int descriptor, const struct stat& target, const TextFileWriter::Attributes& attributes) {
  const mode_t mode = target.st_mode & 07777;
  struct stat made {};
  return ::fchown(descriptor, target.st_uid, target.st_gid) == 0 && ::fchmod(descriptor, mode) == 0 &&
         giveAttributes(descriptor, attributes) && ::fstat(descriptor, &made) == 0 &&
         made.st_uid == target.st_uid && made.st_gid == target.st_gid && (made.st_mode & 07777) == mode;
}

// The level of the kernel's protection of regular files in sticky folders (fs.protected_regular);
// the strictest where it cannot be read.
int protectedRegularLevel() {
  int level = 2;
  std::ifstream setting("/proc/sys/fs/protected_regular");
  return setting >> level ? level : 2;
}

// Whether the kernel's protections of sticky folders that others may add to (fs.protected_symlinks,
// fs.protected_regular) refuse this process `entry` of the folder, a symbolic link to follow or a
// file to open for writing: one that neither the process nor the folder's owner owns. Applied also
// where the system has them off, as such a link or file, planted by another user, would choose where
// an export goes or who reads it; in a folder only its group may add to, to a file as the system's
// level has it.
bool stickyFolderRefuses(int folder, const struct stat& entry) {
  struct stat info {};
  if (::fstat(folder, &info) != 0) return true;
  if ((info.st_mode & S_ISVTX) == 0 || entry.st_uid == ::geteuid() || entry.st_uid == info.st_uid)
    return false;
  if ((info.st_mode & S_IWOTH) != 0) return true;
  return S_ISREG(entry.st_mode) && (info.st_mode & S_IWGRP) != 0 && protectedRegularLevel() >= 2;
}

// Whether the process's file-size limit is below `length`: the kernel would cut a write there (and
// send SIGXFSZ), in place as in a new file.
bool beyondSizeLimit(size_t length) {
  struct rlimit limit {};
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && length > limit.rlim_cur;
}

// A lock of `kind` on the file; a file system that locks nothing is written unlocked. Asked for
// often, so that readers that come and go keep no writer out for long.
bool lock(int descriptor, int kind, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (::flock(descriptor, kind | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds{1});
  }
}

// Takes the room of the new content before the earlier content changes, so that a full file system
// fails here; the size stays, so a reader (or a kill) never meets bytes that neither document has.
// Where the file system reserves no space, the part beyond the earlier end is written first, which
// takes that room the same way.
bool reserve(int descriptor, const char* bytes, size_t length, off_t earlier) {
  if (length == 0) return true;
  if (!plainFileSystem) {
    int result = 0;
    do {
      result = ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    if (result == 0) return true;
    if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT) return false;
  }
  const size_t kept = std::min(length, static_cast<size_t>(earlier));
  return writeAllAt(descriptor, bytes + kept, length - kept, static_cast<off_t>(kept));
}

}  // namespace

void pretendPlainFileSystemForTesting(bool plain) { plainFileSystem = plain; }

void onInPlaceRoomReservedForTesting(void (*hook)()) { reservedHook = hook; }

TextFileWriter::TextFileWriter(const char* path) : path_(path != nullptr ? path : "") {
  bool decided = false;
  try {
    // A longer path is refused as the reader refuses it, though the folders could be walked apart.
    decided = !path_.empty() && !isTooLongAPath(path_) && decide();
  } catch (...) {
    release();
    throw;
  }
  if (!decided) {
    release();
    fail(path_, 25);
  }
}

TextFileWriter::~TextFileWriter() { release(); }

void TextFileWriter::release() {
  discardNewFile();
  if (target_ >= 0) ::close(target_);
  target_ = -1;
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

bool TextFileWriter::decide() {
  for (int round = 0; round < kMaxDecisions; ++round) {
    discardNewFile();
    if (target_ >= 0) ::close(target_);
    target_ = -1;
    const Found found = resolve();
    if (found == Found::kRefused) return false;
    // The kernel follows the path itself, with its own protections, and must reach what the walk
    // reached: a link under /proc that names no path (a file without a name), or a link changed
    // since, leads elsewhere. Not truncated here: the content goes only when the new text is written.
    const int opened = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (found == Found::kNothing) {
      if (opened >= 0) {
        struct stat seen {};
        const bool regular = ::fstat(opened, &seen) == 0 && S_ISREG(seen.st_mode);
        ::close(opened);
        if (!regular) return false;
        continue;
      }
      if (errno != ENOENT) return false;
      // Made as any new file there is made; it takes the name only with its whole content.
      startNewFile(0666);
      struct stat made {};
      if (descriptor_ < 0 || ::fstat(descriptor_, &made) != 0) return false;
      way_ = Way::kCreate;
      mode_ = made.st_mode & 07777;
      return true;
    }
    if (opened < 0) {
      if (errno == ENOENT) continue;
      return false;
    }
    target_ = opened;
    struct stat file {};
    if (::fstat(target_, &file) != 0 || !S_ISREG(file.st_mode)) return false;
    if (!namesTarget()) continue;
    if (stickyFolderRefuses(folder_, file)) return false;
    Attributes attributes;
    if (file.st_nlink == 1 && file.st_uid == ::geteuid() && readAttributes(target_, attributes)) {
      // Readable by the owner alone until it has the target's owner, group and permissions.
      startNewFile(0600);
      if (descriptor_ >= 0 && reproduce(descriptor_, file, attributes)) {
        way_ = Way::kReplace;
        mode_ = file.st_mode & 07777;
        attributes_ = std::move(attributes);
        return true;
      }
      discardNewFile();
    }
    way_ = Way::kInPlace;
    return true;
  }
  return false;
}

TextFileWriter::Found TextFileWriter::resolve() {
  auto [folder, name] = split(path_);
  if (!openFolder(folder, AT_FDCWD)) return Found::kRefused;
  name_ = std::move(name);
  for (int links = 0;; ++links) {
    if (name_.empty()) return Found::kRefused;
    // Held while it is looked at, so that the checks and the text read are of one entry.
    const int entry = ::openat(folder_, name_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (entry < 0) return errno == ENOENT ? Found::kNothing : Found::kRefused;
    struct stat info {};
    const bool known = ::fstat(entry, &info) == 0;
    std::string target(PATH_MAX, '\0');
    ssize_t length = -1;
    // The file a symbolic link names is the one written; a relative link from the link's folder.
    if (known && S_ISLNK(info.st_mode) && links < kMaxLinks && !stickyFolderRefuses(folder_, info))
      length = ::readlinkat(entry, "", target.data(), target.size());
    ::close(entry);
    if (known && S_ISREG(info.st_mode)) return Found::kFile;
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return Found::kRefused;
    target.resize(static_cast<size_t>(length));
    std::tie(folder, name) = split(target);
    if (!openFolder(folder, folder_)) return Found::kRefused;
    name_ = std::move(name);
  }
}

bool TextFileWriter::openFolder(const std::string& folder, int base) {
  bool readable = true;
  int opened = ::openat(base, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder the process may add to but not list is still a place for the new file.
  if (opened < 0 && errno == EACCES) {
    readable = false;
    opened = ::openat(base, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (opened < 0) return false;
  if (folder_ >= 0) ::close(folder_);
  folder_ = opened;
  folderReadable_ = readable;
  return true;
}

bool TextFileWriter::namesTarget() const {
  struct stat held {};
  struct stat named {};
  return ::fstat(target_, &held) == 0 &&
         ::fstatat(folder_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

void TextFileWriter::startNewFile(mode_t mode) {
  descriptor_ = -1;
  if (!plainFileSystem) {
    const int unnamed = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (unnamed >= 0 && linkable(unnamed)) {
      descriptor_ = unnamed;
      return;
    }
    if (unnamed >= 0) ::close(unnamed);
  }
  descriptor_ = underHiddenName(name_, hidden_, [&](const char* candidate) {
    return ::openat(folder_, candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  });
}

void TextFileWriter::discardNewFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  if (!hidden_.empty()) ::unlinkat(folder_, hidden_.c_str(), 0);
  hidden_.clear();
}

bool TextFileWriter::giveName() {
  // A new path is taken only while it is free (EEXIST otherwise); an existing file is replaced
  // through a hidden name, which lives only until the rename.
  if (hidden_.empty()) {
    const std::string unnamed = procPath(descriptor_);
    const auto link = [&](const char* name) {
      return ::linkat(AT_FDCWD, unnamed.c_str(), folder_, name, AT_SYMLINK_FOLLOW);
    };
    if (way_ == Way::kCreate) return link(name_.c_str()) == 0;
    if (underHiddenName(name_, hidden_, link) < 0) return false;
  } else if (way_ == Way::kCreate) {
    const int renamed = ::renameat2(folder_, hidden_.c_str(), folder_, name_.c_str(), RENAME_NOREPLACE);
    // A file system that cannot refuse to replace takes the plain rename.
    if (renamed != 0 && errno != EINVAL) return false;
    if (renamed == 0) {
      hidden_.clear();
      return true;
    }
  }
  if (::renameat(folder_, hidden_.c_str(), folder_, name_.c_str()) != 0) return false;
  hidden_.clear();
  return true;
}

int32_t TextFileWriter::write(const char* bytes, size_t length) {
  if (descriptor_ < 0 && target_ < 0) fail(path_, 44);
  if (beyondSizeLimit(length)) fail(path_, 44);
  const Deadline deadline = std::chrono::steady_clock::now() + kLockWait;
  for (int round = 0;; ++round) {
    const bool done =
        way_ == Way::kInPlace ? writeInPlace(bytes, length, deadline) : replace(bytes, length, deadline);
    if (done) return 0;
    // Another writer changed what the name holds since this one decided: decided again for that.
    if (round == kMaxDecisions || !decide()) fail(path_, 44);
  }
}

bool TextFileWriter::replace(const char* bytes, size_t length, Deadline deadline) {
  // The mode and attributes again once written, as a write clears the set-id bits and file
  // capabilities. On the disk before it takes the target's name, and the name on the disk before the
  // answer, so that a success survives a power loss.
  if (!writeAllAt(descriptor_, bytes, length, 0) || ::fchmod(descriptor_, mode_) != 0 ||
      (way_ == Way::kReplace && !giveAttributes(descriptor_, attributes_)) || ::fsync(descriptor_) != 0) {
    discardNewFile();
    fail(path_, 44);
  }
  if (way_ == Way::kReplace && !holdNamedTarget(deadline)) return false;
  const bool given = giveName();
  const bool taken = !given && way_ == Way::kCreate && errno == EEXIST;
  if (way_ == Way::kReplace) ::flock(target_, LOCK_UN);
  if (taken) return false;
  if (!given) {
    discardNewFile();
    fail(path_, 44);
  }
  // From here the new file is the target, so a further write goes in place.
  if (target_ >= 0) ::close(target_);
  target_ = descriptor_;
  descriptor_ = -1;
  way_ = Way::kInPlace;
  const bool synced = folderReadable_ ? ::fsync(folder_) == 0 : ::syncfs(target_) == 0;
  if (!synced) fail(path_, 44);
  return true;
}

bool TextFileWriter::holdNamedTarget(Deadline deadline) {
  for (int round = 0; round < kMaxDecisions; ++round) {
    if (!lock(target_, LOCK_SH, deadline)) fail(path_, 44);
    if (namesTarget()) return true;
    ::flock(target_, LOCK_UN);
    // Another export replaced the file since. The file it left is replaced the same way when it is
    // like the one decided on, as two exports of one user replace each other's (else the way is
    // decided again): otherwise the one that renames less often would start over without end.
    const int successor =
        ::openat(folder_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (successor < 0) return false;
    struct stat was {};
    struct stat now {};
    Attributes attributes;
    const bool alike = ::fstat(target_, &was) == 0 && ::fstat(successor, &now) == 0 && S_ISREG(now.st_mode) &&
                       now.st_nlink == 1 && now.st_uid == was.st_uid && now.st_gid == was.st_gid &&
                       (now.st_mode & 07777) == mode_ && readAttributes(successor, attributes) &&
                       attributes == attributes_;
    ::close(target_);
    target_ = successor;
    if (!alike) return false;
  }
  return false;
}

bool TextFileWriter::writeInPlace(const char* bytes, size_t length, Deadline deadline) {
  if (!lock(target_, LOCK_EX, deadline)) fail(path_, 44);
  // Another export may have replaced or removed the file while this one waited: written now, the
  // document would go where no name shows it.
  if (!namesTarget()) {
    ::flock(target_, LOCK_UN);
    return false;
  }
  // Written over the earlier content and cut to its length last, so that the file never goes empty
  // on the way.
  struct stat file {};
  bool done = ::fstat(target_, &file) == 0;
  if (done && !reserve(target_, bytes, length, file.st_size)) {
    // What the reservation added goes again; the earlier content is untouched.
    (void)::ftruncate(target_, file.st_size);
    done = false;
  }
  if (done) {
    if (void (*hook)() = reservedHook.load()) hook();
  }
  done = done && writeAllAt(target_, bytes, length, 0) &&
         ::ftruncate(target_, static_cast<off_t>(length)) == 0 && ::fsync(target_) == 0;
  ::flock(target_, LOCK_UN);
  if (!done) fail(path_, 44);
  return true;
}

}  // namespace impexp
