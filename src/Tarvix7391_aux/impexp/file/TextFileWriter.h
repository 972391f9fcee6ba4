// Writes a configuration file in one piece, bytes unchanged. The file is created at construction
// when it is absent; an existing file keeps its content until write, so a failure before the write
// leaves it intact. The new content goes into a file beside the target that replaces it only once
// every byte is written, so a write that fails (a full disk, a size limit) leaves the earlier file
// as it was. A target that another name shares (a symbolic link, a second hard link), that another
// user owns, or whose folder takes no new file is written in place, so it stays what those names see.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace impexp {

class TextFileWriter {
 public:
  // Accepts only a regular file; throws 0xBFFA0004 otherwise (a null or empty path included).
  explicit TextFileWriter(const char* path);
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  // Replaces the whole content with the `length` bytes; returns 0 or throws 0xBFFA0004.
  virtual int32_t write(const char* bytes, size_t length);
  virtual ~TextFileWriter();

 private:
  // False when the replacement file cannot be made; throws when it fails after that.
  bool replace(const char* bytes, size_t length);
  void writeInPlace(const char* bytes, size_t length);

  std::string path_;
  int descriptor_ = -1;
  bool replaceable_ = false;
  mode_t mode_ = 0;
};

}  // namespace impexp
