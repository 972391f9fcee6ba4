#include <gtest/gtest.h>

#include <string>

#include "TempFiles.h"
#include "errors/Status.h"
#include "platform/TestControl.h"
#include "xlator/PathVariables.h"

namespace {

struct StatusHolder {
  ~StatusHolder() { qverr_freeStatus(&status); }
  std::string json() const { return status.json != nullptr ? status.json : ""; }
  qverr::Status status;
};

class PathVariablesTest : public ::testing::Test {
 protected:
  PathVariablesTest() {
    folder_.write("registry.ini",
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\n"
                  "QVSHAREDDIR=/opt/qv/shared/ \n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\QV-Xlator\\plugins\\Tarvix]\n"
                  "ZQErrorsDir=$_qvShared32Dir/ZQerrors\n"
                  "_QVSHARED32DIR=/elsewhere\n"
                  "Loop=$Loop\n"
                  "Empty=\n");
  }

  std::string expand(const std::string& path, StatusHolder& s) {
    qvhtl::String text;
    text.assign(path, s.status);
    qvxlatormgr_expandPath("Tarvix", text, s.status);
    return std::string(text.view());
  }

  qvtest::TempFolder folder_;
  qvtest::ScopedEnv env_{"QV_REGISTRY_FILE", (folder_.path() / "registry.ini").c_str()};
};

TEST_F(PathVariablesTest, Expands) {
  const struct {
    const char* path;
    const char* expanded;
  } cases[] = {
      {"$_qvShared32Dir/Errors", "/opt/qv/shared/Errors"},
      {"$_qvShared32Dir\\errors\\English", "/opt/qv/shared/errors/English"},
      {"C:\\plain/path\\x", "C:/plain/path/x"},
      {"$_QVSHARED32DIR/x", "/elsewhere/x"},  // not built in: the translator's own value
      {"$ZQErrorsDir/Tarvix", "$_qvShared32Dir/ZQerrors/Tarvix"},
      {"$Loop/x", "$Loop/x"},  // a value is not expanded again
      {"a/$Empty/b", "a//b"},
  };
  for (const auto& c : cases) {
    StatusHolder s;
    EXPECT_EQ(expand(c.path, s), c.expanded) << c.path;
    EXPECT_EQ(s.status.code, 0) << s.json();
  }
}

TEST_F(PathVariablesTest, BuiltInsAreKeptUntilTheTestControlReset) {
  StatusHolder first;
  EXPECT_EQ(expand("$_qvShared32Dir/x/$ZQErrorsDir/y", first), "/opt/qv/shared/x/$_qvShared32Dir/ZQerrors/y");
  folder_.write("registry.ini",
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\n"
                "QVSHAREDDIR=/moved\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\QV-Xlator\\plugins\\Tarvix]\n"
                "ZQErrorsDir=z\n");
  // The translator's own values are read each time; the built-in folders are not.
  StatusHolder kept;
  EXPECT_EQ(expand("$_qvShared32Dir/x/$ZQErrorsDir/y", kept), "/opt/qv/shared/x/z/y");
  qvxlator_resetPathVariables();
  StatusHolder reread;
  EXPECT_EQ(expand("$_qvShared32Dir/x/$ZQErrorsDir/y", reread), "/moved/x/z/y");
  EXPECT_EQ(first.status.code | kept.status.code | reread.status.code, 0);
}

TEST_F(PathVariablesTest, VariableWithoutSeparator) {
  StatusHolder s;
  EXPECT_EQ(expand("$_qvShared32Dir", s), "");
  EXPECT_EQ(s.status.code, -52005);
  EXPECT_EQ(s.json(),
            R"({"error_constant":"qvapalerr_invalidParameter","file":"qvxlatormgr/qvxlatormgr",)"
            R"("line":75,"component":"qv7391API","qvxlator_debug":{"qvxlatordll":"plugin dll path invalid",)"
            R"("dllPath":"$_qvShared32Dir"}})");
}

TEST_F(PathVariablesTest, FailedLookupRemovesTheRemainingVariables) {
  StatusHolder s;
  EXPECT_EQ(expand("$Missing/a/$_qvShared32Dir/b", s), "/a//b");
  EXPECT_EQ(s.status.code, -52006);
  EXPECT_NE(s.json().find(R"("desc":"registry value not found")"), std::string::npos);

  // An expansion handed an error does nothing.
  StatusHolder fresh;
  qvhtl::String path;
  path.assign("$_qvShared32Dir/x", fresh.status);
  qvxlatormgr_expandPath("Tarvix", path, s.status);
  EXPECT_EQ(path.view(), "$_qvShared32Dir/x");
}

TEST_F(PathVariablesTest, LookupOfUnknownTranslator) {
  StatusHolder s;
  qvhtl::String value;
  value.assign("stale", s.status);
  qvxlator_lookupVariable("Nobody", "ZQErrorsDir", value, s.status);
  EXPECT_EQ(s.status.code, -52006);
  EXPECT_NE(s.json().find(R"("line":91)"), std::string::npos);
  EXPECT_TRUE(value.empty());
  value.assign("x", s.status);  // no-op: the status holds an error
  qvxlator_lookupVariable("Tarvix", "ZQErrorsDir", value, s.status);
  EXPECT_TRUE(value.empty());
}

}  // namespace
