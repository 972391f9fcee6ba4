/*
 * Opens with openat and checks the opened descriptor itself, not the path, before handing it back.
 */
#include "impexp/file/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace impexp {

bool isTooLongAPath(const std::string& path) { return path.size() >= PATH_MAX; }

int openRegularFile(int folder, const char* path, int flags) {
  const int descriptor = ::openat(folder, path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) return -1;
  struct stat info {};
  // Closed before -1 is answered, so a refused file leaks no descriptor.
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

}  // namespace impexp
