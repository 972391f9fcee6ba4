#include "impexp/file/TextFileWriter.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "impexp/file/RegularFile.h"
#include "qvslid/utilities/IviErrors.h"
#include "zqivi/Raise.h"

namespace impexp {

namespace {

constexpr const char* kFile = "impexp/file/TextFileWriter";

[[noreturn]] void fail(const std::string& path, int32_t line) {
  zqivi::raise(ivierrors::ERR_WRITING_FILE, "ivierrors::ERR_WRITING_FILE", kFile, line,
               [&](qverr_JsonCursor& cursor) { cursor.addStringUsage("kUsageTypeFilePath", path); });
}

bool writeAll(int descriptor, const char* bytes, size_t length) {
  size_t done = 0;
  while (done < length) {
    const ssize_t put = ::write(descriptor, bytes + done, length - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// A new file of a hidden name in the target's folder, so that the rename stays within one file
// system; made as mkostemp makes one (a name nobody can foresee, never an existing one), but with
// `mode` before the umask. Its descriptor and name, or -1.
int createBeside(const std::string& path, mode_t mode, std::string& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr size_t kRandom = 6;
  const size_t slash = path.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  // The target's name cut so that the hidden one stays within the longest name a folder takes.
  std::string candidate = path.substr(0, start) + "." + path.substr(start, NAME_MAX - 2 - kRandom) + "." +
                          std::string(kRandom, 'X');
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[kRandom];
    ssize_t got = 0;
    do {
      got = ::getrandom(random, sizeof random, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof random)) return -1;
    for (size_t i = 0; i < kRandom; ++i)
      candidate[candidate.size() - kRandom + i] = kLetters[random[i] % (sizeof kLetters - 1)];
    const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0) {
      name = candidate;
      return descriptor;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

void discard(int descriptor, std::string& name) {
  ::close(descriptor);
  ::unlink(name.c_str());
  name.clear();
}

// Gives the new file the owner, group and mode of the one it replaces, or answers false when the
// process may not (then the target is written in place). Through the descriptor, so that nothing but
// the new file changes; chown first, as it clears the set-id bits, and chmod drops set-group-id
// silently for a group the process is not in, so the outcome is read back.
bool takeOwnerAndMode(int descriptor, const struct stat& target) {
  const mode_t mode = target.st_mode & 07777;
  struct stat made {};
  return ::fchown(descriptor, target.st_uid, target.st_gid) == 0 && ::fchmod(descriptor, mode) == 0 &&
         ::fstat(descriptor, &made) == 0 && made.st_uid == target.st_uid && made.st_gid == target.st_gid &&
         (made.st_mode & 07777) == mode;
}

// Puts the folder's entries on the disk, the new name among them. A folder that cannot be opened to be
// synchronized has its whole file system synchronized through `file`.
bool syncFolder(const std::string& path, int file) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return ::syncfs(file) == 0;
  const bool synced = ::fsync(descriptor) == 0;
  ::close(descriptor);
  return synced;
}

}  // namespace

TextFileWriter::TextFileWriter(const char* path) : path_(path != nullptr ? path : "") {
  if (path_.empty()) fail(path_, 25);
  struct stat name {};
  if (::lstat(path_.c_str(), &name) != 0 && errno == ENOENT) {
    // Made as any new file there is made; it takes the path only with its whole content.
    const int created = createBeside(path_, 0666, replacement_);
    struct stat made {};
    if (created >= 0 && ::fstat(created, &made) != 0) discard(created, replacement_);
    if (replacement_.empty()) fail(path_, 25);
    descriptor_ = created;
    mode_ = made.st_mode & 07777;
    return;
  }
  // Not truncated here: the content goes only when the new text is written. Created through a
  // dangling symbolic link, which is written in place.
  const int target = openRegularFile(path_.c_str(), O_WRONLY | O_CREAT);
  if (target < 0) fail(path_, 25);
  struct stat file {};
  const bool own = ::fstat(target, &file) == 0 && ::lstat(path_.c_str(), &name) == 0 &&
                   name.st_dev == file.st_dev && name.st_ino == file.st_ino && file.st_nlink == 1 &&
                   file.st_uid == ::geteuid();
  // Readable by the owner alone until it has the target's owner, group and permissions.
  const int replacement = own ? createBeside(path_, 0600, replacement_) : -1;
  if (replacement >= 0 && takeOwnerAndMode(replacement, file)) {
    ::close(target);
    descriptor_ = replacement;
    mode_ = file.st_mode & 07777;
    return;
  }
  if (replacement >= 0) discard(replacement, replacement_);
  descriptor_ = target;
}

TextFileWriter::~TextFileWriter() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!replacement_.empty()) ::unlink(replacement_.c_str());
}

int32_t TextFileWriter::write(const char* bytes, size_t length) {
  if (replacement_.empty()) {
    writeInPlace(bytes, length);
  } else {
    replace(bytes, length);
  }
  return 0;
}

void TextFileWriter::replace(const char* bytes, size_t length) {
  // The mode again once written, as a write clears the set-id bits. On the disk before it takes the
  // target's name, and the name on the disk before the answer, so that a success survives a power
  // loss.
  if (!writeAll(descriptor_, bytes, length) || ::fchmod(descriptor_, mode_) != 0 ||
      ::fsync(descriptor_) != 0 || ::rename(replacement_.c_str(), path_.c_str()) != 0) {
    ::unlink(replacement_.c_str());
    replacement_.clear();
    fail(path_, 44);
  }
  // From here the descriptor is the target's, so a further write goes in place.
  replacement_.clear();
  if (!syncFolder(path_, descriptor_)) fail(path_, 44);
}

void TextFileWriter::writeInPlace(const char* bytes, size_t length) {
  if (::ftruncate(descriptor_, 0) != 0 || ::lseek(descriptor_, 0, SEEK_SET) != 0 ||
      !writeAll(descriptor_, bytes, length) || ::fsync(descriptor_) != 0) {
    fail(path_, 44);
  }
}

}  // namespace impexp
