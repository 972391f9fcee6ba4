// The error-description reader on arbitrary file contents: it ends, reports only its own failure
// code, and leaves no partial description behind a failure.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "errors/Status.h"
#include "xlator/yqErrorsParser.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

// One file in memory for the whole run, named through /proc: each input rewrites it in place, so an
// input costs no file made, synced or removed; the reader still opens, checks and reads a file.
struct ScratchFile {
  ScratchFile() {
    fd = ::memfd_create("qvfuzzerrors", MFD_CLOEXEC);
    require(fd >= 0);
    const int length = std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    require(length > 0 && static_cast<size_t>(length) < sizeof path);
  }
  ~ScratchFile() { ::close(fd); }

  void hold(const uint8_t* data, size_t size) const {
    require(::ftruncate(fd, 0) == 0);
    size_t written = 0;
    while (written < size) {
      const ssize_t n = ::pwrite(fd, data + written, size - written, static_cast<off_t>(written));
      require(n > 0);
      written += static_cast<size_t>(n);
    }
  }

  int fd = -1;
  char path[64] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first four bytes are the code sought, the rest is the file.
  if (size < 4) return 0;
  static const ScratchFile scratch;
  int32_t code;
  std::memcpy(&code, data, 4);
  scratch.hold(data + 4, size - 4);

  qverr::Status status;
  qvhtl::String out;
  yqErrorsParser::findInFile(scratch.path, code, out, status);
  require(status.code == 0 || status.code == -52006);
  if (status.code != 0) require(out.empty());
  qverr_freeStatus(&status);
  return 0;
}
