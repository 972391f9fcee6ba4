// The export frame: lock, lookup of the session object, status merge and unlock; the lifecycle
// exports and the exports with steps of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AuxDouble.h"
#include "FakeAttributeHandler.h"
#include "FakeClock.h"
#include "PluginSessionFixture.h"
#include "QvIviTestControl.h"
#include "ivibinding/DriverAttributes.h"
#include "ivibinding/IviEngineTesting.h"
#include "platform/DynLib.h"
#include "plugin/AttributeHandlerCallbacks.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"

namespace {

using qvivi_test::Call;
using Names = std::vector<std::string>;

constexpr ViStatus kInvalidSession = static_cast<ViStatus>(0xBFFA1190);
constexpr ViStatus kNotSupported = static_cast<ViStatus>(0xBFFA0011);
constexpr ViStatus kLockWarning = 0x3FFA0001;
constexpr ViStatus kOperationWarning = 0x3FFA0002;
constexpr ViStatus kOperationError = static_cast<ViStatus>(0xBFFA4003);

std::vector<qvivi_test::CallRecord> callsOf(Call which) {
  std::vector<qvivi_test::CallRecord> found;
  for (const auto& record : qvivi_test::calls()) {
    if (record.call == which) found.push_back(record);
  }
  return found;
}

std::string recorded(ViSession vi, ViStatus status) {
  return std::to_string(vi) + ",0," + std::to_string(status) + ",0,null";
}

// What a device's unlocked fetch went through, kept apart from the device, which the close deletes.
struct InsideTrace {
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
  std::atomic<bool> left{false};
  std::atomic<int> closes{0};
  std::atomic<bool> closedAfterLeaving{false};
  // The object's close waits while this is set.
  std::atomic<bool> holdClose{false};
};

// A device whose FetchNL runs `inside` on the calling thread, inside the session, before it answers.
class InsideDevice : public qvtest::TestDevice {
 public:
  InsideDevice(InsideTrace& trace, std::function<void(ViSession)> inside)
      : trace_(trace), inside_(std::move(inside)) {}
  ViStatus FetchNL(ViSession vi, ViConstString, ViReal64, ViInt32, ViReal64*,
                   tarvixcommon::tWaveformInfo*) override {
    trace_.entered = true;
    inside_(vi);
    trace_.left = true;
    return 0;
  }
  ViStatus IviClose(ViSession) override {
    trace_.closedAfterLeaving = trace_.left.load();
    ++trace_.closes;
    while (trace_.holdClose) std::this_thread::yield();
    return 0;
  }

 private:
  InsideTrace& trace_;
  std::function<void(ViSession)> inside_;
};

class ExportFrame : public qvtest::PluginSessionFixture {
 protected:
  ExportFrame() { auxdouble::counters() = {}; }
  void clearAnchor() {
    ASSERT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, 4, nullptr), 0);
    delete device_;
    device_ = nullptr;
  }
  // Puts an InsideDevice in the place of the fixture's device.
  void anchorInsideDevice(InsideTrace& trace, std::function<void(ViSession)> inside) {
    clearAnchor();
    device_ = new InsideDevice(trace, std::move(inside));
    ASSERT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, 4,
                                     static_cast<tarvixcommon::cTarvixBase*>(device_)),
              0);
  }
  // An unlocked fetch on a thread of its own, held inside the session until `trace.release`, then
  // running `then` there.
  std::thread heldFetch(InsideTrace& trace, ViStatus& answer, std::function<void(ViSession)> then = {}) {
    anchorInsideDevice(trace, [&trace, then](ViSession vi) {
      while (!trace.release) std::this_thread::yield();
      if (then) then(vi);
    });
    std::thread fetch([this, &answer] { answer = TarvixSub_FetchNL(vi_, "0", 1.0, 10, nullptr, nullptr); });
    while (!trace.entered) std::this_thread::yield();
    return fetch;
  }
};

