#include "impexp/file/TextFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

// A hidden name in the target's folder, so that the rename stays within one file system.
std::string temporaryTemplate(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, start) + "." + path.substr(start) + ".XXXXXX";
}

}  // namespace

TextFileWriter::TextFileWriter(const char* path) : path_(path != nullptr ? path : "") {
  if (path_.empty()) fail(path_, 25);
  // Not truncated here: the content goes only when the new text is written.
  descriptor_ = openRegularFile(path_.c_str(), O_WRONLY | O_CREAT);
  if (descriptor_ < 0) fail(path_, 25);
  struct stat file {};
  struct stat name {};
  if (::fstat(descriptor_, &file) == 0 && ::lstat(path_.c_str(), &name) == 0) {
    replaceable_ = !S_ISLNK(name.st_mode) && file.st_nlink == 1 && file.st_uid == ::geteuid();
    mode_ = file.st_mode & 07777;
  }
}

TextFileWriter::~TextFileWriter() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

int32_t TextFileWriter::write(const char* bytes, size_t length) {
  if (!replaceable_ || !replace(bytes, length)) writeInPlace(bytes, length);
  return 0;
}

bool TextFileWriter::replace(const char* bytes, size_t length) {
  std::string temporary = temporaryTemplate(path_);
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return false;
  // On the disk before it takes the target's name, with the target's permissions.
  bool written =
      writeAll(descriptor, bytes, length) && ::fchmod(descriptor, mode_) == 0 && ::fsync(descriptor) == 0;
  written = ::close(descriptor) == 0 && written;
  if (!written || ::rename(temporary.c_str(), path_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    fail(path_, 44);
  }
  return true;
}

void TextFileWriter::writeInPlace(const char* bytes, size_t length) {
  if (::ftruncate(descriptor_, 0) != 0 || ::lseek(descriptor_, 0, SEEK_SET) != 0 ||
      !writeAll(descriptor_, bytes, length)) {
    fail(path_, 44);
  }
}

}  // namespace impexp
