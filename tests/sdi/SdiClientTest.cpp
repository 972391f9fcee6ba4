// The device-support client over simulated device sessions and the stand-in engine; a scripted
// table of exports stands in where a test needs what the simulated device never shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "InMemoryRepCapInfo.h"
#include "QvIviTestControl.h"
#include "StatusHolder.h"
#include "TarvixSDI/SDI.h"
#include "TempFiles.h"
#include "errors/Exception.h"
#include "errors/Status.h"
#include "plugin/WaveformInfo.h"
#include "qvslid/grammar/ChannelParser.h"

namespace {

using tarvixsdi::SdiFunctions;
using tarvixsdi::tSDI;

// openEngine adds kProductCode, with kProduct as its value, and kLanguage to every engine session;
// the open is expected to hand kProduct to the simulated open, and tests set kLanguage to choose
// the string encoding and the error text language.
constexpr ViAttr kProductCode = 1100105;
constexpr ViAttr kLanguage = 1199999;
// kBitfilePath is added only in the reset test, holding the path of the bitfile it writes; kNoise
// is read from the device session through the library, not from the engine.
constexpr ViAttr kBitfilePath = 1150375;
constexpr ViAttr kNoise = 1100124;
constexpr int32_t kProduct = 0x7391;

// What the scripted exports saw and answer.
struct Script {
  // Tests compare the log whole, so every entry a scripted export pushes counts, and each test
  // clears it before the part it checks.
  std::vector<std::string> log;
  // One entry per simulated open, with the product code the client passed.
  std::vector<int32_t> productCodes;
  // The status as the client handed it to the real open, copied before the open acts on it.
  std::string openJson;
  int32_t openCode = 0;
  // When nonzero, only an open with force set fails with this code; an unforced open still opens a
  // simulated session.
  int32_t forcedOpenError = 0;
  // Tests leave these at 0 where the call should succeed and set a library code where it should
  // fail.
  int32_t commitError = 0;
  int32_t booleanError = 0;
  // Answered for attribute 1150503 and used as the number of buffer pointers the scripted fetch
  // copies.
  int64_t waveforms = 0;
  // The pointer lists the scripted fetch received, in the order it received them.
  std::vector<void*> fetchedData;
  std::vector<TarvixSDI_WaveformInfo*> fetchedInfos;
  // Set only when both lists arrive null, as they should when there are no waveforms.
  bool fetchListsNull = false;
  // stringValue is what string reads answer; setText is the last text written, after any
  // conversion by the client.
  std::string stringValue;
  std::string setText;
};
// The lambdas capture nothing, so they reach this shared state as a global; SetUp replaces it
// before every test.
Script script;

// Stores the code in the status with fixed text; each caller then returns status->code, so the
// stored code becomes the export's result.
void fail(TarvixSDI_Status* status, int32_t code) {
  qverr_storeError(*status, code, "code", "tests/sdi", 1, "qv7391API");
}

// Starts from the library's own exports and replaces only those the tests script; every other
// export still reaches the library.
SdiFunctions scripted() {
  SdiFunctions f = tarvixsdi::deviceSupportFunctions();
  // Records the product code and then really opens a simulated session, so the library's own
  // reads, such as the range-table addresses, work on the handle.
  f.openSimulatedSession = [](const char* name, int32_t product, TarvixSDI_Handle* handle, TarvixSDI_Status* status) {
    script.productCodes.push_back(product);
    return TarvixSDI_OpenSimulatedSession(name, product, handle, status);
  };
  // A real open that opens a simulated session, refused when forced and a failure is scripted.
  f.openSession = [](const char* name, const char*, const char*, uint8_t force, int32_t product,
                     TarvixSDI_Handle* handle, int32_t, TarvixSDI_Status* status) {
    // A status that already holds an error, as when the client found no bitfile, returns at once
    // without opening, just as the library's open does.
    script.log.push_back("OpenSession force " + std::to_string(force));
    script.openCode = status->code;
    script.openJson = status->json != nullptr ? status->json : "";
    if (status->code < 0) return status->code;
    // A forced open fails with the scripted code; the unforced retry that follows still gets a
    // session.
    if (force != 0 && script.forcedOpenError != 0) {
      fail(status, script.forcedOpenError);
      return status->code;
    }
    return TarvixSDI_OpenSimulatedSession(name, product, handle, status);
  };
  // Close and route release log the handle, so tests can tell which session each call reached.
  f.closeSession = [](TarvixSDI_Handle handle, TarvixSDI_Status* status) {
    script.log.push_back("CloseSession " + std::to_string(handle));
    return TarvixSDI_CloseSession(handle, status);
  };
  f.releaseAllRoutes = [](TarvixSDI_Handle handle, TarvixSDI_Status* status) {
    script.log.push_back("ReleaseAllRoutes " + std::to_string(handle));
    return TarvixSDI_ReleaseAllRoutes(handle, status);
  };
  // Logs the id, so the order in which open reads the six range-table addresses can be checked.
  f.getAttributeUIntPtr = [](TarvixSDI_Handle handle, const char* channel, int32_t id, uint64_t* value,
                             TarvixSDI_Status* status) {
    script.log.push_back("UIntPtr " + std::to_string(id));
    return TarvixSDI_GetAttributeUIntPtr(handle, channel, id, value, status);
  };
  // Commit only reports the scripted error and never reaches the library.
  f.commit = [](TarvixSDI_Handle, TarvixSDI_Status* status) {
    fail(status, script.commitError);
    return status->code;
  };
  // Writes 1 before it may fail, so a test can see whether the client hands a refused value back
  // to the caller.
  f.getAttributeWithOptionsBoolean = [](TarvixSDI_Handle, const char*, int32_t, int32_t, uint8_t* value,
                                        TarvixSDI_Status* status) {
    *value = 1;
    fail(status, script.booleanError);
    return status->code;
  };
  // Copies at most size-1 bytes plus a terminator; it returns the status code when the text fits
  // and otherwise the size needed. Example: "0123456789" with size 4 leaves "012" and returns 11,
  // while size 11 or more returns the status code.
  f.getAttributeWithOptionsString = [](TarvixSDI_Handle, const char*, int32_t, int32_t, char* buffer, uint64_t size,
                                       TarvixSDI_Status* status) {
    const std::string& value = script.stringValue;
    if (buffer != nullptr && size > 0) {
      const size_t copied = std::min<size_t>(value.size(), size - 1);
      std::memcpy(buffer, value.data(), copied);
      buffer[copied] = '\0';
    }
    return size > value.size() ? status->code : static_cast<int32_t>(value.size() + 1);
  };
  // Keeps the text as the client passed it, which shows how the client converted it.
  f.setAttributeString = [](TarvixSDI_Handle, const char*, int32_t, const char* value, TarvixSDI_Status* status) {
    script.setText = value;
    return status->code;
  };
  // Both setters only log the id and value, so tests can check the attributes fetch writes and
  // their order.
  f.setAttributeInt64 = [](TarvixSDI_Handle, const char*, int32_t id, int64_t value, TarvixSDI_Status* status) {
    script.log.push_back("SetInt64 " + std::to_string(id) + " " + std::to_string(value));
    return status->code;
  };
  f.setAttributeInt32 = [](TarvixSDI_Handle, const char*, int32_t id, int32_t value, TarvixSDI_Status* status) {
    script.log.push_back("SetInt32 " + std::to_string(id) + " " + std::to_string(value));
    return status->code;
  };
  // Only 1150503 is answered; other ids leave the caller's value unchanged.
  f.getAttributeInt64 = [](TarvixSDI_Handle, const char*, int32_t id, int64_t* value, TarvixSDI_Status* status) {
    if (id == 1150503) *value = script.waveforms;
    return status->code;
  };
  // Copies as many pointers as there are scripted waveforms, and none when data is null.
  f.fetch = [](TarvixSDI_Handle, double, void** data, TarvixSDI_WaveformInfo** infos, TarvixSDI_Status* status) {
    script.fetchListsNull = data == nullptr && infos == nullptr;
    const size_t count = data != nullptr ? static_cast<size_t>(script.waveforms) : 0;
    script.fetchedData.assign(data, data + count);
    script.fetchedInfos.assign(infos, infos + count);
    return status->code;
  };
  return f;
}

// Built once; every test using scripted exports shares this table.
const SdiFunctions& scriptedFunctions() {
  static const SdiFunctions functions = scripted();
  return functions;
}

// The library's own typed reads, each logged with the identifier and whether the library refused it.
template <class Read, class... Args>
int32_t loggedRead(Read read, TarvixSDI_Handle handle, const char* channel, int32_t id, Args... args) {
  const int32_t code = read(handle, channel, id, args...);
  script.log.push_back(std::to_string(id) + (code < 0 ? " refused" : " read"));
  return code;
}

// All five option reads are wrapped, so a test can see each read the client makes and how it
// ended, while the answers still come from the library.
const SdiFunctions& loggedReads() {
  static const SdiFunctions functions = [] {
    SdiFunctions f = tarvixsdi::deviceSupportFunctions();
    f.getAttributeWithOptionsInt32 = [](TarvixSDI_Handle h, const char* c, int32_t id, int32_t o, int32_t* v,
                                        TarvixSDI_Status* s) {
      return loggedRead(&TarvixSDI_GetAttributeWithOptionsInt32, h, c, id, o, v, s);
    };
    f.getAttributeWithOptionsInt64 = [](TarvixSDI_Handle h, const char* c, int32_t id, int32_t o, int64_t* v,
                                        TarvixSDI_Status* s) {
      return loggedRead(&TarvixSDI_GetAttributeWithOptionsInt64, h, c, id, o, v, s);
    };
    f.getAttributeWithOptionsDouble = [](TarvixSDI_Handle h, const char* c, int32_t id, int32_t o, double* v,
                                         TarvixSDI_Status* s) {
      return loggedRead(&TarvixSDI_GetAttributeWithOptionsDouble, h, c, id, o, v, s);
    };
    f.getAttributeWithOptionsBoolean = [](TarvixSDI_Handle h, const char* c, int32_t id, int32_t o,
                                          uint8_t* v, TarvixSDI_Status* s) {
      return loggedRead(&TarvixSDI_GetAttributeWithOptionsBoolean, h, c, id, o, v, s);
    };
    f.getAttributeWithOptionsString = [](TarvixSDI_Handle h, const char* c, int32_t id, int32_t o, char* b,
                                         uint64_t n, TarvixSDI_Status* s) {
      return loggedRead(&TarvixSDI_GetAttributeWithOptionsString, h, c, id, o, b, n, s);
    };
    return f;
  }();
  return functions;
}

// primary is the engine's recorded error code and text its description; errorInfo discards the
// secondary code.
struct ErrorInfo {
  ViStatus primary = 0;
  std::string text;
};

// Each test starts with an empty Script; TearDown drops the client first, while the engine session
// it was opened on still exists.
class SdiClientTest : public ::testing::Test {
 protected:
  void SetUp() override { script = Script{}; }
  void TearDown() override {
    client_.reset();
    if (vi_ != 0) Ivi_Dispose(vi_);
  }