// Every framed export, as the class driver calls it.
struct Framed {
  const char* name;
  std::function<ViStatus(ViSession)> call;
};
const std::vector<Framed>& framedExports() {
  static const std::vector<Framed> exports = {
      {"Commit", [](ViSession vi) { return TarvixSub_Commit(vi); }},
      {"Abort", [](ViSession vi) { return TarvixSub_Abort(vi); }},
      {"reset", [](ViSession vi) { return TarvixSub_reset(vi); }},
      {"ResetDevice", [](ViSession vi) { return TarvixSub_ResetDevice(vi); }},
      {"Disable", [](ViSession vi) { return TarvixSub_Disable(vi); }},
      {"AdjustSampleClockRelativeDelay", [](ViSession vi) { return TarvixSub_AdjustSampleClockRelativeDelay(vi, 1.0); }},
      {"InitiateAcquisition", [](ViSession vi) { return TarvixSub_InitiateAcquisition(vi); }},
      {"ReadWaveformMeasurement",
       [](ViSession vi) { return TarvixSub_ReadWaveformMeasurement(vi, "0", 1, 100, nullptr); }},
      {"FetchNL", [](ViSession vi) { return TarvixSub_FetchNL(vi, "0", 1.0, 10, nullptr, nullptr); }},
  };
  return exports;
}

TEST_F(ExportFrame, NoSessionObjectIsAnInvalidSession) {
  clearAnchor();
  for (const Framed& e : framedExports()) {
    qvivi_test::resetAll();
    // resetAll forgot the session: open a fresh one without an object.
    ASSERT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi_), 0);
    ASSERT_EQ(Ivi_AddAttributeViAddr(vi_, TARVIX_ATTR_CPP_CLASS_PTR, "PTR", nullptr, 0x18, nullptr, nullptr),
              0);
    EXPECT_EQ(e.call(vi_), kInvalidSession) << e.name;
    const auto records = callsOf(Call::Ivi_SetErrorInfo);
    ASSERT_FALSE(records.empty()) << e.name;
    EXPECT_EQ(records.front().arguments, recorded(vi_, kInvalidSession)) << e.name;
    const ErrorInfo info = errorInfo();
    EXPECT_EQ(info.primary, kInvalidSession) << e.name;
    EXPECT_EQ(info.secondary, 0) << e.name;
    EXPECT_EQ(info.elaboration, "") << e.name;
  }
}

TEST_F(ExportFrame, UnreachableEngineFailsTheLockStep) {
  ivibinding::resetIviEngineForTesting();
  qvdynlib_setLoadOverride("qvivi.dll", nullptr);
  qvdynlib_setLoadOverride("ivi.dll", nullptr);
  const ViStatus commit = TarvixSub_Commit(vi_);
  const ViStatus fetch = TarvixSub_FetchNL(vi_, "0", 1.0, 10, nullptr, nullptr);
  qvdynlib_clearLoadOverrides();
  ivibinding::resetIviEngineForTesting();
  EXPECT_EQ(commit, static_cast<ViStatus>(0xBFFA0000));
  EXPECT_EQ(fetch, static_cast<ViStatus>(0xBFFA0000));
  EXPECT_TRUE(device_->log().empty());
}

TEST_F(ExportFrame, ARefusedLockSkipsTheOperationAndIsNotReleased) {
  qvivi_test::setNextResult(Call::LockSession, kOperationError);
  EXPECT_EQ(TarvixSub_Commit(vi_), kOperationError);
  EXPECT_TRUE(device_->log().empty());
  EXPECT_TRUE(callsOf(Call::UnlockSession).empty());
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);

  // Refused while the thread holds the lock already, as a nested lock is: the level the thread
  // holds stays, so no other thread comes inside the session under it.
  ASSERT_EQ(Ivi_LockSession(vi_, nullptr), 0);
  const std::pair<const char*, std::function<ViStatus()>> guarded[] = {
      {"standard frame", [&] { return TarvixSub_Commit(vi_); }},
      {"reset", [&] { return TarvixSub_reset(vi_); }},
      {"reset device", [&] { return TarvixSub_ResetDevice(vi_); }},
      {"disable", [&] { return TarvixSub_Disable(vi_); }},
      {"initiate", [&] { return TarvixSub_InitiateAcquisition(vi_); }},
      {"delay adjustment", [&] { return TarvixSub_AdjustSampleClockRelativeDelay(vi_, 0.5); }},
  };
  for (const auto& [name, call] : guarded) {
    qvivi_test::setNextResult(Call::LockSession, kOperationError);
    EXPECT_EQ(call(), kOperationError) << name;
    EXPECT_EQ(qvivi_test::lockCount(vi_), 1) << name;
  }
  EXPECT_TRUE(device_->log().empty());
  ASSERT_EQ(Ivi_UnlockSession(vi_, nullptr), 0);
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
}

