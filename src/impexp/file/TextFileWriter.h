// Writes a configuration file in one piece, bytes unchanged. The file is created at construction
// when it is absent; an existing file keeps its content until write, so a failure before the write
// leaves it intact.
#pragma once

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
  std::string path_;
  int descriptor_ = -1;
};

}  // namespace impexp
