// Opening a real board: FPGA session, download decision, routing reset, product and calibration.
#include <gtest/gtest.h>

#include <algorithm>

#include "CalRecordWriter.h"
#include "Qv7391uTestControl.h"
#include "QvFpgaTestControl.h"
#include "QvVurSrvTestControl.h"
#include "RaisedError.h"
#include "RealBoardRig.h"
#include "hardware/MoonriseBoardDriver.h"
#include "hardware/MoonriseHardwareFactory.h"
#include "platform/DynLib.h"
#include "rocout/session/RoCoSession.h"

namespace realboard_test {
namespace {

using qvfpga_test::Call;
using qvtest::raised;
using U = qv7391u_test::Call;

// Keeps only the kind of each FPGA session call, in the order logged, so a test can compare the
// tail of the log with a plain vector.
std::vector<Call> sessionCallKinds() {
  std::vector<Call> kinds;
  for (const auto& call : qvfpga_test::sessionCalls()) kinds.push_back(call.call);
  return kinds;
}

// Same reduction for the device utility library's log; BlobsAreReadSelfExternalFactory relies on
// the order being kept.
std::vector<U> utilityCalls() {
  std::vector<U> kinds;
  for (const auto& call : qv7391u_test::calls()) kinds.push_back(call.call);
  return kinds;
}

// Searches a fresh copy of the whole utility log each time, so it answers whether `call` was made
// at any point the log still holds.
bool called(U call) {
  const auto kinds = utilityCalls();
  return std::find(kinds.begin(), kinds.end(), call) != kinds.end();
}

// The factory's session, the last one opened, was closed with attribute 1.
void expectSessionClosed() {
  // Looks only at the last two entries, so any session call logged after the close makes this
  // fail.
  const auto calls = qvfpga_test::sessionCalls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].call, Call::Open);
  EXPECT_EQ(calls.back().call, Call::Close);
  EXPECT_EQ(calls.back().session, calls[calls.size() - 2].session);
  EXPECT_EQ(calls.back().attribute, 1u);
}

// Traced cases: not forced with clocking status 0 opens only; not forced with status 7, or forced
// with status 0, opens, downloads and runs. Every case resets routing through initiate and
// complete on "Dev1".
TEST_F(RealBoardTest, DownloadsOnlyWhenForcedOrNotClockedAndAlwaysResetsRouting) {
  struct Case {
    bool force;
    uint32_t clockingStatus;
    bool download;
  };
  for (const Case& c : {Case{false, 0, false}, Case{false, 7, true}, Case{true, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "force " << c.force << " status " << c.clockingStatus);
    const size_t before = qvfpga_test::sessionCalls().size();
    qv7391u_test::setClockingStatus(devicePath_, c.clockingStatus);
    routingCalls();
    auto board = create(c.force);
    ASSERT_TRUE(board);
    std::vector<qvfpga_test::SessionCall> calls = qvfpga_test::sessionCalls();
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].call, Call::Open);
    EXPECT_EQ(calls[0].resource, kResource);
    EXPECT_EQ(calls[0].attribute, 0x80000000u);
    EXPECT_TRUE(calls[0].bitfileGiven);
    EXPECT_FALSE(calls[0].signatureGiven);
    if (c.download) {
      // A download means exactly three calls after the open: download, then run with attribute 0.
      ASSERT_EQ(calls.size(), 3u);
      EXPECT_EQ(calls[1].call, Call::Download);
      EXPECT_EQ(calls[2].call, Call::Run);
      EXPECT_EQ(calls[2].attribute, 0u);
    } else {
      EXPECT_EQ(calls.size(), 1u);
    }
    const auto routing = routingCalls();
    ASSERT_EQ(routing.size(), 3u);  // the reset session, then initiate and complete
    EXPECT_NE(routing[1].find(R"(initiateDeviceReset()"), std::string::npos);
    EXPECT_NE(routing[1].find(R"("Dev1")"), std::string::npos);
    EXPECT_NE(routing[2].find(R"(completeDeviceReset()"), std::string::npos);
    EXPECT_EQ(parts_->devicePath, devicePath_);
    // Dropping the only reference destroys the board, which must close its session with attribute
    // 1.
    board.reset();
    EXPECT_EQ(qvfpga_test::sessionCalls().back().call, Call::Close);
    EXPECT_EQ(qvfpga_test::sessionCalls().back().attribute, 1u);
    // Gives the next case a fresh routing session, as SetUp does for each test.
    routing_ = std::make_shared<rocout::RoCoSession>();
  }
}

