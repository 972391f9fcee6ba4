// Feeds every file of the given corpus folders to a fuzz target once; the target aborts on a mismatch.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Defined by the fuzz target linked into this binary. Its return value is ignored, so a seed fails
// only by aborting the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  int total = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // directory_iterator yields entries in an unspecified order. Sorting makes the seed order, and
    // so the first failing seed, the same on every run.
    std::sort(files.begin(), files.end());
    // A folder with no regular files ends the run with status 1 rather than passing with nothing
    // checked.
    if (files.empty()) {
      std::fprintf(stderr, "no seeds in %s\n", argv[i]);
      return 1;
    }
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++total;
    }
  }
  std::printf("%d seeds passed\n", total);
  // With no folder arguments, total stays 0, which also gives exit status 1.
  return total > 0 ? 0 : 1;
}
