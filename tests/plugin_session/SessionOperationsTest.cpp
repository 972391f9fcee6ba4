// Acquisition control, fetches, calibration, self-test and probe compensation of the 7391's
// plug-in session on simulated device sessions. The session object carries a client that logs
// and can fail chosen calls, and tests that need the service to fail put in a scripted accessor.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ClassDriver.h"
#include "FakeWallClock.h"
#include "QvIviTestControl.h"
#include "TarvixSDI/tSDIBaseImpl.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"
#include "plugin/WaveformInfo.h"
#include "qvmxlScopeElaborations/Elaborations.h"

// Declared here with C linkage so the tests can call the scope factory and the extended
// initialisation directly; both take the engine session the fixture opened.
QV_EXTERN_C ViStatus MakeMeAScope(ViSession vi, void*, ViInt32 productCode, ViBoolean);
QV_EXTERN_C ViStatus TarvixSub_IviInitWithExtensions(ViConstString resourceName, ViBoolean idQuery,
                                                     ViBoolean reset, ViSession vi,
                                                     ViConstString bitfilePath);

namespace {

using tarvixcommon::tWaveformInfo;
using tarvixsdi::tSDI;

constexpr ViStatus kInvalidValue = static_cast<ViStatus>(0xBFFA0010);
constexpr ViStatus kNullPointer = static_cast<ViStatus>(0xBFFA000F);
constexpr ViStatus kUnknownChannel = static_cast<ViStatus>(0xBFFA0020);
constexpr ViStatus kNotEnabled = static_cast<ViStatus>(0xBFFA2001);
constexpr ViStatus kNullParameter = static_cast<ViStatus>(0xBFFA0058);
constexpr ViStatus kDeviceError = static_cast<ViStatus>(0xBFFA1234);
constexpr ViStatus kServiceWarning = 0x3FFA0042;
// Attribute ids as the tests pass them. kFetchChannel is the one the client log shows written once
// per channel before each fetch, as "set <channel> 1150501=<0 or 1>".
constexpr ViAttr kFetchChannel = 1150501;
constexpr ViAttr kChannelEnabled = 1250005;
constexpr ViAttr kProbeCompensation = 1150066;
constexpr ViAttr kVerticalRange = 1250001;
constexpr ViAttr kVerticalOffset = 1250002;
constexpr ViAttr kBinarySampleWidth = 1150005;
constexpr ViAttr kInputImpedance = 1250103;
// Nanoseconds from 1904-01-01 to 1970-01-01.
constexpr int64_t kNs1904 = -2082844800LL * 1000000000LL;

// The real device-support client with a log of its operations and failures on demand.
class ScriptedSdi : public tSDI {
 public:
  // The write is logged before the failure lookup, so a scripted refusal still shows in the log;
  // the device value is then left unchanged because the base call is skipped.
  ViStatus SetAttributeBoolean(ViConstString channel, ViAttr id, ViBoolean value) override {
    log.push_back("set " + std::string(channel) + " " + std::to_string(id) + "=" + std::to_string(value));
    if (auto f = failures.find(id); f != failures.end()) return f->second;
    return tSDI::SetAttributeBoolean(channel, id, value);
  }
  // Reads are not logged, only failed on demand; a test that wants the real device value calls the
  // qualified tSDI:: member, which skips both the log and the failures map.
  ViStatus GetAttributeDouble(ViConstString channel, ViAttr id, ViReal64* value) override {
    if (auto f = failures.find(id); f != failures.end()) return f->second;
    return tSDI::GetAttributeDouble(channel, id, value);
  }
  ViStatus GetAttributeInt64(ViConstString channel, ViAttr id, ViInt64* value) override {
    if (auto f = failures.find(id); f != failures.end()) return f->second;
    return tSDI::GetAttributeInt64(channel, id, value);
  }
  // Each operation appends its name to the log and passes the base result through, so a test can
  // check the exact order of client calls after clearing the log.
  ViStatus commit() override { return logged("commit", tSDI::commit()); }
  ViStatus initiate() override {
    // With failInitiate the base initiate is never reached, so the device does not start, but
    // "initiate" is still logged.
    return failInitiate ? logged("initiate", kDeviceError) : logged("initiate", tSDI::initiate());
  }
  ViStatus abort() override { return logged("abort", tSDI::abort()); }
  ViStatus close() override { return logged("close", tSDI::close()); }
  ViStatus getAcquisitionStatus(ViInt32* status) override {
    return logged("status", tSDI::getAcquisitionStatus(status));
  }
  ViStatus sendSoftwareTriggerEdge(ViInt32 edge) override {
    return logged("trigger " + std::to_string(edge), tSDI::sendSoftwareTriggerEdge(edge));
  }
  ViStatus fetch(const qvslid::ChannelParser& channels, ViReal64 timeout, ViInt32 samples, ViInt32 dataType,
                 void** data, tWaveformInfo* infos) override {
    // A scripted fetch failure writes nothing into the caller's buffers and the infos, since the
    // base fetch does not run.
    if (failFetch) return logged("fetch", kDeviceError);
    return logged("fetch", tSDI::fetch(channels, timeout, samples, dataType, data, infos));
  }
  ViStatus open(ViSession vi, ViConstString resource, ViConstString routing, ViConstString path) override {
    // Used by the initialisation tests, where a failed open must leave nothing opened.
    if (failOpen) return logged("open", kDeviceError);
    return logged("open", tSDI::open(vi, resource, routing, path));
  }

  // Cleared by the fixture after set-up and by acquire(), so each test sees only its own calls.
  std::vector<std::string> log;
  // Maps an attribute id to the status its set or get returns instead of reaching the device; an
  // empty map lets every call through.
  std::map<ViAttr, ViStatus> failures;
  bool failInitiate = false;
  bool failFetch = false;
  bool failOpen = false;