TEST_F(RealBoardTest, UnsupportedProductFailsBeforeAnyCalibrationRead) {
  qvvursrv_test::setProperty(2, 0x7821);
  const qvtest::RaisedError e = raised([&] { create(); });
  EXPECT_EQ(e.code, static_cast<int32_t>(0xBFFA9184));
  EXPECT_EQ(e.constant, "qvmxl::kErrorSupportForDeviceNotInstalled");
  EXPECT_EQ(e.file, "hardware/MoonriseHardwareFactory");
  EXPECT_EQ(e.line, 72);
  // Neither calibration call appears, so the product check comes before any calibration is
  // touched.
  EXPECT_FALSE(called(U::IsExternalCalCorrupt));
  EXPECT_FALSE(called(U::ReadFactoryCalDataSize));
  expectSessionClosed();
}

TEST_F(RealBoardTest, CorruptCalibrationIsRefusedExternalFirst) {
  struct Case {
    bool external;
    bool self;
    uint32_t code;
    const char* constant;
    int32_t line;
  };
  for (const Case& c : {Case{true, true, 0xBFFA9095, "qvmxl::kErrorExtCalConstsInvalid", 87},
                        Case{true, false, 0xBFFA9095, "qvmxl::kErrorExtCalConstsInvalid", 87},
                        Case{false, true, 0xBFFA9063, "qvmxl::kErrorSelfCalConstsInvalid", 91}}) {
    qv7391u_test::setCalCorrupt(devicePath_, c.external, c.self);
    const qvtest::RaisedError e = raised([&] { create(); });
    EXPECT_EQ(e.code, static_cast<int32_t>(c.code));
    EXPECT_EQ(e.constant, c.constant);
    EXPECT_EQ(e.line, c.line);
    EXPECT_FALSE(called(U::ReadSelfCalDataSize));
  }
}

// Each case injects code -61009 into one library call and checks where it was raised. Only the
// failed open reports constant "fpgaStatus" from the session handler; the rest report
// "error______code".
TEST_F(RealBoardTest, LibraryFailuresCarryTheirPlace) {
  struct Case {
    std::function<void()> inject;
    bool force;
    const char* constant;
    const char* file;
    int32_t line;
  };
  const std::vector<Case> cases = {
      {[] { qvfpga_test::failNextCall(Call::Open, -61009); }, false, "fpgaStatus",
       "hardware/AutoFPGASessionHandler", 20},
      {[] { qvfpga_test::failNextCall(Call::Download, -61009); }, true, "error______code",
       "hardware/MoonriseHardwareFactory", 37},
      {[] { qvfpga_test::failNextCall(Call::Run, -61009); }, true, "error______code",
       "hardware/MoonriseHardwareFactory", 38},
      {[] { qv7391u_test::failNextCall(U::GetDevicePath, -61009); }, false, "error______code",
       "hardware/MoonriseBoardDriver", 56},
      {[] { qvvursrv_test::failNextRead(11, -61009); }, false, "error______code",
       "hardware/MoonriseBoardDriver", 56},
      {[] { qv7391u_test::failNextCall(U::ReadClockingStatus, -61009); }, false, "error______code",
       "hardware/MoonriseBoardDriver", 102},
      {[] { qv7391u_test::failNextCall(U::IsExternalCalCorrupt, -61009); }, false, "error______code",
       "hardware/MoonriseBoardDriver", 64},
      {[] { qv7391u_test::failNextCall(U::IsSelfCalCorrupt, -61009); }, false, "error______code",
       "hardware/MoonriseBoardDriver", 71},
      {[] { qv7391u_test::failNextCall(U::ReadExternalCalDataSize, -61009); }, false, "error______code",
       "hardware/MoonriseBoardDriver", 24},
      {[] { qv7391u_test::failNextCall(U::ReadFactoryCalData, -61009); }, false, "error______code",
       "hardware/MoonriseBoardDriver", 28},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // Counts before the case check that each opened session is closed again; in case 0 the failed
    // open is still logged but leaves nothing to close, hence the one subtracted below.
    const size_t opensBefore = qvfpga_test::callCount(Call::Open);
    const size_t closesBefore = qvfpga_test::callCount(Call::Close);
    cases[i].inject();
    const qvtest::RaisedError e = raised([&] { create(cases[i].force); });
    EXPECT_EQ(e.code, -61009);
    EXPECT_EQ(e.constant, cases[i].constant);
    EXPECT_EQ(e.file, cases[i].file);
    EXPECT_EQ(e.line, cases[i].line);
    EXPECT_EQ(e.component, "qv7391API");
    // A session that was opened is closed again.
    EXPECT_EQ(qvfpga_test::callCount(Call::Open) - opensBefore - (i == 0 ? 1 : 0),
              qvfpga_test::callCount(Call::Close) - closesBefore);
  }
}

