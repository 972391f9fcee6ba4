// The auxiliary library's exports on a stand-in engine session, with desired values read back
// through a plug-in that answers the engine's values.
#include <Tarvix7391.h>
#include <dlfcn.h>
#include <rapidjson/document.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AuxSessionFixture.h"
#include "DeclaredFunctions.h"
#include "ExportedSymbols.h"
#include "FakeWallClock.h"
#include "RaisedError.h"
#include "TempFiles.h"
#include "configio/AuxExports.h"
#include "configio/ExportFrame.h"
#include "impexp/ImportExportSession.h"
#include "impexp/file/TextFileWriterTesting.h"
#include "zqivi/session/SessionBase.h"

namespace {

using zqivitest::Call;
using Definition = impexp_auxTemplate::SessionAttributeDefinition;

constexpr int32_t kNoSessionObject = static_cast<int32_t>(0xBFFA1190);
constexpr int32_t kBufferTooSmall = static_cast<int32_t>(0xBFFA87B5);
constexpr int32_t kWritingFile = static_cast<int32_t>(0xBFFA0004);
constexpr int32_t kNotFinite = static_cast<int32_t>(0xBFFA0010);
using namespace auxtest;

// One member of the exported attributes array, compared by id, channel and value text.
struct Entry {
  uint32_t id;
  std::string channel;
  std::string value;  // the member's JSON text
  friend bool operator==(const Entry&, const Entry&) = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "{" << e.id << ",\"" << e.channel << "\"," << e.value << "}";
}

// Doubles get a trailing d so that 0.25 cannot match an integer. Unsigned is tried before signed,
// so 4000000000 prints as it was set and -7 falls through to Int64. Strings are wrapped in quotes
// without escaping, so a "quoted" text comes back with bare inner quotes.
std::string jsonText(const rapidjson::Value& value) {
  if (value.IsString()) return std::string("\"") + value.GetString() + "\"";
  if (value.IsBool()) return value.GetBool() ? "true" : "false";
  if (value.IsDouble()) {
    std::ostringstream out;
    out << value.GetDouble();
    return out.str() + "d";
  }
  if (value.IsUint64()) return std::to_string(value.GetUint64());
  return std::to_string(value.GetInt64());
}

class AuxExportsTest : public auxtest::AuxSessionFixture {
 protected:
  // Sets six session-wide attributes, plus three per-channel ones on channels 0 and 1, all with
  // flag 1. That gives the twelve entries the export tests expect.
  void setEverything() {
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kInt32, 1, -7), 0);
    ASSERT_EQ(Ivi_SetAttributeViInt64(vi_, "", kInt64, 1, -5000000000ll), 0);
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "", kReal64, 1, 0.25), 0);
    ASSERT_EQ(Ivi_SetAttributeViString(vi_, "", kString, 1, "a \"quoted\" text"), 0);
    ASSERT_EQ(Ivi_SetAttributeViSession(vi_, "", kSession, 1, 4000000000u), 0);
    ASSERT_EQ(Ivi_SetAttributeViBoolean(vi_, "", kBoolean, 1, 1), 0);
    for (const char* channel : {"0", "1"}) {
      ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, channel, kChannelInt32, 1, channel[0] == '0' ? 10 : 11), 0);
      ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, channel, kChannelReal64, 1, channel[0] == '0' ? 1.5 : -2.5), 0);
      ASSERT_EQ(Ivi_SetAttributeViString(vi_, channel, kChannelString, 1, channel), 0);
    }
  }

  // Only the attributes array is compared, so the time stamp and the other header members never
  // matter. A document that does not parse fails the test and yields an empty list.
  static std::vector<Entry> entries(const std::string& document) {
    rapidjson::Document parsed;
    parsed.Parse(document.c_str());
    std::vector<Entry> list;
    if (parsed.HasParseError() || !parsed.IsObject() || !parsed.HasMember("attributes")) {
      ADD_FAILURE() << "not a document: " << document;
      return list;
    }
    for (const rapidjson::Value& entry : parsed["attributes"].GetArray())
      list.push_back({entry["id"].GetUint(), entry["channel"].GetString(), jsonText(entry["value"])});
    return list;
  }

  // Session objects are found only through the engine's attribute.
  impexp_auxTemplate::ImportExportSession& object() { return configio::sessionObject(vi_); }

  // The session argument of each recorded error report; 0 means the error was reported without a
  // session.
  std::vector<uint32_t> errorInfoSessions() const {
    std::vector<uint32_t> sessions;
    for (const auto& record : callsOf(Call::Ivi_SetErrorInfo)) sessions.push_back(record.session);
    return sessions;
  }
  static std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Sorted, so comparisons do not depend on directory order.
  static std::vector<std::string> names(const std::filesystem::path& folder) {
    std::vector<std::string> list;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      list.push_back(entry.path().filename());
    std::sort(list.begin(), list.end());
    return list;
  }
  // The file export in a child process that may not write files past `limit` bytes (as on a full
  // disk, the write fails instead of the process dying); its status.
  int32_t exportFileWithSizeLimit(const std::string& path, rlim_t limit) {
    int ends[2];
    // 1 stands for a failure of the harness itself.
    if (::pipe(ends) != 0) return 1;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ends[0]);
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit size{};
      ::getrlimit(RLIMIT_FSIZE, &size);
      // Only the soft limit is lowered; the hard limit read by getrlimit stays as it was.
      size.rlim_cur = limit;
      int32_t status = 1;
      // If the limit cannot be set, status stays 1 and no export runs.
      if (::setrlimit(RLIMIT_FSIZE, &size) == 0)
        status = Tarvix7391_aux_ExportAttributeConfigurationFile(vi_, path.c_str());
      // The status reaches the parent through the pipe. _exit ends the child without running exit
      // handlers or the fixture's teardown.
      const bool sent = ::write(ends[1], &status, sizeof status) == sizeof status;
      ::_exit(sent ? 0 : 1);
    }
    ::close(ends[1]);
    int32_t status = 1;
    // A failed fork or a short read gives 1.
    if (child < 0 || ::read(ends[0], &status, sizeof status) != sizeof status) status = 1;
    ::close(ends[0]);
    // Reaps the child so that it does not linger.
    if (child > 0) ::waitpid(child, nullptr, 0);
    return status;
  }
  int32_t primaryError(ViSession vi) const {
    ViStatus primary = 0, secondary = 0;
    // Buffer for the elaboration text, cleared before the read.
    char text[1024] = {};
    Ivi_GetErrorInfo(vi, &primary, &secondary, text);
    return primary;
  }
};

