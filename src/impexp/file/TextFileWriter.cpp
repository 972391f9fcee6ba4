/*
 * Opens or creates the file at construction without truncating it. write then empties it and puts
 * every byte, and each failure raises ERR_WRITING_FILE carrying the path.
 */
#include "impexp/file/TextFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace

TextFileWriter::TextFileWriter(const char* path) : path_(path != nullptr ? path : "") {
  if (path_.empty()) fail(path_, 25);
  // Not truncated here: the content goes only when the new text is written.
  descriptor_ = openRegularFile(path_.c_str(), O_WRONLY | O_CREAT);
  if (descriptor_ < 0) fail(path_, 25);
}

TextFileWriter::~TextFileWriter() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

int32_t TextFileWriter::write(const char* bytes, size_t length) {
  // Truncating alone would leave the offset after earlier content, so the new bytes would land
  // behind a hole; the rewind puts them at the start.
  if (::ftruncate(descriptor_, 0) != 0 || ::lseek(descriptor_, 0, SEEK_SET) != 0) fail(path_, 44);
  size_t done = 0;
  while (done < length) {
    const ssize_t put = ::write(descriptor_, bytes + done, length - done);
    // An interrupted write is retried. A short write loops on for the rest, and zero bytes written
    // counts as failure.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) fail(path_, 44);
    done += static_cast<size_t>(put);
  }
  return 0;
}

}  // namespace impexp