// The three blob reads must come in the order self, external, factory, each exactly once.
TEST_F(RealBoardTest, BlobsAreReadSelfExternalFactory) {
  auto board = create();
  std::vector<U> reads;
  for (U call : utilityCalls()) {
    if (call == U::ReadSelfCalData || call == U::ReadExternalCalData || call == U::ReadFactoryCalData) {
      reads.push_back(call);
    }
  }
  EXPECT_EQ(reads, (std::vector<U>{U::ReadSelfCalData, U::ReadExternalCalData, U::ReadFactoryCalData}));
}

TEST_F(RealBoardTest, BlobReadsTakeExactlyTheReportedSize) {
  using qv7391API::MoonriseBoardDriver::readFactoryCalData;
  EXPECT_EQ(readFactoryCalData(devicePath_), qvtest::archiveOf(qvtest::sampleFactoryCalData()));

  qv7391u_test::setCalibrationBlob(devicePath_, qv7391u_test::Blob::Factory, {});
  const size_t before = qv7391u_test::calls().size();
  EXPECT_TRUE(readFactoryCalData(devicePath_).empty());
  const auto after = qv7391u_test::calls();
  ASSERT_EQ(after.size(), before + 1);
  EXPECT_EQ(after.back().call, U::ReadFactoryCalDataSize);

  qv7391u_test::setCalibrationBlob(devicePath_, qv7391u_test::Blob::Factory, {1, 2, 3});
  qv7391u_test::setShortBlobReads(devicePath_, true);
  const qvtest::RaisedError e = raised([&] { readFactoryCalData(devicePath_); });
  EXPECT_TRUE(e.thrown);
  EXPECT_EQ(e.constant, "error______code");
  EXPECT_EQ(e.line, 28);
}

// A 300-character path comes back as its first 255 characters.
TEST_F(RealBoardTest, DevicePathIsCutAt255Characters) {
  qv7391u_test::setDevicePath(3, 0, 14, 0, std::string(300, 'p'));
  EXPECT_EQ(qv7391API::MoonriseBoardDriver::getDevicePath(rig_.session()), std::string(255, 'p'));
}

// With the routing library load overridden to nullptr, a forced create fails with -52005 after the
// open; the session is closed and neither download nor run happens.
TEST_F(RealBoardTest, MissingRoutingLibraryFailsAfterTheOpenAndBeforeAnyDownload) {
  qvdynlib_setLoadOverride("qvrocoapi.dll", nullptr);
  // The routing session is replaced only after the override is in place.
  routing_ = std::make_shared<rocout::RoCoSession>();
  const size_t before = qvfpga_test::sessionCalls().size();
  const qvtest::RaisedError e = raised([&] { create(true); });
  EXPECT_EQ(e.code, -52005);
  std::vector<Call> kinds = sessionCallKinds();
  kinds.erase(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(before));
  EXPECT_EQ(kinds, (std::vector<Call>{Call::Open, Call::Close}));
}

}  // namespace
}  // namespace realboard_test

namespace realboard_test {
namespace {

// A null resource, routing session or routing device is each refused with -52005, and the open
// count is unchanged afterwards.
TEST_F(RealBoardTest, MissingArgumentsAreRefusedBeforeAnyOpen) {
  const uint64_t opens = qvfpga_test::callCount(qvfpga_test::Call::Open);
  using qv7391API::MoonriseHardwareFactory;
  EXPECT_EQ(
      qvtest::raised([&] { MoonriseHardwareFactory::create(nullptr, "b", false, routing_, "Dev1"); }).code,
      -52005);
  EXPECT_EQ(
      qvtest::raised([&] { MoonriseHardwareFactory::create(kResource, "b", false, nullptr, "Dev1"); }).code,
      -52005);
  EXPECT_EQ(
      qvtest::raised([&] { MoonriseHardwareFactory::create(kResource, "b", false, routing_, nullptr); }).code,
      -52005);
  EXPECT_EQ(qvfpga_test::callCount(qvfpga_test::Call::Open), opens);
}

}  // namespace
}  // namespace realboard_test