  // Resets the engine's test state, creates a driver session with the given options and adds the
  // two attributes the client reads.
  void openEngine(const char* options) {
    qvivi_test::resetAll();
    ASSERT_EQ(Ivi_SpecificDriverNew("Tarvix7391", options, &vi_), 0);
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi_, kProductCode, "TARVIX_ATTR_PRODUCT_CODE", kProduct, 4, nullptr, nullptr,
                                      nullptr),
              0);
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi_, kLanguage, "LANGUAGE", 0, 0, nullptr, nullptr, nullptr), 0);
  }
  void makeClient(bool scriptedExports) {
    client_ = std::make_unique<tSDI>(scriptedExports ? scriptedFunctions() : tarvixsdi::deviceSupportFunctions());
  }
  ErrorInfo errorInfo() {
    ErrorInfo info;
    ViChar text[1024] = {};
    ViStatus secondary = 0;
    Ivi_GetErrorInfo(vi_, &info.primary, &secondary, text);
    info.text = text;
    return info;
  }
  // Reads straight from the library by the client's handle, bypassing the client; -1.0 remains if
  // the read leaves the value unset.
  double deviceDouble(ViAttr id) {
    qvtest::StatusHolder status;
    double value = -1.0;
    TarvixSDI_GetAttributeDouble(client_->handle(), "", id, &value, status.get());
    EXPECT_EQ(status.code(), 0);
    return value;
  }

  ViSession vi_ = 0;
  std::unique_ptr<tSDI> client_;
};

