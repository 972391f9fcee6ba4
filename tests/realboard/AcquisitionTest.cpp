// Acquisition, fetch and waveform timing of the real board, end to end on the emulated block.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "FakeClock.h"
#include "QvFpgaTestControl.h"
#include "RaisedError.h"
#include "RealBoardRig.h"
#include "hardware/Conversion.h"
#include "hsaiMrecacq/MultirecordAcquisition.h"
#include "moonriseScopeDefaultFpga_cpp/FetchChannelSelectSettings.h"
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"
#include "qvmrecacq/StatusRecords.h"
#include "qvsdo/fetch/DataConsumerInterface.h"
#include "qvsdo/fetch/FetchItem.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace realboard_test {
namespace {

using qvtest::raised;

constexpr uint64_t kRecordLength = 1000;
constexpr uint64_t kPretrigger = 100;

uint64_t word(uint64_t id, uint64_t value) { return id << 61 | value; }

// Keeps every byte it is handed, checks that each chunk lies in the fetch FIFO's ring, and counts
// one 16-bit sample per channel buffer per sample time.
class RecordingConsumer : public qvsdo::DataConsumerInterface {
 public:
  RecordingConsumer(uint32_t session, uint32_t fifo) : session_(session), fifo_(fifo) {}
  void setDestination(void* const* buffers, uint64_t bufferCount, uint64_t samplesWanted) override {
    destination.assign(buffers, buffers + bufferCount);
    wanted = samplesWanted;
    bytes.clear();
    perTime_ = 2 * std::max<uint64_t>(bufferCount, 1);
  }
  void getConsumedCounts(uint64_t& channels, uint64_t& samples) const override {
    channels = destination.size();
    samples = bytes.size() / perTime_;
  }
  uint64_t consume(const uint8_t* data, uint64_t length, uint64_t offset) override {
    const qvfpga_test::FifoRing ring = qvfpga_test::fifoRing(session_, fifo_);
    const auto* base = static_cast<const uint8_t*>(ring.data);
    if (length > 0 && (data < base || data + length > base + ring.bytes)) ++copies;
    offsets += offset;
    bytes.insert(bytes.end(), data, data + length);
    return length / perTime_;
  }

  std::vector<void*> destination;
  uint64_t wanted = 0;
  std::vector<uint8_t> bytes;
  int copies = 0;
  uint64_t offsets = 0;

 private:
  uint32_t session_;
  uint32_t fifo_;
  uint64_t perTime_ = 4;
};

// The bytes of the channels in `mask` (16-bit slots 0 and 1 of each sample time).
std::vector<uint8_t> expected(uint64_t record, uint64_t first, uint64_t samples, uint32_t mask = 0x3) {
  std::vector<uint8_t> v;
  for (uint64_t t = first; t < first + samples; ++t) {
    for (uint32_t i = 0; i < 4; ++i) {
      if ((mask >> (i / 2) & 1) != 0) v.push_back(qvfpga_test::acquisitionSampleByte(record, t, i));
    }
  }
  return v;
}

class AcquisitionTest : public RealBoardTest {
 protected:
  void SetUp() override {
    RealBoardTest::SetUp();
    board_ = create();
    commit_ = parts_->commit;
    parameters_.numberOfSamples = kRecordLength;
    parameters_.relativeTo = qvsdo::kFetchRelativeToStart;
    parameters_.decimatedSampleRate = 1e9;
    readPointers_.resize(2);
  }

  uint32_t session() const { return boardSession(); }

  // Records of kRecordLength samples with kPretrigger before the trigger, `acquired` of them done.
  void acquire(uint64_t records, uint64_t acquired) {
    board_->commitRecords(records, kRecordLength, kPretrigger, true, 0x3, 0);
    board_->initiateAcquisition();
    for (uint64_t i = 0; i < acquired; ++i) qvfpga_test::completeRecord(session());
  }