TEST_F(ExportFrame, StatusMerge) {
  struct Case {
    ViStatus lock;
    ViStatus operation;
    ViStatus expected;
  } cases[] = {
      {kLockWarning, kOperationWarning, kLockWarning},
      {kLockWarning, kOperationError, kOperationError},
      {0, kOperationWarning, kOperationWarning},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    if (c.lock != 0) qvivi_test::setNextResult(Call::LockSession, c.lock);
    device_->script("Commit", c.operation);
    EXPECT_EQ(TarvixSub_Commit(vi_), c.expected) << c.lock << " " << c.operation;
    EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
  }
  EXPECT_EQ(device_->names(), (Names{"Commit", "Commit", "Commit", "Commit"}));
}

TEST_F(ExportFrame, InitCallsTheObjectThenTheAuxiliaryLibrary) {
  device_->script("IviInit", kOperationWarning);
  EXPECT_EQ(TarvixSub_IviInit("PXI1Slot2", 1, 0, vi_), kOperationWarning);
  EXPECT_EQ(device_->log(), (Names{"IviInit(\"PXI1Slot2\",1,0," + std::to_string(vi_) + ")"}));
  EXPECT_EQ(auxdouble::counters().initializeCalls, 1);
  // No lock is taken.
  EXPECT_TRUE(callsOf(Call::LockSession).empty());
}

TEST_F(ExportFrame, InitFailures) {
  // A failing read is returned unrecorded.
  qvivi_test::setNextResult(Call::Ivi_GetAttributeViAddr, kOperationError);
  EXPECT_EQ(TarvixSub_IviInit("r", 0, 0, vi_), kOperationError);
  EXPECT_TRUE(callsOf(Call::Ivi_SetErrorInfo).empty());
  EXPECT_TRUE(device_->log().empty());

  // A failing initialisation ends it.
  device_->script("IviInit", kOperationError);
  EXPECT_EQ(TarvixSub_IviInit("r", 0, 0, vi_), kOperationError);
  EXPECT_EQ(auxdouble::counters().initializeCalls, 0);

  // A failing auxiliary initialisation is returned and the object stays initialised.
  device_->script("IviInit", 0);
  auxdouble::counters().initializeResult = kOperationError;
  EXPECT_EQ(TarvixSub_IviInit("r", 0, 0, vi_), kOperationError);
  EXPECT_EQ(auxdouble::counters().initializeCalls, 1);
  EXPECT_EQ(device_->names(), (Names{"IviInit", "IviInit"}));
  EXPECT_EQ(anchor(), static_cast<tarvixcommon::cTarvixBase*>(device_));
}

TEST_F(ExportFrame, CloseOfSessionZeroDoesNothing) {
  EXPECT_EQ(TarvixSub_IviClose(0), 0);
  EXPECT_EQ(auxdouble::counters().closeCalls, 0);
}