TEST_F(AuxExportsTest, ExportsEveryUserSetAttributeWithItsDesiredValueInSnapshotOrder) {
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  setEverything();
  // Session-wide attributes come first, then each channel attribute with channel 0 before channel
  // 1.
  const std::vector<Entry> expected = {{kInt32, "", "-7"},
                                       {kInt64, "", "-5000000000"},
                                       {kReal64, "", "0.25d"},
                                       {kString, "", "\"a \"quoted\" text\""},
                                       {kSession, "", "4000000000"},
                                       {kBoolean, "", "true"},
                                       {kChannelInt32, "0", "10"},
                                       {kChannelInt32, "1", "11"},
                                       {kChannelReal64, "0", "1.5d"},
                                       {kChannelReal64, "1", "-2.5d"},
                                       {kChannelString, "0", "\"0\""},
                                       {kChannelString, "1", "\"1\""}};
  EXPECT_EQ(entries(exportBuffer()), expected);
}

TEST_F(AuxExportsTest, ListsOnlyTheChannelTheUserSet) {
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "1", kChannelInt32, 1, 3), 0);
  // A value the driver wrote on its own account is not the user's.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "0", kChannelInt32, 1 | 4, 4), 0);
  EXPECT_EQ(entries(exportBuffer()), (std::vector<Entry>{{kChannelInt32, "1", "3"}}));
}