 private:
  // Takes the name by value so it can be moved into the log, and returns the result unchanged so
  // each override stays one expression.
  ViStatus logged(std::string name, ViStatus result) {
    log.push_back(std::move(name));
    return result;
  }
};

// The service accessor that the session's calibration, self-test and calibration queries go to.
// Each scripted method counts itself in calls through the comma operator and returns a chosen
// status; the name and status queries return 0 and are not counted.
class ScriptedAccessor : public tarvixsdi::ScopeSysapiInterface {
 public:
  // Returns the status the test put in calibration, 0 unless changed, after counting the call.
  ViStatus selfCalibrate(ViSession) override { return ++calls, calibration; }
  ViStatus selfTest(ViSession) override { return ++calls, test; }
  // Writes a fixed temperature and returns 0, so the test can tell which of the two queries the
  // session answered from.
  ViStatus getSelfCalibrationTemperature(ViSession, double& t) override { return ++calls, t = 31.5, 0; }
  ViStatus getExternalCalibrationTemperature(ViSession, double& t) override { return ++calls, t = 24.0, 0; }
  ViStatus getSelfCalibrationDate(ViSession, int32_t& y, int32_t& m, int32_t& d) override {
    return ++calls, y = 2025, m = 3, d = 14, 0;
  }
  ViStatus getExternalCalibrationDate(ViSession, int32_t& y, int32_t& m, int32_t& d) override {
    return ++calls, y = 2024, m = 1, d = 2, 0;
  }
  ViStatus getResourceName(ViSession, qvhtl::String&) override { return 0; }
  ViStatus getRoutingDeviceName(ViSession, qvhtl::String&) override { return 0; }
  ViStatus getConstructionStatus() override { return 0; }

  // Lets a test prove that a refusal happened before the service was asked, or that it was asked
  // exactly once.
  int calls = 0;
  ViStatus calibration = 0;
  ViStatus test = 0;
};

class TestSession : public tarvixsdi::tSDIBaseImpl {
 public:
  using tSDIBaseImpl::tSDIBaseImpl;
  // Puts a fresh accessor into the session and returns a reference to it, so the test can script
  // results that the session sees from then on. A later call puts in another one, whose counter
  // and results start again from zero.
  ScriptedAccessor& script() {
    auto accessor = std::make_unique<ScriptedAccessor>();
    // The reference is taken before the move, because the unique_ptr is empty afterwards.
    ScriptedAccessor& kept = *accessor;
    sysapi_ = std::move(accessor);
    return kept;
  }
};

// Each test gets a simulated 7391 session whose plug-in object is a TestSession around a
// ScriptedSdi, initialised and with an empty client log. The destructor closes it.
class SessionOperationsTest : public ::testing::Test {
 protected:
  SessionOperationsTest() {
    // Clears the engine test control's scripted results and counters that an earlier test may have
    // left.
    qvivi_test::resetAll();
    // Without noise a channel's record reads the same in every fetch.
    EXPECT_EQ(driver_.open("Simulate=1,DriverSetup=Noise:0", 0), 0);
    vi_ = driver_.session();
    // MakeMeAScope builds the plug-in object and stores it in the class-pointer attribute; the
    // next lines swap it before initialisation, so the session never opens a device with the
    // object it made.
    EXPECT_EQ(MakeMeAScope(vi_, nullptr, 0x7391, 0), 0);
    // The object MakeMeAScope made gives way to one whose client the test controls.
    delete static_cast<tarvixcommon::cTarvixBase*>(anchorAddress());
    auto client = std::make_unique<ScriptedSdi>();
    // The raw pointer is kept before ownership moves, so tests can script and read the client that
    // the session owns.
    sdi_ = client.get();
    std::unique_ptr<tSDI> holder(std::move(client));
    session_ = new TestSession(holder);
    // Stores the new object under the same class-pointer attribute, cast to the base type that the
    // code reading it back casts to.
    EXPECT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, tarvixcommon::kOptionDriver,
                                     static_cast<tarvixcommon::cTarvixBase*>(session_)),
              0);
    EXPECT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi_), 0) << driver_.errorInfo().elaboration;
    // Initialisation opens and configures the device through the client; its calls are dropped so
    // every test's log starts empty.
    sdi_->log.clear();
  }
  ~SessionOperationsTest() override { TarvixSub_IviClose(vi_); }

  // Returns nullptr when the read fails, since the result of the get is not checked.
  void* anchorAddress() const {
    ViAddr object = nullptr;
    Ivi_GetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, 0, &object);
    return object;
  }
  // Looks up the elaboration text for a message number, so tests compare against the text rather
  // than copying it.
  std::string text(int32_t message) const {
    qvhtl::String out;
    EXPECT_EQ(qvmxlScopeElaborations::getElaboration(vi_, message, out), 0);
    return std::string(out.view());
  }
  // The error recorded on the session carries the message's text.
  void expectRecorded(ViStatus code, int32_t message) {
    // Reading the error info here also marks it read; bare calls to driver_.errorInfo() below do
    // only that, so the next check sees only the next failure.
    const classdriver::ErrorInfo info = driver_.errorInfo();
    EXPECT_EQ(info.primary, code);
    // Checks containment, not equality, because the recorded elaboration may carry more around the
    // message's text.
    EXPECT_NE(info.elaboration.find(text(message)), std::string::npos) << info.elaboration;
  }
  std::array<uint32_t, 4> stamp(double* relative = nullptr) {
    // Words start at 1 and the relative time at -1, so a call that writes nothing cannot pass as a
    // zero stamp.
    std::array<uint32_t, 4> words{1, 1, 1, 1};
    double device = -1.0;
    EXPECT_EQ(
        TarvixSub_GetStartTimestampInformation(vi_, &words[0], &words[1], &words[2], &words[3], &device), 0);
    if (relative != nullptr) *relative = device;
    return words;
  }
  // Leaves both channels enabled, the configuration committed and an acquisition started, then
  // clears the log so only the calls under test remain.
  void acquire() {
    ASSERT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "0", kChannelEnabled, 1), 0);
    ASSERT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "1", kChannelEnabled, 1), 0);
    ASSERT_EQ(TarvixSub_Commit(vi_), 0);
    ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
    sdi_->log.clear();
  }

  classdriver::ClassDriver driver_;
  ViSession vi_ = 0;
  ScriptedSdi* sdi_ = nullptr;
  TestSession* session_ = nullptr;
};

