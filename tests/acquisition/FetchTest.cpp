// The fetch FIFO and the fetch manager against the emulated acquisition block's sample data.
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "FakeClock.h"
#include "qvmrecacq/FetchFifo.h"

namespace {

using qvmrecacq::CurrentFetch;
using qvmrecacq::FetchChunk;

// Error code expected from the conversion and request checks when a parameter is refused;
// HWControlTest and StateManagerTest expect the same value written out as -52005.
constexpr int32_t kInvalidParameter = -52005;
// Default source file that expectRaised checks for. Tests whose error comes from another component
// pass that component's file explicitly.
const char* const kFile = "qvmrecacq/FetchManager";

// Passes everything to the stand-in's FIFO and notes the acquires and their timeouts.
class RecordingFifo : public qvisl::Fifo<uint8_t> {
 public:
  // Holds only a reference, so the wrapped FIFO must outlive the recorder. Every call is forwarded
  // unchanged; only acquires and releases are also noted.
  explicit RecordingFifo(qvisl::Fifo<uint8_t>& inner) : inner_(inner) {}
  void read(uint8_t* d, size_t n, uint32_t t, size_t* r, nQVAPALS100::tStatus& s) override {
    inner_.read(d, n, t, r, s);
  }
  void write(const uint8_t* d, size_t n, uint32_t t, size_t* r, nQVAPALS100::tStatus& s) override {
    inner_.write(d, n, t, r, s);
  }
  void configure(size_t n, size_t* a, nQVAPALS100::tStatus& s) override { inner_.configure(n, a, s); }
  void restart(nQVAPALS100::tStatus& s) override { inner_.restart(s); }
  void start(nQVAPALS100::tStatus& s) override { inner_.start(s); }
  void stop(nQVAPALS100::tStatus& s) override { inner_.stop(s); }
  void acquireReadElements(uint8_t** e, size_t n, uint32_t t, size_t* a, size_t* r,
                           nQVAPALS100::tStatus& s) override {
    // The timeout is noted before the call is forwarded, so an acquire that fails is still
    // counted.
    acquireTimeouts.push_back(t);
    inner_.acquireReadElements(e, n, t, a, r, s);
  }
  void acquireWriteElements(uint8_t** e, size_t n, uint32_t t, size_t* a, size_t* r,
                            nQVAPALS100::tStatus& s) override {
    inner_.acquireWriteElements(e, n, t, a, r, s);
  }
  void releaseElements(size_t n, nQVAPALS100::tStatus& s) override {
    // Counts calls, not elements. One release that returns several pieces still adds one.
    ++releases;
    inner_.releaseElements(n, s);
  }
  uint32_t getPeerToPeerEndpoint(nQVAPALS100::tStatus& s) override { return inner_.getPeerToPeerEndpoint(s); }

  // One entry per acquireReadElements call, in call order. The tests compare the whole sequence,
  // so any extra acquire shows up as a longer vector.
  std::vector<uint32_t> acquireTimeouts;
  int releases = 0;