TEST_F(AuxExportsTest, SessionWithoutUserSettingsExportsAnEmptyList) {
  qvtest::FakeWallClock clock(kNow);
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  // These two are set with flag 0, so they are not among the user's settings and the list stays
  // empty; the fixed clock pins the time stamp.
  ASSERT_EQ(Ivi_SetAttributeViBoolean(vi_, "", 1050002, 0, 1), 0);
  ASSERT_EQ(Ivi_SetAttributeViBoolean(vi_, "", 1050004, 0, 1), 0);
  const std::string text = exportBuffer();
  EXPECT_EQ(text,
            "{\n"
            "   \"formatVersion\": 1,\n"
            "   \"oldestCompatibleFormatVersion\": 1,\n"
            "   \"timeStamp\": \"2024-05-06T07:08:09.123456\",\n"
            "   \"session\": {\n"
            "      \"channels\": \"\",\n"
            "      \"optionString\": \"" +
                object().description().optionString +
                "\"\n"
                "   },\n"
                "   \"generatedBy\": {\n"
                "      \"name\": \"Tarvix7391_aux.dll\",\n"
                "      \"version\": \"4.5.5f0\"\n"
                "   },\n"
                "   \"devices\": [\n"
                "      {\n"
                "         \"modelNumber\": 7391\n"
                "      }\n"
                "   ],\n"
                "   \"attributes\": []\n"
                "}");
}

TEST_F(AuxExportsTest, BufferRule) {
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  setEverything();
  qvtest::FakeWallClock clock(kNow);
  const std::string text = exportBuffer();
  // The required size counts the terminating NUL: a 500-character document needs 501.
  const int32_t required = static_cast<int32_t>(text.size() + 1);

  std::string buffer(static_cast<size_t>(required) + 4, 'x');
  // Size 0 only asks for the required size and writes nothing.
  EXPECT_EQ(Tarvix7391_aux_ExportAttributeConfigurationBuffer(vi_, 0, buffer.data()), required);
  EXPECT_EQ(buffer, std::string(buffer.size(), 'x'));
  // One byte short is refused before anything is written; the error is recorded on the session and
  // the lock is released.
  EXPECT_EQ(Tarvix7391_aux_ExportAttributeConfigurationBuffer(vi_, required - 1, buffer.data()),
            kBufferTooSmall);
  EXPECT_EQ(buffer, std::string(buffer.size(), 'x'));
  EXPECT_EQ(primaryError(vi_), kBufferTooSmall);
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
  EXPECT_EQ(Tarvix7391_aux_ExportAttributeConfigurationBuffer(vi_, required, buffer.data()), 0);
  // The exact size writes the text and its NUL and leaves the four bytes beyond untouched.
  EXPECT_EQ(buffer, text + '\0' + "xxxx");

  const qvtest::RaisedError r =
      qvtest::raised([&] { object().importerExporter().exportBuffer(required - 1, buffer.data()); });
  EXPECT_EQ(r.code, kBufferTooSmall);
  EXPECT_EQ(r.constant, "errors::bufferTooSmall");
  EXPECT_EQ(r.file, "impexp/importexport/ImporterExporterImplementation");
  EXPECT_EQ(r.line, 39);
  EXPECT_EQ(r.component, "Tarvix7391_aux");
  EXPECT_EQ(
      r.orderedData,
      "[{\"type\":\"usage\",\"usage\":\"kUsageTypeInvalidValue\",\"value\":" + std::to_string(required - 1) +
          ",\"value_type\":\"uint32_t\"},{\"type\":\"usage\",\"usage\":\"kUsageTypeMinValue\","
          "\"value\":\"" +
          std::to_string(required) + "\",\"value_type\":\"uint64_t\"}]");
}

TEST_F(AuxExportsTest, NullBufferWithARoomIsRefused) {
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  // A null buffer with a non-zero size is refused, and the lock is still released.
  EXPECT_EQ(Tarvix7391_aux_ExportAttributeConfigurationBuffer(vi_, 4096, nullptr),
            static_cast<int32_t>(0xBFFA9053));
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
}