TEST_F(SessionOperationsTest, StartTimestampFromTheHostClockAndTheDeviceTicks) {
  double relative = -1.0;
  // Before any initiate the stamp is all zero with a relative time of 0.
  EXPECT_EQ(stamp(&relative), (std::array<uint32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(relative, 0.0);

  // The host clock is set to the epoch of kNs1904; the negative count wraps to its unsigned form
  // in the cast. An initiate at that instant stores a zero stamp.
  qvtest::FakeWallClock clock(static_cast<uint64_t>(kNs1904));
  ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
  EXPECT_EQ(stamp(), (std::array<uint32_t, 4>{0, 0, 0, 0}));
  clock.set(static_cast<uint64_t>(kNs1904 + 100));
  ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
  // 100 ns after that epoch the fraction words hold 0x1AD * 2^32 + 0x7F29ABCA = 1844674407370,
  // which is 100e-9 * 2^64 with the remainder dropped; the whole seconds are 0.
  EXPECT_EQ(stamp(&relative), (std::array<uint32_t, 4>{0x7F29ABCAu, 0x1AD, 0, 0}));  // 1844674407370
  ViInt64 ticks = 0;
  ViReal64 period = 0.0;
  // The qualified calls read the device's tick count and its period without going through the
  // scripted failures; the relative time must be their product.
  ASSERT_EQ(sdi_->tSDI::GetAttributeInt64("", 1150511, &ticks), 0);
  ASSERT_EQ(sdi_->tSDI::GetAttributeDouble("", 1150512, &period), 0);
  EXPECT_EQ(relative, static_cast<double>(ticks) * period);

  // 2024-01-01 00:00:00.5 UTC: 3786912000 s after 1904, half a second as a fraction.
  clock.set(1704067200500000000ull);
  ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
  const auto words = stamp();
  // Whole seconds since the epoch of kNs1904: 1704067200 host seconds plus 2082844800 gives
  // 3786912000.
  EXPECT_EQ((uint64_t{words[3]} << 32) | words[2], 3786912000u);
  // The fraction is expected as the count of 100 ns units times the per-unit step above: 0.5 s is
  // 5000000 units, giving 9223372036850000000, a little under 2^63.
  EXPECT_EQ((uint64_t{words[1]} << 32) | words[0], 5000000u * 1844674407370u);

  // A failing read of either device value stores nothing.
  for (ViAttr failing : {1150511, 1150512}) {
    // Fails the tick read in the first round and the period read in the second; the other read
    // goes through each time.
    sdi_->failures = {{failing, kDeviceError}};
    clock.set(static_cast<uint64_t>(kNs1904));
    EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), kDeviceError);
    // The stamp from the previous successful initiate is still there, not the one for the epoch
    // the clock was reset to.
    EXPECT_EQ(stamp(), words);
  }
}

TEST_F(SessionOperationsTest, AFailedInitiateEmptiesTheCacheAndKeepsTheStamp) {
  qvtest::FakeWallClock clock(static_cast<uint64_t>(kNs1904 + 100));
  // A privilege of 1 turns the fetch cache on; the cache test below shows that 0 and -1 leave
  // CachedFetch writing nothing.
  ASSERT_EQ(TarvixSub_RequestPrivilege(vi_, 1), 0);
  acquire();
  std::vector<double> samples(2 * 100);
  tWaveformInfo info[2] = {};
  ASSERT_EQ(TarvixSub_Fetch(vi_, "0,1", 5.0, 100, samples.data(), info), 0)
      << driver_.errorInfo().elaboration;
  const auto before = stamp();

  sdi_->failInitiate = true;
  EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), kDeviceError);
  // A failed initiate leaves the previous start stamp in place.
  EXPECT_EQ(stamp(), before);
  std::vector<double> cached(100, 7.0);
  tWaveformInfo cachedInfo{};
  EXPECT_EQ(TarvixSub_CachedFetch(vi_, "0", 100, 8, cached.data(), &cachedInfo), 0);
  // CachedFetch still returns 0 on an emptied cache but writes nothing, so the 7.0 fill stays.
  EXPECT_EQ(cached[0], 7.0);  // emptied

  // Still enabled: the next fetch is cached again.
  sdi_->failInitiate = false;
  acquire();
  ASSERT_EQ(TarvixSub_Fetch(vi_, "0", 5.0, 100, samples.data(), info), 0);
  EXPECT_EQ(TarvixSub_CachedFetch(vi_, "0", 100, 8, cached.data(), &cachedInfo), 0);
  // The cache fills again from the new fetch without a new privilege request, and it holds exactly
  // what that fetch wrote.
  EXPECT_EQ(std::memcmp(cached.data(), samples.data(), 100 * sizeof(double)), 0);
}

TEST_F(SessionOperationsTest, AnInitiateMakesTheMeasurementsStaleEvenWhenItFails) {
  constexpr ViInt32 kMaximum = 6;
  // Counts the client fetches that the measurement calls cause.
  auto fetches = [this] { return std::count(sdi_->log.begin(), sdi_->log.end(), "fetch"); };
  acquire();
  ViReal64 result = 0.0;
  ASSERT_EQ(TarvixSub_FetchMeasurement(vi_, "0", 5.0, kMaximum, &result), 0)
      << driver_.errorInfo().elaboration;
  ASSERT_EQ(TarvixSub_FetchMeasurement(vi_, "0", 5.0, kMaximum, &result), 0);
  // The second measurement reuses the record fetched for the first, so only one fetch reaches the
  // client.
  EXPECT_EQ(fetches(), 1);
  sdi_->failInitiate = true;
  EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), kDeviceError);
  ASSERT_EQ(TarvixSub_FetchMeasurement(vi_, "0", 5.0, kMaximum, &result), 0);
  // The failed initiate still made the stored record stale, so the third measurement fetches
  // again.
  EXPECT_EQ(fetches(), 2);
}

