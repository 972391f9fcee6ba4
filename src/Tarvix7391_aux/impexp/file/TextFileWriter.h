// Writes a configuration file in one piece, bytes unchanged. Nothing at the path changes before
// write: a path that did not exist is created only with the whole content, and an existing file
// keeps its content until then. The content goes into a new file without a name in the target's
// folder (where the file system has none such, a hidden `.NAME.XXXXXX` beside it) that takes the
// target's name only once every byte is on the disk, so a write that fails (a full disk, a size
// limit) leaves the earlier file as it was, or no file. A symbolic link is followed to the file it
// names, which is replaced (or created) as a plain file is; the link stays a link. The kernel opens
// the path itself, links and its protections included, and what it opens must be the file the name
// holds; a link or a file that another user owns in a sticky folder that others may write to is
// refused, as the kernel's protections refuse it, also where the system has them off. The new file
// has the owner, group, mode and extended attributes (access-control list included) of the one it
// replaces. A target that another name shares (a second hard link), that another user owns, whose
// group, mode or attributes the process may not give a new file, or whose folder takes no new file
// is written in place, so it stays what those names see and who may use it: under an exclusive
// `flock`, taken while the name still holds the file, with its new length reserved (the size
// unchanged) before its content changes, so that a full disk leaves the earlier content and two
// writers never mix their documents. A write longer than the process's file-size limit is refused
// before anything changes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace impexp {

class TextFileWriter {
 public:
  // Accepts only a regular file or a path that a new one can take; throws 0xBFFA0004 otherwise (a
  // null or empty path, or one of PATH_MAX bytes or more, included).
  explicit TextFileWriter(const char* path);
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  // Replaces the whole content with the `length` bytes; returns 0 or throws 0xBFFA0004 (also when
  // the folder of a file just replaced cannot be synchronized: the new file is then in place).
  virtual int32_t write(const char* bytes, size_t length);
  // A new file that never got its content goes with the writer.
  virtual ~TextFileWriter();

  // Names and values of a file's extended attributes.
  using Attributes = std::vector<std::pair<std::string, std::string>>;

 private:
  enum class Way { kCreate, kReplace, kInPlace };
  enum class Found { kNothing, kFile, kRefused };
  using Deadline = std::chrono::steady_clock::time_point;

  bool decide();
  Found resolve();
  bool openFolder(const std::string& folder, int base);
  bool namesTarget() const;
  // Holds the file the name holds shared, so that a writer in place, which holds it exclusively once
  // it has checked that it is named, writes a file that keeps its name until it is done; false when
  // the way is to be decided again.
  bool holdNamedTarget(Deadline deadline);
  void startNewFile(mode_t mode);
  void discardNewFile();
  void release();
  bool giveName();
  bool replace(const char* bytes, size_t length, Deadline deadline);
  bool writeInPlace(const char* bytes, size_t length, Deadline deadline);

  std::string path_;
  // The folder that holds the file's name, symbolic links followed, and that name in it.
  int folder_ = -1;
  // Whether the folder could be opened for reading, so that it can be synchronized.
  bool folderReadable_ = false;
  std::string name_;
  Way way_ = Way::kInPlace;
  // The file the name holds, as the kernel opened it through the path (none for a new path).
  int target_ = -1;
  // The new file until it has the target's name.
  int descriptor_ = -1;
  // The new file's hidden name in the folder while it has one (never, where it can be made unnamed).
  std::string hidden_;
  // What the new file is to have once written: permissions, and those extended attributes of the
  // file it replaces that a write may clear.
  mode_t mode_ = 0;
  Attributes attributes_;
};

}  // namespace impexp
