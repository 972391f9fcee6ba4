/*
 * Tests the dynamic-library wrapper over dlopen and dlsym. It covers how names are mapped
 * (Windows-style .dll names become lib*.so, absolute paths pass through), resident loads that
 * accept only a library already in the process, and test overrides. It also checks the JSON error
 * text written into a status. Whether the probe library is still mapped is checked with dlopen and
 * RTLD_NOLOAD, which never loads anything.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "errors/Json.h"
#include "errors/Status.h"
#include "platform/DynLib.h"

namespace {

// Frees the status text at scope end; json() gives an empty string when no text was set.
struct StatusHolder {
  ~StatusHolder() { qverr_freeStatus(&status); }
  std::string json() const { return status.json != nullptr ? status.json : ""; }
  qverr::Status status;
};

// Returns the raw JSON text of one member, "<missing>" when there is none or "<bad>" when its end
// is not found; the end pointer is taken to be inclusive, hence end + 1.
std::string member(const std::string& json, const char* name) {
  const char* value = qverr_jsonFindMember(json.c_str(), name);
  if (value == nullptr) return "<missing>";
  const char* end = qverr_jsonFindEnd(value);
  return end != nullptr ? std::string(value, end + 1) : "<bad>";
}

class DynLibTest : public ::testing::Test {
 protected:
  // Overrides are process-wide, so each test clears them to keep its mappings from reaching later
  // tests.
  ~DynLibTest() override { qvdynlib_clearLoadOverrides(); }
};

using AnswerFn = int (*)();

TEST_F(DynLibTest, LoadsBareNamesAndAbsolutePaths) {
  // The absolute path, the bare name, an upper-case .DLL name and the lib*.so name all load the
  // same probe.
  for (const char* path : {QV_PROBE_LIBRARY, "qvdynprobe", "qvdynprobe.DLL", "libqvdynprobe.so"}) {
    StatusHolder s;
    void* module = qvdynlib_load(path, s.status);
    ASSERT_NE(module, nullptr) << path << " " << s.json();
    auto answer = reinterpret_cast<AnswerFn>(qvdynlib_getSymbol(module, "qvdynprobe_answer", s.status));
    ASSERT_NE(answer, nullptr) << s.json();
    EXPECT_EQ(answer(), 7391);
    EXPECT_EQ(s.status.code, 0);
    ::dlclose(module);
  }
}

TEST_F(DynLibTest, FreeDropsTheReferenceOfALoad) {
  // Freeing a null module is allowed and does nothing.
  qvdynlib_free(nullptr);
  StatusHolder s;
  void* module = qvdynlib_load(QV_PROBE_LIBRARY, s.status);
  ASSERT_NE(module, nullptr) << s.json();
  // The RTLD_NOLOAD open only proves the library is mapped; it is closed again so it adds no
  // reference of its own.
  void* again = ::dlopen(QV_PROBE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(again, nullptr);
  ::dlclose(again);
  qvdynlib_free(module);
  // After free, the library is no longer mapped, so free dropped the only reference the load held.
  EXPECT_EQ(::dlopen(QV_PROBE_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(DynLibTest, ResidentLoadTakesOnlyALibraryAlreadyInTheProcess) {
  qvdynlib_setLoadOverride("Probe.dll", QV_PROBE_LIBRARY);
  {
    StatusHolder s;
    // The library is not yet in the process, so the resident load fails with errno 2, and the
    // check below shows it did not load the library as a side effect.
    EXPECT_EQ(qvdynlib_loadResident("Probe.dll", s.status), nullptr);
    EXPECT_EQ(s.status.code, -52005);
    EXPECT_EQ(member(s.json(), "qvdynlib_debug"),
              R"({"debug":"failed to qvdynlib_load library","path":"Probe.dll"})");
    EXPECT_EQ(member(s.json(), "internal_error"),
              R"({"api":"errno","code":2,"string":"No such file or directory"})");
    EXPECT_EQ(::dlopen(QV_PROBE_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library was brought in";
  }
  void* loaded = ::dlopen(QV_PROBE_LIBRARY, RTLD_NOW);
  ASSERT_NE(loaded, nullptr);
  // Once the test holds the library, a resident load works through the override name and through
  // the bare name.
  for (const char* path : {"Probe.dll", "qvdynprobe"}) {
    StatusHolder s;
    void* module = qvdynlib_loadResident(path, s.status);
    ASSERT_NE(module, nullptr) << path << " " << s.json();
    EXPECT_NE(qvdynlib_getSymbol(module, "qvdynprobe_answer", s.status), nullptr);
    qvdynlib_free(module);
  }
  // Every resident load was matched by its release: one close unloads the library.
  ::dlclose(loaded);
  EXPECT_EQ(::dlopen(QV_PROBE_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(DynLibTest, LoaderNames) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"qvivi.dll", "libqvivi.so"},
      {"Tarvix7391", "libTarvix7391.so"},
      {"qvajel.DLL", "libqvajel.so"},
      {"libm.so.6", "libm.so.6"},
      {"/opt/qv/libx.so", "/opt/qv/libx.so"},
      {"./libx.so", ""},
      {"lib/libx.so", ""},
      {"..\\qvivi.dll", ""},
      {"", ""},
      {".dll", ""},
  };
  // A .dll of either case, or no extension, becomes lib<name>.so; versioned .so names and absolute
  // paths are kept; relative paths, the empty name and a bare ".dll" give an empty name.
  for (const auto& c : cases) EXPECT_EQ(qvdynlib_loaderName(c.path), c.name) << c.path;
}

TEST_F(DynLibTest, MissingLibraryCarriesItsPath) {
  StatusHolder s;
  EXPECT_EQ(qvdynlib_load("qvnosuchlibrary.dll", s.status), nullptr);
  EXPECT_EQ(s.status.code, -52005);
  const std::string json = s.json();
  // rfind from position 0 returning 0 is a starts-with check on the JSON prefix.
  EXPECT_EQ(
      json.rfind(R"({"error_constant":"qvapalerr_invalidParameter","file":"qvdynlib/dynload","line":94,)"
                 R"("component":"qv7391API","qvdynlib_debug":{"debug":"failed to qvdynlib_load library",)"
                 R"("path":"qvnosuchlibrary.dll"},"internal_error":{"api":"dlerror","string":")",
                 0),
      0u)
      << json;
  // The dlerror text names the mapped loader name, not the .dll name that was asked for.
  EXPECT_NE(json.find(R"("string":"libqvnosuchlibrary.so)"), std::string::npos);

  // A status that already holds an error is left as it is.
  EXPECT_EQ(qvdynlib_load(QV_PROBE_LIBRARY, s.status), nullptr);
  // A null module with an already failed status returns nullptr and adds nothing to the text.
  EXPECT_EQ(qvdynlib_getSymbol(nullptr, "x", s.status), nullptr);
  EXPECT_EQ(s.json(), json);
}

TEST_F(DynLibTest, RelativePathsAreRefused) {
  StatusHolder s;
  EXPECT_EQ(qvdynlib_load("./libqvdynprobe.so", s.status), nullptr);
  EXPECT_EQ(s.status.code, -52005);
  EXPECT_EQ(member(s.json(), "qvdynlib_debug"),
            R"({"debug":"failed to qvdynlib_load library","path":"./libqvdynprobe.so"})");
  EXPECT_EQ(member(s.json(), "internal_error"), R"({"api":"errno","code":22,"string":"Invalid argument"})");
}

TEST_F(DynLibTest, MissingSymbol) {
  StatusHolder s;
  void* module = qvdynlib_load("qvdynprobe", s.status);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(qvdynlib_getSymbol(module, "qvdynprobe_absent", s.status), nullptr);
  EXPECT_EQ(s.status.code, -52005);
  const std::string json = s.json();
  EXPECT_EQ(
      json.rfind(R"({"error_constant":"qvapalerr_invalidParameter","file":"qvdynlib/dynload","line":177,)"
                 R"("component":"qv7391API","qvdynlib_debug":{"debug":"failed to qvdynlib_load library",)"
                 R"("qvdynlib_symbol":"qvdynprobe_absent"},"internal_error":{"api":"dlerror",)",
                 0),
      0u)
      << json;
  ::dlclose(module);

  StatusHolder earlier;
  // A status that holds an earlier error makes getSymbol return nullptr, and the code and text
  // stay exactly as they were.
  qverr_setCode(&earlier.status, -52006);
  const std::string before = earlier.json();
  EXPECT_EQ(qvdynlib_getSymbol(module, "qvdynprobe_answer", earlier.status), nullptr);
  EXPECT_EQ(earlier.status.code, -52006);
  EXPECT_EQ(earlier.json(), before);
}

TEST_F(DynLibTest, TestOverrideMapsOrRemovesALibrary) {
  qvdynlib_setLoadOverride("qvivi.dll", QV_PROBE_LIBRARY);
  // A null target removes the name, so loading "qvdynprobe" fails with its path in the debug
  // member even though the probe exists.
  qvdynlib_setLoadOverride("qvdynprobe", nullptr);
  StatusHolder s;
  void* module = qvdynlib_load("qvivi.dll", s.status);
  ASSERT_NE(module, nullptr) << s.json();
  ::dlclose(module);
  EXPECT_EQ(qvdynlib_load("qvdynprobe", s.status), nullptr);
  EXPECT_EQ(s.status.code, -52005);
  EXPECT_EQ(member(s.json(), "qvdynlib_debug"),
            R"({"debug":"failed to qvdynlib_load library","path":"qvdynprobe"})");
}

}  // namespace