TEST_F(SessionOperationsTest, AcquisitionControlReachesTheClient) {
  EXPECT_EQ(TarvixSub_Commit(vi_), 0);
  EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
  EXPECT_EQ(TarvixSub_SendSoftwareTriggerEdge(vi_, 1), 0);
  ViInt32 status = -1;
  // Polls at most 1000 times for a status of 1; each poll logs "status", so the log can hold
  // several of them.
  for (int i = 0; i < 1000 && status != 1; ++i) ASSERT_EQ(TarvixSub_AcquisitionStatus(vi_, &status), 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(TarvixSub_Abort(vi_), 0);
  const std::vector<std::string> expected = {"commit", "initiate", "trigger 1", "status"};
  // At least commit, initiate, trigger, one status and abort; only the first four and the last
  // entry are fixed because the number of polls varies.
  ASSERT_GE(sdi_->log.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(sdi_->log.begin(), sdi_->log.begin() + 4), expected);
  EXPECT_EQ(sdi_->log.back(), "abort");
}

TEST_F(SessionOperationsTest, FetchSelectsTheListedChannelsInTheCallersOrder) {
  acquire();
  std::vector<double> both(2 * 1000, NAN);
  tWaveformInfo info[2] = {};
  ASSERT_EQ(TarvixSub_Fetch(vi_, "1,0", 5.0, 1000, both.data(), info), 0) << driver_.errorInfo().elaboration;
  // The fetch-channel attribute is written for every channel in index order, whatever order the
  // caller listed them in, and then one fetch runs.
  const std::vector<std::string> selected = {"set 0 1150501=1", "set 1 1150501=1", "fetch"};
  EXPECT_EQ(sdi_->log, selected);
  EXPECT_EQ(info[0].actualSamples, 1000);
  EXPECT_EQ(info[1].actualSamples, 1000);
  // Both waveforms are filled to their last sample: channel 1 in the first 1000 doubles and
  // channel 0 in the next 1000.
  EXPECT_FALSE(std::isnan(both[999]));
  EXPECT_FALSE(std::isnan(both[1999]));

  // Channel 1 alone lands first in the buffer, as the caller listed it above.
  std::vector<double> one(1000, NAN);
  sdi_->log.clear();
  ASSERT_EQ(TarvixSub_Fetch(vi_, "1", 5.0, 1000, one.data(), info), 0);
  // Channel 0 is deselected with a 0 write rather than skipped.
  EXPECT_EQ(sdi_->log, (std::vector<std::string>{"set 0 1150501=0", "set 1 1150501=1", "fetch"}));
  // With noise off, channel 1's record is the same in both fetches; it must match the first half
  // of the earlier buffer and differ from channel 0's second half.
  EXPECT_EQ(std::memcmp(one.data(), both.data(), 1000 * sizeof(double)), 0);
  EXPECT_NE(std::memcmp(one.data(), both.data() + 1000, 1000 * sizeof(double)), 0);
}

TEST_F(SessionOperationsTest, FetchRefusesBadListsDisabledChannelsAndNegativeCounts) {
  acquire();
  std::vector<double> samples(2000, 5.0);
  tWaveformInfo info[2] = {};
  for (ViConstString blank : {static_cast<const char*>(nullptr), "", "  \t"}) {
    // A null, empty or whitespace-only list is refused as an unknown channel with message 3066.
    EXPECT_EQ(TarvixSub_Fetch(vi_, blank, 5.0, 1000, samples.data(), info), kUnknownChannel);
    expectRecorded(kUnknownChannel, 3066);
  }
  EXPECT_EQ(TarvixSub_Fetch(vi_, "0,7", 5.0, 1000, samples.data(), info), kUnknownChannel);
  // Only reads the error away; "0,7" is refused because channel 7 is not there.
  driver_.errorInfo();

  // IVI's "all samples" would put the second waveform far outside the buffer.
  EXPECT_EQ(session_->FetchToDestination(vi_, "0,1", 5.0, -1, 8, samples.data(), info, nullptr),
            kInvalidValue);
  EXPECT_EQ(driver_.errorInfo().primary, kInvalidValue);

  ASSERT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "1", kChannelEnabled, 0), 0);
  sdi_->log.clear();
  // A disabled channel in the list is refused before any client call, and the buffer keeps its 5.0
  // fill.
  EXPECT_EQ(TarvixSub_Fetch(vi_, "0,1", 5.0, 1000, samples.data(), info), kNotEnabled);
  expectRecorded(kNotEnabled, 3067);
  EXPECT_TRUE(sdi_->log.empty());
  EXPECT_EQ(samples[0], 5.0);
}

TEST_F(SessionOperationsTest, ComplexFetchIsRefusedByTheDevice) {
  acquire();
  std::vector<double> samples(2 * 2 * 100);
  tWaveformInfo info[2] = {};
  // A valid list is refused as kInvalidValue, while a blank list gets kUnknownChannel, so the list
  // is checked first.
  EXPECT_EQ(TarvixSub_FetchComplex(vi_, "0,1", 5.0, 100, samples.data(), info), kInvalidValue);
  EXPECT_EQ(TarvixSub_FetchComplex(vi_, " ", 5.0, 100, samples.data(), info), kUnknownChannel);
}