TEST_F(ExportFrame, FailingCloseStillDeletesTheObject) {
  const int live = qvtest::TestDevice::live();
  // A session that holds a handler's anchor, which the close clears; one that holds none has none cleared.
  ASSERT_EQ(Ivi_AddAttributeViAddr(vi_, 1100139, "HANDLER", nullptr, 0x18, nullptr, nullptr), 0);
  auxdouble::counters().closeResult = kOperationError;
  device_->script("IviClose", kOperationError);
  EXPECT_EQ(TarvixSub_IviClose(vi_), kOperationError);
  EXPECT_EQ(auxdouble::counters().closeCalls, 1);
  EXPECT_EQ(qvtest::TestDevice::live(), live - 1);
  EXPECT_EQ(anchor(), nullptr);
  // The attribute handler's anchor is cleared before the delete, then the object's.
  auto sets = callsOf(Call::Ivi_SetAttributeViAddr);
  // The fixture's store of the object comes first.
  ASSERT_EQ(sets.size(), 3u);
  sets.erase(sets.begin());
  EXPECT_EQ(sets[0].arguments.substr(0, sets[0].arguments.rfind(',')), std::to_string(vi_) + ",null,1100139,4");
  EXPECT_EQ(sets[1].arguments.substr(0, sets[1].arguments.rfind(',')), std::to_string(vi_) + ",null,1100111,4");
  device_ = nullptr;
  EXPECT_EQ(TarvixSub_Commit(vi_), kInvalidSession);
  EXPECT_EQ(errorInfo().primary, kInvalidSession);
  // Closing again finds nothing to do.
  EXPECT_EQ(TarvixSub_IviClose(vi_), 0);
}

// A session whose handler was never anchored (an initialization that stopped before it) closes
// without a refused write left behind as its error.
TEST_F(ExportFrame, ACloseWithoutAHandlerLeavesNoError) {
  EXPECT_EQ(TarvixSub_IviClose(vi_), 0);
  EXPECT_EQ(anchor(), nullptr);
  EXPECT_EQ(errorInfo().primary, 0);
  device_ = nullptr;
}

TEST_F(ExportFrame, CalCloseClosesTheSession) {
  const int live = qvtest::TestDevice::live();
  EXPECT_EQ(TarvixSub_CalClose(vi_, 1), kNotSupported);
  EXPECT_EQ(errorInfo().primary, kNotSupported);
  EXPECT_EQ(qvtest::TestDevice::live(), live - 1);
  EXPECT_EQ(anchor(), nullptr);
  EXPECT_EQ(auxdouble::counters().closeCalls, 1);
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
  device_ = nullptr;
}

TEST_F(ExportFrame, CloseWaitsForAnUnlockedCallInsideTheSession) {
  const int live = qvtest::TestDevice::live();
  InsideTrace trace;
  ViStatus fetched = -1;
  std::thread fetch = heldFetch(trace, fetched);
  std::atomic<bool> closed{false};
  ViStatus closeAnswer = -1;
  std::thread close([&] {
    closeAnswer = TarvixSub_IviClose(vi_);
    closed = true;
  });
  // Once the close has begun, a call from outside the session finds it gone, though the close
  // has not touched the object yet.
  while (TarvixSub_Commit(vi_) != kInvalidSession) std::this_thread::yield();
  EXPECT_FALSE(closed);
  EXPECT_EQ(trace.closes, 0);
  EXPECT_EQ(qvtest::TestDevice::live(), live);
  EXPECT_NE(anchor(), nullptr);
  trace.release = true;
  fetch.join();
  close.join();
  EXPECT_EQ(fetched, 0);
  EXPECT_EQ(closeAnswer, 0);
  EXPECT_EQ(trace.closes, 1);
  EXPECT_TRUE(trace.closedAfterLeaving);
  EXPECT_EQ(qvtest::TestDevice::live(), live - 1);
  EXPECT_EQ(anchor(), nullptr);
  device_ = nullptr;
  EXPECT_EQ(TarvixSub_FetchNL(vi_, "0", 1.0, 10, nullptr, nullptr), kInvalidSession);
}

