/*
 * The constructor opens the named file and raises the read-file error with the path when it is
 * empty, too long or cannot be opened. read() sizes a string from the file's end offset, rewinds,
 * and fills the string with read calls, retrying on EINTR. The destructor closes the descriptor.
 */
#include "impexp/file/TextFileReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "impexp/file/RegularFile.h"
#include "qvslid/utilities/IviErrors.h"
#include "zqivi/Raise.h"

namespace impexp {

namespace {

constexpr const char* kFile = "impexp/file/TextFileReader";

[[noreturn]] void failOpen(const std::string& path) {
  zqivi::raise(ivierrors::ERR_READING_FILE, "ivierrors::ERR_READING_FILE", kFile, 20,
               [&](qverr_JsonCursor& cursor) { cursor.addStringUsage("kUsageTypeFilePath", path); });
}

[[noreturn]] void failRead(const std::string& path) {
  zqivi::raise(ivierrors::ERR_READING_FILE, "ivierrors::ERR_READING_FILE", kFile, 46,
               [&](qverr_JsonCursor& cursor) {
                 cursor.addComment("Failed to read file");
                 cursor.addStringUsage("kUsageTypeFilePath", path);
               });
}

}  // namespace

// A null path becomes empty and fails as an empty one.
TextFileReader::TextFileReader(const char* path) : path_(path != nullptr ? path : "") {
  if (path_.empty() || isTooLongAPath(path_)) failOpen(path_);
  descriptor_ = openRegularFile(AT_FDCWD, path_.c_str(), O_RDONLY);
  if (descriptor_ < 0) failOpen(path_);
}

TextFileReader::~TextFileReader() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::string TextFileReader::read() {
  const off_t length = ::lseek(descriptor_, 0, SEEK_END);
  // A length above kMaxSize fails before anything is allocated, and the rewind must land at 0
  // because the fill starts from there.
  if (length < 0 || length > kMaxSize || ::lseek(descriptor_, 0, SEEK_SET) != 0) failRead(path_);
  std::string contents(static_cast<size_t>(length), '\0');
  size_t done = 0;
  while (done < contents.size()) {
    const ssize_t got = ::read(descriptor_, contents.data() + done, contents.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // An error, or the file ended before its length: a short read.
    if (got <= 0) failRead(path_);
    done += static_cast<size_t>(got);
  }
  return contents;
}

}  // namespace impexp
