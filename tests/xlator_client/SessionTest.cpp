// The plug-in's translator session, with the translator service stand-in behind it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "QvXlatorTestControl.h"
#include "StatusHolder.h"
#include "TempFiles.h"
#include "errors/Json.h"
#include "platform/DynLib.h"
#include "qvxlator/LocalRegistry.h"
#include "qvxlator/Session.h"

namespace {

using qvtest::StatusHolder;

// The session's allocations fail from the `failAt`-th on (0: none fails).
int allocations = 0;
// A call fails when the running count reaches failAt. For example, failAt = 2 lets the first call
// through and fails the second and every later one.
int failAt = 0;
// Installed as the session's reallocator, so every call the session makes through it, frees
// included, is counted.
void* countingRealloc(void* memory, size_t size) {
  ++allocations;
  return failAt != 0 && allocations >= failAt ? nullptr : std::realloc(memory, size);
}

// Builds an error-text document holding one qverror element; the fixture stores it as the shared
// English platform texts, where a static description of -52005 finds "The parameter is invalid.".
std::string errorFile(int32_t code, const std::string& text) {
  return "<?xml version=\"1.0\" encoding=\"x\">\n<qvdocument>\n<qverror code=\"" + std::to_string(code) +
         "\">\n" + text + "\n</qverror>\n</qvdocument>\n";
}

// A usage the device library's translator names by its attribute table.
const char* const kDeviceDescription =
    R"({"error_constant":"errorAttributeNotFound","file":"f","line":1,"component":"qv7391API",)"
    R"("translator":"mxlator_qv7391API","translator_info":{"is_debug":"0","version":1,"ordered_data":[)"
    R"({"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150087,"value_type":"uint32_t"}]}})";

// The session is created lazily, so each test can set load overrides, failures or failAt before
// the first session() call.
class TranslatorSession : public ::testing::Test {
 protected:
  TranslatorSession() {
    qvxlator_test::resetAll();
    qvxlator_setReallocator(&countingRealloc);
    allocations = 0;
    failAt = 0;
    folder_.write(
        "registry.ini",
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillon Vector\\Common\\Installer]\nQVSHAREDDIR=" + shared() + "\n");
    folder_.write("shared/Errors/English/platform.txt", errorFile(-52005, "The parameter is invalid."));
  }
  ~TranslatorSession() override {
    // This also runs when no session was made; restoring the default reallocator and clearing load
    // overrides keeps later tests unaffected.
    qvxlator::destroySession(session_);
    qvxlator_setReallocator(nullptr);
    qvdynlib_clearLoadOverrides();
  }

  std::string shared() const { return (folder_.path() / "shared").string(); }

  qvxlator::Session* session() {
    if (session_ == nullptr) {
      StatusHolder status;
      session_ = qvxlator::createSession(status.status);
      EXPECT_NE(session_, nullptr) << status.json();
    }
    return session_;
  }

  // Takes ownership of a returned text, frees it with std::free, and maps null to "<null>" so
  // results compare as strings.
  std::string text(char* allocated) {
    std::string result = allocated != nullptr ? allocated : "<null>";
    std::free(allocated);
    return result;
  }
  std::string staticDesc(int32_t code, const char* name, StatusHolder& status) {
    return text(qvxlator::getStaticDesc(session(), code, name, 0, status.status));
  }
  std::string dynamicDesc(const std::string& json, StatusHolder& status) {
    return text(qvxlator::getDynamicDesc(session(), json.c_str(), 0, status.status));
  }

  qvtest::TempFolder folder_;
  // Members are initialised in declaration order, so folder_ must stay above env_, which reads its
  // path.
  qvtest::ScopedEnv env_{"QV_REGISTRY_FILE", (folder_.path() / "registry.ini").c_str()};
  qvxlator::Session* session_ = nullptr;
};

TEST_F(TranslatorSession, LocalRegistryHoldsThePluginsTranslatorsOnly) {
  std::vector<std::string> names;
  for (const qvxlator_Registration& registration : qvxlator_localRegistry())
    names.push_back(registration.name);
  // The plug-in's local registry lists exactly these two names, in this order.
  EXPECT_EQ(names, (std::vector<std::string>{"mxlator_Tarvix", "qvxlator_default"}));
}