TEST_F(ExportFrame, WhileTheCloseWaitsOnlyTheCallsInsideReachTheHandler) {
  constexpr ViAttr kAttribute = 1150001;
  qvtest::FakeAttributeHandler handler(vi_);
  handler.setNumber("0", kAttribute, 7);
  ASSERT_EQ(tarvixcommon::installAttributeHandler(vi_, &handler), 0);
  InsideTrace trace;
  ViStatus fetched = -1;
  ViStatus readInside = -1;
  ViInt32 valueInside = 0;
  std::thread fetch = heldFetch(trace, fetched, [&](ViSession vi) {
    readInside = tarvixcommon::readViInt32Callback(vi, 0, "0", kAttribute, &valueInside);
  });
  std::thread close([&] { TarvixSub_IviClose(vi_); });
  while (TarvixSub_Commit(vi_) != kInvalidSession) std::this_thread::yield();
  errorInfo();
  // A callback on a thread outside the session finds the session gone, as an export does.
  ViInt32 value = 0;
  EXPECT_EQ(tarvixcommon::readViInt32Callback(vi_, 0, "0", kAttribute, &value), kInvalidSession);
  EXPECT_EQ(errorInfo().primary, kInvalidSession);
  EXPECT_TRUE(handler.log().empty());
  // The call the close waits for still reaches it.
  trace.release = true;
  fetch.join();
  close.join();
  EXPECT_EQ(readInside, 0);
  EXPECT_EQ(valueInside, 7);
  EXPECT_EQ(handler.log().size(), 1u);
  device_ = nullptr;
}

TEST_F(ExportFrame, CloseOutwaitedByACallLeavesTheObjectToIt) {
  // The close's wait runs on this clock: it gives up at once in real time.
  qvtest::FakeClock clock;
  const uint64_t start = clock.nowNs();
  const int live = qvtest::TestDevice::live();
  InsideTrace trace;
  ViStatus fetched = -1;
  std::thread fetch = heldFetch(trace, fetched);
  EXPECT_EQ(TarvixSub_IviClose(vi_), 0);
  EXPECT_GE(clock.nowNs() - start, 10'000'000'000ull);
  // Closed for every caller, but the object stays with the call still inside.
  EXPECT_EQ(anchor(), nullptr);
  EXPECT_EQ(TarvixSub_Commit(vi_), kInvalidSession);
  EXPECT_EQ(trace.closes, 0);
  EXPECT_EQ(qvtest::TestDevice::live(), live);
  trace.release = true;
  fetch.join();
  // The call closed and deleted it as it left.
  EXPECT_EQ(fetched, 0);
  EXPECT_EQ(trace.closes, 1);
  EXPECT_TRUE(trace.closedAfterLeaving);
  EXPECT_EQ(qvtest::TestDevice::live(), live - 1);
  device_ = nullptr;
  EXPECT_EQ(TarvixSub_FetchNL(vi_, "0", 1.0, 10, nullptr, nullptr), kInvalidSession);
}

TEST_F(ExportFrame, CloseFromInsideTheSessionLeavesTheObjectToTheCall) {
  const int live = qvtest::TestDevice::live();
  InsideTrace trace;
  ViStatus nestedClose = -1;
  int closesInside = -1;
  void* anchorInside = this;
  anchorInsideDevice(trace, [&](ViSession vi) {
    nestedClose = TarvixSub_IviClose(vi);
    closesInside = trace.closes;
    anchorInside = anchor();
  });
  EXPECT_EQ(TarvixSub_FetchNL(vi_, "0", 1.0, 10, nullptr, nullptr), 0);
  EXPECT_EQ(nestedClose, 0);
  EXPECT_EQ(closesInside, 0);
  EXPECT_EQ(anchorInside, nullptr);
  EXPECT_EQ(trace.closes, 1);
  EXPECT_TRUE(trace.closedAfterLeaving);
  EXPECT_EQ(qvtest::TestDevice::live(), live - 1);
  device_ = nullptr;
}

TEST_F(ExportFrame, ASecondCloseWaitsForTheFirstAlsoWhenTheLockIsRefused) {
  const int live = qvtest::TestDevice::live();
  InsideTrace trace;
  trace.holdClose = true;
  anchorInsideDevice(trace, [](ViSession) {});
  qvivi_test::setEveryResult(Call::LockSession, kOperationError);
  ViStatus answers[2] = {-1, -1};
  std::thread first([&] { answers[0] = TarvixSub_IviClose(vi_); });
  while (trace.closes == 0) std::this_thread::yield();
  std::atomic<bool> secondReturned{false};
  std::thread second([&] {
    answers[1] = TarvixSub_IviClose(vi_);
    secondReturned = true;
  });
  // Time enough to overtake the first: the second close reaches neither object.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(secondReturned);
  EXPECT_EQ(trace.closes, 1);
  EXPECT_EQ(auxdouble::counters().closeCalls, 1);
  trace.holdClose = false;
  first.join();
  second.join();
  qvivi_test::setEveryResult(Call::LockSession, 0);
  // Then it found the anchor empty.
  EXPECT_EQ(answers[0], 0);
  EXPECT_EQ(answers[1], 0);
  EXPECT_EQ(trace.closes, 1);
  EXPECT_EQ(qvtest::TestDevice::live(), live - 1);
  EXPECT_EQ(anchor(), nullptr);
  device_ = nullptr;
}

TEST_F(ExportFrame, ResetAbortsFirstAndIgnoresItsFailure) {
  device_->script("Abort", kOperationError);
  EXPECT_EQ(TarvixSub_reset(vi_), 0);
  EXPECT_EQ(device_->names(), (Names{"Abort", "reset"}));
}

TEST_F(ExportFrame, DelayAdjustmentCommitsUnlessItFails) {
  EXPECT_EQ(TarvixSub_AdjustSampleClockRelativeDelay(vi_, 0.25), 0);
  EXPECT_EQ(device_->log(),
            (Names{"AdjustSampleClockRelativeDelay(" + std::to_string(vi_) + ",0.25)", "Commit(" +
                                                                                        std::to_string(vi_) + ")"}));
  device_->clearLog();
  device_->script("AdjustSampleClockRelativeDelay", kOperationError);
  EXPECT_EQ(TarvixSub_AdjustSampleClockRelativeDelay(vi_, 1.0), kOperationError);
  EXPECT_EQ(device_->names(), (Names{"AdjustSampleClockRelativeDelay"}));
}

TEST_F(ExportFrame, DisableRecordsTheLockWarningAndRunsAbortResetCommit) {
  qvivi_test::setNextResult(Call::LockSession, kLockWarning);
  EXPECT_EQ(TarvixSub_Disable(vi_), kLockWarning);
  EXPECT_EQ(errorInfo().primary, kLockWarning);
  EXPECT_EQ(device_->names(), (Names{"Abort", "Abort", "reset", "Commit"}));
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);

  // A failing reset ends it before the commit.
  device_->clearLog();
  device_->script("reset", kOperationError);
  EXPECT_EQ(TarvixSub_Disable(vi_), kOperationError);
  EXPECT_EQ(device_->names(), (Names{"Abort", "Abort", "reset"}));
}