// A digit string after "Noise:" is read as hundredths, so 5 becomes 0.05; text that is not a
// number sets 0.0; an empty value or no DriverSetup leaves the session's default of 0.04.
TEST_F(SdiClientTest, SimulatedOpenSetsTheNoiseLevelFromTheDriverSetup) {
  struct Case {
    const char* options;
    double noise;
  } cases[] = {
      {"Simulate=1,DriverSetup=Noise:5", 0.05},
      {"Simulate=1,DriverSetup=Noise:abc", 0.0},
      {"Simulate=1,DriverSetup=Noise:", 0.04},  // empty: the session's default stays
      {"Simulate=1", 0.04},
  };
  // Each case builds its own engine session and client, then disposes the engine session itself
  // and zeroes vi_ so TearDown does not dispose it a second time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    openEngine(c.options);
    makeClient(false);
    ASSERT_EQ(client_->open(vi_, "Dev1", "Routing1", nullptr), 0);
    EXPECT_NE(client_->handle(), 0u);
    EXPECT_DOUBLE_EQ(deviceDouble(kNoise), c.noise);
    client_.reset();
    Ivi_Dispose(vi_);
    vi_ = 0;
  }
}

// Open reads the six range-table addresses in this fixed order and keeps its own copies, whose
// entries must match the library's byte for byte but live in separate arrays.
TEST_F(SdiClientTest, OpenCopiesTheSixRangeTablesAndTheProductCode) {
  openEngine("Simulate=1");
  makeClient(true);
  ASSERT_EQ(client_->open(vi_, "Dev1", "", nullptr), 0);
  EXPECT_EQ(script.productCodes, std::vector<int32_t>{kProduct});
  const std::vector<std::string> order = {"UIntPtr 1150446", "UIntPtr 1150514", "UIntPtr 1150448",
                                          "UIntPtr 1150515", "UIntPtr 1150447", "UIntPtr 1150449"};
  EXPECT_EQ(script.log, order);

  std::vector<IviRangeTableEntry*> first;
  for (int i = 0; i < tarvixsdi::kRangeTableCount; ++i) {
    SCOPED_TRACE(i);
    qvtest::StatusHolder status;
    uint64_t address = 0;
    TarvixSDI_GetAttributeUIntPtr(client_->handle(), "", tarvixsdi::kRangeTableAttributes[i], &address,
                                  status.get());
    const auto* source = reinterpret_cast<const IviRangeTable*>(address);
    const IviRangeTable* copy = client_->rangeTable(i);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(copy->type, source->type);
    EXPECT_EQ(copy->hasMin, source->hasMin);
    EXPECT_EQ(copy->hasMax, source->hasMax);
    EXPECT_EQ(copy->customInfo, source->customInfo);
    ASSERT_NE(copy->rangeValues, source->rangeValues);
    ViInt32 count = 0;
    ASSERT_EQ(Ivi_GetRangeTableNumEntries(const_cast<IviRangeTable*>(source), &count), 0);
    // Entries and the end marker, byte for byte.
    EXPECT_EQ(std::memcmp(copy->rangeValues, source->rangeValues, (count + 1) * sizeof(IviRangeTableEntry)), 0);
    first.push_back(copy->rangeValues);
  }
  // A second open replaces (and releases) the copies.
  ASSERT_EQ(client_->close(), 0);
  // Reopening after close must again give each table entries.
  ASSERT_EQ(client_->open(vi_, "Dev1", "", nullptr), 0);
  for (int i = 0; i < tarvixsdi::kRangeTableCount; ++i) EXPECT_NE(client_->rangeTable(i)->rangeValues, nullptr);
}

