// The error-description reader on arbitrary file contents: it ends, reports only its own failure
// code, and leaves no partial description behind a failure.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "errors/Status.h"
#include "xlator/yqErrorsParser.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

const std::string& scratchFile() {
  static const std::string path = [] {
    char pattern[] = "/tmp/qvfuzzerrorsXXXXXX";
    const int fd = ::mkstemp(pattern);
    require(fd >= 0);
    ::close(fd);
    std::atexit([] { std::remove(scratchFile().c_str()); });
    return std::string(pattern);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first four bytes are the code sought, the rest is the file.
  if (size < 4) return 0;
  int32_t code;
  std::memcpy(&code, data, 4);
  FILE* file = std::fopen(scratchFile().c_str(), "wb");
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
