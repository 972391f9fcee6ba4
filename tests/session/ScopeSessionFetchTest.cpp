/*
 * Tests ScopeSession::fetch against a recording board whose onFetch hook stands in for each
 * transfer. The hook either fills buffers with fillWithRecord or raises engine failures. FetchRig
 * sets up two channels of int16 records relative to the start and hands the session one buffer and
 * one WaveformInfo per record and channel. Entry i belongs to record i / 2 and channel i % 2. The
 * tests cover refusal outside an acquisition, record order, timeout checks, trimming of a fetch
 * that does not wait, merging of device status, and how a failure or a stalled transfer ends the
 * fetch and the acquisition.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "RaisedError.h"
#include "SessionRig.h"
#include "StatusHolder.h"
#include "errors/Exception.h"
#include "hsaiMrecacq/MultirecordAcquisition.h"
#include "qvsdo/fetch/FetchItem.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace sessiontest {
namespace {

using qvtest::raised;

constexpr int32_t kNotInitiated = static_cast<int32_t>(0xBFFA402A);
constexpr int32_t kNothingToFetch = static_cast<int32_t>(0xBFFA4016);
constexpr int32_t kWaitTimeout = static_cast<int32_t>(0xBFFA8117);

// A failure with its own description, as the acquisition engine raises it.
qverr::Exception engineFailure(int32_t code) {
  try {
    qverr_raise(code, "kErrorFromTheEngine", "hsaiMrecacq/MultirecordAcquisition", 306);
  } catch (const qverr::Exception& e) {
    return e;
  }
  return qverr::Exception();
}

// Two channels of `records` records, `samples` 16-bit samples each, relative to the start.
struct FetchRig : RecordingRig {
  explicit FetchRig(int64_t records = 4, int64_t samples = 100) {
    session.attribute<int64_t>(1150001).setValue(records);
    session.attribute<bool>(1150501, "0").setValue(true);
    session.attribute<bool>(1150501, "1").setValue(true);
    session.attribute<int64_t>(1150500).setValue(samples);
    session.attribute<int32_t>(1150077).setValue(qvsdo::kFetchRelativeToStart);
    const size_t entries = static_cast<size_t>(records) * 2;
    // Buffers start zeroed, so a 0 where fillWithRecord would write record + 1 means that record
    // was not fetched.
    data.assign(entries, std::vector<int16_t>(static_cast<size_t>(samples)));
    infos.resize(entries);
    for (size_t i = 0; i < entries; ++i) {
      bufferPointers.push_back(data[i].data());
      infoPointers.push_back(&infos[i]);
    }
  }

  void fetch(double timeout) { session.fetch(timeout, bufferPointers.data(), infoPointers.data()); }

  // The board's fetch calls: "fetch(record, mask, samples, ms)".
  std::vector<std::string> fetches() const {
    std::vector<std::string> result;
    for (const std::string& call : board->calls) {
      if (call.rfind("fetch(", 0) == 0) result.push_back(call);
    }
    return result;
  }

  std::vector<std::vector<int16_t>> data;
  std::vector<qvsdo::WaveformInfo> infos;
  std::vector<void*> bufferPointers;
  std::vector<qvsdo::WaveformInfo*> infoPointers;
};

// Writes the record number into every sample, as a transfer would.
void fillWithRecord(qvsdo::FetchItem& item, int32_t) {
  for (void* buffer : item.sampleBuffers()) {
    auto* samples = static_cast<int16_t*>(buffer);
    // Record + 1 is written so that record 0 still differs from the zeroed buffers.
    for (uint64_t i = 0; i < item.sampleCount(); ++i) samples[i] = static_cast<int16_t>(item.record() + 1);
  }
  item.recordSamplesFetched(static_cast<uint64_t>(item.firstSampleIndex()), item.sampleCount());
}

TEST(ScopeSessionFetch, NeedsAnInitiatedAcquisition) {
  FetchRig rig;
  const auto expectRefused = [&](const char* when) {
    SCOPED_TRACE(when);
    const qvtest::RaisedError e = raised([&] { rig.fetch(1.0); });
    EXPECT_EQ(e.code, kNotInitiated);
    EXPECT_EQ(e.constant, "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x02AL)");
    EXPECT_EQ(e.file, "qvsdo/session/ScopeSession");
    EXPECT_EQ(e.line, 203);
    EXPECT_EQ(e.component, "qv7391API");
    // The refusal comes before any board fetch.
    EXPECT_TRUE(rig.fetches().empty());
  };
  expectRefused("before initiate");
  rig.session.commit();
  expectRefused("after commit alone");
  rig.session.initiate();
  // After an uncommit the earlier initiate no longer counts.
  rig.session.uncommit();
  expectRefused("after an uncommit");
}

TEST(ScopeSessionFetch, FetchesEveryRecordAndGroupInOrder) {
  FetchRig rig(3, 10);
  rig.board->onFetch = fillWithRecord;
  rig.session.initiate();
  rig.board->answers.recordsDone = 3;
  rig.fetch(-1.0);
  // Mask 3 is channels 0 and 1. Each record gets one board call in ascending order, with the whole
  // 10 samples and the -1 timeout passed through.
  EXPECT_EQ(rig.fetches(),
            (std::vector<std::string>{"fetch(0, 3, 10, -1)", "fetch(1, 3, 10, -1)", "fetch(2, 3, 10, -1)"}));
  for (size_t i = 0; i < rig.data.size(); ++i) {
    // Entry i holds record i / 2, so entries 4 and 5 hold record 2 and read 3.
    EXPECT_EQ(rig.data[i][9], static_cast<int16_t>(i / 2 + 1)) << i;
    EXPECT_EQ(rig.infos[i].samplesWritten, 10) << i;
  }
}

TEST(ScopeSessionFetch, AnInvalidTimeoutFailsBeforeAnyItem) {
  FetchRig rig;
  rig.session.initiate();
  rig.board->answers.recordsDone = 4;
  // 2147483.648 is 2^31 thousandths, one more than an int32_t can hold; NaN and infinity are
  // rejected likewise, all before any board call.
  for (const double timeout : {std::nan(""), 2147483.648, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(raised([&] { rig.fetch(timeout); }).code, static_cast<int32_t>(0xBFFA0010)) << timeout;
  }
  EXPECT_TRUE(rig.fetches().empty());
}

TEST(ScopeSessionFetch, AFetchThatDoesNotWaitTakesWhatTheRecordInProgressHas) {
  struct Case {
    const char* name;
    qvsdo::FetchRelativeTo relativeTo;
    bool available;
    uint64_t points;
    std::vector<std::string> fetches;
  };
  const std::vector<Case> cases = {
      {"part of record 2",
       qvsdo::kFetchRelativeToStart,
       true,
       30,
       {"fetch(0, 3, 100, 0)", "fetch(1, 3, 100, 0)", "fetch(2, 3, 30, 0)"}},
      {"more than asked",
       qvsdo::kFetchRelativeToStart,
       true,
       500,
       {"fetch(0, 3, 100, 0)", "fetch(1, 3, 100, 0)", "fetch(2, 3, 100, 0)"}},
      {"record 2 unknown",
       qvsdo::kFetchRelativeToStart,
       false,
       0,
       {"fetch(0, 3, 100, 0)", "fetch(1, 3, 100, 0)"}},
      {"none since the start",
       qvsdo::kFetchRelativeToStart,
       true,
       0,
       {"fetch(0, 3, 100, 0)", "fetch(1, 3, 100, 0)", "fetch(2, 3, 0, 0)"}},
      {"none since the trigger",
       qvsdo::kFetchRelativeToTrigger,
       true,
       0,
       {"fetch(0, 3, 100, 0)", "fetch(1, 3, 100, 0)"}},
      {"none since the pretrigger",
       qvsdo::kFetchRelativeToPretrigger,
       true,
       0,
       {"fetch(0, 3, 100, 0)", "fetch(1, 3, 100, 0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FetchRig rig;
    rig.session.attribute<int32_t>(1150077).setValue(c.relativeTo);
    rig.session.initiate();
    // With 4 records and 2 done, record 2 is in progress and is asked how many samples it has.
    // Record 3 is never fetched by a fetch that does not wait.
    rig.board->answers.recordsDone = 2;
    rig.board->answers.samplesAvailable = c.available;
    // The count is capped at the 100 samples asked for. When none is known, record 2 is dropped.
    // Zero gives an empty fetch relative to the start, but drops the record relative to the
    // trigger or pretrigger.
    rig.board->answers.availableSamples = c.points;
    rig.fetch(0.0);
    EXPECT_EQ(rig.fetches(), c.fetches);
    EXPECT_NE(std::find(rig.board->calls.begin(), rig.board->calls.end(),
                        "getAvailableSamples(2, " + std::to_string(c.relativeTo) + ", 0)"),
              rig.board->calls.end());
  }

  // A fetch that waits, or one whose records are all done, is not trimmed.
  FetchRig waits;
  waits.session.initiate();
  waits.board->answers.recordsDone = 2;
  waits.fetch(0.5);
  // A timeout of 0.5 fetches all 4 records untrimmed even though only 2 are done.
  EXPECT_EQ(waits.fetches().size(), 4u);
  FetchRig done;
  done.session.initiate();
  done.board->answers.recordsDone = 4;
  done.board->answers.availableSamples = 0;
  done.fetch(0.0);
  // With every record done, an available count of 0 is ignored.
  EXPECT_EQ(done.fetches().size(), 4u);
}

TEST(ScopeSessionFetch, NothingLeftToFetchWithoutWaitingFails) {
  FetchRig rig;
  rig.session.attribute<int32_t>(1150077).setValue(qvsdo::kFetchRelativeToTrigger);
  rig.session.attribute<int64_t>(1150079).setValue(1);
  rig.session.initiate();
  // Fetching starts at record 1, which is in progress with nothing after its trigger, so no record
  // is left and the fetch fails without a board call.
  rig.board->answers.recordsDone = 1;
  rig.board->answers.availableSamples = 0;
  const qvtest::RaisedError e = raised([&] { rig.fetch(0.0); });
  EXPECT_EQ(e.code, kNothingToFetch);
  EXPECT_EQ(e.constant, "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x016L)");
  EXPECT_EQ(e.file, "qvsdo/session/ScopeSession");
  EXPECT_EQ(e.line, 233);
  EXPECT_TRUE(rig.fetches().empty());
}

TEST(ScopeSessionFetch, DeviceStatusGoesIntoTheCallStatusAndTheDataIsDelivered) {
  FetchRig rig(1, 10);
  rig.board->onFetch = fillWithRecord;
  rig.session.initiate();
  rig.board->answers.recordsDone = 1;
  rig.board->answers.deviceStatus.overloadedChannels = 0b11;
  qvtest::StatusHolder caller;
  rig.session.beginCallStatus();
  rig.fetch(1.0);
  // Channels 0 and 1 overloaded give a warning naming both channels, and record 0 is still
  // delivered as 1.
  EXPECT_EQ(rig.session.takeCallStatus(&caller.status), 0x3FFA9000);
  EXPECT_EQ(caller.integer("line"), 282);
  EXPECT_NE(caller.json().find(R"("usage":"kUsageTypeChannelName","value":[0,1])"), std::string::npos)
      << caller.json();
  EXPECT_EQ(rig.data[1][9], 1);

  // An error is merged as well, and the fetch goes on.
  rig.board->answers.deviceStatus.statusFaultA = true;
  // Cleared first, so the 1 read afterwards proves the second fetch wrote the data despite the
  // error status.
  rig.data[1][9] = 0;
  qvtest::StatusHolder second;
  rig.session.beginCallStatus();
  rig.fetch(1.0);
  EXPECT_EQ(rig.session.takeCallStatus(&second.status), static_cast<int32_t>(0xBFFA90E7));
  EXPECT_EQ(rig.data[1][9], 1);
}

TEST(ScopeSessionFetch, TheFirstFailureEndsTheFetchAndKeepsWhatWasFetched) {
  FetchRig rig(4, 10);
  rig.session.attribute<int32_t>(1150077).setValue(qvsdo::kFetchRelativeToReadPointer);
  rig.session.initiate();
  rig.board->answers.recordsDone = 4;
  rig.board->onFetch = [](qvsdo::FetchItem& item, int32_t ms) {
    if (item.record() == 2) throw engineFailure(kWaitTimeout);
    fillWithRecord(item, ms);
  };
  EXPECT_EQ(raised([&] { rig.fetch(1.0); }).code, kWaitTimeout);
  EXPECT_EQ(rig.fetches().size(), 3u);
  // Entry 3 is record 1, channel 1, fetched as 2. Entry 4 is record 2, channel 0, whose transfer
  // threw before writing, so it stays 0.
  EXPECT_EQ(rig.data[3][0], 2);
  EXPECT_EQ(rig.data[4][0], 0);
  // The pointers moved by record 1 stay.
  EXPECT_EQ(rig.session.readPointers()[0].record, 1u);
  EXPECT_EQ(rig.session.readPointers()[0].position, 10u);
  EXPECT_EQ(rig.session.readPointers()[1].position, 10u);
}

TEST(ScopeSessionFetch, AStalledTransferEndsTheAcquisition) {
  FetchRig rig(2, 10);
  rig.session.initiate();
  rig.board->answers.recordsDone = 2;
  rig.board->onFetch = [](qvsdo::FetchItem&, int32_t) {
    // Unlike the plain timeout in the next test, a FetchTransferError ends the acquisition as well
    // as the fetch.
    throw hsaiMrecacq::FetchTransferError(engineFailure(-250123));
  };
  rig.board->calls.clear();
  const qvtest::RaisedError e = raised([&] { rig.fetch(1.0); });
  EXPECT_EQ(e.code, -250123);
  EXPECT_EQ(e.constant, "kErrorFromTheEngine");
  EXPECT_EQ(e.line, 306);
  EXPECT_EQ(rig.session.getState(), kSessionStateVerified);
  EXPECT_FALSE(rig.session.stateDelegate().isInitiated());
  // The board drops the request before the state machine leaves the acquisition.
  const std::vector<std::string> names = rig.board->names();
  const auto reset = std::find(names.begin(), names.end(), "resetAcquisition");
  ASSERT_NE(reset, names.end());
  EXPECT_EQ(names.back(), "abortAcquisition");
  // resetAcquisition must come before the final abortAcquisition.
  EXPECT_LT(reset, names.end() - 1);
  EXPECT_EQ(rig.fetches().size(), 1u);
  // The graph was invalidated: the next commit sends every setting again.
  rig.board->calls.clear();
  rig.session.commit();
  // Both channels' vertical settings are committed again, one call each.
  EXPECT_EQ(std::count_if(rig.board->calls.begin(), rig.board->calls.end(),
                          [](const std::string& c) { return c.rfind("commitChannelVertical", 0) == 0; }),
            2);
  // Commit alone does not start a new acquisition, so fetch is refused again.
  EXPECT_EQ(raised([&] { rig.fetch(1.0); }).code, kNotInitiated);
}

TEST(ScopeSessionFetch, AWaitThatTimesOutKeepsTheAcquisition) {
  FetchRig rig(2, 10);
  rig.session.initiate();
  rig.board->answers.recordsDone = 2;
  rig.board->answers.acquisitionDone = false;
  // A plain engine timeout, not wrapped in FetchTransferError, fails the fetch but leaves the
  // session running and initiated, with no resetAcquisition sent.
  rig.board->onFetch = [](qvsdo::FetchItem&, int32_t) { throw engineFailure(kWaitTimeout); };
  EXPECT_EQ(raised([&] { rig.fetch(0.01); }).code, kWaitTimeout);
  EXPECT_EQ(rig.session.getState(), kSessionStateRunning);
  EXPECT_TRUE(rig.session.stateDelegate().isInitiated());
  const std::vector<std::string> names = rig.board->names();
  EXPECT_EQ(std::find(names.begin(), names.end(), "resetAcquisition"), names.end());
}

}  // namespace
}  // namespace sessiontest