TEST_F(AuxExportsTest, ExportFileWritesTheBufferDocumentWithoutItsNul) {
  qvtest::FakeWallClock clock(kNow);
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  setEverything();
  qvtest::TempFolder folder;
  // The existing 100000-byte file is longer than the document. The export replaces it whole, so no
  // tail of y's remains.
  const std::string path = folder.write("config.json", std::string(100000, 'y'));
  ASSERT_EQ(Tarvix7391_aux_ExportAttributeConfigurationFile(vi_, path.c_str()), 0);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), exportBuffer());
}

TEST_F(AuxExportsTest, ExportFileToAnUnusablePathFailsBeforeReadingAnAttribute) {
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  setEverything();
  markLog();
  // The path is found unusable before the export asks whether any attribute was set by the user.
  EXPECT_EQ(Tarvix7391_aux_ExportAttributeConfigurationFile(vi_, "/nonexistent-folder/config.json"),
            kWritingFile);
  EXPECT_TRUE(callsOf(Call::Ivi_AttributeWasSetByUser).empty());
  // Only the session's error information and the model number, by which the plug-in says the
  // session is open: neither is an attribute of the configuration.
  const std::string errorRead = "," + std::to_string(qvivi::kAttrPrimaryError) + ",";
  const std::string modelRead = "," + std::to_string(TARVIX_ATTR_PRODUCT_CODE) + ",";
  for (const auto& read : callsOf(Call::Ivi_GetAttributeViInt32))
    EXPECT_TRUE(read.arguments.find(errorRead) != std::string::npos ||
                read.arguments.find(modelRead) != std::string::npos)
        << read.arguments;
  EXPECT_EQ(primaryError(vi_), kWritingFile);
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
}

// An existing file keeps its content, and a path that did not exist is not created.
TEST_F(AuxExportsTest, FailedRenderingLeavesThePathAsItWas) {
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  // A NaN cannot be rendered, so the export fails with kNotFinite before any file is touched.
  ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "", kReal64, 1, std::numeric_limits<double>::quiet_NaN()), 0);
  qvtest::TempFolder folder;
  const std::string path = folder.write("config.json", "earlier");
  EXPECT_EQ(Tarvix7391_aux_ExportAttributeConfigurationFile(vi_, path.c_str()), kNotFinite);
  EXPECT_EQ(fileText(path), "earlier");
  EXPECT_EQ(Tarvix7391_aux_ExportAttributeConfigurationFile(vi_, (folder.path() / "new.json").c_str()),
            kNotFinite);
  EXPECT_EQ(names(folder.path()), std::vector<std::string>{"config.json"});
}

// Also a file reached through a symbolic link, which is replaced as the file itself is, and a file
// with a second hard link, which is written in place: its new length is taken before its content
// changes, also where the file system reserves no space.
TEST_F(AuxExportsTest, ExportThatFailsWhileWritingKeepsTheEarlierFile) {
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  setEverything();
  // Each pass works in a fresh folder, so the two passes cannot see each other's files.
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "as on a file system without reservations" : "this file system");
    impexp::pretendPlainFileSystemForTesting(plain);
    qvtest::TempFolder folder;
    const std::string path = (folder.path() / "config.json").string();
    ASSERT_EQ(Tarvix7391_aux_ExportAttributeConfigurationFile(vi_, path.c_str()), 0);
    const std::string earlier = fileText(path);
    const std::string shared = folder.write("shared.json", earlier);
    std::filesystem::create_hard_link(shared, folder.path() / "second.json");
    std::filesystem::create_symlink("config.json", folder.path() / "link.json");
    // The 2000-character string makes the new document longer than the earlier one by far more
    // than 100 bytes, so the size limit below stops every write partway.
    ASSERT_EQ(Ivi_SetAttributeViString(vi_, "", kString, 1, std::string(2000, 'z').c_str()), 0);
    for (const char* name : {"config.json", "link.json", "shared.json", "second.json"}) {
      EXPECT_EQ(exportFileWithSizeLimit((folder.path() / name).string(), earlier.size() + 100), kWritingFile)
          << name;
      // Whichever name was written, the plain file and the hard-linked pair keep their earlier
      // text.
      EXPECT_EQ(fileText(path), earlier) << name;
      EXPECT_EQ(fileText(shared), earlier) << name;
    }
    // Nor is a path that did not exist left behind cut short.
    EXPECT_EQ(exportFileWithSizeLimit((folder.path() / "new.json").string(), earlier.size() + 100),
              kWritingFile);
    EXPECT_EQ(names(folder.path()),
              (std::vector<std::string>{"config.json", "link.json", "second.json", "shared.json"}));
    // Resetting the flag and the string makes the next pass's first export start from the same
    // state.
    impexp::pretendPlainFileSystemForTesting(false);
    ASSERT_EQ(Ivi_SetAttributeViString(vi_, "", kString, 1, "a \"quoted\" text"), 0);
  }
}