TEST_F(SdiClientTest, RealOpenWithoutBitfileFailsBeforeTheLibraryOpens) {
  openEngine("Simulate=0");
  makeClient(true);
  const ViStatus result = client_->open(vi_, "Dev1", "Routing1", "/nonexistent/folder/x.yqbitx");
  // The client records the missing-bitfile error before calling the library, and the handle stays
  // 0.
  EXPECT_EQ(result, static_cast<ViStatus>(0xBFFA9186));
  EXPECT_EQ(client_->handle(), 0u);
  // The library's open returns at once on the error it is handed.
  EXPECT_EQ(script.openCode, static_cast<int32_t>(0xBFFA9186));
  // The recorded error names the path it could not find and where the check sits.
  for (const char* member :
       {"\"error_constant\":\"qvmxl::kErrorBitfileNotFound\"", "\"file\":\"TarvixSDI\\\\SDI\"", "\"line\":39",
        "\"component\":\"Tarvix7391\"", "\"translator\":\"mxlator_Tarvix\"", "\"usage\":\"kUsageTypeFilePath\"",
        "\"value\":\"/nonexistent/folder/x.yqbitx\""}) {
    EXPECT_NE(script.openJson.find(member), std::string::npos) << member << " in " << script.openJson;
  }
  EXPECT_EQ(errorInfo().primary, static_cast<ViStatus>(0xBFFA9186));
  // A folder is no bitfile either.
  EXPECT_EQ(client_->open(vi_, "Dev1", "Routing1", "/tmp"), static_cast<ViStatus>(0xBFFA9186));
}

