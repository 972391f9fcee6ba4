// Temporary folders and files, and environment variables set for one test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/TestControl.h"

namespace qvtest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvtestXXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string write(const std::string& relative, const std::string& text) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

// The process keeps path variables once read; switching the environment (registry file, temporary
// folder) forgets them, on the way in and on the way out.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    qvxlator_resetPathVariables();
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
    qvxlator_resetPathVariables();
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A temporary shared folder that a registry file of its own names, in force while it lives.
class SharedFolder {
 public:
  SharedFolder() {
    folder_.write("registry.ini",
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nQVSHAREDDIR=" +
                      (folder_.path() / "shared").string() + "\n");
  }
  // An error-description file (relative to the shared folder) with one message.
  void writeErrorFile(const std::string& relative, int code, const std::string& text) const {
    folder_.write("shared/" + relative,
                  "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<qvdocument>\n<qverror code=\"" +
                      std::to_string(code) + "\">\n" + text + "\n</qverror>\n</qvdocument>\n");
  }

 private:
  TempFolder folder_;
  ScopedEnv env_{"QV_REGISTRY_FILE", (folder_.path() / "registry.ini").c_str()};
};

}  // namespace qvtest
