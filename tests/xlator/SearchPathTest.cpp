// Scripts found on a caller-supplied search path run inside the driver: only folders and files
// that nobody else can write are accepted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempFiles.h"
#include "XlatorTestSupport.h"
#include "errors/Status.h"
#include "platform/TestControl.h"
#include "xlator/Translator.h"

// Calls the exported entry point directly, so the search-path rules are checked exactly as a
// loading service would meet them.
extern "C" qvxlator_Translator* qvxlator_exported_create(const char* name, const char* registrationInfo,
                                                         qverr::Status* status);

namespace {

namespace fs = std::filesystem;
using qvtest::StatusHolder;
using qvtest::TextHolder;

// getStaticDesc reports whether package.loadlib exists, and package.cpath; getDynamicDesc returns
// its input, so a test chooses the script's result by what it passes in.
const char* const kModule =
    "local m = {}\n"
    "function m.getStaticDesc(code, lang, ade) return tostring(package.loadlib) .. '|' .. package.cpath end\n"
    "function m.getDynamicDesc(errjson, lang, ade, format) return errjson end\n"
    "return m\n";

// A folder outside the temporary folder (the tests run in the build tree).
class ScriptFolder {
 public:
  // mkdtemp creates a unique folder under parent; the folder gets 0755 and the script file 0644,
  // an accepted pair that the tests then chmod to the case under test.
  explicit ScriptFolder(const fs::path& parent) {
    std::string pattern = (parent / "xlatorpathXXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    ::chmod(path_.c_str(), 0755);
    const fs::path file = path_ / "pathxlator.lua";
    { std::ofstream(file, std::ios::binary) << kModule; }
    ::chmod(file.c_str(), 0644);
  }
  ~ScriptFolder() {
    // Removal errors are swallowed so the destructor never throws while the test unwinds.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string info(const std::string& path) {
  // The search path goes into the JSON as it stands, unescaped; callers pass paths without quotes
  // or backslashes.
  return "{\"qvxlatorlua_xlator\":\"pathxlator\",\"qvxlatorlua_path\":\"" + path + "\"}";
}

// The temporary folder is made one of our own, so the build tree lies outside it wherever it is.
class SearchPath : public ::testing::Test {
 protected:
  qvtest::TempFolder temporary_;
  // TMPDIR points at a fresh folder, so the "temporary folder" cases have a known place, and
  // folders made under the current directory lie outside it.
  qvtest::ScopedEnv tmpdir_{"TMPDIR", temporary_.path().c_str()};
};

TEST_F(SearchPath, OnlyFoldersAndFilesNobodyElseCanWrite) {
  const qvtest::TempFolder& temporary = temporary_;
  enum Spelling { kAbsolute, kRelative, kDoubledSlash, kDotSegment };
  struct Case {
    const char* what;
    const fs::path parent;
    mode_t folderMode;
    mode_t fileMode;
    Spelling spelling;
    bool accepted;
  };
  // Only folders outside the temporary folder with mode 0755 holding a 0644 file are accepted. A
  // world-writable folder or a group-writable file is refused. Anything inside the temporary
  // folder is refused however it is spelled, and so is a relative path.
  const Case cases[] = {
      {"private folder", fs::current_path(), 0755, 0644, kAbsolute, true},
      {"private folder, doubled slash", fs::current_path(), 0755, 0644, kDoubledSlash, true},
      {"world-writable folder", fs::current_path(), 0777, 0644, kAbsolute, false},
      {"group-writable file", fs::current_path(), 0755, 0664, kAbsolute, false},
      {"inside the temporary folder", temporary.path(), 0755, 0644, kAbsolute, false},
      {"temporary folder, doubled slash", temporary.path(), 0755, 0644, kDoubledSlash, false},
      {"temporary folder, dot segment", temporary.path(), 0755, 0644, kDotSegment, false},
      {"relative folder", fs::current_path(), 0755, 0644, kRelative, false},
  };
  for (const Case& c : cases) {
    ScriptFolder folder(c.parent);
    ::chmod(folder.path().c_str(), c.folderMode);
    ::chmod((folder.path() / "pathxlator.lua").c_str(), c.fileMode);
    const std::string absolute = folder.path().string();
    std::string path = absolute;
    // Relative to the current directory, where the folder itself was made.
    if (c.spelling == kRelative) path = fs::relative(folder.path()).string();
    if (c.spelling == kDoubledSlash) path = "/" + absolute;
    // Turns "/a/b" into "/./a/b", so the temporary folder appears behind a dot segment.
    if (c.spelling == kDotSegment) path = "/./" + absolute.substr(1);
    StatusHolder status;
    qvxlator_Translator* translator =
        qvxlator_exported_create("mxlator_qv7391API", info("ignored;" + path + ";").c_str(), &status.value);
    EXPECT_EQ(translator != nullptr, c.accepted) << c.what << ": " << status.json();
    if (translator != nullptr) translator->destroy(translator);
  }
}

// A folder or file of another ordinary user is refused as a writable one is: that user could plant
// a module. Made with chown where the test may, else by pretending the process is someone else.
TEST_F(SearchPath, FoldersAndFilesOfAnotherUserAreRefused) {
  // Only root can hand a file to another user. Otherwise the process pretends to be a different
  // user, which makes its own folder and file look foreign.
  const bool canChown = ::geteuid() == 0;
  constexpr uid_t kOtherUser = 54321;
  for (const bool ownFolder : {false, true}) {
    ScriptFolder folder(fs::current_path());
    const fs::path file = folder.path() / "pathxlator.lua";
    // The first round makes the folder foreign and the second the file, so each check is exercised
    // alone.
    const fs::path& foreign = ownFolder ? file : folder.path();
    if (canChown) {
      ASSERT_EQ(::chown(foreign.c_str(), kOtherUser, kOtherUser), 0);
    } else {
      qvxlator_pretendProcessUser(::geteuid() + 1);
    }
    StatusHolder status;
    qvxlator_Translator* translator =
        qvxlator_exported_create("mxlator_qv7391API", info(folder.path().string()).c_str(), &status.value);
    // Reset straight after creation, before any assertion can return early, so later tests see the
    // real user.
    qvxlator_pretendProcessUser(-1);
    EXPECT_EQ(translator, nullptr) << (ownFolder ? "file" : "folder");
    // A refused folder is simply not searched, so the failure reads as the module not being found.
    EXPECT_NE(std::string(status.json()).find("module 'pathxlator' not found"), std::string::npos)
        << status.json();
    if (translator != nullptr) translator->destroy(translator);
  }
}

// A dotted module name is found in a subfolder, which must be as safe as the folder itself.
TEST_F(SearchPath, SubfoldersOfDottedModuleNamesAreCheckedToo) {
  // A 0777 subfolder is refused even though its parent is 0755; 0755 is accepted.
  for (const mode_t subfolderMode : {mode_t{0755}, mode_t{0777}}) {
    ScriptFolder folder(fs::current_path());
    const fs::path subfolder = folder.path() / "sub";
    fs::create_directory(subfolder);
    fs::copy_file(folder.path() / "pathxlator.lua", subfolder / "pathxlator.lua");
    ::chmod((subfolder / "pathxlator.lua").c_str(), 0644);
    ::chmod(subfolder.c_str(), subfolderMode);
    const std::string registration =
        "{\"qvxlatorlua_xlator\":\"sub.pathxlator\",\"qvxlatorlua_path\":\"" + folder.path().string() + "\"}";
    StatusHolder status;
    qvxlator_Translator* translator =
        qvxlator_exported_create("mxlator_qv7391API", registration.c_str(), &status.value);
    EXPECT_EQ(translator != nullptr, subfolderMode == 0755)
        << std::oct << subfolderMode << ": " << status.json();
    if (translator != nullptr) translator->destroy(translator);
  }
}

TEST_F(SearchPath, ScriptsGetNoNativeLoaderAndNumericResultsAreCodes) {
  ScriptFolder folder(fs::current_path());
  StatusHolder created;
  qvxlator_Translator* translator =
      qvxlator_exported_create("mxlator_qv7391API", info(folder.path().string()).c_str(), &created.value);
  ASSERT_NE(translator, nullptr) << created.json();

  StatusHolder status;
  TextHolder text(translator->getStaticDesc(translator, 1, 0, &qvtest::allocText, nullptr, &status.value));
  // "nil|" shows that package.loadlib is absent and package.cpath is empty inside the script.
  EXPECT_STREQ(text.get(), "nil|");

  struct Case {
    const char* result;
    int32_t code;
  };
  // Only a negative int32 is a code of its own; anything else that is a number is a failure.
  const Case cases[] = {{"-7", -7}, {" -52029 ", -52029}, {"5", -52003}, {"0", -52003}, {"-1e12", -52003}};
  for (const Case& c : cases) {
    StatusHolder s;
    TextHolder none(
        translator->getDynamicDesc(translator, c.result, 0, "json1", &qvtest::allocText, nullptr, &s.value));
    EXPECT_EQ(none.get(), nullptr) << c.result;
    EXPECT_EQ(s.value.code, c.code) << c.result;
  }
  StatusHolder plain;
  // A result that isn't a number is returned as the description text.
  TextHolder echoed(translator->getDynamicDesc(translator, "plain text", 0, "json1", &qvtest::allocText,
                                               nullptr, &plain.value));
  EXPECT_STREQ(echoed.get(), "plain text");
  translator->destroy(translator);
}

}  // namespace
