// The error-description reader on arbitrary file contents: it ends, reports only its own failure
// code, and leaves no partial description behind a failure.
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

// Plain storage: the exit handler that removes the file runs after every static destructor
// registered later, so the name must not be an object that one of them frees.
char scratchPath[4096];

void removeScratchFile() { std::remove(scratchPath); }

const char* scratchFile() {
  if (scratchPath[0] == '\0') {
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || *folder == '\0') folder = "/tmp";
    const int length = std::snprintf(scratchPath, sizeof scratchPath, "%s/qvfuzzerrorsXXXXXX", folder);
    require(length > 0 && static_cast<size_t>(length) < sizeof scratchPath);
    const int fd = ::mkstemp(scratchPath);
    require(fd >= 0);
    ::close(fd);
    std::atexit(removeScratchFile);
  }
  return scratchPath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first four bytes are the code sought, the rest is the file.
  if (size < 4) return 0;
  int32_t code;
  std::memcpy(&code, data, 4);
  FILE* file = std::fopen(scratchFile(), "wb");
  require(file != nullptr);
  require(std::fwrite(data + 4, 1, size - 4, file) == size - 4);
  std::fclose(file);

  qverr::Status status;
  qvhtl::String out;
  yqErrorsParser::findInFile(scratchFile(), code, out, status);
  require(status.code == 0 || status.code == -52006);
  if (status.code != 0) require(out.empty());
  qverr_freeStatus(&status);
  return 0;
}