TEST_F(ExportFrame, ResetDeviceRecordsALockError) {
  qvivi_test::setNextResult(Call::LockSession, kOperationError);
  EXPECT_EQ(TarvixSub_ResetDevice(vi_), kOperationError);
  EXPECT_EQ(errorInfo().primary, kOperationError);
  EXPECT_TRUE(device_->log().empty());
  EXPECT_EQ(TarvixSub_ResetDevice(vi_), 0);
  EXPECT_EQ(device_->names(), (Names{"ResetDevice"}));
}

TEST_F(ExportFrame, InterchangeCheckBeforeTheOperation) {
  ViReal64 result = 0;
  EXPECT_EQ(TarvixSub_InitiateAcquisition(vi_), 0);
  EXPECT_EQ(TarvixSub_ReadWaveformMeasurement(vi_, "1", 4, 200, &result), 0);
  const auto checks = callsOf(Call::IviScope_InterchangeCheck);
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0].arguments, std::to_string(vi_) + ",\"Tarvix_InitiateAcquisition\"");
  EXPECT_EQ(checks[1].arguments, std::to_string(vi_) + ",\"Tarvix_ReadWaveformMeasurement\"");
  EXPECT_EQ(device_->log(), (Names{"InitiateAcquisition(" + std::to_string(vi_) + ")",
                                   "ReadWaveformMeasurement(" + std::to_string(vi_) + ",\"1\",4,200,addr)"}));
}

}  // namespace