// resetDevice closes the session, tries a forced open and, when that fails, falls back to a plain
// open; it returns the forced open's mapped error but keeps the new session.
TEST_F(SdiClientTest, ResetDeviceKeepsThePlainReopenWhenTheForcedOneFails) {
  qvtest::TempFolder folder;
  const std::string bitfile = folder.write("x.yqbitx", "bits");
  openEngine("Simulate=0");
  ASSERT_EQ(Ivi_AddAttributeViString(vi_, kBitfilePath, "PATH", bitfile.c_str(), 0, nullptr, nullptr), 0);
  makeClient(true);
  ASSERT_EQ(client_->open(vi_, "Dev1", "Routing1", bitfile.c_str()), 0);
  const TarvixSDI_Handle first = client_->handle();

  script.log.clear();
  // The commit test maps this same library code to the same status.
  script.forcedOpenError = -52005;
  EXPECT_EQ(client_->resetDevice(), static_cast<ViStatus>(0xBFFA9405));
  const std::vector<std::string> calls = {"CloseSession " + std::to_string(first), "OpenSession force 1",
                                          "OpenSession force 0"};
  EXPECT_EQ(script.log, calls);
  ASSERT_NE(client_->handle(), 0u);
  EXPECT_NE(client_->handle(), first);

  // The plain reset releases the routes of the session it opened.
  script.log.clear();
  const TarvixSDI_Handle second = client_->handle();
  // A plain reset makes three calls: close the old session first and release the routes of the new
  // one last.
  EXPECT_EQ(client_->reset(), 0);
  ASSERT_EQ(script.log.size(), 3u);
  EXPECT_EQ(script.log[0], "CloseSession " + std::to_string(second));
  EXPECT_EQ(script.log[2], "ReleaseAllRoutes " + std::to_string(client_->handle()));

  script.log.clear();
  // A second close finds no session and makes no call, so only one close is logged.
  EXPECT_EQ(client_->close(), 0);
  EXPECT_EQ(client_->close(), 0);
  EXPECT_EQ(script.log.size(), 1u);
}

TEST_F(SdiClientTest, StringReadsFollowTheBufferRuleOrHandTheTextOn) {
  openEngine("Simulate=1");
  makeClient(true);
  ASSERT_EQ(client_->open(vi_, "Dev1", "", nullptr), 0);
  script.stringValue = "0123456789";
  char buffer[8] = "zzzzzzz";
  // Size 4 gets "012" plus the terminator and the needed size 11; buffer[4] stays 'z', so nothing
  // is written past the given size.
  EXPECT_EQ(client_->GetAttributeWithOptionsString("", 1150087, 2, 4, buffer, nullptr), 11);
  EXPECT_STREQ(buffer, "012");
  EXPECT_EQ(buffer[4], 'z');
  EXPECT_EQ(client_->GetAttributeWithOptionsString("", 1150087, 1, 8, buffer, nullptr), 11);
  EXPECT_STREQ(buffer, "0123456");

  // static, because the sink lambdas capture nothing.
  static std::string handed;
  static ViAttr handedId;
  handed.clear();
  auto sink = [](ViSession, ViAttr id, ViConstString value) -> ViStatus {
    handed = value;
    handedId = id;
    return 0;
  };
  // The whole text goes to the sink with the attribute id, instead of into a buffer.
  EXPECT_EQ(client_->GetAttributeString("", 1150087, sink), 0);
  EXPECT_EQ(handed, "0123456789");
  EXPECT_EQ(handedId, 1150087);

  // A refusing sink is the read's failure.
  auto refusing = [](ViSession, ViAttr, ViConstString) -> ViStatus { return static_cast<ViStatus>(0xBFFA0010); };
  // The refusing sink's status becomes the read's result.
  EXPECT_EQ(client_->GetAttributeString("", 1150087, refusing), static_cast<ViStatus>(0xBFFA0010));
}