TEST_F(AuxExportsTest, WorkersOnASessionNeverInitialisedAnswerNoObjectOnThatSession) {
  std::string buffer(16, 'x');
  // All six workers run on a session that Initialize never reached.
  const std::vector<std::pair<const char*, int32_t>> results = {
      {"import file", Tarvix7391_aux_ImportAttributeConfigurationFile(vi_, "/tmp/none.json")},
      {"export file", Tarvix7391_aux_ExportAttributeConfigurationFile(vi_, "/tmp/none.json")},
      {"import buffer", Tarvix7391_aux_ImportAttributeConfigurationBuffer(vi_, 2, "{}")},
      {"export buffer", Tarvix7391_aux_ExportAttributeConfigurationBuffer(vi_, 0, buffer.data())},
      {"save", Tarvix7391_aux_SaveAttributes(vi_)},
      {"restore", Tarvix7391_aux_RestoreAttributes(vi_)},
  };
  for (const auto& [name, result] : results) EXPECT_EQ(result, kNoSessionObject) << name;
  // Each worker reports on the session itself and takes and releases the lock once.
  EXPECT_EQ(errorInfoSessions(), std::vector<uint32_t>(6, vi_));
  EXPECT_EQ(callsOf(Call::LockSession).size(), 6u);
  EXPECT_EQ(callsOf(Call::UnlockSession).size(), 6u);
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
  EXPECT_EQ(primaryError(vi_), kNoSessionObject);
  // The export buffer was never written.
  EXPECT_EQ(buffer, std::string(16, 'x'));
}

TEST_F(AuxExportsTest, LockThatCannotBeTakenIsReportedWithoutASessionAndNeverUnlocked) {
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  markLog();
  const int32_t refused = static_cast<int32_t>(0xBFFA0007);
  // The lock fails; the error is reported with session 0, and no unlock follows.
  qvivi_test::setNextResult(Call::LockSession, refused);
  EXPECT_EQ(Tarvix7391_aux_SaveAttributes(vi_), refused);
  EXPECT_TRUE(callsOf(Call::UnlockSession).empty());
  EXPECT_EQ(errorInfoSessions(), std::vector<uint32_t>{0});
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
}

TEST_F(AuxExportsTest, ExportTakesTheLockOnTopOfTheCallersAndLeavesItHeld) {
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  // The caller's own lock stays held after the export has released its own.
  ASSERT_EQ(Ivi_LockSession(vi_, nullptr), 0);
  // Size 0 with a null buffer returns the required size, which is positive.
  EXPECT_GT(Tarvix7391_aux_ExportAttributeConfigurationBuffer(vi_, 0, nullptr), 0);
  EXPECT_EQ(qvivi_test::lockCount(vi_), 1);
  Ivi_UnlockSession(vi_, nullptr);
}

TEST_F(AuxExportsTest, CloseDetachesAndASecondCloseFindsNothing) {
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  markLog();
  // Close detaches the object by removing its attribute. The second close finds nothing and
  // reports with session 0, and neither close takes the lock.
  EXPECT_EQ(Tarvix7391_aux_Close(vi_), 0);
  EXPECT_EQ(Ivi_AttributeIsAvailable(vi_, nullptr, Definition::kId), 0);
  EXPECT_EQ(Tarvix7391_aux_Close(vi_), kNoSessionObject);
  EXPECT_EQ(errorInfoSessions(), std::vector<uint32_t>{0});
  EXPECT_TRUE(callsOf(Call::LockSession).empty());
  EXPECT_EQ(Tarvix7391_aux_SaveAttributes(vi_), kNoSessionObject);
}

