// The demo program as a user starts it: without a usable registry file it stops with one line that
// names what is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "TempFiles.h"

namespace {

// exitCode stays -1 when popen fails or the program does not exit normally (for instance when a
// signal kills it), so such a run can never match the expected exit code 1.
struct DemoRun {
  int exitCode = -1;
  std::string output;
};

// Runs the demo through the shell with QV_REGISTRY_FILE set for that one process and stderr merged
// into stdout. It reads the output until end of stream before pclose returns the wait status. The
// quotes keep a path with spaces as one word.
DemoRun runDemo(const std::string& registryFile) {
  DemoRun run;
  const std::string command = "QV_REGISTRY_FILE='" + registryFile + "' '" QV_DEMO_PROGRAM "' 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, read);
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

TEST(DemoProgram, WithoutAUsableRegistryFileItSaysWhatIsMissingInOneLine) {
  qvtest::TempFolder folder;
  const std::string absent = (folder.path() / "absent.ini").string();
  const std::string withoutKey =
      folder.write("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\nPath=/tmp\n");
  const struct {
    std::string registryFile;
    std::string line;
  } cases[] = {
      {absent,
       "demo: cannot read the registry file " + absent +
           " (No such file or directory); set QV_REGISTRY_FILE to one, such as the build's registry.ini\n"},
      {withoutKey, "demo: the registry file " + withoutKey +
                       " does not name the shared folder (QVSHAREDDIR under "
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer])\n"},
  };
  // Each case needs exit code 1 and output equal to exactly one newline-terminated line, so any
  // extra output also fails.
  for (const auto& c : cases) {
    const DemoRun run = runDemo(c.registryFile);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, c.line);
  }
}

}  // namespace