TEST_F(TranslatorSession, PluginTranslatorIsServedWithoutTheService) {
  StatusHolder status;
  const std::string json = R"({"translator":"mxlator_Tarvix","translator_info":{"is_debug":"0","version":1,)"
                           R"("ordered_data":[{"type":"usage","usage":"kUsageTypeAttributeIdentifier",)"
                           R"("value":1150087,"value_type":"uint32_t"}]}})";
  EXPECT_NE(dynamicDesc(json, status).find("Sample Clock Timebase Source"), std::string::npos)
      << status.json();
  // Mapped codes are described as the device library's originals.
  EXPECT_EQ(staticDesc(static_cast<int32_t>(0xBFFA9405u), "mxlator_Tarvix", status),
            "The parameter is invalid.");
  EXPECT_EQ(staticDesc(-52005, "mxlator_Tarvix", status), "The parameter is invalid.");
  EXPECT_EQ(status.code(), 0) << status.json();
  // Only plug-in translators were used, so the service library was never loaded.
  EXPECT_EQ(qvxlator_test::counts().loads, 0);
  // The dynamic and both static descriptions share one listed translator.
  EXPECT_EQ(session()->xlatorCount(), 1u);
}

TEST_F(TranslatorSession, OneTranslatorPerName) {
  StatusHolder status;
  qvxlator_Translator* first = session()->getXlator("qvxlator_default", status.status);
  ASSERT_NE(first, nullptr) << status.json();
  EXPECT_EQ(session()->getXlator("qvxlator_default", status.status), first);
  EXPECT_EQ(session()->xlatorCount(), 1u);
  EXPECT_EQ(session()->getXlator("mxlator_qv7391API", status.status),
            session()->getXlator("mxlator_qv7391API", status.status));
  EXPECT_EQ(qvxlator_test::counts().xlatorsCreated, 1);
  EXPECT_EQ(session()->xlatorCount(), 2u);
  // Emptied, the list takes translators again.
  session()->destroyXlators();
  EXPECT_EQ(session()->xlatorCount(), 0u);
  EXPECT_EQ(qvxlator_test::counts().xlatorsDestroyed, 1);
  EXPECT_NE(session()->getXlator("qvxlator_default", status.status), nullptr);
  EXPECT_EQ(status.code(), 0) << status.json();
  // An error in the incoming status: nothing, not even the listed translator.
  StatusHolder failed(-52000);
  EXPECT_EQ(session()->getXlator("qvxlator_default", failed.status), nullptr);
  EXPECT_EQ(failed.code(), -52000);
  // A warning does not stop it.
  StatusHolder warned(0x3FFA0001);
  EXPECT_NE(session()->getXlator("qvxlator_default", warned.status), nullptr);
}

TEST_F(TranslatorSession, DescriptionWithoutTranslatorName) {
  // The translator member must be a non-empty string at the top level: missing, numeric, empty,
  // non-JSON and nested cases all fail.
  for (const char* json : {"{}", R"({"translator":5})", R"({"translator":""})", "not json",
                           R"({"x":{"translator":"mxlator_Tarvix"}})"}) {
    StatusHolder status;
    EXPECT_EQ(dynamicDesc(json, status), "<null>");
    EXPECT_EQ(status.code(), -52006) << json;
    EXPECT_EQ(status.text("error_constant"), "qvapalerr_resourceNotFound");
    EXPECT_EQ(status.text("component"), "Tarvix7391");
    // The expected debug object is built with the same JSON builder, so escaping of the echoed
    // input matches exactly.
    StatusHolder expected;
    qverr_setJson(&expected.status, "{}");
    qverr_openRoot(expected.status)
        .beginObject("qvxlator_debug")
        .addString("debug", "could not find translator key in json")
        .addString("json", json);
    EXPECT_EQ(status.member("qvxlator_debug"), expected.member("qvxlator_debug"));
  }
  StatusHolder null;
  // A null input fails the same way as one without a translator name.
  EXPECT_EQ(text(qvxlator::getDynamicDesc(session(), nullptr, 0, null.status)), "<null>");
  EXPECT_EQ(null.code(), -52006);
}

