// A table of whole fetches and everything a caller sees of them: the samples, the waveform
// records, the read pointers, the record time stamps, the status and the failure, with every call
// the board received. Each case is rendered as text and compared by its digest, recorded from the
// fetch before its storage was reworked, so that the rework gives every byte it gave.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "QvAjelTestControl.h"
#include "RaisedError.h"
#include "SessionRig.h"
#include "StatusHolder.h"
#include "errors/Exception.h"
#include "platform/DynLib.h"
#include "qvsdo/fetch/DataConsumerInterface.h"
#include "qvsdo/fetch/FetchItem.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace sessiontest {
namespace {

// Passed to ExpertSession as its own id; master scenarios set attribute 8634 to it, slave ones to
// kOtherMaster.
constexpr int32_t kOwnId = 7;
constexpr uint32_t kOtherMaster = 99;

// "%a" prints the exact binary value in hexadecimal, so the rendering, and with it the digest,
// changes with any bit of a double rather than with decimal rounding.
std::string hexDouble(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

// 64-bit FNV-1a over the text's bytes: each byte is XORed in, then the hash is multiplied by the
// prime, so a change to any byte of a rendering almost surely changes the digest.
uint64_t fnv1a(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// The board's sample codes: a different 16-bit code for every record, channel and sample, negative
// ones among them.
int16_t code(uint64_t record, uint32_t channel, int64_t index) {
  // The sum wraps in 64 bits and only its low 16 bits are kept. For example, record 1, channel 0,
  // index 2 gives 7919 + 1226 + 12345 = 21490. Record 2, channel 1, index 4 gives 34734, which
  // reads as -30802 once cast to int16.
  return static_cast<int16_t>(
      static_cast<uint16_t>(record * 7919u + channel * 4099u + index * 613u + 12345u));
}

// A board that carries an item out as the real one does: first sample, the group's interleaved
// codes through the item's consumer in chunks that cut frames, the samples fetched and the timing.
void transfer(qvsdo::FetchItem& item, int32_t timeoutMs, std::vector<std::string>& log) {
  // The first sample index shifts the codes, so fetches from an offset or a read pointer carry
  // different values from those that start at 0.
  const int64_t first = item.firstSampleIndex();
  // Channels are taken from the set bits of the mask in ascending order, and each frame holds one
  // code per channel in that order.
  std::vector<uint32_t> channels;
  for (uint32_t c = 0; c < 32; ++c) {
    if ((item.channelMask() >> c) & 1u) channels.push_back(c);
  }
  std::vector<int16_t> codes;
  for (uint64_t j = 0; j < item.sampleCount(); ++j) {
    for (const uint32_t c : channels)
      codes.push_back(code(item.record(), c, first + static_cast<int64_t>(j)));
  }
  qvsdo::DataConsumerInterface* consumer = item.consumer();
  consumer->setDestination(item.sampleBuffers().data(), item.sampleBuffers().size(), item.sampleCount());
  const auto* bytes = reinterpret_cast<const uint8_t*>(codes.data());
  const uint64_t length = codes.size() * sizeof(int16_t);
  // Chunks of 2 * channels * 3 + 1 bytes hold three frames and one extra byte; with two channels
  // that is 13 bytes. Every chunk boundary after the first therefore falls inside a sample or a
  // frame, which the consumer must join across calls.
  const uint64_t chunk = 2 * channels.size() * 3 + 1;
  for (uint64_t at = 0; at < length; at += chunk)
    consumer->consume(bytes + at, std::min(chunk, length - at), 0);
  uint64_t frames = 0;
  uint64_t converted = 0;
  // Only the converted count is reported as fetched; the frame count is read but not used.
  consumer->getConsumedCounts(frames, converted);
  item.recordSamplesFetched(static_cast<uint64_t>(first), converted);
  // Without an mtick time stamp the second timing value is 0.5e-6 itself. The first is record *
  // 1e-3 + first * 1e-9, e.g. 0.002 for record 2 from sample 0.
  const double stamp = item.hasMtickTimestamp() ? item.mtickTimestamp() : 0.0;
  item.setWaveformTiming(static_cast<double>(item.record()) * 1e-3 + static_cast<double>(first) * 1e-9,
                         0.5e-6 - stamp);
  // One log line per item, holding the record, mask, sample count, timeout in ms, first sample and
  // time stamp or "none", so item parameters enter the digest.
  log.push_back("item(" + std::to_string(item.record()) + ", " + std::to_string(item.channelMask()) + ", " +
                std::to_string(item.sampleCount()) + ", " + std::to_string(timeoutMs) + ", first " +
                std::to_string(first) + ", stamp " + (item.hasMtickTimestamp() ? hexDouble(stamp) : "none") +
                ")");
}

// The defaults give int16, both channels, three records of five samples all acquired, and one
// fetch with a timeout of -1.0.
struct Scenario {
  int32_t dataType = qvsdo::kFetchDataTypeInt16;
  bool channel0 = true;
  bool channel1 = true;
  int64_t records = 3;        // acquired
  int64_t samples = 5;        // per record and channel
  int64_t firstRecord = 0;    // 1150079
  int64_t fetchRecords = -1;  // 1150080
  int64_t offset = 0;         // 1150078
  qvsdo::FetchRelativeTo relativeTo = qvsdo::kFetchRelativeToStart;
  uint32_t master = 0;          // 8634
  bool correction = true;       // 8637
  uint32_t unitMultiplier = 1;  // 8546
  uint64_t recordsDone = 3;
  // Each entry is a separate fetch of the same session with its own call status, so state left by
  // one fetch shows in the next.
  std::vector<double> timeouts{-1.0};  // one fetch per entry
  // record() is unsigned, so the default -1 never matches and no transfer fails.
  int64_t failAtRecord = -1;           // the board's transfer of this record fails
};

struct Case {
  const char* name;
  Scenario scenario;
  // Changes to the board or the library before the first fetch.
  std::function<void(qvtest::RecordingHardware&, ExpertSession&)> prepare;
  // The fnv1a of the text run() renders for this case.
  uint64_t digest;
};

// Renders the case's fetches and what they left behind.
std::string run(const Case& c) {
  const Scenario& s = c.scenario;
  // Each case starts with this reset and builds its own clock, board, routing session and session,
  // so a prepare step cannot reach the next case.
  qvajel_test::resetAll();
  qvtest::FakeClock clock;
  auto board = makeRecordingBoard();
  board->answers.recordTriggerTime = 1.5e-6;
  auto routing = std::make_shared<qvtest::RecordingRoutingSession>();
  ExpertSession session(board, routing, true, kOwnId);
  session.attribute<int64_t>(1150001).setValue(s.records);
  session.attribute<int64_t>(1150500).setValue(s.samples);
  session.attribute<bool>(1150501, "0").setValue(s.channel0);
  session.attribute<bool>(1150501, "1").setValue(s.channel1);
  session.attribute<int32_t>(1150502).setValue(s.dataType);
  session.attribute<int64_t>(1150079).setValue(s.firstRecord);
  session.attribute<int64_t>(1150080).setValue(s.fetchRecords);
  session.attribute<int64_t>(1150078).setValue(s.offset);
  session.attribute<int32_t>(1150077).setValue(s.relativeTo);
  session.attribute<uint32_t>(8634).setValue(s.master);
  session.attribute<bool>(8637).setValue(s.correction);
  session.attribute<uint32_t>(8546).setValue(s.unitMultiplier);
  session.initiate();
  // Set after initiate, as in ScopeSessionFetchTest, to control how many records the board reports
  // as done when the fetch runs.
  board->answers.recordsDone = s.recordsDone;
  if (c.prepare) c.prepare(*board, session);

  const size_t channels = (s.channel0 ? 1u : 0u) + (s.channel1 ? 1u : 0u);
  const size_t entries = static_cast<size_t>(s.records) * channels;
  // Eight bytes per sample fit the widest type fetched, double, so one buffer size serves every
  // data type.
  const size_t bufferBytes = static_cast<size_t>(s.samples) * 8;
  // Filling with 0xA5 makes every byte the fetch leaves unwritten visible in the samples lines.
  // The default scenario has 3 records and 2 channels, giving 6 buffers of 40 bytes.
  std::vector<std::vector<uint8_t>> storage(entries, std::vector<uint8_t>(bufferBytes, 0xA5));
  std::vector<qvsdo::WaveformInfo> infos(entries);
  std::vector<void*> buffers;
  std::vector<qvsdo::WaveformInfo*> infoPointers;
  for (size_t i = 0; i < entries; ++i) {
    buffers.push_back(storage[i].data());
    infoPointers.push_back(&infos[i]);
  }
  std::vector<std::string> items;
  board->onFetch = [&items, &s](qvsdo::FetchItem& item, int32_t ms) {
    if (static_cast<int64_t>(item.record()) == s.failAtRecord) {
      // Raised before transfer(), so the failing record logs no item and its buffers keep their
      // fill.
      qverr_raise(-250123, "kErrorFromTheEngine", "hsaiMrecacq/MultirecordAcquisition", 306);
    }
    transfer(item, ms, items);
  };
  // Clears what setup sent, so only calls made by the fetches are rendered.
  board->calls.clear();

  std::string text;
  for (const double timeout : s.timeouts) {
    qvtest::StatusHolder caller;
    // Each fetch gets a fresh call status, taken after it whether it failed or not, so warnings
    // and errors merged during the fetch are rendered with it.
    session.beginCallStatus();
    std::string failure;
    try {
      session.fetch(timeout, buffers.data(), infoPointers.data());
    } catch (const qverr::Exception& e) {
      // A qverr failure renders its code and full description, so the source file, line and
      // constant reported by the session enter the digest too.
      failure = "failed " + std::to_string(e.code()) + " " + qvtest::describe(e).json;
    } catch (const std::exception& e) {
      failure = std::string("failed ") + e.what();
    }
    const int32_t status = session.takeCallStatus(&caller.status);
    text += "fetch " + hexDouble(timeout) + ": " + failure + "\nstatus " + std::to_string(status) + " " +
            caller.json() + "\n";
  }
  for (const std::string& item : items) text += item + "\n";
  for (const std::string& call : board->calls) text += call + "\n";
  for (size_t i = 0; i < entries; ++i) {
    const qvsdo::WaveformInfo& w = infos[i];
    text += "waveform " + std::to_string(i) + ": " + hexDouble(w.startTime) + " " +
            hexDouble(w.startTimeFromTrigger) + " " + hexDouble(w.sampleInterval) + " " +
            std::to_string(w.samplesWritten) + " " + hexDouble(w.offset) + " " + hexDouble(w.gain) + "\n";
    text += "samples";
    char hex[4];
    for (const uint8_t b : storage[i]) {
      std::snprintf(hex, sizeof hex, " %02x", b);
      text += hex;
    }
    text += "\n";
  }
  // Read pointers are rendered after every fetch has run, so only their final positions count.
  for (const qvsdo::ChannelReadPointer& p : session.readPointers()) {
    text += "read pointer " + (p.record ? std::to_string(*p.record) : std::string("none")) + " " +
            std::to_string(p.position) + "\n";
  }
  for (uint32_t r = 0; r < static_cast<uint32_t>(s.records); ++r) {
    uint64_t num = 0;
    uint64_t den = 0;
    // Only records that have a time stamp produce a line, and " applied" marks those for which
    // isApplied is true.
    if (session.recordTimestamps().find(r, num, den)) {
      text += "time stamp " + std::to_string(r) + " " + std::to_string(num) + "/" + std::to_string(den) +
              (session.recordTimestamps().isApplied(r) ? " applied" : "") + "\n";
    }
  }
  text += "library calls " + std::to_string(qvajel_test::calls().size()) + "\n";
  return text;
}

TEST(ScopeSessionFetchResults, EveryFetchGivesWhatItGaveBefore) {
  const auto overload = [](qvtest::RecordingHardware& b, ExpertSession&) {
    // Bit 1 marks channel 1 as overloaded, together with a clock fault.
    b.answers.deviceStatus.overloadedChannels = 0b10;
    b.answers.deviceStatus.clockFault = true;
  };
  const auto partial = [](qvtest::RecordingHardware& b, ExpertSession&) {
    b.answers.availableSamples = 3;
    b.answers.samplesAvailable = true;
  };
  const auto none = [](qvtest::RecordingHardware& b, ExpertSession&) {
    b.answers.availableSamples = 0;
    b.answers.samplesAvailable = true;
  };
  const auto noTime = [](qvtest::RecordingHardware& b, ExpertSession&) {
    b.answers.recordTriggerTimeValid = false;
  };
  // The group's library asks for record 1 before the fetch: kept, not yet shifted.
  const auto askedFirst = [](qvtest::RecordingHardware&, ExpertSession& session) {
    uint64_t num = 0;
    uint64_t den = 0;
    session.getMtickRecordTimestamp(1, num, den, 0.0);
  };
  // The two scripts differ only in their first argument; the case names say one is found after
  // polling and the other is never found.
  const auto slave = [](qvtest::RecordingHardware&, ExpertSession&) {
    qvajel_test::setRefTimestampScript(2, 375, 2);
  };
  const auto slaveNever = [](qvtest::RecordingHardware&, ExpertSession&) {
    qvajel_test::setRefTimestampScript(1000000, 375, 2);
  };

  Scenario int8Channel1;
  int8Channel1.dataType = qvsdo::kFetchDataTypeInt8;
  int8Channel1.channel0 = false;
  int8Channel1.offset = 4;
  Scenario int32Window;
  int32Window.dataType = qvsdo::kFetchDataTypeInt32;
  int32Window.records = 4;
  int32Window.recordsDone = 4;
  int32Window.firstRecord = 1;
  int32Window.fetchRecords = 2;
  Scenario doubles;
  doubles.dataType = qvsdo::kFetchDataTypeDouble;
  doubles.records = 2;
  doubles.recordsDone = 2;
  doubles.timeouts = {1.0};
  Scenario readPointer;
  readPointer.dataType = qvsdo::kFetchDataTypeDouble;
  readPointer.channel1 = false;
  readPointer.records = 1;
  readPointer.recordsDone = 1;
  readPointer.samples = 4;
  readPointer.offset = 1;
  readPointer.relativeTo = qvsdo::kFetchRelativeToReadPointer;
  readPointer.timeouts = {-1.0, -1.0, 2.5};
  Scenario inProgress;
  inProgress.recordsDone = 1;
  inProgress.timeouts = {0.0};
  // Copied from inProgress, so it also does not wait and has one record done, with nothing
  // available after the trigger of record 1.
  Scenario nothingSinceTrigger = inProgress;
  nothingSinceTrigger.relativeTo = qvsdo::kFetchRelativeToTrigger;
  nothingSinceTrigger.firstRecord = 1;
  Scenario statuses;
  statuses.timeouts = {1.0, -1.0};
  Scenario boardFailure;
  boardFailure.failAtRecord = 1;
  Scenario master;
  master.relativeTo = qvsdo::kFetchRelativeToTrigger;
  master.master = kOwnId;
  master.timeouts = {1.0, 1.0};
  Scenario masterOff = master;
  masterOff.correction = false;
  Scenario masterNoUnit = master;
  masterNoUnit.unitMultiplier = 0;
  Scenario masterNoUnitFromStart = masterNoUnit;
  masterNoUnitFromStart.relativeTo = qvsdo::kFetchRelativeToStart;
  Scenario masterPretrigger = master;
  masterPretrigger.relativeTo = qvsdo::kFetchRelativeToPretrigger;
  Scenario slaveTrigger = master;
  slaveTrigger.master = kOtherMaster;
  slaveTrigger.dataType = qvsdo::kFetchDataTypeDouble;
  Scenario slaveFromStart = slaveTrigger;
  slaveFromStart.relativeTo = qvsdo::kFetchRelativeToStart;
  Scenario slaveTimesOut = slaveTrigger;
  slaveTimesOut.timeouts = {0.01};
  Scenario masterWithWaiting = master;
  masterWithWaiting.timeouts = {-1.0, 0.0, 3.0};

  // Two cases share digest 8468189777625099511: a time stamp that is not found and a unit
  // multiplier of 0 render the same text.
  const std::vector<Case> cases = {
      {"int16, both channels, three records", Scenario{}, nullptr, 1617127611992695004ull},
      {"int8, channel 1, offset", int8Channel1, nullptr, 1426867208245930235ull},
      {"int32, records 1 and 2 of 4", int32Window, nullptr, 8403949936746800832ull},
      {"doubles, scaled by the fetch", doubles, nullptr, 2398367555465328910ull},
      {"doubles from the read pointer, three times", readPointer, nullptr, 15015321574071625525ull},
      {"no wait, part of the record in progress", inProgress, partial, 636669072548851906ull},
      {"no wait, nothing since the trigger", nothingSinceTrigger, none, 29061763483549051ull},
      {"device status into the call status", statuses, overload, 3401328767250450126ull},
      {"board failure", boardFailure, nullptr, 6886677534958763269ull},
      {"master: shifted once, fetched twice", master, nullptr, 9830696087939528516ull},
      {"master: correction off", masterOff, nullptr, 5597755960845532257ull},
      {"master: time stamp not found", masterPretrigger, noTime, 8468189777625099511ull},
      {"master: unit without a denominator", masterNoUnit, nullptr, 8468189777625099511ull},
      {"master: unit without a denominator, optional", masterNoUnitFromStart, nullptr,
       14371637226487861095ull},
      {"master: a time stamp kept before the fetch", master, askedFirst, 11234453586063280065ull},
      {"master: remaining times", masterWithWaiting, nullptr, 2363642046329883983ull},
      {"slave: polls until found", slaveTrigger, slave, 7687847828554980282ull},
      {"slave: optional, never found", slaveFromStart, slaveNever, 9446622463815798776ull},
      {"slave: required, times out", slaveTimesOut, slaveNever, 17485556991708121066ull},
  };
  for (const Case& c : cases) {
    const std::string text = run(c);
    // On a mismatch the case name and the whole rendering are printed, so the differing lines can
    // be read instead of only the hash.
    EXPECT_EQ(fnv1a(text), c.digest) << c.name << "\n" << text;
  }
  qvdynlib_clearLoadOverrides();
}

}  // namespace
}  // namespace sessiontest