TEST_F(SdiClientTest, StringsCrossInUtf8FromTheSessionLanguage) {
  openEngine("Simulate=1");
  makeClient(true);
  ASSERT_EQ(client_->open(vi_, "Dev1", "", nullptr), 0);
  // Language 3 makes the client convert between Shift-JIS and UTF-8, converting to UTF-8 on writes
  // and back on reads.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, kLanguage, 0, 3), 0);
  // "テスト" in Shift-JIS.
  EXPECT_EQ(client_->SetAttributeString("", 1150087, "\x83\x65\x83\x58\x83\x67"), 0);
  EXPECT_EQ(script.setText, "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88");

  script.stringValue = "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88";
  char buffer[16] = {};
  // 16 bytes hold the nine UTF-8 bytes, so the read returns 0 and the converted text.
  EXPECT_EQ(client_->GetAttributeWithOptionsString("", 1150087, 1, 16, buffer, nullptr), 0);
  EXPECT_STREQ(buffer, "\x83\x65\x83\x58\x83\x67");
}

TEST_F(SdiClientTest, FetchHandsTheCallersBuffersDownInChannelOrder) {
  openEngine("Simulate=1");
  makeClient(true);
  ASSERT_EQ(client_->open(vi_, "Dev1", "", nullptr), 0);
  qvtest::InMemoryRepCapInfo table({"0", "1"});
  qvslid::ChannelParser channels(&table);
  qvtest::StatusHolder parsed;
  // The parsed list names channel 1 before channel 0.
  channels.parse("1,0", *parsed.get());
  ASSERT_EQ(parsed.code(), 0);

  script.log.clear();
  script.waveforms = 4;
  char samples[4] = {};
  void* data[4] = {&samples[0], &samples[1], &samples[2], &samples[3]};
  tarvixcommon::tWaveformInfo infos[4] = {};
  // The fetch writes its 1000 and 2 arguments to two attributes, as Int64 and Int32 in that order,
  // before it fetches.
  EXPECT_EQ(client_->fetch(channels, 1.5, 1000, 2, data, infos), 0);
  const std::vector<std::string> attributes = {"SetInt64 1150500 1000", "SetInt32 1150502 2"};
  EXPECT_EQ(script.log, attributes);
  // Each consecutive pair is swapped: four waveforms over the list 1,0 reach the library as
  // data[1], data[0], data[3], data[2], and the infos the same way.
  const std::vector<void*> expectedData = {data[1], data[0], data[3], data[2]};
  EXPECT_EQ(script.fetchedData, expectedData);
  const std::vector<TarvixSDI_WaveformInfo*> expectedInfos = {
      reinterpret_cast<TarvixSDI_WaveformInfo*>(&infos[1]), reinterpret_cast<TarvixSDI_WaveformInfo*>(&infos[0]),
      reinterpret_cast<TarvixSDI_WaveformInfo*>(&infos[3]), reinterpret_cast<TarvixSDI_WaveformInfo*>(&infos[2])};
  EXPECT_EQ(script.fetchedInfos, expectedInfos);

  script.waveforms = 0;
  // With no waveforms the library gets null lists, whatever buffers the caller passed.
  EXPECT_EQ(client_->fetch(channels, 1.5, 1000, 2, data, infos), 0);
  EXPECT_TRUE(script.fetchListsNull);
  // Buffers missing for waveforms that exist are refused, not read.
  script.waveforms = 2;
  EXPECT_EQ(client_->fetch(channels, 1.5, 1000, 2, nullptr, nullptr), static_cast<ViStatus>(0xBFFA000F));
}