 private:
  qvisl::Fifo<uint8_t>& inner_;
};

// Gives each test a fetch manager and its FIFO, with the queues pending_ and results_ that the
// tests inspect after reading.
class FetchTest : public qvtest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    build();
  }

  // Same check as expectEngineError with the file moved last and defaulted to kFile. The argument
  // order is code, line, message, then file.
  static void expectRaised(const qvtest::RaisedError& e, int32_t code, int32_t line, const char* message,
                           const char* file = kFile) {
    qvtest::expectEngineError(e, code, file, line, message);
  }

  // The first sample and the count of ready samples that waitForSamples writes out. Both start at
  // zero, so a wait that writes nothing reads as an empty window.
  struct Window {
    uint64_t first = 0;
    uint64_t ready = 0;
  };
  // The record info that waitForSamples also fills is discarded, so tests see only the window.
  // Errors from the wait propagate to the caller's raised() wrapper.
  Window waitFor(uint64_t record, uint32_t relativeTo, uint64_t samples, int64_t offset, int32_t timeoutMs) {
    Window w;
    qvmrecacq::RecordInfo scratch;
    manager_->waitForSamples(record, relativeTo, samples, offset, timeoutMs, &scratch, &w.first, &w.ready);
    return w;
  }

  // Reads the oldest request whole in chunks of at most `largest` samples, releasing each piece,
  // and returns its bytes.
  std::vector<uint8_t> readRequest(uint64_t largest = UINT64_MAX) {
    // Bytes are appended chunk by chunk, so the result is the request's bytes in delivery order.
    std::vector<uint8_t> bytes;
    const qvfpga_test::FifoRing ring = qvfpga_test::fifoRing(session(), fetchFifoNumber());
    // Taken before reading so the loop can tell when exactly this request has been retired.
    const uint64_t outstanding = manager_->getOutstandingRequestCount();
    bool done = false;
    // Keeps going until a chunk has reported done and the outstanding count has fallen by exactly
    // one. A done flag alone is not enough while the request is still counted. For example,
    // starting with 2 outstanding, the loop ends only once done is set and the count reads 1.
    while (!done || manager_->getOutstandingRequestCount() + 1 != outstanding) {
      uint8_t* data = nullptr;
      uint64_t elements = 0;
      FetchChunk chunk;
      uint32_t width = 0;
      // Asks for at most `largest` samples per chunk with a zero timeout, and the second argument
      // is true. The manager then reports the chunk's data pointer, element count, done flag and
      // width.
      manager_->readRequestedData(largest, true, 0, &data, &elements, &chunk, &done, &width);
      // Every chunk of every request must report a width of 2.
      EXPECT_EQ(width, 2u);
      if (elements > 0) {
        // Handed out in place: inside the FIFO's own ring.
        EXPECT_GE(data, static_cast<const uint8_t*>(ring.data));
        EXPECT_LE(data + elements, static_cast<const uint8_t*>(ring.data) + ring.bytes);
      }
      bytes.insert(bytes.end(), data, data + elements);
      // Releasing after copying hands the space back before the next chunk is asked for. A
      // zero-element chunk releases zero.
      manager_->releaseData(elements);
    }
    return bytes;
  }

  // Rebuilds the block's emulated data: 4 bytes per sample time for times first to
  // first+samples-1. For example, expected(0, 1, 99) gives 396 bytes, starting at sample time 1 of
  // record 0.
  static std::vector<uint8_t> expected(uint64_t record, uint64_t first, uint64_t samples) {
    std::vector<uint8_t> v;
    for (uint64_t t = first; t < first + samples; ++t) {
      for (uint32_t i = 0; i < 4; ++i) v.push_back(qvfpga_test::acquisitionSampleByte(record, t, i));
    }
    return v;
  }
};

// A 1000-byte transfer through a 256-byte FIFO. Each acquire yields at most the FIFO depth, so the
// remaining count goes 744, 488, 232, 0 over four acquires.
TEST_F(FetchTest, ChunkLargerThanTheFifoTakesSeveralAcquires) {
  RecordingFifo recording(*fetchFifo_);
  qvmrecacq::FetchFifo fifo(&recording);
  fifo.configure(256);
  ASSERT_EQ(fifo.depth(), 256u);
  std::vector<uint8_t> source(1000);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7);
  size_t sent = 0;
  const uint32_t s = session();
  const uint32_t number = fetchFifoNumber();
  const auto feed = [&] {
    // Pushes as much of the rest as the ring takes and advances `sent` by what was accepted. The
    // refill hook below reruns it, so the remaining source keeps flowing in as space is freed.
    sent += qvfpga_test::pushElements(s, number, source.data() + sent, source.size() - sent);
  };
  qvfpga_test::setFifoRefill(s, number, feed);
  // The first fill has to be pushed by hand; the hook only covers later refills.
  feed();

  const qvfpga_test::FifoRing ring = qvfpga_test::fifoRing(s, number);
  CurrentFetch fetch;
  fetch.bytesRemaining = 1000;
  std::vector<uint64_t> remaining;
  std::vector<uint8_t> got;
  while (fetch.bytesRemaining > 0) {
    uint8_t* data = nullptr;
    const uint64_t n = fifo.acquire(fetch, 0, &data, nullptr, nullptr, nullptr);
    // Each chunk starts at the ring's start, because the previous piece was released whole before
    // the next acquire.
    EXPECT_EQ(data, static_cast<const uint8_t*>(ring.data));
    got.insert(got.end(), data, data + n);
    remaining.push_back(fetch.bytesRemaining);
    fifo.release(n);
  }
  // 1000 - 256 = 744, then 488, then 232, then 0. The last acquire delivers the final 232 bytes.
  EXPECT_EQ(remaining, (std::vector<uint64_t>{744, 488, 232, 0}));
  EXPECT_EQ(recording.acquireTimeouts.size(), 4u);
  EXPECT_EQ(got, source);
}