  // Fetches a record of both channels into fresh buffers; the consumer and infos stay for a look.
  void fetch(uint64_t record, int32_t timeoutMs = 0, bool mtick = false, double mtickTime = 0.0,
             uint32_t mask = 0x3) {
    consumer_ = std::make_unique<RecordingConsumer>(session(), qvfpga_test::acquisitionFetchFifo(session()));
    const size_t count = static_cast<size_t>(std::popcount(mask));
    void* const buffers[2] = {&buffer_[0], &buffer_[1]};
    qvsdo::WaveformInfo* const infos[2] = {&infos_[0], &infos_[1]};
    qvsdo::FetchItem item(record, parameters_, &readPointers_, mask, std::span(buffers, count),
                          std::span(infos, count), nullptr, consumer_.get());
    if (mtick) item.setMtickTimestamp(mtickTime);
    board_->fetch(item, timeoutMs);
  }

  std::shared_ptr<qv7391API::MoonriseHardware> board_;
  LoggedCommit* commit_ = nullptr;
  qvsdo::FetchParameters parameters_;
  std::vector<qvsdo::ChannelReadPointer> readPointers_;
  std::unique_ptr<RecordingConsumer> consumer_;
  int16_t buffer_[2][kRecordLength] = {};
  qvsdo::WaveformInfo infos_[2];
};

TEST_F(AcquisitionTest, RecordsGoFromTheBlockIntoTheConsumerInPlace) {
  board_->commitRecords(3, kRecordLength, kPretrigger, true, 0x3, 0);
  // The enabled channels are written before the block is configured.
  const auto writes = writesByBlock();
  size_t channels = writes.size();
  size_t firstBlockWrite = writes.size();
  for (size_t i = 0; i < writes.size(); ++i) {
    if (writes[i].block == 2004 && writes[i].offset == 0 && (writes[i].value >> 8) == 0x3) channels = i;
    if (writes[i].block == 100 && firstBlockWrite == writes.size()) firstBlockWrite = i;
  }
  ASSERT_LT(channels, writes.size());
  EXPECT_LT(channels, firstBlockWrite);

  commit_->clearCalls();
  board_->initiateAcquisition();
  EXPECT_EQ(commit_->operations(),
            (std::vector<std::string>{"restartInterleavingCorrection", "readOverloads"}));
  EXPECT_EQ(commit_->calls()[0].arguments, (std::vector<double>{5000}));
  EXPECT_FALSE(board_->isAcquisitionDone());
  for (int i = 0; i < 3; ++i) qvfpga_test::completeRecord(session());
  EXPECT_EQ(board_->getRecordsDone(), 3u);
  EXPECT_TRUE(board_->isAcquisitionDone());

  qvtest::FakeClock clock;
  for (uint64_t record = 0; record < 3; ++record) {
    SCOPED_TRACE(record);
    fetch(record, -1);
    EXPECT_EQ(consumer_->destination, (std::vector<void*>{&buffer_[0], &buffer_[1]}));
    EXPECT_EQ(consumer_->wanted, kRecordLength);
    EXPECT_EQ(consumer_->bytes, expected(record, 0, kRecordLength));
    EXPECT_EQ(consumer_->copies, 0);
    EXPECT_EQ(consumer_->offsets, 0u);
    EXPECT_EQ(infos_[0].samplesWritten, static_cast<int32_t>(kRecordLength));
    EXPECT_EQ(infos_[1].samplesWritten, static_cast<int32_t>(kRecordLength));
  }
  const moonriseScopeDefaultFpga::FetchChannelSelectSettings selection(2, 0x3, 0x3);
  const uint64_t programmed = uint64_t{selection.requestedChannelCount} |
                              uint64_t{selection.selectedSlotCount} << 8 |
                              uint64_t{selection.slotSelection} << 16;
  EXPECT_EQ(blockWrites(2003).back(), (std::pair<uint64_t, uint64_t>{0, programmed}));
}

TEST_F(AcquisitionTest, AOneChannelFetchStreamsOnlyThatChannel) {
  acquire(2, 2);
  for (const uint32_t mask : {0x1u, 0x2u, 0x3u}) {
    SCOPED_TRACE(mask);
    fetch(1, 0, false, 0.0, mask);
    EXPECT_EQ(consumer_->destination.size(), static_cast<size_t>(std::popcount(mask)));
    EXPECT_EQ(consumer_->bytes, expected(1, 0, kRecordLength, mask));
    EXPECT_EQ(infos_[0].samplesWritten, static_cast<int32_t>(kRecordLength));
    // Nothing of this fetch is left for the next one.
    EXPECT_EQ(qvfpga_test::acquisitionFetchBacklog(session()), 0u);
  }
  // Back and forth between the channels of one record.
  fetch(0, 0, false, 0.0, 0x2);
  EXPECT_EQ(consumer_->bytes, expected(0, 0, kRecordLength, 0x2));
  fetch(0, 0, false, 0.0, 0x1);
  EXPECT_EQ(consumer_->bytes, expected(0, 0, kRecordLength, 0x1));
}

TEST_F(AcquisitionTest, ReadPointerFetchesContinueWhereTheLastEnded) {
  acquire(2, 2);
  parameters_.relativeTo = qvsdo::kFetchRelativeToReadPointer;
  parameters_.numberOfSamples = 300;
  for (uint64_t step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    fetch(1);
    EXPECT_EQ(consumer_->bytes, expected(1, step * 300, 300));
    EXPECT_EQ(readPointers_[0].position, (step + 1) * 300);
  }
  // The rest of the record, then a new record starts at its beginning.
  parameters_.numberOfSamples = kRecordLength - 900;
  fetch(1);
  EXPECT_EQ(consumer_->bytes, expected(1, 900, kRecordLength - 900));
  parameters_.numberOfSamples = 50;
  fetch(0);
  EXPECT_EQ(consumer_->bytes, expected(0, 0, 50));
}

TEST_F(AcquisitionTest, ReferenceTriggerAdjustmentsReachTheRecordsOfTheBlock) {
  acquire(3, 2);
  parameters_.relativeTo = qvsdo::kFetchRelativeToTrigger;
  parameters_.numberOfSamples = 100;
  fetch(1);
  const std::vector<uint8_t> before = consumer_->bytes;
  // A zero adjustment keeps the reference where it was.
  board_->adjustReferenceTriggers(1, {0}, 0);
  fetch(1);
  EXPECT_EQ(consumer_->bytes, before);
  // The emulated block starts each record at its first pretrigger sample: nothing lies before it.
  const qvtest::RaisedError tooFar = raised([&] { board_->adjustReferenceTriggers(0, {0, -1}, 0); });
  EXPECT_EQ(tooFar.code, static_cast<int32_t>(0xBFFA8126));
  EXPECT_EQ(tooFar.line, 282);
  const qvtest::RaisedError positive = raised([&] { board_->adjustReferenceTriggers(0, {1}, 0); });
  EXPECT_EQ(positive.code, static_cast<int32_t>(0xBFFA812D));
  // Record 2 has not triggered: the adjustment waits for it as long as the timeout says.
  qvtest::FakeClock clock;
  const uint64_t start = clock.nowNs();
  const qvtest::RaisedError late = raised([&] { board_->adjustReferenceTriggers(2, {0}, 20); });
  EXPECT_EQ(late.code, static_cast<int32_t>(0xBFFA8112));
  EXPECT_GE(clock.nowNs() - start, 20'000'000u);
}

TEST(Conversion, ReadModes) {
  struct Case {
    int32_t relativeTo;
    uint32_t fetch;
    uint32_t available;
  };
  for (const Case& c : {Case{388, 0, 4}, Case{477, 2, 2}, Case{481, 3, 3}, Case{482, 0, 0}, Case{483, 1, 1},
                        Case{999, 2, 2}}) {
    const auto relativeTo = static_cast<qvsdo::FetchRelativeTo>(c.relativeTo);
    EXPECT_EQ(qv7391API::conversion::fetchReadMode(relativeTo), c.fetch) << c.relativeTo;
    EXPECT_EQ(qv7391API::conversion::availableSamplesReadMode(relativeTo), c.available) << c.relativeTo;
  }
}

TEST_F(AcquisitionTest, AvailableSamplesOnlyForAcquiredRecords) {
  bool available = true;
  // Started, nothing acquired yet: neither done nor a record in progress.
  acquire(3, 0);
  EXPECT_EQ(board_->getAvailableSamples(0, qvsdo::kFetchRelativeToStart, 0, available), 0u);
  EXPECT_FALSE(available);
  qvfpga_test::completeRecord(session());
  qvfpga_test::completeRecord(session());
  qvfpga_test::advanceRecord(session(), 10);  // the third in progress
  EXPECT_EQ(board_->getAvailableSamples(1, qvsdo::kFetchRelativeToStart, 0, available), kRecordLength);
  EXPECT_TRUE(available);
  EXPECT_EQ(board_->getAvailableSamples(1, qvsdo::kFetchRelativeToTrigger, 0, available),
            kRecordLength - kPretrigger);
  EXPECT_EQ(board_->getAvailableSamples(3, qvsdo::kFetchRelativeToStart, 0, available), 0u);
  EXPECT_FALSE(available);
}

TEST_F(AcquisitionTest, WaveformTimingFromTheBlocksTimestamps) {
  // Start 1000, reference 1100 with a quarter sample, synchronized reference 1150.
  qvfpga_test::setRecordTimestamps(session(),
                                   {word(1, 1000), word(2, 1100), word(3, uint64_t{1} << 25), word(4, 1150)});
  acquire(2, 2);
  const double R = 1e9;
  fetch(1);
  EXPECT_DOUBLE_EQ(infos_[0].startTime, 1000 / R);
  // The start comes before the reference: a small negative time, not one near 1.8e10 s.
  EXPECT_NEAR(infos_[0].startTimeFromTrigger, (1000.0 - 1100.0 - 0.25) / R, 1e-15);

  parameters_.offset = 10;
  parameters_.residualDelay = 0.0;
  fetch(1, 0, true, 2e-9);
  EXPECT_EQ(consumer_->bytes, expected(1, 10, kRecordLength - 10));
  EXPECT_DOUBLE_EQ(infos_[0].startTime, 10 / R + 1000 / R);
  EXPECT_NEAR(infos_[0].startTimeFromTrigger, (1000.0 - 1150.0) / R - 2e-9 + 10 / R, 1e-15);

  // Without the reference timestamps the relative time is the absolute one.
  qvfpga_test::setRecordTimestamps(session(), {word(1, 1000)});
  acquire(1, 1);
  parameters_.offset = 0;
  fetch(0);
  EXPECT_DOUBLE_EQ(infos_[0].startTimeFromTrigger, infos_[0].startTime);
}

TEST_F(AcquisitionTest, TriggerAlignmentWaitsForTimestampsOnlyWithAResidualDelay) {
  parameters_.relativeTo = qvsdo::kFetchRelativeToTrigger;
  // Only the start timestamp: a fetch without residual delay does not look for the others.
  qvfpga_test::setRecordTimestamps(session(), {word(1, 1000)});
  acquire(1, 1);
  qvtest::FakeClock clock;
  fetch(0, 50);
  EXPECT_EQ(clock.yields(), 0u);
  EXPECT_FALSE(consumer_->bytes.empty());

  parameters_.residualDelay = 3e-9;
  const qvtest::RaisedError missing = raised([&] { fetch(0, 0); });
  EXPECT_EQ(missing.code, static_cast<int32_t>(0xBFFA2003));
  EXPECT_EQ(missing.constant, "((((-2147483647L-1) + 0x3FFA0000L) + 0x2000)+0x0003L)");
  EXPECT_EQ(missing.file, "hardware/MoonriseHardware");
  EXPECT_EQ(missing.line, 472);

  // With the timestamps the start moves by the whole samples the residual delay spans.
  // A half sample after the reference: 5.7 ns less the half sample's rest of 0.5 ns are 5 samples.
  qvfpga_test::setRecordTimestamps(session(),
                                   {word(1, 1000), word(2, 1100), word(3, uint64_t{1} << 26), word(4, 1100)});
  acquire(1, 1);
  parameters_.numberOfSamples = 100;
  parameters_.residualDelay = 5.7e-9;
  fetch(0, 0);
  parameters_.residualDelay = 0.0;
  const std::vector<uint8_t> aligned = consumer_->bytes;
  parameters_.offset = 5;
  fetch(0, 0);
  EXPECT_EQ(aligned, consumer_->bytes);
}

TEST_F(AcquisitionTest, AnAlignmentThatOverflowsTheOffsetIsRefused) {
  qvfpga_test::setRecordTimestamps(session(),
                                   {word(1, 1000), word(2, 1100), word(3, uint64_t{1} << 26), word(4, 1100)});
  acquire(1, 1);
  parameters_.relativeTo = qvsdo::kFetchRelativeToTrigger;
  parameters_.residualDelay = 5.7e-9;  // five samples of alignment
  parameters_.offset = std::numeric_limits<int64_t>::max() - 2;
  const qvtest::RaisedError e = raised([&] { fetch(0, 0); });
  EXPECT_EQ(e.code, -52005);
  EXPECT_EQ(e.file, "hardware/MoonriseHardware");
  EXPECT_EQ(e.line, 478);
  EXPECT_NE(e.json.find("trigger alignment"), std::string::npos) << e.json;
  EXPECT_TRUE(consumer_->bytes.empty());
}

TEST_F(AcquisitionTest, TimestampsWithoutAStartFailAfterTheSamples) {
  qvfpga_test::setRecordTimestamps(session(), {word(2, 1100), word(3, 0)});
  acquire(1, 1);
  const qvtest::RaisedError e = raised([&] { fetch(0); });
  EXPECT_EQ(e.code, static_cast<int32_t>(0xBFFA4016));
  EXPECT_EQ(e.constant, "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x016L)");
  EXPECT_EQ(e.line, 498);
  EXPECT_EQ(consumer_->bytes, expected(0, 0, kRecordLength));
}

TEST_F(AcquisitionTest, AbortEndsARunningAcquisitionWithoutWaiting) {
  acquire(3, 1);
  EXPECT_FALSE(board_->isAcquisitionDone());
  qvtest::FakeClock clock;
  const uint64_t start = clock.nowNs();
  EXPECT_NO_THROW(board_->abortAcquisition());
  // The engine marks an aborted acquisition done at once, so the 1000 ms bound is never reached.
  EXPECT_TRUE(board_->isAcquisitionDone());
  EXPECT_LT(clock.nowNs() - start, 1000u * 1000 * 1000);
  EXPECT_EQ(board_->getRecordsDone(), 1u);  // the acquired record stays
}

// An unconfigured binding whose abort never shows as done.
class NeverDone : public hsaiMrecacq::MultirecordAcquisition {
 public:
  NeverDone() : MultirecordAcquisition(0, nullptr, nullptr) {}
  void abort() override { ++aborts; }
  qvmrecacq::AcquisitionProgress getProgress() override {
    ++polls;
    return {};
  }
  int aborts = 0;
  int polls = 0;
};

TEST_F(RealBoardTest, AbortGivesUpOnABlockThatNeverReportsDoneAfterASecond) {
  NeverDone* binding = nullptr;
  parts_->makeAcquisitionInstead = [&] {
    auto made = std::make_unique<NeverDone>();
    binding = made.get();
    return made;
  };
  auto board = create();
  qvtest::FakeClock clock;
  const uint64_t start = clock.nowNs();
  EXPECT_NO_THROW(board->abortAcquisition());
  EXPECT_EQ(binding->aborts, 1);
  EXPECT_GT(binding->polls, 1);
  EXPECT_GE(clock.nowNs() - start, 1000u * 1000 * 1000);
  EXPECT_LT(clock.nowNs() - start, 1002u * 1000 * 1000);
}

TEST_F(AcquisitionTest, OverloadRecoverySleepsLongerForFiftyOhmChannels) {
  hsaiGroupB::Moonrise1GSpsDevCaps caps;
  caps.initialize();
  const uint64_t recovery = static_cast<uint64_t>(caps.getOverloadRecoveryDelay()) * 1'000'000ull;
  struct Case {
    uint8_t overloads;
    std::vector<int32_t> impedances;
    uint64_t extra;
  };
  for (const Case& c :
       {Case{0x1, {2, 1}, 0}, Case{0x2, {2, 1}, 500'000'000}, Case{0x3, {1, 1}, 500'000'000}}) {
    board_->commitRecords(1, kRecordLength, kPretrigger, true, 0x3, 0);
    qvtest::FakeClock clock;
    uint64_t recovered = 0;
    uint64_t impedances = 0;
    commit_->overloads = c.overloads;
    commit_->impedanceKinds = c.impedances;
    commit_->throwFrom("recoverOverloads", [&] { recovered = clock.nowNs(); });
    commit_->throwFrom("getImpedanceKinds", [&] { impedances = clock.nowNs(); });
    board_->initiateAcquisition();
    EXPECT_EQ(impedances - recovered, recovery);
    // The further sleep sits between the impedance read and the end of the initiate.
    EXPECT_GE(clock.nowNs() - impedances, c.extra);
    EXPECT_LT(clock.nowNs() - impedances, c.extra + 100'000'000ull);
    board_->abortAcquisition();
    commit_->stopThrowing();
  }
}

TEST_F(AcquisitionTest, RecordTriggerTimeWaitsForAllFourTimestamps) {
  qvtest::FakeClock clock;
  board_->commitTriggerDelay(3);
  qvfpga_test::setRecordTimestamps(session(),
                                   {word(1, 1000), word(2, 1100), word(3, uint64_t{1} << 25), word(4, 1150)});
  acquire(2, 1);
  bool valid = false;
  const double expectedTime = (50.0 - 0.25 - 3.0 * 1e9 / 125e6) / 1e9;
  EXPECT_NEAR(board_->getRecordTriggerTime(0, 0, valid), expectedTime, 1e-15);
  EXPECT_TRUE(valid);

  // Record 1 is not triggered yet: one attempt with timeout 0, a few with timeout 5.
  uint64_t before = clock.nowNs();
  EXPECT_EQ(board_->getRecordTriggerTime(1, 0, valid), 0.0);
  EXPECT_FALSE(valid);
  EXPECT_LT(clock.nowNs() - before, 5'000'000u);
  before = clock.nowNs();
  EXPECT_EQ(board_->getRecordTriggerTime(1, 5, valid), 0.0);
  EXPECT_FALSE(valid);
  EXPECT_GE(clock.nowNs() - before, 5'000'000u);
  const uint64_t yields = clock.yields();

  // Without a limit the wait lasts until the record's trigger brings them.
  clock.at(clock.nowNs() + 20'000'000, [&] { qvfpga_test::completeRecord(session()); });
  EXPECT_NEAR(board_->getRecordTriggerTime(1, -1, valid), expectedTime, 1e-15);
  EXPECT_TRUE(valid);
  EXPECT_GE(clock.yields(), yields + 20);
}

TEST_F(AcquisitionTest, ARecordInProgressWithoutItsTimestampsIsWaitedForNotRefused) {
  qvtest::FakeClock clock;
  board_->commitTriggerDelay(3);
  qvfpga_test::setRecordTimestamps(session(),
                                   {word(1, 1000), word(2, 1100), word(3, uint64_t{1} << 25), word(4, 1150)});
  acquire(3, 0);
  // Record 0 has begun but not reached its trigger: its slot holds no timestamps yet.
  qvfpga_test::advanceRecord(session(), kPretrigger / 2);
  bool valid = true;
  uint64_t before = clock.nowNs();
  EXPECT_EQ(board_->getRecordTriggerTime(0, 0, valid), 0.0);
  EXPECT_FALSE(valid);
  EXPECT_LT(clock.nowNs() - before, 5'000'000u);

  before = clock.nowNs();
  valid = true;
  EXPECT_EQ(board_->getRecordTriggerTime(0, 5, valid), 0.0);
  EXPECT_FALSE(valid);
  EXPECT_GE(clock.nowNs() - before, 5'000'000u);

  // The alignment wait of a fetch gives up with its own status, not the decoder's.
  parameters_.relativeTo = qvsdo::kFetchRelativeToTrigger;
  parameters_.residualDelay = 3e-9;
  const qvtest::RaisedError missing = raised([&] { fetch(0, 5); });
  EXPECT_EQ(missing.code, static_cast<int32_t>(0xBFFA2003));
  EXPECT_EQ(missing.line, 472);

  // The trigger arrives while the wait runs.
  const double expectedTime = (50.0 - 0.25 - 3.0 * 1e9 / 125e6) / 1e9;
  clock.at(clock.nowNs() + 20'000'000, [&] { qvfpga_test::advanceRecord(session(), kPretrigger); });
  before = clock.nowNs();
  EXPECT_NEAR(board_->getRecordTriggerTime(0, 50, valid), expectedTime, 1e-15);
  EXPECT_TRUE(valid);
  EXPECT_GE(clock.nowNs() - before, 20'000'000u);
  EXPECT_LT(clock.nowNs() - before, 50'000'000u);

  // Once they are there the answer comes at once.
  before = clock.nowNs();
  EXPECT_NEAR(board_->getRecordTriggerTime(0, 0, valid), expectedTime, 1e-15);
  EXPECT_TRUE(valid);
  EXPECT_EQ(clock.nowNs(), before);
}

}  // namespace
}  // namespace realboard_test