// The fetch's type 1003 is refused when the fetch is verified; a later read must verify the
// session and pass, so the refused type is not left desired.
TEST_F(SdiClientTest, ARefusedDataTypeDoesNotStayDesired) {
  openEngine("Simulate=1");
  makeClient(false);
  ASSERT_EQ(client_->open(vi_, "Dev1", "", nullptr), 0);
  qvtest::InMemoryRepCapInfo table({"0", "1"});
  qvslid::ChannelParser channels(&table);
  qvtest::StatusHolder parsed;
  channels.parse("0", *parsed.get());
  ASSERT_EQ(parsed.code(), 0);

  double samples[8] = {};
  void* data[2] = {&samples[0], &samples[4]};
  tarvixcommon::tWaveformInfo infos[2] = {};
  // Complex samples are refused by the verification of the fetch.
  EXPECT_EQ(client_->fetch(channels, 1.0, 4, 1003, data, infos), static_cast<ViStatus>(0xBFFA0010));
  // Later reads verify the session again and pass.
  qvtest::StatusHolder status;
  int64_t waveforms = -1;
  TarvixSDI_GetAttributeInt64(client_->handle(), "", 1150503, &waveforms, status.get());
  EXPECT_EQ(status.code(), 0);
}

TEST_F(SdiClientTest, ReadsWriteOnlyWhatTheyMay) {
  openEngine("Simulate=1");
  makeClient(true);
  ASSERT_EQ(client_->open(vi_, "Dev1", "", nullptr), 0);
  // A null destination is accepted and nothing is written.
  EXPECT_EQ(client_->GetAttributeInt32("", 1150070, nullptr), 0);
  EXPECT_EQ(client_->GetAttributeInt64("", 1150001, nullptr), 0);
  EXPECT_EQ(client_->GetAttributeDouble("0", 1250001, nullptr), 0);
  ViInt32 value = 12345;
  EXPECT_EQ(client_->GetAttributeInt32("", 1150070, &value), 0);
  EXPECT_NE(value, 12345);

  ViBoolean flag = 5;
  script.booleanError = static_cast<int32_t>(0xBFFA0010);
  // On a refused read the caller's flag keeps its value, even though the export wrote 1.
  EXPECT_EQ(client_->GetAttributeBoolean("0", 1250005, &flag), static_cast<ViStatus>(0xBFFA0010));
  EXPECT_EQ(flag, 5);
  script.booleanError = 0;
  EXPECT_EQ(client_->GetAttributeBoolean("0", 1250005, &flag), 0);
  EXPECT_EQ(flag, 1);

  ViInt32 reserved = 7;
  // The reserved read succeeds and leaves the value as it was.
  EXPECT_EQ(client_->getReservedAttributeWithOptions("", 1, 0, &reserved), 0);
  EXPECT_EQ(reserved, 7);
}

// An open that fails keeps the session already open.
TEST_F(SdiClientTest, AFailedOpenKeepsTheOpenSession) {
  // Opening the same resource again fails with the in-use status; the client keeps its first
  // session and can still commit on it.
  openEngine("Simulate=1");
  makeClient(false);
  ASSERT_EQ(client_->open(vi_, "Dev1", "", nullptr), 0);
  const TarvixSDI_Handle first = client_->handle();
  // The resource is in use by the client's own session.
  EXPECT_EQ(client_->open(vi_, "Dev1", "", nullptr), static_cast<ViStatus>(0xBFFA402E));
  EXPECT_EQ(errorInfo().primary, static_cast<ViStatus>(0xBFFA402E));
  EXPECT_EQ(client_->handle(), first);
  EXPECT_EQ(client_->commit(), 0);
  // Another resource replaces the session, and the first is closed.
  ASSERT_EQ(client_->open(vi_, "Dev2", "", nullptr), 0);
  EXPECT_NE(client_->handle(), first);
  qvtest::StatusHolder status;
  // After the open on Dev2, the first handle is closed, so committing on it fails.
  TarvixSDI_Commit(first, status.get());
  EXPECT_EQ(status.code(), static_cast<int32_t>(0xBFFA1190));
}