// The three 0xEE bytes stand for fill left by an earlier request. skipBytes makes acquire discard
// them, so the caller sees only 1, 2, 3.
TEST_F(FetchTest, FillOfThePreviousRequestIsDiscardedFirst) {
  qvmrecacq::FetchFifo fifo(fetchFifo_.get());
  fifo.configure(64);
  const uint8_t bytes[] = {0xEE, 0xEE, 0xEE, 1, 2, 3};
  qvfpga_test::pushElements(session(), fetchFifoNumber(), bytes, sizeof bytes);
  CurrentFetch fetch;
  fetch.skipBytes = 3;
  fetch.bytesRemaining = 3;
  uint8_t* data = nullptr;
  ASSERT_EQ(fifo.acquire(fetch, 0, &data, nullptr, nullptr, nullptr), 3u);
  EXPECT_EQ(std::vector<uint8_t>(data, data + 3), (std::vector<uint8_t>{1, 2, 3}));
  // The skip is consumed by the acquire, so a later acquire on the same fetch discards nothing.
  EXPECT_EQ(fetch.skipBytes, 0u);
}

// Acquires 3 of 8 bytes without releasing them. drain must first release that piece (one release),
// then throw away the 5 still waiting.
TEST_F(FetchTest, DrainReleasesFirstAndRefusesAFifoThatKeepsFilling) {
  RecordingFifo recording(*fetchFifo_);
  qvmrecacq::FetchFifo fifo(&recording);
  fifo.configure(64);
  const uint8_t bytes[8] = {};
  qvfpga_test::pushElements(session(), fetchFifoNumber(), bytes, sizeof bytes);
  CurrentFetch fetch;
  fetch.bytesRemaining = 3;
  uint8_t* data = nullptr;
  fifo.acquire(fetch, 0, &data, nullptr, nullptr, nullptr);
  fifo.drain();
  EXPECT_EQ(recording.releases, 1);
  EXPECT_EQ(fifo.outstanding(), 0u);
  EXPECT_EQ(qvfpga_test::fifoInfo(session(), fetchFifoNumber()).waiting, 0u);

  const uint32_t s = session();
  const uint32_t number = fetchFifoNumber();
  // From here every release triggers a push of 4 more bytes. The FIFO therefore never empties, and
  // drain has to give up with its own error instead of looping.
  qvfpga_test::setFifoRefill(s, number, [s, number] {
    const uint8_t more[4] = {};
    qvfpga_test::pushElements(s, number, more, sizeof more);
  });
  qvfpga_test::pushElements(s, number, bytes, sizeof bytes);
  expectRaised(qvtest::raised([&] { fifo.drain(); }), -52003, 48, "fetch fifo should now be empty",
               "qvmrecacq/FetchFifo");
}