TEST_F(SessionOperationsTest, TheCacheKeepsOnlyWhatASuccessfulFetchWrote) {
  acquire();
  std::vector<double> samples(2 * 100);
  tWaveformInfo info[2] = {};
  std::vector<double> cached(2 * 100, 9.0);
  tWaveformInfo cachedInfo[2] = {};

  ASSERT_EQ(TarvixSub_RequestPrivilege(vi_, 1), 0);
  // The failed fetch must leave the cache without any data from it.
  sdi_->failFetch = true;
  EXPECT_EQ(TarvixSub_Fetch(vi_, "0,1", 5.0, 100, samples.data(), info), kDeviceError);
  EXPECT_EQ(TarvixSub_CachedFetch(vi_, "0,1", 100, 8, cached.data(), cachedInfo), 0);
  // CachedFetch succeeds but writes nothing, so the 9.0 fill stays.
  EXPECT_EQ(cached[0], 9.0);

  sdi_->failFetch = false;
  ASSERT_EQ(TarvixSub_Fetch(vi_, "0,1", 5.0, 100, samples.data(), info), 0);
  // The cache returns channels in the order asked now, not the order fetched: channel 1's 100
  // samples first, then channel 0's.
  EXPECT_EQ(TarvixSub_CachedFetch(vi_, "1,0", 100, 8, cached.data(), cachedInfo), 0);
  EXPECT_EQ(std::memcmp(cached.data(), samples.data() + 100, 100 * sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(cached.data() + 100, samples.data(), 100 * sizeof(double)), 0);
  EXPECT_EQ(cachedInfo[0].xIncrement, info[1].xIncrement);

  // Both 0 and -1 turn caching off; CachedFetch then returns 0 without writing.
  for (ViInt32 off : {0, -1}) {
    ASSERT_EQ(TarvixSub_RequestPrivilege(vi_, off), 0);
    std::vector<double> untouched(100, 3.0);
    EXPECT_EQ(TarvixSub_CachedFetch(vi_, "0", 100, 8, untouched.data(), cachedInfo), 0);
    EXPECT_EQ(untouched[0], 3.0);
  }
  // An empty list is refused even with the cache off.
  EXPECT_EQ(TarvixSub_CachedFetch(vi_, "", 100, 8, cached.data(), cachedInfo), kUnknownChannel);
  expectRecorded(kUnknownChannel, 3066);
}

TEST_F(SessionOperationsTest, NumberOfWaveforms) {
  ViInt32 count = -1;
  // A null count pointer is refused as kInvalidValue with message 3066's neighbour 3071, not as a
  // null parameter.
  EXPECT_EQ(TarvixSub_ActualNumWfms(vi_, "0,1", nullptr), kInvalidValue);
  expectRecorded(kInvalidValue, 3071);
  // With an empty list and a null pointer the pointer error wins, so the pointer is checked before
  // the list.
  EXPECT_EQ(TarvixSub_ActualNumWfms(vi_, "", nullptr), kInvalidValue);
  driver_.errorInfo();
  EXPECT_EQ(TarvixSub_ActualNumWfms(vi_, " ", &count), kUnknownChannel);
  expectRecorded(kUnknownChannel, 3066);
  // The count is written as 0 even though the list is refused.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(TarvixSub_ActualNumWfms(vi_, "0,1", &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(TarvixSub_ActualNumWfms(vi_, "1", &count), 0);
  EXPECT_EQ(count, 1);
}

TEST_F(SessionOperationsTest, Coefficients) {
  ViInt32 count = 0;
  double records[8];
  std::fill(std::begin(records), std::end(records), -7.0);
  // A query with no array and size 0 only returns the record count, 2 here for the empty list.
  EXPECT_EQ(TarvixSub_GetScalingCoefficients(vi_, "", 0, nullptr, &count), 0);
  EXPECT_EQ(count, 2);
  // Two channels need two records but the array size is 1, so nothing is written and records[0]
  // keeps -7.0.
  EXPECT_EQ(TarvixSub_GetScalingCoefficients(vi_, "0,1", 1, records, &count), kInvalidValue);
  expectRecorded(kInvalidValue, 3220);
  EXPECT_EQ(records[0], -7.0);
  // The count pointer is checked before the array, as messages 3221 and 3222 show.
  EXPECT_EQ(TarvixSub_GetScalingCoefficients(vi_, "0", 1, records, nullptr), kNullParameter);
  expectRecorded(kNullParameter, 3221);
  EXPECT_EQ(TarvixSub_GetScalingCoefficients(vi_, "0", 1, nullptr, &count), kNullParameter);
  expectRecorded(kNullParameter, 3222);

  // Scaling: the centre of the channel's window, and volts per code of the binary sample width, so
  // that 2^width codes span the range. Normalization: the actual window against the one the user
  // asked for, which the simulated board digitizes as asked: gain 1, no shift.
  const struct {
    const char* channel;
    double range;
    double offset;
  } channels[] = {{"0", 2.5, 0.25}, {"1", 10.0, -1.5}};
  // With a width of 16 the gain is range / 65536: channel 1's 10 V gives about 0.000152588 V per
  // code and channel 0's 2.5 V gives about 0.0000381470.
  constexpr ViInt32 kWidth = 16;
  for (const auto& c : channels) {
    ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, c.channel, kVerticalRange, c.range), 0);
    ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, c.channel, kVerticalOffset, c.offset), 0);
  }
  ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", kBinarySampleWidth, kWidth), 0);
  ASSERT_EQ(TarvixSub_Commit(vi_), 0) << driver_.errorInfo().elaboration;
  std::fill(std::begin(records), std::end(records), -7.0);
  // Records come back in the caller's order, so record 0 is channel 1 and record 1 is channel 0,
  // hence channels[1 - record].
  ASSERT_EQ(TarvixSub_GetScalingCoefficients(vi_, "1,0", 2, records, &count), 0);
  EXPECT_EQ(count, 2);
  double normalization[8];
  std::fill(std::begin(normalization), std::end(normalization), -7.0);
  ASSERT_EQ(TarvixSub_GetNormalizationCoefficients(vi_, "1,0", 2, normalization, &count), 0);
  for (int record = 0; record < 2; ++record) {
    const auto& c = channels[1 - record];
    SCOPED_TRACE(c.channel);
    // Each record is 4 doubles; its first holds the offset and its second the gain.
    EXPECT_DOUBLE_EQ(records[4 * record], c.offset);
    EXPECT_DOUBLE_EQ(records[4 * record + 1] * std::ldexp(1.0, kWidth), c.range);
    EXPECT_DOUBLE_EQ(normalization[4 * record], 0.0);
    EXPECT_DOUBLE_EQ(normalization[4 * record + 1], 1.0);
    // Two doubles per record are written; the rest stays as it was.
    for (const double* r : {records, normalization}) {
      EXPECT_EQ(r[4 * record + 2], -7.0);
      EXPECT_EQ(r[4 * record + 3], -7.0);
    }
  }
}

TEST_F(SessionOperationsTest, SelfCalibrationReopensTheDeviceSession) {
  // Option 1 is refused before any client call, and the device session stays open with a nonzero
  // handle.
  EXPECT_EQ(TarvixSub_CalSelfCalibrate(vi_, "", 1), kInvalidValue);
  EXPECT_TRUE(sdi_->log.empty());
  EXPECT_NE(session_->client().handle(), 0u);
  EXPECT_EQ(driver_.errorInfo().primary, kInvalidValue);

  // The user's configuration: a range of 1 V on both channels, the horizontal settings and an
  // edge trigger.
  constexpr double kRange = 1.0;
  // Both channels set to 1 V range and 0 offset, so every sample later must lie within plus or
  // minus 0.5 V.
  ASSERT_EQ(TarvixSub_ConfigureVertical(vi_, "0,1", kRange, 0.0, 1, 1.0, 1), 0);
  ASSERT_EQ(TarvixSub_ConfigureHorizontalTiming(vi_, 1e9, 1000, 50.0, 1, 1), 0);
  ASSERT_EQ(TarvixSub_ConfigureTriggerEdge(vi_, "0", 0.0, 1, 1, 0.0, 0.0), 0);
  ViInt32 length = 0;
  ASSERT_EQ(TarvixSub_ActualRecordLength(vi_, &length), 0);
  ASSERT_GT(length, 0);
  sdi_->log.clear();

  // A failed calibration still reopens; every calibration moves the configuration over and commits.
  ScriptedAccessor& accessor = session_->script();
  for (ViStatus calibration : {kDeviceError, ViStatus{0}}) {
    SCOPED_TRACE(calibration);
    accessor.calibration = calibration;
    const TarvixSDI_Handle before = session_->client().handle();
    sdi_->log.clear();
    EXPECT_EQ(TarvixSub_CalSelfCalibrate(vi_, "", 0), calibration) << driver_.errorInfo().elaboration;
    // The log starts with close and open and ends with commit; the writes between them depend on
    // the configuration, so only their ends are checked.
    ASSERT_GE(sdi_->log.size(), 3u);
    EXPECT_EQ(sdi_->log[0], "close");
    EXPECT_EQ(sdi_->log[1], "open");
    EXPECT_EQ(sdi_->log.back(), "commit");
    EXPECT_NE(session_->client().handle(), 0u);
    // The reopened session has a new, nonzero handle.
    EXPECT_NE(session_->client().handle(), before);
    // The calibration's status is both the result and the recorded primary error.
    EXPECT_EQ(driver_.errorInfo().primary, calibration);
  }

  // Without configuring again.
  for (const char* channel : {"0", "1"}) {
    SCOPED_TRACE(channel);
    ViReal64 range = 0.0;
    EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, channel, 1250001, &range), 0);
    EXPECT_EQ(range, kRange);
    // The values that come back are still marked as set by the user, not as defaults.
    EXPECT_TRUE(Ivi_AttributeWasSetByUser(vi_, channel, 1250001));
    ViBoolean enabled = 0;
    EXPECT_EQ(TarvixSub_GetAttributeViBoolean(vi_, channel, kChannelEnabled, &enabled), 0);
    EXPECT_EQ(enabled, 1);
  }
  // The device session holds the trigger the engine shows.
  ViChar source[16] = {};
  // Read from the device with the qualified call, so the reopened session holds the trigger source
  // the user configured.
  EXPECT_EQ(sdi_->tSDI::GetAttributeWithOptionsString("", 1250013, 1, sizeof source, source, nullptr), 0);
  EXPECT_STREQ(source, "0");
  ViInt32 after = 0;
  EXPECT_EQ(TarvixSub_ActualRecordLength(vi_, &after), 0);
  EXPECT_EQ(after, length);

  ASSERT_EQ(TarvixSub_InitiateAcquisition(vi_), 0) << driver_.errorInfo().elaboration;
  std::vector<double> samples(2 * static_cast<size_t>(length), NAN);
  tWaveformInfo info[2] = {};
  ASSERT_EQ(TarvixSub_Fetch(vi_, "0,1", 5.0, length, samples.data(), info), 0)
      << driver_.errorInfo().elaboration;
  for (const tWaveformInfo& waveform : info) EXPECT_EQ(waveform.actualSamples, length);
  // Samples are fetched on the reopened session, all within the configured 1 V window.
  for (double sample : samples) ASSERT_LE(std::fabs(sample), kRange / 2) << sample;
}