// The question whether the device keeps an attribute is answered quietly, for any value type: an
// attribute that is there is read as its own type, which the library answers without a refusal (each
// refusal costs it an exception), and each attribute is asked once per device session.
TEST_F(SdiClientTest, TheDeviceTellsWhichAttributesItKeeps) {
  // The library's own reads, logged, show which reads hasAttribute makes.
  openEngine("Simulate=1");
  client_ = std::make_unique<tSDI>(loggedReads());
  const struct {
    const char* channel;
    ViAttr id;
    ViInt32 type;
    bool kept;
  } cases[] = {{"0", 1250001, qvivi::kTypeViReal64, true},  {"1", 1250005, qvivi::kTypeViBoolean, true},
               {"", 1150001, qvivi::kTypeViInt64, true},    {"", 1250013, qvivi::kTypeViString, true},
               {"", 1250012, qvivi::kTypeViInt32, true},    {"", 1150301, qvivi::kTypeViReal64, false},
               {"0", 1150303, qvivi::kTypeViReal64, false}, {"", 1, qvivi::kTypeViInt32, false}};
  std::vector<std::string> asked;
  // The expected log for a fresh session: one read per case, refused for the attributes that are
  // absent.
  for (const auto& c : cases) asked.push_back(std::to_string(c.id) + (c.kept ? " read" : " refused"));
  // A new device session is asked again.
  for (const char* resource : {"Dev1", "Dev2"}) {
    SCOPED_TRACE(resource);
    ASSERT_EQ(client_->open(vi_, resource, "", nullptr), 0);
    // The first pass on each session asks the library; the second logs nothing, answering from
    // what was learned.
    for (const bool first : {true, false}) {
      script.log.clear();
      for (const auto& c : cases) {
        EXPECT_EQ(client_->hasAttribute(c.channel, c.id, c.type), c.kept) << c.id;
        // No question, kept or not, leaves an error behind.
        EXPECT_EQ(errorInfo().primary, 0) << c.id;
      }
      EXPECT_EQ(script.log, first ? asked : std::vector<std::string>{});
    }
  }
}

// The reserved read of the handler's view answers 0 for any attribute, without a device call, an
// error or a write, whether a session is open or not.
TEST_F(SdiClientTest, TheReservedReadAnswersZeroAndWritesNothing) {
  openEngine("Simulate=1");
  makeClient(true);
  tarvixcommon::AttributeHandlerInterface& handler = *client_;
  // Run once before any open and once after.
  for (bool open : {false, true}) {
    if (open) {
      ASSERT_EQ(client_->open(vi_, "Dev1", "", nullptr), 0);
    }
    script.log.clear();
    for (ViAttr id : {ViAttr{1250001}, ViAttr{1}}) {
      double reserved = 7.0;
      EXPECT_EQ(handler.getReservedAttribute("0", id, &reserved), 0) << id;
      EXPECT_EQ(reserved, 7.0);
    }
    EXPECT_TRUE(script.log.empty());
    EXPECT_EQ(errorInfo().primary, 0);
  }
}

TEST_F(SdiClientTest, LibraryCodesComeBackMappedWithTheErrorRecorded) {
  openEngine("Simulate=1");
  // The device line names the resource the framework recorded.
  ASSERT_EQ(qvivi_test::setInherentString(vi_, 1050304, "Dev1"), 0);
  makeClient(true);
  ASSERT_EQ(client_->open(vi_, "Dev1", "", nullptr), 0);
  script.commitError = -52005;
  // The library's -52005 comes back as 0xBFFA9405, with the error recorded in the engine session.
  EXPECT_EQ(client_->commit(), static_cast<ViStatus>(0xBFFA9405));
  const ErrorInfo english = errorInfo();
  EXPECT_EQ(english.primary, static_cast<ViStatus>(0xBFFA9405));
  EXPECT_EQ(english.text.rfind("Device: Dev1\n", 0), 0u) << english.text;

  // A language beyond the six reads as English.
  Ivi_ClearErrorInfo(vi_);
  // Language 9 gives the same text as the default.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, kLanguage, 0, 9), 0);
  EXPECT_EQ(client_->commit(), static_cast<ViStatus>(0xBFFA9405));
  EXPECT_EQ(errorInfo().text, english.text);
}

}  // namespace
