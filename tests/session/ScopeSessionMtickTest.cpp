/*
 * Tests how a real (non-simulated) session adds mtick trigger timestamps to fetched records. The
 * fixture opens a session, turns on correction relative to a master, initiates and fetches into
 * its own buffers. The board's onFetch hook records each item's timestamp, and the board's call
 * log and the qvajel_test library log show which lookups and shifts ran. Own-master sessions read
 * the time from their board. Other-master sessions poll the library until found, a timer ends or
 * the library fails. The last test reaches the session steps through the library's registered
 * callback blocks and checks they run under the session lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "QvAjelTestControl.h"
#include "RaisedError.h"
#include "SessionRig.h"
#include "StatusHolder.h"
#include "ajelch/AJELCallbackBlocks.h"
#include "platform/DynLib.h"
#include "qvsdo/fetch/FetchItem.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace sessiontest {
namespace {

using qvajel_test::Call;
using qvtest::raised;

constexpr int32_t kOwnId = 7;
constexpr uint32_t kOtherMaster = 99;
// Error code that a fetch or slave poll raises when a required timestamp is not found, compared as
// a signed value.
constexpr int32_t kTimestampNotFound = static_cast<int32_t>(0xBFFA2003);

// Counts log entries that begin with prefix (rfind at position 0), so "fetch(" matches every fetch
// call whatever its arguments.
size_t countCalls(const std::vector<std::string>& calls, const std::string& prefix) {
  return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// Takes a fresh snapshot of the library call log on each call, so counts include every call made
// since the last resetAll.
size_t libraryCalls(Call call) {
  const auto log = qvajel_test::calls();
  return static_cast<size_t>(std::count_if(log.begin(), log.end(),
                                           [&](const qvajel_test::CallRecord& r) { return r.call == call; }));
}

// A real (not simulated) session of id 7, fetching `records` records of channel 0, 10 samples each,
// with the synchronization library's stand-in fresh.
class MtickTest : public ::testing::Test {
 protected:
  // Resetting the library control first makes each test's call counts, scripts and registrations
  // start from nothing.
  MtickTest() { qvajel_test::resetAll(); }
  // Clears DLL load overrides so a library nulled in one test does not stay missing in the next.
  ~MtickTest() override { qvdynlib_clearLoadOverrides(); }

  // Sets the record count, enables channel "0" and the samples per record, then sizes one buffer
  // and one WaveformInfo per record. The buffers and infoPointers vectors hold raw pointers into
  // data and infos.
  void open(int32_t sessionId = kOwnId, int64_t records = 2) {
    session = std::make_unique<ExpertSession>(board, routing, true, sessionId);
    session->attribute<int64_t>(1150001).setValue(records);
    session->attribute<bool>(1150501, "0").setValue(true);
    session->attribute<int64_t>(1150500).setValue(10);
    data.assign(static_cast<size_t>(records), std::vector<int16_t>(10));
    infos.resize(static_cast<size_t>(records));
    for (size_t i = 0; i < data.size(); ++i) {
      buffers.push_back(data[i].data());
      infoPointers.push_back(&infos[i]);
    }
    // NaN marks an item fetched without a timestamp, so tests can tell "none" apart from a zero
    // time.
    board->onFetch = [this](qvsdo::FetchItem& item, int32_t) {
      stamps.push_back(item.hasMtickTimestamp() ? item.mtickTimestamp() : std::nan(""));
    };
  }

  // Sets, in order, what the fetch is relative to, which session id is the master, and whether
  // correction is on.
  void correctRelativeTo(qvsdo::FetchRelativeTo relativeTo, uint32_t master, bool correct = true) {
    session->attribute<int32_t>(1150077).setValue(relativeTo);
    session->attribute<uint32_t>(8634).setValue(master);
    session->attribute<bool>(8637).setValue(correct);
  }

  void initiate() {
    session->initiate();
    // Set after initiate, so the board reports every record as done and a fetch does not wait for
    // data.
    board->answers.recordsDone = data.size();
  }

  void fetch(double timeout = 1.0) { session->fetch(timeout, buffers.data(), infoPointers.data()); }

  // Runs the fetch verify only to fill a FetchParameters, then reads the decimated sample rate
  // that the shift is based on.
  double decimatedRate() {
    qvsdo::FetchParameters parameters;
    session->stateDelegate().fetchVerify(parameters);
    return parameters.decimatedSampleRate;
  }

  std::shared_ptr<qvtest::RecordingHardware> board = makeRecordingBoard();
  std::shared_ptr<qvtest::RecordingRoutingSession> routing =
      std::make_shared<qvtest::RecordingRoutingSession>();
  std::unique_ptr<ExpertSession> session;
  std::vector<std::vector<int16_t>> data;
  std::vector<qvsdo::WaveformInfo> infos;
  std::vector<void*> buffers;
  std::vector<qvsdo::WaveformInfo*> infoPointers;
  std::vector<double> stamps;  // per fetched item; NaN without a timestamp
};

TEST_F(MtickTest, WithoutCorrectionOrMasterNothingIsLookedUp) {
  open();
  // Three ways to turn the lookup off: no master with correction on, this session as master with
  // correction off, another master with correction off.
  for (const auto& [master, correct] :
       {std::pair{0u, true}, std::pair{uint32_t{kOwnId}, false}, std::pair{kOtherMaster, false}}) {
    SCOPED_TRACE(std::to_string(master) + (correct ? " on" : " off"));
    correctRelativeTo(qvsdo::kFetchRelativeToTrigger, master, correct);
    initiate();
    // Cleared after initiate, so the checks below count only what this fetch did.
    board->calls.clear();
    stamps.clear();
    fetch();
    EXPECT_EQ(countCalls(board->calls, "getRecordTriggerTime"), 0u);
    EXPECT_EQ(countCalls(board->calls, "adjustReferenceTriggers"), 0u);
    EXPECT_EQ(libraryCalls(Call::GetRefTimestamp), 0u);
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_TRUE(std::isnan(stamps[0]) && std::isnan(stamps[1]));
  }
}

// The master case reads the trigger time from its own board and stores it as a fraction. A 1.5e-6
// time becomes 375/2 in recordTimestamps, and each stamp is its negative.
TEST_F(MtickTest, TheMasterTakesTheTimeFromItsBoardAndShiftsEachRecordOncePerAcquisition) {
  open();
  correctRelativeTo(qvsdo::kFetchRelativeToTrigger, kOwnId);
  board->answers.recordTriggerTime = 1.5e-6;
  initiate();
  fetch();
  ASSERT_EQ(stamps.size(), 2u);
  EXPECT_DOUBLE_EQ(stamps[0], -1.5e-6);
  EXPECT_DOUBLE_EQ(stamps[1], -1.5e-6);
  uint64_t num = 0, den = 0;
  // Record 1 is the last of the two records; finding it and seeing it applied shows both records
  // were handled.
  ASSERT_TRUE(session->recordTimestamps().find(1, num, den));
  EXPECT_EQ(num, 375u);
  EXPECT_EQ(den, 2u);
  EXPECT_TRUE(session->recordTimestamps().isApplied(1));
  // The expected shift is ceil(time × rate). At 1e9 samples per second, for example, ceil(-1.5e-6
  // × 1e9) gives -1500 samples, and each record gets that one shift.
  const auto shift = static_cast<int64_t>(std::ceil(-1.5e-6 / (1.0 / decimatedRate())));
  EXPECT_LT(shift, 0);
  EXPECT_EQ(countCalls(board->calls, "adjustReferenceTriggers(0, [" + std::to_string(shift) + "], "), 1u);
  EXPECT_EQ(countCalls(board->calls, "adjustReferenceTriggers(1, [" + std::to_string(shift) + "], "), 1u);
  EXPECT_EQ(libraryCalls(Call::GetRefTimestamp), 0u);

  // Fetched again, the records keep their correction without a new shift or lookup.
  board->calls.clear();
  stamps.clear();
  fetch();
  EXPECT_EQ(countCalls(board->calls, "adjustReferenceTriggers"), 0u);
  EXPECT_EQ(countCalls(board->calls, "getRecordTriggerTime"), 0u);
  EXPECT_DOUBLE_EQ(stamps[1], -1.5e-6);

  // A new acquisition looks up and shifts again.
  initiate();
  board->calls.clear();
  fetch();
  // One lookup and one shift for each of the two records, because initiate started a new
  // acquisition.
  EXPECT_EQ(countCalls(board->calls, "getRecordTriggerTime"), 2u);
  EXPECT_EQ(countCalls(board->calls, "adjustReferenceTriggers"), 2u);
}

// Relative to the pretrigger, the timestamp is required, so an invalid board time fails the item
// before any data is read.
TEST_F(MtickTest, ARequiredTimestampThatIsNotFoundFailsTheItem) {
  open();
  correctRelativeTo(qvsdo::kFetchRelativeToPretrigger, kOwnId);
  board->answers.recordTriggerTimeValid = false;
  initiate();
  const qvtest::RaisedError e = raised([&] { fetch(); });
  EXPECT_EQ(e.code, kTimestampNotFound);
  // The raised error carries the text of its constant and the source position of the raise, not
  // just the code.
  EXPECT_EQ(e.constant, "((((-2147483647L-1) + 0x3FFA0000L) + 0x2000)+0x0003L)");
  EXPECT_EQ(e.file, "qvsdo/session/ScopeSession");
  EXPECT_EQ(e.line, 592);
  EXPECT_EQ(e.component, "qv7391API");
  // No board fetch ran, because the item failed during its timestamp step.
  EXPECT_EQ(countCalls(board->calls, "fetch("), 0u);

  // Relative to the start the fetch goes on uncorrected.
  correctRelativeTo(qvsdo::kFetchRelativeToStart, kOwnId);
  initiate();
  stamps.clear();
  fetch();
  EXPECT_EQ(stamps.size(), 2u);
  EXPECT_EQ(countCalls(board->calls, "adjustReferenceTriggers"), 0u);
}

// Setting 8546 to 0 leaves the unit without a denominator, so even a valid board time cannot
// become a fraction.
TEST_F(MtickTest, AUnitWithoutADenominatorIsATimestampNotFound) {
  open();
  board->answers.recordTriggerTime = 1.5e-6;
  session->attribute<uint32_t>(8546).setValue(0);
  correctRelativeTo(qvsdo::kFetchRelativeToTrigger, kOwnId);
  initiate();
  EXPECT_EQ(raised([&] { fetch(); }).code, kTimestampNotFound);
  correctRelativeTo(qvsdo::kFetchRelativeToStart, kOwnId);
  initiate();
  fetch();
  EXPECT_EQ(countCalls(board->calls, "adjustReferenceTriggers"), 0u);
  // The optional fetch stores nothing, so recordTimestamps stays empty and nothing is shifted.
  EXPECT_TRUE(session->recordTimestamps().empty());
}

// A negative board time is refused with its own code rather than the not-found code, and leaves no
// fraction behind.
TEST_F(MtickTest, ANegativeRecordTimeIsRefusedWithoutAFraction) {
  open();
  board->answers.recordTriggerTime = -1e-6;
  correctRelativeTo(qvsdo::kFetchRelativeToTrigger, kOwnId);
  initiate();
  const qvtest::RaisedError e = raised([&] { fetch(); });
  EXPECT_EQ(e.code, -52003);
  // The error JSON carries a "qvsdo_debug" entry alongside the code.
  EXPECT_NE(e.json.find("\"qvsdo_debug\""), std::string::npos);
  EXPECT_TRUE(session->recordTimestamps().empty());
  EXPECT_EQ(countCalls(board->calls, "adjustReferenceTriggers"), 0u);
}

// With the correction optional, a slave asks the library once per record and moves on when nothing
// is found.
TEST_F(MtickTest, ASlaveAsksTheMasterOnceWhenTheCorrectionIsOptional) {
  open();
  correctRelativeTo(qvsdo::kFetchRelativeToStart, kOtherMaster);
  initiate();
  qvtest::FakeClock clock;
  const uint64_t start = clock.nowNs();
  // A negative timeout still allows only one library call per item, as the call count and the
  // clock check below show.
  fetch(-1.0);
  EXPECT_EQ(libraryCalls(Call::GetRefTimestamp), 2u);
  EXPECT_LE(clock.nowNs() - start, 2'000'000u);  // one yield per item
  EXPECT_TRUE(std::isnan(stamps[0]));
  EXPECT_EQ(countCalls(board->calls, "getRecordTriggerTime"), 0u);
  const auto log = qvajel_test::calls();
  // The last library call asked master 99 for record 1, the second record.
  EXPECT_EQ(log.back().values, (std::vector<uint32_t>{kOtherMaster, 1}));
}

TEST_F(MtickTest, ASlavePollsUntilFoundAndKeepsTheFirstAnswer) {
  open(kOwnId, 1);
  correctRelativeTo(qvsdo::kFetchRelativeToTrigger, kOtherMaster);
  initiate();
  qvtest::FakeClock clock;
  // The script makes the first three lookups miss, so the fetch of one record takes four calls and
  // gets 375/2.
  qvajel_test::setRefTimestampScript(3, 375, 2);
  fetch(1.0);
  EXPECT_EQ(libraryCalls(Call::GetRefTimestamp), 4u);
  EXPECT_DOUBLE_EQ(stamps[0], -1.5e-6);
  EXPECT_EQ(countCalls(board->calls, "adjustReferenceTriggers"), 1u);

  // A changed script is not consulted: the count stays at four, and the stamp keeps the first
  // answer's value.
  qvajel_test::setRefTimestampScript(0, 1, 1);
  stamps.clear();
  fetch(1.0);
  EXPECT_EQ(libraryCalls(Call::GetRefTimestamp), 4u);
  EXPECT_DOUBLE_EQ(stamps[0], -1.5e-6);
}

TEST_F(MtickTest, ASlavePollEndsWithItsTimerOrALibraryError) {
  open(kOwnId, 1);
  correctRelativeTo(qvsdo::kFetchRelativeToTrigger, kOtherMaster);
  initiate();
  qvtest::FakeClock clock;
  // This script never lets the lookup succeed within the test, so only the 10 ms fetch timeout
  // ends the poll.
  qvajel_test::setRefTimestampScript(1000000, 375, 2);
  const uint64_t start = clock.nowNs();
  EXPECT_EQ(raised([&] { fetch(0.010); }).code, kTimestampNotFound);
  EXPECT_GE(clock.nowNs() - start, 10'000'000u);
  // Between 5 and 20 calls in 10 ms bounds how often the poll asks without fixing its exact
  // interval.
  EXPECT_GE(libraryCalls(Call::GetRefTimestamp), 5u);
  EXPECT_LE(libraryCalls(Call::GetRefTimestamp), 20u);

  // resetAll clears the call counts and script, so the library failure below is counted from zero.
  qvajel_test::resetAll();
  qvajel_test::setRefTimestampScript(0, 375, 2);
  // A library error ends the poll at its first call and becomes a not-found failure, not the
  // library's own code.
  qvajel_test::failNextCall(Call::GetRefTimestamp, -9);
  EXPECT_EQ(raised([&] { fetch(-1.0); }).code, kTimestampNotFound);
  EXPECT_EQ(libraryCalls(Call::GetRefTimestamp), 1u);
  EXPECT_TRUE(session->recordTimestamps().empty());
}

// getMtickRecordTimestamp turns a timeout in seconds into whole milliseconds for the board,
// rounding up.
TEST_F(MtickTest, RecordTimestampForTheLibraryWaitsWholeMilliseconds) {
  open();
  board->answers.recordTriggerTime = 1.5e-6;
  session->commit();  // the unit's attributes are read without a verify
  uint64_t num = 0, den = 0;
  // 0.0015 s becomes 2 ms, 0 stays 0 and 2.0 s becomes 2000 ms. The cache is cleared before each
  // case so the board is asked each time.
  for (const auto& [timeout, ms] : {std::pair{0.0015, 2}, std::pair{0.0, 0}, std::pair{2.0, 2000}}) {
    session->recordTimestamps().clear();
    board->calls.clear();
    EXPECT_TRUE(session->getMtickRecordTimestamp(3, num, den, timeout));
    EXPECT_EQ(board->calls,
              (std::vector<std::string>{"getRecordTriggerTime(3, " + std::to_string(ms) + ")"}));
  }
  EXPECT_EQ(num, 375u);
  EXPECT_EQ(den, 2u);
  // Kept: asked again, the board is not.
  board->calls.clear();
  EXPECT_TRUE(session->getMtickRecordTimestamp(3, num, den, 1.0));
  EXPECT_TRUE(board->calls.empty());

  // 2147483.648 s is 2147483648 ms, one past the int32 maximum. -2147483.649 s falls below the
  // int32 minimum, and NaN has no value. Each throws before the board is asked.
  for (const double timeout : {2147483.648, -2147483.649, std::nan("")}) {
    EXPECT_THROW(session->getMtickRecordTimestamp(4, num, den, timeout), std::exception) << timeout;
  }
  EXPECT_TRUE(board->calls.empty());
  board->answers.recordTriggerTimeValid = false;
  // An invalid board time gives false rather than an exception.
  EXPECT_FALSE(session->getMtickRecordTimestamp(5, num, den, 0.0));
}

// A simulated rig neither registers with nor unregisters from the library. A real session
// registers its id and unregisters when destroyed.
TEST_F(MtickTest, OnlyARealSessionRegistersAndLibraryErrorsAreSwallowed) {
  {
    SimulatedRig simulated;
    EXPECT_TRUE(qvajel_test::registeredKeys().empty());
    EXPECT_EQ(libraryCalls(Call::RegisterSession), 0u);
  }
  EXPECT_EQ(libraryCalls(Call::UnregisterSession), 0u);

  open(21);
  EXPECT_EQ(qvajel_test::registeredKeys(), std::vector<uint32_t>{21});
  session.reset();
  EXPECT_TRUE(qvajel_test::registeredKeys().empty());

  // A refused registration or unregistration leaves a working session.
  qvajel_test::failNextCall(Call::RegisterSession, -10);
  open(22);
  EXPECT_TRUE(qvajel_test::registeredKeys().empty());
  session->commit();
  qvajel_test::failNextCall(Call::UnregisterSession, -11);
  EXPECT_NO_THROW(session.reset());

  // With the library made unloadable, a session still opens, fetches without stamps and closes
  // without throwing.
  qvdynlib_setLoadOverride("qvajel.dll", nullptr);
  open(23);
  session->commit();
  correctRelativeTo(qvsdo::kFetchRelativeToStart, kOtherMaster);
  initiate();
  fetch();
  EXPECT_TRUE(std::isnan(stamps[0]));
  EXPECT_NO_THROW(session.reset());
}

// Records whether the session lock is held while the synchronization steps run.
class LockProbeBoard : public qvtest::RecordingHardware {
 public:
  double fetchSynchronizationMeasurement(int32_t timeoutMs) override {
    probe();
    return RecordingHardware::fetchSynchronizationMeasurement(timeoutMs);
  }
  void startSynchronizationMeasurement() override {
    probe();
    RecordingHardware::startSynchronizationMeasurement();
  }
  void stopSynchronizationMeasurement() override {
    probe();
    RecordingHardware::stopSynchronizationMeasurement();
  }
  void sendSyncPulse() override {
    probe();
    RecordingHardware::sendSyncPulse();
  }

  // Null turns probing off, so calls made while the session is being built are not recorded.
  std::mutex* lock = nullptr;
  std::vector<bool> held;

 private:
  // try_lock must run on another thread, because try_lock on a std::mutex this thread already owns
  // is undefined. Failure there means some thread, here this one, holds the lock.
  void probe() {
    if (lock == nullptr) return;
    // From another thread: the lock belongs to this one when it is held.
    const bool free = std::async(std::launch::async, [this] {
                        if (!lock->try_lock()) return false;
                        lock->unlock();
                        return true;
                      }).get();
    held.push_back(!free);
  }
};

// Gets the session's registered callback blocks from the library test control and calls the driver
// client functions the way the library would.
TEST_F(MtickTest, TheLibraryReachesTheSessionStepsThroughItsBlocksUnderTheSessionLock) {
  auto probe = std::make_shared<LockProbeBoard>();
  probe->answers.maxSamplesPerRecord = 1ull << 30;
  probe->answers.maxRecords = 1ull << 20;
  probe->answers.alignedRecordLength = 1000;
  probe->answers.synchronizationMeasurement = 2.5e-9;
  probe->answers.recordTriggerTime = 1.5e-6;
  ExpertSession s(probe, routing, true, 31);
  s.commit();
  // Probing starts only after commit, so held[] records just the four library-driven calls below.
  probe->lock = &s.sessionLock();
  // The blocks are registered under the session id, 31 here.
  const auto* primary =
      static_cast<const ajelch::AJELPrimaryCallbacks*>(qvajel_test::registeredBlocks(31).primary);
  const auto* secondary =
      static_cast<const ajelch::AJELSecondaryCallbacks*>(qvajel_test::registeredBlocks(31).secondary);
  ASSERT_NE(primary, nullptr);
  ASSERT_NE(secondary, nullptr);
  const auto* driver = static_cast<const ajelch::AJELDriverClientFunctions*>(primary->driverClient.functions);
  void* context = primary->driverClient.context;

  qvtest::StatusHolder status;
  probe->calls.clear();
  driver->startMeasurement(context, 0, &status.status);
  driver->stopMeasurement(context, 0, &status.status);
  driver->sendSyncPulse(context, 0, &status.status);
  EXPECT_EQ(driver->readMeasurement(context, 0, 0, 0, &status.status), 2.5e-9);
  EXPECT_EQ(status.code(), 0);
  EXPECT_EQ(probe->calls,
            (std::vector<std::string>{"startSynchronizationMeasurement()", "stopSynchronizationMeasurement()",
                                      "sendSyncPulse()", "fetchSynchronizationMeasurement(1000)"}));
  // Every step ran with the session lock held by the calling thread.
  EXPECT_EQ(probe->held, (std::vector<bool>{true, true, true, true}));

  // The timestamp adjuster asks without waiting.
  const auto* adjuster =
      static_cast<const ajelch::AJELTimestampAdjusterFunctions*>(secondary->timestampAdjuster.functions);
  uint64_t num = 0, den = 0;
  probe->calls.clear();
  EXPECT_TRUE(
      adjuster->getRecordTimestamp(secondary->timestampAdjuster.context, 6, &num, &den, &status.status));
  EXPECT_EQ(num, 375u);
  EXPECT_EQ(den, 2u);
  // The adjuster's lookup passes a 0 ms wait to the board and returns the fraction through its
  // out-parameters.
  EXPECT_EQ(probe->calls, std::vector<std::string>{"getRecordTriggerTime(6, 0)"});

  // A board failure becomes the library's status.
  probe->failOn("sendSyncPulse");
  driver->sendSyncPulse(context, 0, &status.status);
  EXPECT_EQ(status.code(), probe->failureCode);
}

}  // namespace
}  // namespace sessiontest