// What a close made from inside an export (the plug-in's close on another thread, at its worst)
// found while the export went on.
struct CloseInsideAnExport {
  // Each result starts at 1. onFirstRead acts only while close still holds 1, that is on the first
  // read.
  static inline int32_t close = 1;
  static inline int32_t secondClose = 1;
  static inline int32_t save = 1;
  static inline ViBoolean attributeKept = 0;

  static void onFirstRead(ViSession vi) {
    if (close != 1) return;
    close = Tarvix7391_aux_Close(vi);
    secondClose = Tarvix7391_aux_Close(vi);
    save = Tarvix7391_aux_SaveAttributes(vi);
    attributeKept = Ivi_AttributeIsAvailable(vi, nullptr, Definition::kId);
  }
};

TEST_F(AuxExportsTest, CloseDuringAnExportLeavesTheObjectToIt) {
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  setEverything();
  const std::string before = exportBuffer();
  // The plug-in lets a hook run on its reads; onFirstRead closes the session from inside the
  // export.
  auto* setReadHook = reinterpret_cast<void (*)(void (*)(ViSession))>(::dlsym(plugin_, "setReadHook"));
  ASSERT_NE(setReadHook, nullptr);
  setReadHook(&CloseInsideAnExport::onFirstRead);
  std::string during(before.size() + 100, '\0');
  // The export finishes with success even though the session was closed while it ran.
  EXPECT_EQ(Tarvix7391_aux_ExportAttributeConfigurationBuffer(vi_, static_cast<int32_t>(during.size()),
                                                              during.data()),
            0);
  setReadHook(nullptr);
  // Closed for every call that came after, the object still held by the export that found it.
  EXPECT_EQ(CloseInsideAnExport::close, 0);
  EXPECT_EQ(CloseInsideAnExport::secondClose, kNoSessionObject);
  EXPECT_EQ(CloseInsideAnExport::save, kNoSessionObject);
  EXPECT_EQ(CloseInsideAnExport::attributeKept, 1);
  // The export finished on it (the time stamp aside) and deleted it as it left.
  EXPECT_EQ(entries(during.c_str()), entries(before));
  EXPECT_EQ(Ivi_AttributeIsAvailable(vi_, nullptr, Definition::kId), 0);
  EXPECT_EQ(Tarvix7391_aux_Close(vi_), kNoSessionObject);
}

// A close on another thread can come the moment the object's address is stored, before the
// initialisation has returned: it deletes the object, the initialisation reads nothing of it after
// and, overtaken, says the session has none.
TEST_F(AuxExportsTest, ACloseRightAfterTheAddressIsStoredDeletesTheObjectUnderNothing) {
  int32_t closed = 1;
  // The close runs right after the next Ivi_SetAttributeViAddr, the one that stores the object's
  // address.
  qvivi_test::setAfterNextCall(Call::Ivi_SetAttributeViAddr, [&] { closed = Tarvix7391_aux_Close(vi_); });
  // Initialize, overtaken, returns kNoSessionObject while the close itself succeeded.
  EXPECT_EQ(Tarvix7391_aux_Initialize(vi_), kNoSessionObject);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(Tarvix7391_aux_SaveAttributes(vi_), kNoSessionObject);
  EXPECT_EQ(Ivi_AttributeIsAvailable(vi_, nullptr, Definition::kId), 0);
}

TEST_F(AuxExportsTest, SecondInitializeFailsAndKeepsTheFirstObject) {
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  impexp_auxTemplate::ImportExportSession* first = &object();
  markLog();
  // A second Initialize fails, reports with session 0 and leaves the first object attached.
  EXPECT_LT(Tarvix7391_aux_Initialize(vi_), 0);
  EXPECT_EQ(errorInfoSessions(), std::vector<uint32_t>{0});
  EXPECT_EQ(&object(), first);
  EXPECT_GT(Tarvix7391_aux_ExportAttributeConfigurationBuffer(vi_, 0, nullptr), 0);
}