// Two completed records. A window of 99 samples from offset 1 of record 0 is fully ready at once,
// then both requests are queued before either is read.
TEST_F(FetchTest, RequestedSamplesArriveAsTheBlockStreamsThem) {
  start();
  qvfpga_test::completeRecord(session());
  qvfpga_test::completeRecord(session());
  const Window w = waitFor(0, qvmrecacq::kRelativeToFirstSample, 99, 1, 0);
  EXPECT_EQ(w.first, 1u);
  EXPECT_EQ(w.ready, 99u);
  // 99 sample times leave half a transfer word of fill; the next request must not see it.
  manager_->requestRecordData(0, 1, 99, {});
  manager_->requestRecordData(1, 10, 30, {});
  EXPECT_EQ(manager_->getOutstandingRequestCount(), 2u);
  // Reading in chunks of at most 40 samples splits the first request across several chunks; the
  // second is read whole.
  EXPECT_EQ(readRequest(40), expected(0, 1, 99));
  EXPECT_EQ(readRequest(), expected(1, 10, 30));
  EXPECT_EQ(manager_->getOutstandingRequestCount(), 0u);
  // Reading both requests to the end must leave the manager's pending and result queues empty.
  EXPECT_TRUE(pending_.empty());
  EXPECT_TRUE(results_.empty());
}

// Offset 3 on the second record, and a third request that overlaps the first, check that each
// request gets back only its own range.
TEST_F(FetchTest, RequestsStillStreamingKeepTheirBytesWhenLaterOnesArrive) {
  // A FIFO much smaller than a request: each request is still streaming when the next arrives.
  manager_->configureFetchFifo(64);
  start();
  qvfpga_test::completeRecord(session());
  qvfpga_test::completeRecord(session());
  const Window first = waitFor(0, qvmrecacq::kRelativeToFirstSample, 96, 0, 0);
  const Window second = waitFor(1, qvmrecacq::kRelativeToFirstSample, 88, 3, 0);
  manager_->requestRecordData(0, first.first, 96, {});
  manager_->requestRecordData(1, second.first, 88, {});
  manager_->requestRecordData(0, first.first + 5, 48, {});
  // Chunks of 7 and 11 samples do not divide the request sizes, so chunk edges fall at uneven
  // places within each request.
  EXPECT_EQ(readRequest(7), expected(0, first.first, 96));
  EXPECT_EQ(readRequest(), expected(1, second.first, 88));
  EXPECT_EQ(readRequest(11), expected(0, first.first + 5, 48));
}

// Each refusal here must leave no request behind: nothing pending and an outstanding count of
// zero.
TEST_F(FetchTest, RequestFailuresLeaveTheQueuesAlone) {
  start();
  expectRaised(qvtest::raised([&] { readRequest(); }), static_cast<int32_t>(0xBFFA8116), 135,
               "no outstanding record request found");
  // 0x100000000 is one more than a 32-bit count can hold, so the size check refuses it.
  expectRaised(qvtest::raised([&] { manager_->requestRecordData(0, 0, 0x100000000ull, {}); }),
               static_cast<int32_t>(0xBFFA811B), 52, "requested fetch size is too large");

  // The request's FIFO write fails. The manager must throw without recording the request as
  // pending.
  qvfpga_test::failNextCall(qvfpga_test::Call::WriteFifoU64, -61004);
  EXPECT_TRUE(qvtest::raised([&] { manager_->requestRecordData(0, 0, 10, {}); }).thrown);
  EXPECT_TRUE(pending_.empty());
  EXPECT_EQ(manager_->getOutstandingRequestCount(), 0u);

  // Traits without a whole sample time per transfer word: refused before anything is written.
  qvmrecacq::HardwareTraits narrow;
  nQVAPALS100::tStatus status;
  control_->getTraits(narrow, status, false);
  narrow.transferWidthBits = 16;
  manager_->setTraits(narrow);
  // Counting the batches before and after shows the narrow-traits refusal wrote nothing to the
  // block.
  const size_t batches = qvfpga_test::acquisitionBatches(session()).size();
  EXPECT_EQ(qvtest::raised([&] { manager_->requestRecordData(0, 0, 10, {}); }).code,
            static_cast<int32_t>(0xBFFA9189));
  EXPECT_EQ(qvfpga_test::acquisitionBatches(session()).size(), batches);
}

