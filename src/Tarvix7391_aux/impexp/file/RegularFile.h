// Opening a configuration file: only a regular file is taken, and the open never blocks (a FIFO or a
// device named by the caller cannot hang or stream for ever).
#pragma once

#include <string>

namespace impexp {

// Whether the kernel refuses `path` as too long (PATH_MAX bytes or more): the reader and the writer
// refuse it alike.
bool isTooLongAPath(const std::string& path);

// The descriptor of the regular file at `path` (relative to the folder `folder`, or AT_FDCWD),
// opened with `flags` (plus non-blocking and close-on-exec), or -1.
int openRegularFile(int folder, const char* path, int flags);

}  // namespace impexp