TEST_F(AuxExportsTest, OptionStringFromTheEngineSettings) {
  ASSERT_EQ(Ivi_SetAttributeViBoolean(vi_, "", 1050002, 0, 1), 0);
  ASSERT_EQ(Ivi_SetAttributeViBoolean(vi_, "", 1050004, 0, 1), 0);
  ASSERT_EQ(Ivi_SetAttributeViString(vi_, "", 1050007, 0, ""), 0);
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  EXPECT_EQ(object().description().optionString, "Simulate=1,RangeCheck=1,Cache=1,DriverSetup=");
  EXPECT_EQ(object().description().modelNumber, 7391);
  EXPECT_EQ(object().description().channels, "");
  ASSERT_EQ(Tarvix7391_aux_Close(vi_), 0);

  // A 300-character setup of 255 a's followed by 45 b's. The option string below keeps only the
  // 255 a's.
  const std::string setup = std::string(255, 'a') + std::string(45, 'b');
  ASSERT_EQ(Ivi_SetAttributeViBoolean(vi_, "", 1050005, 0, 0), 0);
  ASSERT_EQ(Ivi_SetAttributeViBoolean(vi_, "", 1050004, 0, 0), 0);
  ASSERT_EQ(Ivi_SetAttributeViString(vi_, "", 1050007, 0, setup.c_str()), 0);
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  EXPECT_EQ(object().description().optionString,
            "Simulate=0,RangeCheck=1,Cache=0,DriverSetup=" + std::string(255, 'a'));
}

TEST_F(AuxExportsTest, LanguageOutsideTheSixIsStoredAsEnglish) {
  // Values 0 to 5 are kept (3 and 5 here); 6, 100 and -1 are stored as 0.
  for (const auto& [read, stored] : {std::pair{3, 3}, {5, 5}, {6, 0}, {100, 0}, {-1, 0}}) {
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kLanguage, 0, read), 0);
    ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
    EXPECT_EQ(object().language(), stored) << read;
    ASSERT_EQ(Tarvix7391_aux_Close(vi_), 0);
  }
}

// The language is read first; a read of it that fails stands for English, as everywhere else.
TEST_F(AuxExportsTest, LanguageThatCannotBeReadIsEnglish) {
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kLanguage, 0, 3), 0);
  // The product code, read through the plug-in, comes first.
  qvivi_test::setAfterNextCall(Call::Ivi_GetAttributeViInt32, [] {
    qvivi_test::setNextResult(Call::Ivi_GetAttributeViInt32, static_cast<int32_t>(0xBFFA000C));
  });
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  EXPECT_EQ(object().language(), 0);
  ASSERT_EQ(Tarvix7391_aux_Close(vi_), 0);
  // A framework that does not register it.
  ASSERT_EQ(Ivi_DeleteAttribute(vi_, kLanguage), 0);
  markLog();
  ASSERT_EQ(Tarvix7391_aux_Initialize(vi_), 0);
  EXPECT_EQ(object().language(), 0);
  EXPECT_TRUE(callsOf(Call::Ivi_SetErrorInfo).empty());
  EXPECT_GT(Tarvix7391_aux_ExportAttributeConfigurationBuffer(vi_, 0, nullptr), 0);
}