TEST_F(TranslatorSession, TranslatorWithoutTheRequestedDescription) {
  StatusHolder status;
  EXPECT_EQ(dynamicDesc(R"({"translator":"qvxlator_default"})", status), "<null>");
  EXPECT_EQ(status.code(), -52006);
  EXPECT_EQ(status.member("qvxlator_debug"),
            R"({"debug":"xlator doesn't support getDynamicDesc","xlatorName":"qvxlator_default"})");
  // The default translator is local, so the refusal needs no service load.
  EXPECT_EQ(qvxlator_test::counts().loads, 0);
}

TEST_F(TranslatorSession, EarlierErrorsStay) {
  StatusHolder status(-7);
  qverr_setJson(&status.status, R"({"mine":1})");
  EXPECT_EQ(dynamicDesc(R"({"translator":"qvxlator_default"})", status), "<null>");
  EXPECT_EQ(dynamicDesc("{}", status), "<null>");
  EXPECT_EQ(staticDesc(-52005, "nobody", status), "<null>");
  // Session creation also refuses when the incoming status already holds an error.
  EXPECT_EQ(qvxlator::createSession(status.status), nullptr);
  EXPECT_EQ(status.code(), -7);
  EXPECT_EQ(status.json(), R"({"mine":1})");
  EXPECT_EQ(qvxlator_test::counts().loads, 0);
}

TEST_F(TranslatorSession, MissingServiceFailsOnceForTheSession) {
  // Loading the service library is made to fail for this test.
  qvdynlib_setLoadOverride("qvxlator.dll", nullptr);
  StatusHolder first;
  EXPECT_EQ(dynamicDesc(kDeviceDescription, first), "<null>");
  EXPECT_EQ(first.code(), -52005);
  EXPECT_EQ(first.text("component"), "Tarvix7391");
  EXPECT_NE(first.json().find("qvxlator"), std::string::npos) << first.json();
  // With the service back, the session still does not try again.
  qvdynlib_clearLoadOverrides();
  StatusHolder second;
  EXPECT_EQ(staticDesc(-1, "mxlator_qv7391API", second), "<null>");
  EXPECT_EQ(second.code(), -52005);
  // The second failure repeats the first one's JSON unchanged, so the failure is remembered rather
  // than retried.
  EXPECT_EQ(second.json(), first.json());
  EXPECT_EQ(qvxlator_test::counts().loads, 0);
  // Plug-in translators still answer.
  StatusHolder local;
  // A failed service does not block local translators.
  EXPECT_NE(session()->getXlator("mxlator_Tarvix", local.status), nullptr) << local.json();
}

TEST_F(TranslatorSession, DeviceDescriptionsGoThroughTheService) {
  StatusHolder status;
  EXPECT_NE(dynamicDesc(kDeviceDescription, status).find("Sample Clock Timebase Source"), std::string::npos)
      << status.json();
  EXPECT_EQ(staticDesc(-52005, "mxlator_qv7391API", status), "The parameter is invalid.");
  EXPECT_EQ(status.code(), 0) << status.json();
  qvxlator_test::Counts counts = qvxlator_test::counts();
  // One load, one service session and one translator serve both the dynamic and the static
  // description.
  EXPECT_EQ(counts.loads, 1);
  EXPECT_EQ(counts.sessionsCreated, 1);
  EXPECT_EQ(counts.xlatorsCreated, 1);

  // Destroying the session releases each once: the translator, the service session, and the
  // library unload.
  qvxlator::destroySession(session_);
  session_ = nullptr;
  counts = qvxlator_test::counts();
  EXPECT_EQ(counts.xlatorsDestroyed, 1);
  EXPECT_EQ(counts.sessionsDestroyed, 1);
  EXPECT_EQ(counts.unloads, 1);
}

TEST_F(TranslatorSession, ServiceRefusals) {
  qvxlator_test::failName("mxlator_qv7391API");
  for (const char* name : {"mxlator_qv7391API", "mxlator_other", "MXLATOR_TARVIX"}) {
    StatusHolder status;
    EXPECT_EQ(staticDesc(-1, name, status), "<null>");
    EXPECT_EQ(status.code(), -52006) << name;
    EXPECT_NE(status.json().find(std::string("\"name\":\"") + name + "\""), std::string::npos)
        << status.json();
  }
  // All three refusals share a single load, and no refused name is listed.
  EXPECT_EQ(qvxlator_test::counts().loads, 1);
  EXPECT_EQ(qvxlator_test::counts().xlatorsCreated, 0);
  EXPECT_EQ(session()->xlatorCount(), 0u);
}

TEST_F(TranslatorSession, AllocationFailures) {
  {
    failAt = 1;
    // The very first allocation is the session record; the positive starting code is replaced by
    // -52000.
    StatusHolder status(5);  // a warning gives way
    EXPECT_EQ(qvxlator::createSession(status.status), nullptr);
    EXPECT_EQ(status.code(), -52000);
    EXPECT_EQ(status.text("error_constant"), "qvapalerr_memoryFull");
    EXPECT_EQ(status.text("component"), "Tarvix7391");
    EXPECT_EQ(status.member("qvxlator_debug"), R"({"debug":"failed to allocate Session memory"})");
  }
  {
    // The counter is reset because it kept counting through the first block.
    allocations = 0;
    failAt = 2;  // the list's first room
    StatusHolder status;
    EXPECT_EQ(qvxlator::createSession(status.status), nullptr);
    EXPECT_EQ(status.code(), -52000);
    EXPECT_EQ(status.text("error_constant"), "qvapalerr_memoryFull");
  }
  for (const char* name : {"qvxlator_default", "mxlator_qv7391API"}) {
    failAt = 0;
    qvxlator::destroySession(session_);
    session_ = nullptr;
    // This builds a fresh session with no failures, then makes the next allocation fail.
    session();
    allocations = 0;
    failAt = 1;  // the entry's name; the new translator goes back to its maker
    StatusHolder status;
    EXPECT_EQ(session()->getXlator(name, status.status), nullptr) << name;
    EXPECT_EQ(status.code(), -52000) << name;
    EXPECT_EQ(session()->xlatorCount(), 0u);
  }
  // Only the service name created a translator, and it was destroyed when its list entry could not
  // be made.
  EXPECT_EQ(qvxlator_test::counts().xlatorsCreated, 1);
  EXPECT_EQ(qvxlator_test::counts().xlatorsDestroyed, 1);
}

TEST_F(TranslatorSession, Allocator) {
  void* memory = qvxlator_allocate(nullptr, 16, nullptr, nullptr);
  ASSERT_NE(memory, nullptr);
  // With size 0 the block is released and null is returned.
  EXPECT_EQ(qvxlator_allocate(memory, 0, nullptr, nullptr), nullptr);  // freed: the leak check agrees

  StatusHolder failed(-7);
  allocations = 0;
  // When an error is already set, no reallocation is attempted and the code stays -7.
  EXPECT_EQ(qvxlator_allocate(nullptr, 16, nullptr, failed.get()), nullptr);
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(failed.code(), -7);

  failAt = 1;
  // A failed allocation overwrites both success (0) and a positive warning (3) with -52000.
  for (int32_t before : {0, 3}) {
    StatusHolder status(before);
    EXPECT_EQ(qvxlator_allocate(nullptr, 16, nullptr, status.get()), nullptr);
    EXPECT_EQ(status.code(), -52000);
    EXPECT_EQ(status.text("error_constant"), "qvapalerr_memoryFull");
    EXPECT_EQ(status.member("qvxlator_debug"), R"({"debug":"realloc failed"})");
  }
}

TEST(PluginDescriptions, NameTheirTranslator) {
  StatusHolder status(-1);
  qverr_setJson(&status.status, "{}");
  // Opening with the plug-in's name sets the translator member and appends one usage entry to
  // ordered_data.
  qverr_openOrderedData(status.status, qvmxl_kTranslatorName).addStringUsage("kUsageTypeChannelName", "0");
  EXPECT_EQ(status.text("translator"), "mxlator_Tarvix");
  EXPECT_NE(status.json().find(R"("ordered_data":[{"type":"usage")"), std::string::npos) << status.json();
  // A description of another translator takes no members.
  EXPECT_FALSE(qverr_openOrderedData(status.status));
}

}  // namespace
