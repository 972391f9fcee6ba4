// Reads a configuration file whole, bytes unchanged. The file is opened at construction, so a file
// that cannot be opened fails the operation before anything else happens.
#pragma once

#include <string>

namespace impexp {

class TextFileReader {
 public:
  // Accepts only a regular file; throws 0xBFFA0003 otherwise (a null or empty path included).
  explicit TextFileReader(const char* path);
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;
  virtual std::string read();
  virtual ~TextFileReader();

  // Larger files are refused before anything is allocated for them.
  static constexpr long long kMaxSize = 64ll * 1024 * 1024;

 private:
  std::string path_;
  int descriptor_ = -1;
};

}  // namespace impexp
