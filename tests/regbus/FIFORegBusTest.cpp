/*
 * Exercises the FIFO register bus over a test library session. The bus packs read and write
 * instructions into 64-bit words sent as FIFO transfers, polls the status and data registers for
 * answers, and drives a handshake on the control register: 1 then 0 acknowledges a read answer, 2
 * then 0 a write, and 3 then 0 goes with a reset. The RegBus fixture builds the bus the way the
 * board driver does, defines targets 0 and 7, and records how many transfers and control writes
 * already exist, so each test inspects only its own. Tests that need a deadline or waiting install
 * a FakeClock and measure time and yields through it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "FakeClock.h"
#include "QvFpga.h"
#include "QvFpgaTestControl.h"
#include "RealBusRig.h"
#include "errors/ApalStatus.h"
#include "qvifw/fifoRegBus/FIFORegBus.h"

namespace {

using nQVAPALS100::tStatus;
using qvfpga_test::Call;
using qvifw::ReadInstruction;
using qvifw::WriteInstruction;

// Passed as the deadline to every bus call. The silent-FPGA test shows that 1000 means one second
// of clock time.
constexpr uint32_t kTimeout = 1000;

// The top byte of a bus word is its opcode. The cases below use 0x02 for a read, 0x06 for a read
// extension, 0x00 for a write, 0x01 for an acknowledged write and 0x04 for a write extension.
uint64_t opcode(uint64_t word) { return word >> 56; }

// The bus over the stand-in's resources, found the way the board driver finds them.
class RegBus : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_ = std::make_unique<qvtest::RealBusRig>();
    ASSERT_TRUE(rig_->ok());
    session_ = rig_->session();
    controlNumber_ = rig_->resources().control;
    statusNumber_ = rig_->resources().status;
    dataNumber_ = rig_->resources().data;
    fifoNumber_ = rig_->resources().fifo;
    bus_ = &rig_->bus();
    // Only targets 0 and 7 exist. Any other target, such as 9, is answered as unknown.
    qvfpga_test::defineTarget(session_, 0);
    qvfpga_test::defineTarget(session_, 7);
    // Both logs only grow, so slicing them from these counts leaves just what the test itself
    // caused.
    transfersBefore_ = qvfpga_test::transfers(session_).size();
    controlsBefore_ = qvfpga_test::controlWrites(session_).size();
  }

  // What the bus sent and wrote to the control register since set-up.
  std::vector<qvfpga_test::Transfer> transfers() const {
    auto all = qvfpga_test::transfers(session_);
    return {all.begin() + transfersBefore_, all.end()};
  }
  std::vector<uint32_t> controls() const {
    auto all = qvfpga_test::controlWrites(session_);
    return {all.begin() + controlsBefore_, all.end()};
  }
  uint64_t libraryCalls() const {
    uint64_t n = 0;
    // Sums the count of every Call kind up to Count. This gives one number that changes if the bus
    // touches the library at all.
    for (int c = 0; c < static_cast<int>(Call::Count); ++c) n += qvfpga_test::callCount(static_cast<Call>(c));
    return n;
  }

  uint32_t session_ = 0;
  uint32_t controlNumber_ = 0, statusNumber_ = 0, dataNumber_ = 0, fifoNumber_ = 0;
  std::unique_ptr<qvtest::RealBusRig> rig_;
  qvifw::FIFORegBus* bus_ = nullptr;
  size_t transfersBefore_ = 0, controlsBefore_ = 0;
};

TEST_F(RegBus, InstructionsBecomeWords) {
  struct Case {
    const char* name;
    bool isRead;
    uint64_t address;
    uint64_t value;
    std::vector<uint64_t> words;
    uint32_t executedAddress;
  };
  // In a short word, the low byte holds the target, bits 8 to 39 the value and bits 40 to 55 the
  // low 16 address bits. For example, a read of 0x1234 on target 7 becomes 0x0212340000000007. An
  // address above 0xFFFF, or a value above 32 bits, adds an extension word first, carrying address
  // bits 16 to 31 and value bits 32 to 63. Address bits above 32 are dropped, but the extension is
  // still sent with zero halves.
  const Case cases[] = {
      {"read", true, 0x1234, 0, {0x0212340000000007ull}, 0x1234},
      {"read extension", true, 0x10000, 0, {0x0600010000000007ull, 0x0200000000000007ull}, 0x10000},
      {"read, high address bits dropped",
       true,
       0xABCD000000012345ull,
       0,
       {0x0600010000000007ull, 0x0223450000000007ull},
       0x12345},
      {"write", false, 0xFFFF, 0xFFFFFFFF, {0x00FFFFFFFFFFFF07ull}, 0xFFFF},
      {"write, wide value",
       false,
       0x10,
       0x100000002ull,
       {0x0400000000000107ull, 0x0000100000000207ull},
       0x10},
      {"write, wide address and value",
       false,
       0x0001ABCDull,
       0x1122334455667788ull,
       {0x0400011122334407ull, 0x00ABCD5566778807ull},
       0x1ABCD},
      {"write, high address bits dropped",
       false,
       0x100000000ull,
       5,
       {0x0400000000000007ull, 0x0000000000000507ull},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t sent = transfers().size();
    tStatus st;
    if (c.isRead) {
      // The answer is placed at the executed address, so a read only returns 0x5A5A if the bus
      // truncated the address as expected.
      qvfpga_test::setTargetValue(session_, 7, c.executedAddress, 0x5A5A);
      uint64_t value = 0;
      const ReadInstruction in{7, c.address};
      bus_->read(&in, &value, st, kTimeout);
      EXPECT_EQ(value, 0x5A5Au);
    } else {
      const WriteInstruction in{7, c.address, c.value};
      bus_->write(&in, 0, st, kTimeout);
      EXPECT_EQ(qvfpga_test::targetValue(session_, 7, c.executedAddress), c.value);
    }
    EXPECT_EQ(st.code, 0);
    const auto t = transfers();
    ASSERT_EQ(t.size(), sent + 1);
    // Each single read or write, extension included, goes out in exactly one transfer.
    EXPECT_EQ(t.back().elements, c.words);
  }
}

TEST_F(RegBus, WritesGoInBatchesAndOnlyTheLastIsAcknowledged) {
  struct Case {
    size_t count;
    bool wide;
    uint8_t wait;
    std::vector<size_t> sizes;
  };
  const Case cases[] = {
      {300, false, 1, {255, 45}}, {300, false, 0, {255, 45}}, {255, false, 1, {255}},
      {128, true, 1, {256}},      {129, true, 0, {256, 2}},   {1, false, 1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << (c.wide ? " wide" : "") << " wait " << int(c.wait));
    std::vector<WriteInstruction> writes;
    // The i + 1 in the upper half is never zero, which forces an extension word for every wide
    // instruction.
    for (size_t i = 0; i < c.count; ++i) writes.push_back({0, i, c.wide ? (i + 1) << 32 | i : i});
    const size_t sent = transfers().size();
    const size_t acked = controls().size();
    tStatus st;
    bus_->writeMany(writes.data(), writes.size(), c.wait, st, kTimeout);
    EXPECT_EQ(st.code, 0);

    const auto all = transfers();
    std::vector<size_t> sizes;
    std::vector<uint64_t> words;
    for (size_t i = sent; i < all.size(); ++i) {
      sizes.push_back(all[i].elements.size());
      words.insert(words.end(), all[i].elements.begin(), all[i].elements.end());
    }
    EXPECT_EQ(sizes, c.sizes);
    for (size_t i = 0; i < words.size(); ++i) {
      const bool last = i + 1 == words.size();
      // Extension words sit at even positions of wide batches. Only the final word carries 0x01,
      // and only when waiting was asked; every other write is sent unacknowledged.
      const uint64_t expected = c.wide && i % 2 == 0 ? 0x04 : (last && c.wait ? 0x01 : 0x00);
      ASSERT_EQ(opcode(words[i]), expected) << "word " << i;
    }
    EXPECT_EQ(qvfpga_test::targetValue(session_, 0, c.count - 1), writes.back().value);
    const auto written = controls();
    // Waiting adds exactly one write handshake, 2 then 0, after the last batch. Without waiting
    // the control register is never written.
    const std::vector<uint32_t> expected = c.wait ? std::vector<uint32_t>{2, 0} : std::vector<uint32_t>{};
    EXPECT_EQ(std::vector<uint32_t>(written.begin() + acked, written.end()), expected);
  }
}

TEST_F(RegBus, ReadsAreSentTogetherAndAnsweredOneByOne) {
  qvtest::FakeClock clock;
  qvfpga_test::setAnswerLatency(session_, 3);
  std::vector<ReadInstruction> reads;
  for (uint32_t i = 0; i < 300; ++i) {
    // Addresses from 0x20000 upwards exceed 16 bits, so each of the 300 reads takes two words, 600
    // in all.
    qvfpga_test::setTargetValue(session_, 7, 0x20000 + i, 1000 + i);
    reads.push_back({7, 0x20000 + i});
  }
  std::vector<uint64_t> values(reads.size());
  tStatus st;
  bus_->readMany(reads.data(), reads.size(), values.data(), st, kTimeout);
  EXPECT_EQ(st.code, 0);
  for (uint32_t i = 0; i < 300; ++i) ASSERT_EQ(values[i], 1000 + i);
  // 600 words in three transfers, all of them before the first answer was taken.
  const auto t = transfers();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].elements.size() + t[1].elements.size() + t[2].elements.size(), 600u);
  std::vector<uint32_t> expected;
  // Each answer is taken one by one with its own 1 then 0 handshake, giving 600 control writes.
  for (int i = 0; i < 300; ++i) expected.insert(expected.end(), {1, 0});
  EXPECT_EQ(controls(), expected);
  // The delayed answers force the bus to poll and yield through the fake clock, rather than
  // finding each answer at once.
  EXPECT_GT(clock.yields(), 0u);
}

TEST_F(RegBus, ResetRestartsTheFifoAndPulsesControl) {
  const auto before = qvfpga_test::fifoInfo(session_, fifoNumber_);
  tStatus st;
  bus_->reset(st);
  EXPECT_EQ(st.code, 0);
  const auto after = qvfpga_test::fifoInfo(session_, fifoNumber_);
  // A reset stops and restarts the FIFO exactly once each, and pulses control 3 then 0.
  EXPECT_EQ(after.stops, before.stops + 1);
  EXPECT_EQ(after.starts, before.starts + 1);
  EXPECT_EQ(controls(), (std::vector<uint32_t>{3, 0}));
}

TEST_F(RegBus, TheGrantedDepthIsKept) {
  // The depth reported is the one the library granted, not the one requested.
  EXPECT_EQ(bus_->getFifoDepth(), 16384u);  // 10240 asked for
  qvfpga_test::grantDepth(session_, fifoNumber_, 12000);
  tStatus st;
  // A bus built after a different grant reports that grant, 12000.
  qvifw::FIFORegBus other(rig_->control(), rig_->status(), rig_->data(), rig_->fifo(), st);
  EXPECT_EQ(other.getFifoDepth(), 12000u);
  // A failed configuration keeps the depth granted before.
  qvfpga_test::failNextCall(Call::ConfigureFifo2, -61777);
  // The failed call returns the library's own code, and the bus keeps its earlier depth instead of
  // taking 64.
  other.configureFifoDepth(64, st);
  EXPECT_EQ(st.code, -61777);
  EXPECT_EQ(other.getFifoDepth(), 12000u);
}

TEST_F(RegBus, ASilentFpgaTimesOutAndLeavesControlIdle) {
  qvtest::FakeClock clock;
  qvfpga_test::setBusSilent(session_, true);
  const uint64_t start = clock.nowNs();

  tStatus readStatus;
  const ReadInstruction read{7, 1};
  uint64_t value = 0xDEAD;
  bus_->read(&read, &value, readStatus, kTimeout);
  EXPECT_EQ(readStatus.code, qvapalerr_timeout);
  EXPECT_STREQ(readStatus.file, "qvifw/fifoRegBus/FIFORegBus");
  EXPECT_EQ(value, 0u);
  // 1000 ms comes out as 1,000,000,000 ns. The bus must give up no earlier than that and within 10
  // ms after it.
  EXPECT_GE(clock.nowNs() - start, 1000'000'000ull);
  EXPECT_LT(clock.nowNs() - start, 1010'000'000ull);

  tStatus writeStatus;
  const WriteInstruction write{7, 1, 2};
  bus_->write(&write, 1, writeStatus, kTimeout);
  EXPECT_EQ(writeStatus.code, qvapalerr_timeout);
  // Each timed-out call writes control 0 once, leaving the handshake idle for the next call.
  EXPECT_EQ(controls(), (std::vector<uint32_t>{0, 0}));
}

TEST_F(RegBus, AnErrorFlagReportsTheFpgaCode) {
  struct Case {
    const char* name;
    uint64_t data;
    int32_t code;
  };
  const Case cases[] = {
      {"negative code", static_cast<uint64_t>(int64_t{-61500}), -61500},
      {"only the low 32 bits count", 0x00000001FFFF0000ull, -65536},
      {"no code", 0, qvapalerr_softwareFault},
      {"a positive code", 5, qvapalerr_softwareFault},
      {"positive low bits", 0xFFFFFFFF00000007ull, qvapalerr_softwareFault},
  };
  for (const Case& c : cases) {
    for (const bool isRead : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (isRead ? " on a read" : " on a write"));
      qvtest::FakeClock clock;
      const size_t acked = controls().size();
      qvfpga_test::failNextAnswer(session_, c.data);
      tStatus st;
      if (isRead) {
        const ReadInstruction in{7, 3};
        uint64_t value = 1;
        bus_->read(&in, &value, st, kTimeout);
        EXPECT_EQ(value, 0u);
      } else {
        const WriteInstruction in{7, 3, 4};
        bus_->write(&in, 1, st, kTimeout);
      }
      EXPECT_EQ(st.code, c.code);
      EXPECT_STREQ(st.component, "qv7391API");
      EXPECT_STREQ(st.file, "qvifw/fifoRegBus/FIFORegBus");
      EXPECT_EQ(clock.yields(), 0u);  // seen on the first poll, no waiting for the deadline
      const auto all = controls();
      // After an error flag the answer is not acknowledged; control gets a single 0 back to idle.
      EXPECT_EQ(std::vector<uint32_t>(all.begin() + acked, all.end()), std::vector<uint32_t>{0});
    }
  }
}

TEST_F(RegBus, AnErrorFlagBesideACompletedPhaseStillFails) {
  // Status reads 5, a completed-phase bit together with the error flag. Data holds -61321, and the
  // error still decides the result.
  qvfpga_test::setRegisterHook(session_, statusNumber_, {[](uint64_t) { return uint64_t{1 | 4}; }, nullptr});
  qvfpga_test::setRegisterHook(session_, dataNumber_,
                               {[](uint64_t) { return static_cast<uint64_t>(int64_t{-61321}); }, nullptr});
  tStatus st;
  const ReadInstruction in{7, 0};
  uint64_t value = 0;
  bus_->read(&in, &value, st, kTimeout);
  EXPECT_EQ(st.code, -61321);
}

TEST_F(RegBus, AFailureInsideReadManyEndsEveryCycleAtIdle) {
  qvfpga_test::setTargetValue(session_, 7, 1, 11);
  qvfpga_test::setTargetValue(session_, 7, 3, 33);
  const ReadInstruction reads[] = {{7, 1}, {9, 2}, {7, 3}};  // target 9 does not exist
  uint64_t values[3] = {5, 5, 5};
  tStatus st;
  bus_->readMany(reads, 3, values, st, kTimeout);
  EXPECT_EQ(st.code, kQvFpgaBusErrUnknownTarget);
  EXPECT_EQ(values[0], 11u);
  // The read that failed, and every read after it, is set to 0. The answer already taken keeps its
  // value.
  EXPECT_EQ(values[1], 0u);
  EXPECT_EQ(values[2], 0u);
  // After the first answer's 1 then 0 handshake, control is written 0 twice more, ending each
  // remaining cycle at idle.
  EXPECT_EQ(controls(), (std::vector<uint32_t>{1, 0, 0, 0}));

  // Nothing of the failed call is left over for the next one.
  tStatus next;
  uint64_t value = 0;
  bus_->read(&reads[2], &value, next, kTimeout);
  EXPECT_EQ(next.code, 0);
  EXPECT_EQ(value, 33u);
}

// A library call failing inside a bus call: its code and file come back, nothing more goes out,
// the handshake ends at idle and the bus serves the next call.
TEST_F(RegBus, ALibraryFailureInsideACallEndsItCleanly) {
  constexpr int32_t kLibraryCode = -63150;
  struct Case {
    const char* name;
    Call call;
    // failNextCall lets this many calls of the kind succeed before failing. With 1, a write's
    // first FIFO batch goes out and the second fails.
    uint32_t after;  // calls of that kind that still go through first
    bool isRead;
    const char* file;
    size_t transfersSent;
    std::vector<uint32_t> controlWrites;
  };
  const Case cases[] = {
      {"second FIFO batch of a write", Call::WriteFifoU64, 1, false, "qvisl/FifoFpgaHw", 1, {0}},
      {"status read while a read answer is taken", Call::ReadU32, 1, true, "qvisl/RegisterFpgaHw", 1, {1, 0}},
      {"status read while a write answer is taken",
       Call::ReadU32,
       1,
       false,
       "qvisl/RegisterFpgaHw",
       1,
       {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::FakeClock clock;
    const size_t sent = transfers().size();
    const size_t acked = controls().size();
    qvfpga_test::setTargetValue(session_, 7, 1, 0x5A);
    qvfpga_test::failNextCall(c.call, kLibraryCode, c.after);
    tStatus st;
    uint64_t value = 1;
    if (c.isRead) {
      const ReadInstruction in{7, 1};
      bus_->read(&in, &value, st, kTimeout);
      EXPECT_EQ(value, 0u);
    } else {
      std::vector<WriteInstruction> writes;
      for (uint32_t i = 0; i < 300; ++i) writes.push_back({7, 0x100 + i, i});
      // One batch only unless the FIFO is the one failing.
      const size_t count = c.call == Call::WriteFifoU64 ? writes.size() : 1;
      bus_->writeMany(writes.data(), count, 1, st, kTimeout);
    }
    EXPECT_EQ(st.code, kLibraryCode);
    EXPECT_STREQ(st.file, c.file);
    EXPECT_EQ(transfers().size() - sent, c.transfersSent);
    const auto written = controls();
    EXPECT_EQ(std::vector<uint32_t>(written.begin() + acked, written.end()), c.controlWrites);
    // Whatever failed, the control register itself is left at 0.
    EXPECT_EQ(qvfpga_test::registerValue(session_, controlNumber_), 0u);
    EXPECT_EQ(clock.yields(), 0u);

    tStatus next;
    const WriteInstruction write{7, 2, 0x77};
    // A write followed by a read of the same address checks that the bus serves normal traffic
    // again after the failure.
    bus_->write(&write, 1, next, kTimeout);
    const ReadInstruction read{7, 2};
    bus_->read(&read, &value, next, kTimeout);
    EXPECT_EQ(next.code, 0);
    EXPECT_EQ(value, 0x77u);
  }
}

TEST_F(RegBus, NothingToDoMakesNoCallAndTakesNoLock) {
  const ReadInstruction read{7, 0};
  const WriteInstruction write{7, 0, 0};
  uint64_t value = 0;
  tStatus failed;
  // Marks the status as already failed with -1. The calls below must leave that code as it is and
  // do nothing.
  failed.setCode(-1, "x", "y", 1);
  auto idleCalls = [&] {
    tStatus ok;
    bus_->readMany(&read, 0, &value, ok, kTimeout);
    bus_->writeMany(&write, 0, 1, ok, kTimeout);
    // Counts of zero, or a status that has already failed, return before any library call.
    bus_->readMany(&read, 1, &value, failed, kTimeout);
    bus_->writeMany(&write, 1, 1, failed, kTimeout);
    bus_->reset(failed);
    bus_->configureFifoDepth(16, failed);
  };

  const uint64_t before = libraryCalls();
  idleCalls();
  EXPECT_EQ(libraryCalls(), before);
  EXPECT_EQ(failed.code, -1);

  // The same calls from another thread while this one is inside a bus call.
  std::atomic<bool> finished{false};
  bool finishedInTime = false;
  std::thread other;
  qvfpga_test::setRegisterHook(session_, statusNumber_,
                               {[&](uint64_t) {
                                  // Later status reads, made after the second thread exists,
                                  // answer 0 so the write can finish.
                                  if (other.joinable()) return uint64_t{0};  // write taken
                                  {
                                    // Started from inside the first status read, while this thread
                                    // is in the middle of a bus write. If the idle calls waited
                                    // for the bus, they could not finish until the write returns.
                                    other = std::thread([&] {
                                      idleCalls();
                                      finished = true;
                                    });
                                    // Uses real steady time, not the fake clock, to bound the wait
                                    // at five seconds.
                                    const auto limit =
                                        std::chrono::steady_clock::now() + std::chrono::seconds(5);
                                    while (!finished && std::chrono::steady_clock::now() < limit) {
                                      std::this_thread::yield();
                                    }
                                    finishedInTime = finished;
                                  }
                                  // The first status read reports the write as done. It returns
                                  // only after the second thread finished or the limit passed.
                                  return uint64_t{2};
                                },
                                nullptr});
  tStatus st;
  bus_->write(&write, 1, st, kTimeout);
  other.join();
  EXPECT_TRUE(finishedInTime);
  EXPECT_EQ(st.code, 0);
}

TEST_F(RegBus, MissingArraysAreRefused) {
  tStatus readStatus;
  // Null arrays with a count of 2 are refused with invalidParameter, and nothing reaches the FIFO.
  bus_->readMany(nullptr, 2, nullptr, readStatus, kTimeout);
  EXPECT_EQ(readStatus.code, qvapalerr_invalidParameter);
  tStatus writeStatus;
  bus_->writeMany(nullptr, 2, 1, writeStatus, kTimeout);
  EXPECT_EQ(writeStatus.code, qvapalerr_invalidParameter);
  EXPECT_TRUE(transfers().empty());
}

}  // namespace