// A write the new device session refuses ends the way back, and the calibration stays done with the
// session open. The refusal is the result and the primary error after a calibration that succeeded,
// the secondary error beside the calibration's own failure otherwise; the elaboration says that the
// configuration did not come back.
TEST_F(SessionOperationsTest, AFailedReturnOfTheConfigurationIsReturned) {
  ScriptedAccessor& accessor = session_->script();
  // A calibration failure code used only by this test; it must come back unchanged as the result.
  constexpr ViStatus kCalibrationFailed = static_cast<ViStatus>(0xBFFA5001);
  for (const ViStatus calibration : {ViStatus{0}, kCalibrationFailed}) {
    SCOPED_TRACE(calibration);
    accessor.calibration = calibration;
    const int calls = accessor.calls;
    ASSERT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "1", kChannelEnabled, 1), 0);
    // Enabling channel 1 succeeds on the engine first, then the device refuses that write while
    // the configuration is put back.
    sdi_->failures[kChannelEnabled] = kDeviceError;
    EXPECT_EQ(TarvixSub_CalSelfCalibrate(vi_, "", 0), calibration == 0 ? kDeviceError : calibration);
    const classdriver::ErrorInfo info = driver_.errorInfo();
    EXPECT_EQ(info.primary, calibration == 0 ? kDeviceError : calibration);
    EXPECT_EQ(info.secondary, calibration == 0 ? 0 : kDeviceError);
    // rfind at position 0 checks that the elaboration begins with message 3229's text.
    EXPECT_EQ(info.elaboration.rfind(text(3229), 0), 0u) << info.elaboration;
    // The calibration ran exactly once in each round, whatever happened after it.
    EXPECT_EQ(accessor.calls, calls + 1);
    EXPECT_NE(session_->client().handle(), 0u);
    sdi_->failures.clear();
  }
  // An error the user has not read yet stays whole.
  accessor.calibration = 0;
  ASSERT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "1", kChannelEnabled, 1), 0);
  sdi_->failures[kChannelEnabled] = kDeviceError;
  // Records an error the user has not read yet, so the failed return must not overwrite it.
  ASSERT_EQ(Ivi_SetErrorInfo(vi_, 0, static_cast<ViStatus>(0xBFFA0010), 0, "unread"), 0);
  EXPECT_EQ(TarvixSub_CalSelfCalibrate(vi_, "", 0), kDeviceError);
  const classdriver::ErrorInfo unread = driver_.errorInfo();
  EXPECT_EQ(unread.primary, static_cast<ViStatus>(0xBFFA0010));
  EXPECT_EQ(unread.secondary, 0);
  EXPECT_EQ(unread.elaboration, "unread");
  sdi_->failures.clear();
  // With the failure cleared, the same write and a commit go through, so the session is still
  // usable.
  ASSERT_EQ(TarvixSub_SetAttributeViBoolean(vi_, "1", kChannelEnabled, 1), 0);
  EXPECT_EQ(TarvixSub_Commit(vi_), 0);
}