// A second manager built over a recording FIFO, sharing the fixture's wrapper, processor, ring,
// stamps and pending queue, so the acquire timeouts it passes can be seen.
TEST_F(FetchTest, FifoTimeoutIsAtLeastTenSeconds) {
  start();
  RecordingFifo recording(*fetchFifo_);
  qvmrecacq::FetchManager manager(wrapper_.get(), processor_.get(), &recording, &ring_, &stamps_, &pending_);
  manager.setEngineSettings(control_->desiredSettings());
  qvmrecacq::HardwareTraits traits;
  nQVAPALS100::tStatus status;
  control_->getTraits(traits, status, false);
  manager.setTraits(traits);
  qvfpga_test::completeRecord(session());
  // Timeouts of 50, -1 and 20000 ms. Each iteration requests 4 samples of record 0 and reads them
  // to completion, so there is exactly one acquire per iteration.
  for (const int32_t timeout : {50, -1, 20000}) {
    manager.requestRecordData(0, 0, 4, {});
    bool done = false;
    uint8_t* data = nullptr;
    uint64_t elements = 0;
    manager.readRequestedData(UINT64_MAX, false, timeout, &data, &elements, nullptr, &done, nullptr);
    manager.releaseData(elements);
    EXPECT_TRUE(done);
  }
  // 50 is raised to the 10000 floor, -1 is passed with all bits set, and 20000 is kept as it is.
  EXPECT_EQ(recording.acquireTimeouts, (std::vector<uint32_t>{10000, 0xFFFFFFFF, 20000}));
}

// The record grows to 5 and then to 100 samples, and windows are taken against different reference
// points.
TEST_F(FetchTest, WindowsRelativeToTheirReferencePoints) {
  start();
  qvfpga_test::advanceRecord(session(), 5);
  // Before the trigger there is nothing relative to it, and that is no error.
  Window w = waitFor(0, qvmrecacq::kRelativeToReferenceTrigger, 10, 0, 0);
  EXPECT_EQ(w.first, 0u);
  EXPECT_EQ(w.ready, 0u);

  qvfpga_test::advanceRecord(session(), 95);
  // 100 samples exist, so 10 before the most recent one starts at 90, and all 10 are ready.
  w = waitFor(0, qvmrecacq::kRelativeToMostRecentSample, 10, -10, 0);
  EXPECT_EQ(w.first, 90u);
  EXPECT_EQ(w.ready, 10u);
  EXPECT_EQ(manager_->getSamplesAvailable(0, qvmrecacq::kRelativeToMostRecentSample, -10), 10u);
  EXPECT_EQ(manager_->getSamplesAvailable(0, qvmrecacq::kRelativeToReferenceTrigger, 5), 85u);
  // The default settings allow only record 0 here, so record 1 is refused.
  expectRaised(qvtest::raised([&] { manager_->getSamplesAvailable(1, 0, 0); }),
               static_cast<int32_t>(0xBFFA8118), 535, "requested recordNumber is invalid");
}

// With infinite samples, a window of 50 from offset 2 is reported ready after only 5 samples
// exist. The wait with timeout -1 returns at once instead of blocking.
TEST_F(FetchTest, InfiniteSamplesAreReadyOnceTheFirstExists) {
  auto settings = defaultSettings();
  settings.finiteSamples = 0;
  settings.pretriggerSamples = 0;
  start(settings);
  qvfpga_test::advanceRecord(session(), 5);
  qvtest::FakeClock clock;
  const Window w = waitFor(0, qvmrecacq::kRelativeToFirstSample, 50, 2, -1);
  EXPECT_EQ(w.first, 2u);
  EXPECT_EQ(w.ready, 50u);
}

