// Opening a configuration file: only a regular file is taken, and the open never blocks (a FIFO or a
// device named by the caller cannot hang or stream for ever).
#pragma once

namespace impexp {

// The descriptor of the regular file at `path`, opened with `flags` (plus non-blocking and
// close-on-exec), or -1.
int openRegularFile(const char* path, int flags);

}  // namespace impexp