// A second initialisation is refused before it changes anything: the device session, the user's
// settings and the auxiliary object stay, and the session acquires and fetches on.
TEST_F(SessionOperationsTest, ASecondInitIsRefusedAndTheSessionGoesOn) {
  constexpr ViStatus kAlreadyInitialized = static_cast<ViStatus>(0xBFFA402E);
  constexpr ViAttr kPollInterval = 1150100;
  // A user setting that a second initialisation with reset would lose if it got that far.
  ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", kPollInterval, 20), 0);
  constexpr ViAttr kAuxiliaryObject = 1100141;
  const TarvixSDI_Handle handle = session_->client().handle();
  ViAddr firstAuxiliary = nullptr;
  ASSERT_EQ(Ivi_GetAttributeViAddr(vi_, nullptr, kAuxiliaryObject, 0, &firstAuxiliary), 0);
  const struct {
    const char* name;
    std::function<ViStatus()> init;
  } cases[] = {
      {"TarvixSub_IviInit", [&] { return TarvixSub_IviInit("PXI1Slot2", 0, 1, vi_); }},
      {"TarvixSub_IviInitWithExtensions",
       [&] { return TarvixSub_IviInitWithExtensions("PXI1Slot2", 0, 1, vi_, "/x.yqbitx"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sdi_->log.clear();
    // Both forms are refused with message 3228 and make no client call, even with reset requested.
    EXPECT_EQ(c.init(), kAlreadyInitialized);
    expectRecorded(kAlreadyInitialized, 3228);
    EXPECT_TRUE(sdi_->log.empty());
    EXPECT_EQ(session_->client().handle(), handle);
  }
  ViInt32 poll = 0;
  EXPECT_EQ(TarvixSub_GetAttributeViInt32(vi_, "", kPollInterval, &poll), 0);
  EXPECT_EQ(poll, 20);

  // The session still enables, commits, starts, reports status and fetches after the refusals.
  acquire();
  ViInt32 complete = -1;
  EXPECT_EQ(TarvixSub_AcquisitionStatus(vi_, &complete), 0);
  std::vector<double> samples(2 * 100, NAN);
  tWaveformInfo info[2] = {};
  EXPECT_EQ(TarvixSub_Fetch(vi_, "0,1", 5.0, 100, samples.data(), info), 0)
      << driver_.errorInfo().elaboration;
  EXPECT_FALSE(std::isnan(samples.back()));
  // The auxiliary object is the one the first initialisation made.
  ViAddr auxiliary = nullptr;
  EXPECT_EQ(Ivi_GetAttributeViAddr(vi_, nullptr, kAuxiliaryObject, 0, &auxiliary), 0);
  EXPECT_EQ(auxiliary, firstAuxiliary);
  EXPECT_NE(auxiliary, nullptr);
}

// A closed engine session is not initialised again: the refusals of a second initialisation send
// the user to a new engine session, which initialises.
TEST_F(SessionOperationsTest, ARefusedInitialisationAdvisesANewEngineSession) {
  for (const int32_t message : {3228, 3231}) {
    // Both refusal texts point the user to a new engine session and MakeMeAScope.
    EXPECT_NE(text(message).find("open a new engine session, call MakeMeAScope on it"), std::string::npos)
        << text(message);
  }
  EXPECT_EQ(TarvixSub_IviClose(vi_), 0);
  // After a close, initialising the same engine session again is refused.
  EXPECT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi_), static_cast<ViStatus>(0xBFFA1190));

  classdriver::ClassDriver driver;
  // A fresh engine session with noise left on; only its initialisation and one read are checked.
  ASSERT_EQ(driver.open("Simulate=1", 0), 0);
  const ViSession vi = driver.session();
  ASSERT_EQ(MakeMeAScope(vi, nullptr, 0x7391, 0), 0);
  EXPECT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi), 0) << driver.errorInfo().elaboration;
  ViReal64 range = 0.0;
  EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi, "0", kVerticalRange, &range), 0);
  EXPECT_EQ(TarvixSub_IviClose(vi), 0);
}

// A failed initialisation that opened nothing can be tried again; one that failed after the device
// opened, also in its auxiliary step, leaves the session half made, and a second one says so
// instead of calling it initialised.
TEST_F(SessionOperationsTest, AnInitialisationAfterAFailedOneSaysWhatTheFirstLeft) {
  constexpr ViStatus kRefused = static_cast<ViStatus>(0xBFFA402E);
  constexpr ViStatus kAttributeExists = static_cast<ViStatus>(0xBFFA0021);
  constexpr ViAttr kAuxiliaryObject = 1100141;
  const struct {
    const char* name;
    std::function<void(ScriptedSdi&, ViSession)> fail;
    ViStatus failure;
    bool halfMade;
  } cases[] = {
      {"the device does not open", [](ScriptedSdi& sdi, ViSession) { sdi.failOpen = true; }, kDeviceError,
       false},
      {"the last read fails",
       [](ScriptedSdi& sdi, ViSession) {
         // kInputImpedance reads fail, so the device is already open when initialisation stops.
         sdi.failures = {{kInputImpedance, kDeviceError}};
       },
       kDeviceError, true},
      // The auxiliary library finds its attribute taken.
      {"the auxiliary step fails",
       [](ScriptedSdi&, ViSession vi) {
         // Takes the auxiliary object's attribute first, so the auxiliary step's own add finds it
         // there and fails with kAttributeExists.
         ASSERT_EQ(Ivi_AddAttributeViAddr(vi, kAuxiliaryObject, "taken", nullptr, 0x18, nullptr, nullptr), 0);
       },
       kAttributeExists, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    classdriver::ClassDriver driver;
    ASSERT_EQ(driver.open("Simulate=1,DriverSetup=Noise:0", 0), 0);
    const ViSession vi = driver.session();
    ASSERT_EQ(MakeMeAScope(vi, nullptr, 0x7391, 0), 0);
    ViAddr made = nullptr;
    ASSERT_EQ(Ivi_GetAttributeViAddr(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, 0, &made), 0);
    // The object is swapped as in the fixture, but on this loop's own engine session.
    delete static_cast<tarvixcommon::cTarvixBase*>(made);
    auto client = std::make_unique<ScriptedSdi>();
    ScriptedSdi& sdi = *client;
    std::unique_ptr<tSDI> holder(std::move(client));
    ASSERT_EQ(Ivi_SetAttributeViAddr(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, tarvixcommon::kOptionDriver,
                                     static_cast<tarvixcommon::cTarvixBase*>(new TestSession(holder))),
              0);
    c.fail(sdi, vi);
    EXPECT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi), c.failure);
    driver.errorInfo();
    // The scripted failures are cleared so only what the first attempt left decides the second.
    sdi.failOpen = false;
    sdi.failures.clear();
    if (c.halfMade) {
      for (const bool withExtensions : {false, true}) {
        // A half-made session is refused by both forms with message 3231.
        EXPECT_EQ(withExtensions ? TarvixSub_IviInitWithExtensions("PXI1Slot2", 0, 0, vi, "/x.yqbitx")
                                 : TarvixSub_IviInit("PXI1Slot2", 0, 0, vi),
                  kRefused);
        const classdriver::ErrorInfo info = driver.errorInfo();
        EXPECT_EQ(info.primary, kRefused);
        EXPECT_NE(info.elaboration.find(text(3231)), std::string::npos) << info.elaboration;
      }
    } else {
      // A first attempt that opened nothing leaves the session to initialise normally.
      EXPECT_EQ(TarvixSub_IviInit("PXI1Slot2", 0, 0, vi), 0) << driver.errorInfo().elaboration;
      ViReal64 range = 0.0;
      EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi, "0", kVerticalRange, &range), 0);
    }
    // A close takes away whatever it made.
    EXPECT_EQ(TarvixSub_IviClose(vi), 0);
  }
}