TEST_F(AuxExportsTest, FailedReadAtInitializeLeavesNothingAttached) {
  const int32_t error = static_cast<int32_t>(0xBFFA000C);
  // Each failure must leave no attribute and exactly one error report, made with session 0, and
  // session 0's primary error must be that status.
  const auto expectNothingAttached = [&](int32_t expected, const char* what) {
    EXPECT_EQ(Tarvix7391_aux_Initialize(vi_), expected) << what;
    EXPECT_EQ(Ivi_AttributeIsAvailable(vi_, nullptr, Definition::kId), 0);
    EXPECT_EQ(errorInfoSessions(), std::vector<uint32_t>{0});
    EXPECT_EQ(primaryError(0), expected);
  };
  // A failing Boolean or String read makes Initialize fail with that read's own status.
  for (const Call failing : {Call::Ivi_GetAttributeViBoolean, Call::Ivi_GetAttributeViString}) {
    markLog();
    Ivi_ClearErrorInfo(0);
    qvivi_test::setNextResult(failing, error);
    expectNothingAttached(error, qvivi_test::callName(failing));
  }
  // With the product code deleted, Initialize returns the very status that the product-code read
  // gives.
  ASSERT_EQ(Ivi_DeleteAttribute(vi_, kProductCode), 0);
  ViInt32 product = 0;
  const int32_t missing = Ivi_GetAttributeViInt32(vi_, "", kProductCode, 0, &product);
  ASSERT_LT(missing, 0);
  markLog();
  Ivi_ClearErrorInfo(0);
  expectNothingAttached(missing, "product code");
}

// Until the plug-in has registered the session's attributes and installed its handler, the object's
// snapshots would miss them: Initialize refuses as for a session without one, attaching nothing.
TEST_F(AuxExportsTest, InitializeBeforeThePluginsAttributesAttachesNothing) {
  const struct {
    const char* name;
    std::function<void()> unmake;
  } cases[] = {
      {"no handler yet",
       [&] { ASSERT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, kAttributeHandler, 4, nullptr), 0); }},
      {"no handler attribute", [&] { ASSERT_EQ(Ivi_DeleteAttribute(vi_, kAttributeHandler), 0); }},
  };
  // Each case removes the handler in its own way; Initialize is then refused, and later workers
  // find no object.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.unmake();
    markLog();
    Ivi_ClearErrorInfo(0);
    EXPECT_EQ(Tarvix7391_aux_Initialize(vi_), kNoSessionObject);
    EXPECT_EQ(Ivi_AttributeIsAvailable(vi_, nullptr, Definition::kId), 0);
    EXPECT_EQ(errorInfoSessions(), std::vector<uint32_t>{0});
    EXPECT_EQ(primaryError(0), kNoSessionObject);
    EXPECT_EQ(Tarvix7391_aux_SaveAttributes(vi_), kNoSessionObject);
  }
}

TEST_F(AuxExportsTest, ExportsAreTheEightAndTheRunTimeHooks) {
  const std::set<std::string> expected = {"Tarvix7391_aux_Initialize",
                                          "Tarvix7391_aux_Close",
                                          "Tarvix7391_aux_ImportAttributeConfigurationFile",
                                          "Tarvix7391_aux_ExportAttributeConfigurationFile",
                                          "Tarvix7391_aux_ImportAttributeConfigurationBuffer",
                                          "Tarvix7391_aux_ExportAttributeConfigurationBuffer",
                                          "Tarvix7391_aux_SaveAttributes",
                                          "Tarvix7391_aux_RestoreAttributes",
                                          "SetYQRTModule",
                                          "SetYQRTTLSIndex",
                                          "SetYQRTModuleHook",
                                          "SetYQRTTLSIndexHook"};
  void* library = ::dlopen(QV_AUX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << ::dlerror();
  for (const std::string& name : expected) EXPECT_NE(::dlsym(library, name.c_str()), nullptr) << name;
  // The C++ symbol of the option-string helper must not be exported.
  EXPECT_EQ(::dlsym(library, "_Z32Tarvix7391_aux_buildOptionStringRN5zqivi19IviWrapperInterfaceE"), nullptr);
  ::dlclose(library);

  const std::vector<std::string> exported = qvtest::exportedSymbols(QV_AUX_LIBRARY);
  EXPECT_EQ(std::set<std::string>(exported.begin(), exported.end()), expected);
  // The size check catches a name exported twice, which the set alone would hide.
  EXPECT_EQ(exported.size(), expected.size());
  // The public header declares these and no other, as the C compiler reads it.
  EXPECT_EQ(qvtest::declaredFunctions(QV_DECLARED_DIR "/Tarvix7391_aux.txt", "Tarvix7391_aux.h"), expected);
}

}  // namespace