// Three pretrigger samples, so offsets that reach before the first sample are refused. Each way of
// asking fails with its own code.
TEST_F(FetchTest, OffsetsBeforeTheRecordAreRefused) {
  auto settings = defaultSettings();
  settings.pretriggerSamples = 3;
  start(settings);
  qvfpga_test::advanceRecord(session(), 50);
  expectRaised(qvtest::raised([&] { waitFor(0, qvmrecacq::kRelativeToFirstSample, 10, -5, 0); }),
               static_cast<int32_t>(0xBFFA8109), 599,
               "offset must be greater than or equal to zero when fetching relative to first sample");
  // Five before the trigger lies before the record's first sample, given three pretrigger samples.
  expectRaised(qvtest::raised([&] { waitFor(0, qvmrecacq::kRelativeToReferenceTrigger, 10, -5, 0); }),
               static_cast<int32_t>(0xBFFA810E), 874, "request starts past last known sample");
  expectRaised(
      qvtest::raised([&] { manager_->getSamplesAvailable(0, qvmrecacq::kRelativeToReferenceTrigger, -5); }),
      static_cast<int32_t>(0xBFFA810F), 880, "Starting sample num of request is negative");
}

TEST_F(FetchTest, FetchRangeChecks) {
  struct Case {
    uint8_t finiteSamples;
    uint64_t record, records;
    uint32_t relativeTo;
    uint64_t samples;
    int64_t offset;
    int32_t code, line;
  };
  // The refused cases are: record 2 of 2; 2^31 records with infinite samples; a 2^32-sample fetch;
  // offset 1 with relativeTo 3; relativeTo 2 with infinite samples. The last two cases use a
  // negative offset and pass.
  const Case cases[] = {
      {1, 2, 2, 0, 10, 0, static_cast<int32_t>(0xBFFA8125), 586},
      {0, 0, 0x80000000ull, 0, 10, 0, static_cast<int32_t>(0xBFFA8125), 586},
      {1, 0, 1, 0, 0x100000000ull, 0, static_cast<int32_t>(0xBFFA811B), 592},
      {1, 0, 1, 3, 10, 1, static_cast<int32_t>(0xBFFA810A), 603},
      {0, 0, 1, 2, 10, 0, static_cast<int32_t>(0xBFFA810C), 608},
      {0, 0, 1, 0, 10, -5, 0, 0},
      {1, 0, 3, 3, 10, -5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "relative to " << c.relativeTo << " offset " << c.offset);
    auto settings = defaultSettings();
    settings.finiteSamples = c.finiteSamples;
    // Only finiteSamples changes between cases; everything else comes from the default settings.
    manager_->setAcquisitionSettings(settings);
    const auto e = qvtest::raised(
        [&] { manager_->checkFetchRange(c.record, c.records, c.relativeTo, c.samples, c.offset); });
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.line, c.line);
  }
}

// Uses two record slots. The FakeClock lets the 20 ms deadlines pass without real waiting.
TEST_F(FetchTest, WaitsEndInTheirErrorsOrWithWhatIsReady) {
  auto settings = defaultSettings();
  settings.recordSlotCount = 2;
  start(settings);
  qvtest::FakeClock clock;
  expectRaised(qvtest::raised([&] { waitFor(0, 0, 10, 0, 20); }), static_cast<int32_t>(0xBFFA8117), 506,
               "operation timed out");
  // Raising the first status bit turns the same wait into an overflow error. Clearing both bits
  // afterwards restores normal waits.
  qvfpga_test::setAcquisitionStatusBits(session(), true, false);
  expectRaised(qvtest::raised([&] { waitFor(0, 0, 10, 0, 20); }), static_cast<int32_t>(0xBFFA8114), 502,
               "data overflow on FPGA");
  qvfpga_test::setAcquisitionStatusBits(session(), false, false);

  // Wanting past the record's end waits for its completion; at the deadline what is there comes back.
  qvfpga_test::advanceRecord(session(), 50);
  const uint64_t before = clock.nowNs();
  // Asks for 150 samples where fewer exist. The wait runs to its deadline and then returns the 100
  // that are ready, with no error.
  const Window w = waitFor(0, 0, 150, 0, 20);
  EXPECT_EQ(w.ready, 100u);
  EXPECT_GE(clock.nowNs() - before, 20ull * 1000000);

  // Once record 0 completes and a further record starts, the same wait reports record 0's data as
  // overwritten.
  qvfpga_test::advanceRecord(session(), 50);
  qvfpga_test::completeRecord(session());
  qvfpga_test::advanceRecord(session(), 1);
  expectRaised(qvtest::raised([&] { waitFor(0, 0, 10, 0, 20); }), static_cast<int32_t>(0xBFFA8113), 495,
               "requested data has been overwritten");
  // -2 lies below the smallest allowed timeout of -1, so it is refused.
  expectRaised(qvtest::raised([&] { waitFor(0, 0, 10, 0, -2); }), static_cast<int32_t>(0xBFFA810D), 425,
               "timeout val must be >= -1");
}