TEST_F(SessionOperationsTest, CalibrationDatesAndTemperaturesComeFromTheService) {
  ScriptedAccessor& accessor = session_->script();
  ViInt32 y = 0;
  ViInt32 m = 0;
  ViInt32 d = 0;
  // Selector 2 is refused before the service is asked, so calls stays 0.
  EXPECT_EQ(TarvixSub_CalFetchDate(vi_, 2, &y, &m, &d), kInvalidValue);
  EXPECT_EQ(accessor.calls, 0);
  EXPECT_EQ(driver_.errorInfo().primary, kInvalidValue);
  // A null day pointer is refused only after the service has been asked once.
  EXPECT_EQ(TarvixSub_CalFetchDate(vi_, 0, &y, &m, nullptr), kNullParameter);
  EXPECT_EQ(accessor.calls, 1);
  expectRecorded(kNullParameter, 3221);
  EXPECT_EQ(TarvixSub_CalFetchDate(vi_, 0, &y, &m, &d), 0);
  // The self-calibration values that ScriptedAccessor returns for selector 0.
  EXPECT_EQ((std::array<ViInt32, 3>{y, m, d}), (std::array<ViInt32, 3>{2025, 3, 14}));
  // Selector 1 gives the external calibration values.
  EXPECT_EQ(TarvixSub_CalFetchDate(vi_, 1, &y, &m, &d), 0);
  EXPECT_EQ((std::array<ViInt32, 3>{y, m, d}), (std::array<ViInt32, 3>{2024, 1, 2}));
  ViReal64 t = 0.0;
  EXPECT_EQ(TarvixSub_CalFetchTemperature(vi_, 0, &t), 0);
  EXPECT_EQ(t, 31.5);
  EXPECT_EQ(TarvixSub_CalFetchTemperature(vi_, 1, &t), 0);
  EXPECT_EQ(t, 24.0);
  // A negative selector is refused, and so is a null temperature pointer.
  EXPECT_EQ(TarvixSub_CalFetchTemperature(vi_, -1, &t), kInvalidValue);
  EXPECT_EQ(TarvixSub_CalFetchTemperature(vi_, 0, nullptr), kNullParameter);
}

TEST_F(SessionOperationsTest, SelfTestResetsFirstAndReportsTheServiceResult) {
  int16_t result = -1;
  ViChar message[256];
  // A null result pointer is refused as kNullPointer, with the secondary error naming parameter
  // position 2 and message 3100.
  EXPECT_EQ(TarvixSub_self_test(vi_, nullptr, message), kNullPointer);
  classdriver::ErrorInfo info = driver_.errorInfo();
  EXPECT_EQ(info.secondary, Ivi_ParamPositionError(2));
  EXPECT_NE(info.elaboration.find(text(3100)), std::string::npos);
  // A null message pointer gives position 3 and message 3101.
  EXPECT_EQ(TarvixSub_self_test(vi_, &result, nullptr), kNullPointer);
  info = driver_.errorInfo();
  EXPECT_EQ(info.secondary, Ivi_ParamPositionError(3));
  EXPECT_NE(info.elaboration.find(text(3101)), std::string::npos);

  const ViAttr pollInterval = 1150100;
  ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", pollInterval, 20), 0);
  // The buffer is filled with 'x' so that a missing terminator would make the string comparison
  // fail.
  std::memset(message, 'x', sizeof message);
  EXPECT_EQ(TarvixSub_self_test(vi_, &result, message), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::string(message), text(3098));
  ViInt32 poll = 0;
  ASSERT_EQ(Ivi_GetAttributeViInt32(vi_, nullptr, pollInterval, 0, &poll), 0);
  // The poll interval set to 20 is 1 after the self-test, read past the plug-in through the engine
  // call.
  EXPECT_EQ(poll, 1);

  // The service reports a warning; the self-test passes that status through as its result.
  session_->script().test = kServiceWarning;
  EXPECT_EQ(TarvixSub_self_test(vi_, &result, message), kServiceWarning);
  // A nonzero service status gives a result of 1 and message 3099.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(std::string(message), text(3099));
  EXPECT_LT(std::strlen(message), 256u);
}

// The probe compensation signal that the user started runs on after a self-calibration, in the device
// session it reopens too; a stopped one stays stopped.
TEST_F(SessionOperationsTest, ASelfCalibrationKeepsTheProbeCompensationSignal) {
  // The calibration here goes to a scripted accessor, which succeeds.
  session_->script();
  auto engineValue = [&] {
    // Starts at 2, so a get that writes nothing cannot match either 0 or 1.
    ViBoolean on = 2;
    EXPECT_EQ(Ivi_GetAttributeViBoolean(vi_, nullptr, kProbeCompensation, 0, &on), 0);
    return on;
  };
  for (const ViBoolean started : {ViBoolean{1}, ViBoolean{0}}) {
    SCOPED_TRACE(started);
    // Round one starts the signal and round two stops it, so both values must survive a
    // calibration.
    ASSERT_EQ(started != 0 ? TarvixSub_ProbeCompensationSignalStart(vi_)
                           : TarvixSub_ProbeCompensationSignalStop(vi_),
              0);
    EXPECT_EQ(engineValue(), started);
    EXPECT_EQ(TarvixSub_CalSelfCalibrate(vi_, "", 0), 0) << driver_.errorInfo().elaboration;
    EXPECT_EQ(engineValue(), started);
    ViBoolean device = 2;
    // Read from the reopened device session with the qualified call, so the device holds the same
    // value as the engine.
    EXPECT_EQ(sdi_->tSDI::GetAttributeWithOptionsBoolean("", kProbeCompensation, 0, &device), 0);
    EXPECT_EQ(device, started);
  }
}

TEST_F(SessionOperationsTest, ProbeCompensationStartThenStop) {
  ViBoolean on = 1;
  EXPECT_EQ(TarvixSub_ProbeCompensationSignalStart(vi_), 0);
  ASSERT_EQ(Ivi_GetAttributeViBoolean(vi_, nullptr, kProbeCompensation, 0, &on), 0);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(TarvixSub_ProbeCompensationSignalStop(vi_), 0);
  ASSERT_EQ(Ivi_GetAttributeViBoolean(vi_, nullptr, kProbeCompensation, 0, &on), 0);
  EXPECT_EQ(on, 0);

  // A refused set still unlocks: another thread's lock would otherwise wait for ever.
  const int32_t locks = qvivi_test::lockCount(vi_);
  // Makes the next engine boolean set fail, so the start is refused from inside the session method
  // called directly.
  qvivi_test::setNextResult(qvivi_test::Call::Ivi_SetAttributeViBoolean, kDeviceError);
  EXPECT_EQ(session_->ProbeCompensationSignalStart(vi_), kDeviceError);
  // The lock count is back where it was, so the refused start released its lock.
  EXPECT_EQ(qvivi_test::lockCount(vi_), locks);
}

}  // namespace
