// Writes a configuration file in one piece, bytes unchanged. Nothing at the path changes before
// write: a path that did not exist is created only with the whole content, and an existing file keeps
// its content until then. The content goes into a new file beside the target that takes the target's
// name only once every byte is on the disk, so a write that fails (a full disk, a size limit) leaves
// the earlier file as it was, or no file. The new file has the owner, group and mode of the one it
// replaces (not its access-control list or extended attributes). A target that another name shares (a
// symbolic link, a second hard link), that another user owns, whose group or mode the process may not
// give a new file, or whose folder takes no new file is written in place, so it stays what those
// names see and who may use it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace impexp {

class TextFileWriter {
 public:
  // Accepts only a regular file or a path that a new one can take; throws 0xBFFA0004 otherwise (a
  // null or empty path included).
  explicit TextFileWriter(const char* path);
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  // Replaces the whole content with the `length` bytes; returns 0 or throws 0xBFFA0004 (also when
  // the folder of a file just replaced cannot be synchronized: the new file is then in place).
  virtual int32_t write(const char* bytes, size_t length);
  // A new file that never got its content goes with the writer.
  virtual ~TextFileWriter();

 private:
  void replace(const char* bytes, size_t length);
  void writeInPlace(const char* bytes, size_t length);

  std::string path_;
  // Where the bytes go: the new file while it has a name of its own, else the target.
  int descriptor_ = -1;
  // The new file's own name; empty when the target is written in place or has been replaced.
  std::string replacement_;
  // The permissions the new file is to have.
  mode_t mode_ = 0;
};

}  // namespace impexp
