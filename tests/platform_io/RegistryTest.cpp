/*
 * Tests registry reads that go through an INI-style file chosen by the QV_REGISTRY_FILE variable,
 * along with the folder lookups built on them, the temporary folder, text-file reading and
 * case-insensitive folder matching. The RegistryTest fixture writes registry.ini into a temporary
 * folder and sets the variable once, through a ScopedEnv kept in an optional, so later useRegistry
 * calls only rewrite the file. Every call passes a status. The failure tests compare that status's
 * whole JSON: file, line, errno detail, debug description and the ordered usage terms. An error
 * already in the status stops later reads from changing it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "TempFiles.h"
#include "errors/Status.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

namespace {

// Frees the status at scope end and gives its JSON, or an empty string when none is attached.
struct StatusHolder {
  ~StatusHolder() { qverr_freeStatus(&status); }
  std::string json() const { return status.json != nullptr ? status.json : ""; }
  qverr::Status status;
};

class RegistryTest : public ::testing::Test {
 protected:
  // Rewrites the file on each call; the variable is set only on the first call and stays set until
  // the fixture is destroyed.
  void useRegistry(const std::string& text) {
    folder_.write("registry.ini", text);
    if (!env_) env_.emplace("QV_REGISTRY_FILE", path_.c_str());
  }

  qvtest::TempFolder folder_;
  // Declared after folder_ because members initialise in declaration order and the path needs the
  // folder to exist.
  std::string path_ = (folder_.path() / "registry.ini").string();
  // Left empty until a test calls useRegistry; tests that point the variable elsewhere use their
  // own ScopedEnv instead.
  std::optional<qvtest::ScopedEnv> env_;
};

// Section names and value names match regardless of case, and spaces around '=' are dropped. The
// value's trailing backslash and space are kept, and the CRLF endings do not reach the value. The
// ';' line before the first section does not disturb the reads. The 300-byte value shows nothing
// is cut at a fixed size.
TEST_F(RegistryTest, ReadsValuesWithoutRegardToCase) {
  const std::string longValue(300, 'v');
  useRegistry(
      "; installer values\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\r\n"
      "QVSHAREDDIR=C:\\Shared\\ \r\n"
      "QVSHAREDDIR64 = /opt/qv/shared64/\r\n"
      "[hkey_local_machine\\software\\quillon vector\\qv-xlator\\plugins\\Tarvix]\r\n"
      "Long=" +
      longValue + "\r\n");
  const struct {
    const char* key;
    const char* name;
    std::string value;
  } cases[] = {
      {"SOFTWARE\\Quillon Vector\\Common\\Installer", "QVSHAREDDIR", "C:\\Shared\\ "},
      {"software\\QUILLON VECTOR\\common\\installer", "qvshareddir64", "/opt/qv/shared64/"},
      {"SOFTWARE\\Quillon Vector\\QV-Xlator\\plugins\\Tarvix", "long", longValue},
  };
  for (const auto& c : cases) {
    StatusHolder s;
    qvhtl::ByteVector value;
    qvsysq_readRegistryStringUtf8(c.key, c.name, value, s.status);
    EXPECT_EQ(s.status.code, 0) << s.json();
    // The value comes back with a terminating NUL byte stored inside the vector.
    EXPECT_EQ(value.view(), c.value + std::string(1, '\0'));
  }
}

// Unlike the raw read, the folder functions trim: the backslash and space, the leading blanks and
// the trailing slash are all gone. The common application data folder resolves to a fixed path
// although the file names none.
TEST_F(RegistryTest, SharedFoldersAreTrimmed) {
  useRegistry(
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\n"
      "QVSHAREDDIR=C:\\Shared\\ \n"
      "QVSHAREDDIR64=  /opt/qv/shared64/\n");
  StatusHolder s;
  qvhtl::String dir;
  qvsysq_sharedDir32(dir, s.status);
  EXPECT_EQ(dir.view(), "C:\\Shared");
  qvsysq_sharedDir(dir, s.status);
  EXPECT_EQ(dir.view(), "/opt/qv/shared64");
  qvsysq_commonAppDataDir(dir, s.status);
  EXPECT_EQ(dir.view(), "/var/lib/quillon-vector");
  EXPECT_EQ(s.status.code, 0);
}

// A failure says which of the file, the key or the value is missing, or that the file cannot be
// read and the system's reason; it names the registry file with the variable that chooses it, the
// key and the value, and its terms render without the shared folder; no Windows function name is
// in it.
TEST_F(RegistryTest, MissingFileKeyOrValueIsResourceNotFound) {
  // This file has the section but not QVSHAREDDIR, which gives the value-missing case; the other
  // cases point the variable at a missing file, at a folder, or at a key the file lacks.
  useRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nOther=1\n");
  const std::string absent = (folder_.path() / "absent.ini").string();
  const std::string aFolder = folder_.path().string();
  // Builds the errno part of the expected JSON from a code and the system's text for that code.
  auto errnoText = [](int code, const char* text) {
    return R"("internal_error":{"api":"errno","code":)" + std::to_string(code) + R"(,"string":")" + text +
           R"("})";
  };
  // Builds one usage term ending with a comma; the comma after the last term is removed by
  // pop_back below.
  auto usage = [](const char* name, const std::string& value) {
    return R"({"type":"usage","usage":")" + std::string(name) + R"(","value":")" + value +
           R"(","value_type":"string"},)";
  };
  const struct {
    std::string registryFile;
    const char* key;
    const char* file;
    int line;
    const char* desc;
    const char* term;
    int errnoValue;
    const char* reason;  // the system's, shown with the term
  } cases[] = {
      {absent, "SOFTWARE\\Quillon Vector\\Common\\Installer", "qvsysq/windowsRegistry", 91,
       "registry file not found", "kRegistryFileMissing", ENOENT, nullptr},
      {aFolder, "SOFTWARE\\Quillon Vector\\Common\\Installer", "qvsysq/windowsRegistry", 91,
       "registry file cannot be read", "kRegistryFileUnreadable", EISDIR, "Is a directory"},
      {path_, "SOFTWARE\\Quillon Vector\\Missing", "qvsysq/windowsRegistry", 91, "registry key not found",
       "kRegistryKeyMissing", ENOENT, nullptr},
      {path_, "SOFTWARE\\Quillon Vector\\Common\\Installer", "qvsysq/stdpath", 77, "registry value not found",
       "kRegistryValueMissing", ENOENT, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desc);
    // Overrides the fixture's setting for this pass only.
    qvtest::ScopedEnv env("QV_REGISTRY_FILE", c.registryFile.c_str());
    std::string escapedSection;
    // The key is reported as the full section, with HKEY_LOCAL_MACHINE in front and each backslash
    // doubled as JSON escapes it.
    for (char ch : std::string("HKEY_LOCAL_MACHINE\\") + c.key) {
      escapedSection += ch;
      if (ch == '\\') escapedSection += ch;
    }
    StatusHolder s;
    qvhtl::ByteVector value;
    qvsysq_readRegistryStringUtf8(c.key, "QVSHAREDDIR", value, s.status);
    EXPECT_EQ(s.status.code, -52006);
    std::string terms = R"({"type":"elaboration","usage":")" + std::string(c.term) + R"("},)" +
                        usage("kUsageTypeRegistryFile", c.registryFile);
    // Only the unreadable-file case carries the system's reason as a term, and it sits between the
    // file term and the key term.
    if (c.reason != nullptr) terms += usage("kUsageTypeReason", c.reason);
    terms += usage("kUsageTypeRegistryKey", escapedSection) + usage("kUsageTypeRegistryValue", "QVSHAREDDIR");
    terms.pop_back();
    EXPECT_EQ(s.json(),
              R"({"error_constant":"qvapalerr_resourceNotFound","file":")" + std::string(c.file) +
                  R"(","line":)" + std::to_string(c.line) + R"(,"component":"qv7391API",)" +
                  errnoText(c.errnoValue, std::strerror(c.errnoValue)) + R"(,"qvsysq_debug":{"desc":")" +
                  c.desc + R"(","registry_file":")" + c.registryFile +
                  R"(","variable":"QV_REGISTRY_FILE"},"translator":"mxlator_qv7391API","translator_info":)"
                  R"({"is_debug":"0","version":1,"ordered_data":[)" +
                  terms + "]}}");
    // A failed read leaves the output empty.
    EXPECT_TRUE(value.empty());
  }
}

// An unset variable and an empty one both give the default path.
TEST_F(RegistryTest, WithoutTheVariableTheFileIsTheDefault) {
  qvtest::ScopedEnv env("QV_REGISTRY_FILE", nullptr);
  EXPECT_STREQ(qvsysq_registryFile(), "/etc/quillon-vector/registry.ini");
  qvtest::ScopedEnv empty("QV_REGISTRY_FILE", "");
  EXPECT_STREQ(qvsysq_registryFile(), "/etc/quillon-vector/registry.ini");
}

TEST_F(RegistryTest, MissingFileAndEarlierErrorsStopTheRead) {
  qvtest::ScopedEnv env("QV_REGISTRY_FILE", (folder_.path() / "absent.ini").c_str());
  StatusHolder s;
  qvhtl::String dir;
  qvsysq_sharedDir32(dir, s.status);
  EXPECT_EQ(s.status.code, -52006);
  EXPECT_NE(s.json().find(R"("line":91)"), std::string::npos);
  const std::string first = s.json();
  qvsysq_sharedDir(dir, s.status);
  EXPECT_EQ(s.json(), first);
  EXPECT_TRUE(dir.empty());
}

// Falls back to /tmp when TMPDIR is unset, empty, or trims to nothing as "/" does; a trailing
// space is trimmed as in the shared folders.
TEST(Folders, TemporaryFolderIsNeverEmpty) {
  const struct {
    const char* tmpdir;
    const char* expected;
  } cases[] = {{nullptr, "/tmp"}, {"", "/tmp"}, {"/", "/tmp"}, {"/var/tmp/ ", "/var/tmp"}};
  for (const auto& c : cases) {
    qvtest::ScopedEnv env("TMPDIR", c.tmpdir);
    StatusHolder s;
    qvhtl::String dir;
    qvsysq_tempDir(dir, s.status);
    EXPECT_EQ(dir.view(), c.expected);
  }
}

TEST(Folders, UnknownFolderIdentifier) {
  StatusHolder s;
  qvhtl::WideString dir;
  // An identifier the lookup does not handle gives resource-not-found with errno 22 and no usage
  // terms.
  qvsysq_getFolderPath(0x0005, dir, s.status);
  EXPECT_EQ(s.status.code, -52006);
  EXPECT_EQ(
      s.json(),
      R"({"error_constant":"qvapalerr_resourceNotFound","file":"qvsysq/stdpath","line":114,)"
      R"("component":"qv7391API","internal_error":{"api":"errno","code":22,"string":"Invalid argument"},)"
      R"("qvsysq_debug":{"desc":"SHGetFolderPathW failed"}})");
}

TEST(Folders, TextFilesReadLineEndsAsLf) {
  qvtest::TempFolder folder;
  StatusHolder s;
  qvhtl::String text;
  // Only CRLF pairs become LF; a lone CR, whether in the middle or at the end, stays.
  qvsysq_readTextFile(folder.write("v.txt", "23.5.0\r\nline\rx\r"), text, s.status);
  EXPECT_EQ(text.view(), "23.5.0\nline\rx\r");
  // A missing text file sets the code shown but attaches an empty JSON object, and it clears the
  // output.
  qvsysq_readTextFile((folder.path() / "none.txt").string(), text, s.status);
  EXPECT_EQ(s.status.code, static_cast<int32_t>(0xBFFA9171));
  EXPECT_EQ(s.json(), "{}");
  EXPECT_TRUE(text.empty());
}

TEST(Folders, MatchesFolderNamesWithoutRegardToCase) {
  qvtest::TempFolder folder;
  folder.write("Errors/English/a.txt", "");
  const std::string base = folder.path().string();
  // Each existing part takes the case of the folder's own entry. A part with no match, French
  // here, is kept as given, and the parts before it are still corrected.
  EXPECT_EQ(qvsysq_matchFolderCase(base + "/errors/english"), base + "/Errors/English");
  EXPECT_EQ(qvsysq_matchFolderCase(base + "/Errors/English"), base + "/Errors/English");
  EXPECT_EQ(qvsysq_matchFolderCase(base + "/errors/French"), base + "/Errors/French");

  // Overlong forms decode to "." and "..": such a part is left as it is, never matched to the
  // folder's own entries, so the path cannot climb out of "Errors".
  for (const std::string part : {"\xC0\xAE\xC0\xAE", "\xC0\xAE", "\xE0\x80\xAE\xC0\xAE"}) {
    // The "errors" part is still matched to "Errors"; only the overlong part and the part after it
    // stay as written.
    const std::string path = base + "/errors/" + part + "/English";
    EXPECT_EQ(qvsysq_matchFolderCase(path), base + "/Errors/" + part + "/English");
  }
}

// The version text is read from version/qv7391.txt inside the module-info folder, below the shared
// folder that the registry names.
TEST_F(RegistryTest, InstalledVersionPathIsNotCut) {
  // A shared folder long enough that the whole path passes 100 bytes.
  const std::string shared = (folder_.path() / std::string(90, 's')).string();
  folder_.write(std::string(90, 's') + "/" + qv7391API::kModuleInfoFolder + "/version/qv7391.txt", "23.5.0");
  useRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nQVSHAREDDIR=" + shared +
              "/\n");
  StatusHolder s;
  qvhtl::String version;
  qv7391API::readInstalledVersion(version, s.status);
  EXPECT_EQ(s.status.code, 0) << s.json();
  EXPECT_EQ(version.view(), "23.5.0");

  // With the shared folder absent, the version read fails as a missing text file does: the same
  // code and an empty JSON object.
  useRegistry(
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nQVSHAREDDIR=/nonexistent\n");
  qv7391API::readInstalledVersion(version, s.status);
  EXPECT_EQ(s.status.code, static_cast<int32_t>(0xBFFA9171));
  EXPECT_EQ(s.json(), "{}");
}

}  // namespace