// The record is marked overwritten after completion, but the request is still accepted. The error
// only surfaces while reading, raised by the status processor.
TEST_F(FetchTest, OverwrittenAnswerFailsTheLastChunk) {
  start();
  qvfpga_test::completeRecord(session());
  qvfpga_test::markRecordOverwritten(session(), 0);
  manager_->requestRecordData(0, 0, 10, {});
  expectRaised(
      qvtest::raised([&] { readRequest(); }), static_cast<int32_t>(0xBFFA8113), 244,
      "the requested data has been overwritten in memory. therefore, it is no longer available for fetching",
      "qvmrecacq/AcquisitionStatusProcessor");
}

// Traits of one 8-bit sample per sample time, to check the sample-to-element conversions.
TEST_F(FetchTest, ConversionsBetweenSamplesAndElements) {
  qvmrecacq::HardwareTraits bytes;
  bytes.samplesPerTime = 1;
  bytes.sampleWidthBits = 8;
  bytes.sampleWidthBytes = 1;
  manager_->setTraits(bytes);
  uint64_t elements = 0;
  // With fetch type 1, 1000 samples come to 500 elements; with type 0 they come to 1000.
  manager_->elementsForSamples(1, 1000, &elements);
  EXPECT_EQ(elements, 500u);
  manager_->elementsForSamples(0, 1000, &elements);
  EXPECT_EQ(elements, 1000u);
  uint64_t samples = 0;
  // With type 3, 16 and 7 give 7 samples and 2 elements.
  manager_->convertFetchCounts(3, 16, 7, &samples, &elements);
  EXPECT_EQ(samples, 7u);
  EXPECT_EQ(elements, 2u);
  // Type 4 is refused by both conversions with the same message.
  expectRaised(qvtest::raised([&] { manager_->elementsForSamples(4, 1, &elements); }), kInvalidParameter, 633,
               "invalid fetchSampleDataType");
  expectRaised(qvtest::raised([&] { manager_->convertFetchCounts(4, 1, 1, &samples, &elements); }),
               kInvalidParameter, 666, "invalid fetchSampleDataType");
}

// prepare drops the outstanding request and empties the fetch FIFO.
TEST_F(FetchTest, PrepareAndResetForgetOutstandingRequests) {
  start();
  qvfpga_test::completeRecord(session());
  manager_->requestRecordData(0, 0, 10, {});
  EXPECT_EQ(manager_->getOutstandingRequestCount(), 1u);
  manager_->prepare();
  EXPECT_EQ(manager_->getOutstandingRequestCount(), 0u);
  EXPECT_EQ(qvfpga_test::fifoInfo(session(), fetchFifoNumber()).waiting, 0u);

  // With zero record slots in the engine settings, a request is refused as an invalid parameter.
  auto settings = control_->desiredSettings();
  settings.recordSlotCount = 0;
  manager_->setEngineSettings(settings);
  EXPECT_EQ(qvtest::raised([&] { manager_->requestRecordData(0, 0, 10, {}); }).code, kInvalidParameter);
}

}  // namespace
