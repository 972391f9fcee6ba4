// The acquisition binding over the FPGA stand-in, end to end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BlockFixture.h"
#include "FakeClock.h"
#include "hsaiMrecacq/MultirecordAcquisition.h"
#include "qvmrecacq/DataConsumerStrategyInterface.h"
#include "qvmrecacq/HWControl.h"

namespace {

using hsaiMrecacq::MultirecordAcquisition;

const char* const kFile = "hsaiMrecacq/MultirecordAcquisition";

// Keeps every byte it is handed and checks that each chunk lies in the FIFO's own ring.
class CollectingConsumer : public qvmrecacq::DataConsumerStrategyInterface {
 public:
  // The session and FIFO number are kept so that each consume call can look up the FIFO's ring
  // again.
  CollectingConsumer(uint32_t session, uint32_t fifo) : session_(session), fifo_(fifo) {}
  // Counts a chunk as a copy when any byte of it lies outside the ring's range [data, data +
  // bytes), and never counts an empty chunk. It appends every byte in arrival order and returns
  // the full length, so the caller sees each chunk fully taken.
  uint64_t consume(const uint8_t* data, uint64_t length, uint64_t offset) override {
    const qvfpga_test::FifoRing ring = qvfpga_test::fifoRing(session_, fifo_);
    const auto* base = static_cast<const uint8_t*>(ring.data);
    // With a 255-byte ring at base B, a 60-byte chunk at B + 200 ends at B + 260, past B + 255, so
    // it counts as a copy.
    if (length > 0 && (data < base || data + length > base + ring.bytes)) ++copies;
    // Every chunk the binding hands over is expected at offset 0.
    EXPECT_EQ(offset, 0u);
    bytes.insert(bytes.end(), data, data + length);
    ++chunks;
    return length;
  }
  // All bytes handed over, concatenated in call order; compared whole against `expected`.
  std::vector<uint8_t> bytes;
  int chunks = 0;
  // Stays 0 only while every chunk points into the FIFO's ring, which shows the data reached the
  // consumer in place.
  int copies = 0;

 private:
  uint32_t session_;
  uint32_t fifo_;
};

class BindingTest : public qvtest::BlockFixture {
 protected:
  // Each call serves a fresh block, rereads the table and builds a new binding on the board's
  // context. A reference from an earlier call is dangling after this.
  MultirecordAcquisition& bind() {
    binding_.reset();  // it holds contexts of the table read before
    emulate();
    binding_ = std::make_unique<MultirecordAcquisition>(session(), &bus(), boardContext());
    return *binding_;
  }

  // Configures records of `samples` sample times, initiates, and lets the block acquire `acquired`.
  MultirecordAcquisition& run(uint64_t records, uint64_t samples, uint64_t pretrigger, uint64_t acquired) {
    MultirecordAcquisition& b = bind();
    b.configure(records, samples, pretrigger, 0, true, nullptr, nullptr);
    b.initiate();
    for (uint64_t i = 0; i < acquired; ++i) qvfpga_test::completeRecord(session());
    return b;
  }

  // Counts command 8 in the block's command log; CommandControlTest shows requestStatus is what
  // sends 8.
  uint64_t statusRequests() const {
    uint64_t n = 0;
    for (const uint64_t c : qvfpga_test::acquisitionCommands(session())) n += c == 8 ? 1 : 0;
    return n;
  }

  // Four bytes per sample time in index order 0..3, so 1000 samples give 4000 bytes.
  static std::vector<uint8_t> expected(uint64_t record, uint64_t first, uint64_t samples) {
    std::vector<uint8_t> v;
    for (uint64_t t = first; t < first + samples; ++t) {
      for (uint32_t i = 0; i < 4; ++i) v.push_back(qvfpga_test::acquisitionSampleByte(record, t, i));
    }
    return v;
  }

  // Held by the fixture so that `bind` can drop the old binding before the table is read again.
  std::unique_ptr<MultirecordAcquisition> binding_;
};

TEST_F(BindingTest, WithoutTheBlockEveryOperationFails) {
  qvfpga_test::DescriptorTable table;
  // One entry for the board (2000), which `boardContext` finds, but no acquisition block (100)
  // under it.
  table.records.push_back({0, {{1}, {2000, 1, 0, 0, 0, 0x100}}});
  qvfpga_test::serveDescriptorTable(session(), table);
  nQVAPALS100::tStatus status;
  // The map is built directly rather than through `emulate`, so the block is never served.
  map_ = std::make_unique<qvifw::SubsystemMap>(bus(), status);
  auto binding = std::make_unique<MultirecordAcquisition>(session(), &bus(), boardContext());
  EXPECT_FALSE(binding->isConfigured());
  const auto e = qvtest::raised([&] { binding->getProgress(); });
  EXPECT_EQ(e.code, -52006);
  EXPECT_EQ(e.constant, "nQVAPALS100_tStatus_kResourceNotFound");
  EXPECT_EQ(e.file, kFile);
  EXPECT_EQ(e.line, 336);
  EXPECT_EQ(qvtest::raised([&] { binding->initiate(); }).line, 133);
  // Destroying a binding that never found its block must make no bus access.
  const size_t accesses = qvfpga_test::busAccesses(session()).size();
  binding.reset();
  EXPECT_EQ(qvfpga_test::busAccesses(session()).size(), accesses);
}

TEST_F(BindingTest, ConfigureKeepsItsParametersAndSizesTheStatusFifo) {
  MultirecordAcquisition& b = bind();
  uint64_t maxRecords = 0;
  uint64_t maxSamples = 0;
  // Non-null out-pointers ask configure for the largest record count and sample count the memory
  // allows.
  b.configure(4, 1000, 100, 0, true, &maxRecords, &maxSamples);
  EXPECT_EQ(b.settings().statusFifoDepth, 100000u);
  EXPECT_EQ(b.settings().timestampsPerRecord, 4u);
  EXPECT_EQ(b.getTimestampsPerRecord(), 4u);
  EXPECT_EQ(b.derived().numberOfSamples, 1000u);
  EXPECT_GT(maxRecords, 4u);
  EXPECT_GE(maxSamples, 1000u);
  // Register 8 of the block receives the configured record count.
  EXPECT_EQ(qvfpga_test::acquisitionRegister(session(), 8), 4u);
  EXPECT_EQ(b.engine()->acquisitionState(), 1u);
  EXPECT_EQ(b.getOnboardMemorySize(), 1u << 20);
}

TEST_F(BindingTest, MemoryLimitsFollowTheEnabledChannels) {
  qvfpga_test::AcquisitionBlockSetup setup;
  setup.traits.memoryTrait24 = 4;
  setup.traits.memoryTrait26 = 2;  // 8 samples per clock over both channels
  emulate(setup);
  binding_ = std::make_unique<MultirecordAcquisition>(session(), &bus(), boardContext());
  // Both 3 and a negative count are refused as invalid arguments before any limit is computed.
  for (const int32_t channels : {3, -1}) {
    const auto e = qvtest::raised([&] { binding_->computeMemoryLimits(1, 1000, 0, 0, channels); });
    qvtest::expectEngineError(e, static_cast<int32_t>(0x80070057), kFile, 278,
                              "one or more arguments are invalid");
    // The constant string carries the code in signed decimal.
    EXPECT_EQ(e.constant, "-2147024809");
  }
  // With 8 samples per clock over two channels, each channel gets 4 per clock. Pretrigger 1 rounds
  // up to 4, and alignedSamples is that 4 plus the 1000 remaining samples.
  const hsaiMrecacq::MemoryLimits two = binding_->computeMemoryLimits(1, 1001, 1, 0, 2);
  EXPECT_EQ(two.alignedPretriggerSamples, 4u);
  EXPECT_EQ(two.alignedSamples, 4u + 1000u);
  EXPECT_EQ(two.numberOfRecords, 1u);
  // With one channel all 8 samples per clock belong to it, so the same pretrigger of 1 rounds up
  // to 8.
  const hsaiMrecacq::MemoryLimits one = binding_->computeMemoryLimits(1, 1001, 1, 0, 1);
  EXPECT_EQ(one.alignedPretriggerSamples, 8u);
}

TEST_F(BindingTest, FetchArgumentsAndTimeouts) {
  MultirecordAcquisition& b = run(4, 1000, 100, 0);
  uint64_t stamps[4] = {};
  uint64_t first = 0;
  uint64_t copied = 0;
  CollectingConsumer consumer(session(), qvfpga_test::acquisitionFetchFifo(session()));
  const uint64_t before = statusRequests();
  const auto noBuffer =
      qvtest::raised([&] { b.fetch(0, 0, 10, 0, 0, &consumer, &first, nullptr, 0, 0, &copied); });
  EXPECT_EQ(noBuffer.code, -52003);
  EXPECT_EQ(noBuffer.line, 559);
  EXPECT_EQ(statusRequests(), before);

  const auto badTimeout =
      qvtest::raised([&] { b.fetch(0, 0, 10, -2, 0, &consumer, &first, stamps, 4, 0, &copied); });
  qvtest::expectEngineError(badTimeout, static_cast<int32_t>(0xBFFA810D), kFile, 721,
                            "timeout val must be >= -1");

  // Record 0 in progress, its trigger not yet come.
  qvfpga_test::advanceRecord(session(), 50);
  const uint64_t polls = statusRequests();
  const auto noTrigger =
      qvtest::raised([&] { b.fetch(0, 1, 10, 0, 0, &consumer, &first, stamps, 4, 0, &copied); });
  // Without a trigger, a zero timeout fails at once rather than waiting.
  EXPECT_EQ(noTrigger.code, static_cast<int32_t>(0xBFFA4016));
  EXPECT_EQ(noTrigger.constant, "-1074118634");
  EXPECT_EQ(noTrigger.line, 737);
  // One wait and one record look, each asking the block once.
  EXPECT_EQ(statusRequests() - polls, 2u);

  // Nothing requested for 0 samples; the first sample is the most recent plus the offset.
  qvfpga_test::advanceRecord(session(), 70);
  const size_t batches = qvfpga_test::acquisitionBatches(session()).size();
  // Offset -5 and expected first sample 115 mean the most recent sample was 120 after the advances
  // of 50 and 70.
  b.fetch(0, 3, 0, 0, -5, &consumer, &first, stamps, 4, 4, &copied);
  EXPECT_EQ(first, 115u);
  // The four requested timestamps are copied even though no samples were asked for.
  EXPECT_EQ(copied, 4u);
  EXPECT_TRUE(consumer.bytes.empty());
  const auto after = qvfpga_test::acquisitionBatches(session());
  for (size_t i = batches; i < after.size(); ++i) {
    // Register 13 is the last write of every fetch request, so its absence shows no request went
    // out for 0 samples.
    for (const auto& w : after[i].writes) EXPECT_NE(w.offset, 13u);
  }
}

TEST_F(BindingTest, TimedOutWaitKeepsTheAcquisition) {
  MultirecordAcquisition& b = run(4, 1000, 100, 0);
  qvtest::FakeClock clock;
  uint64_t stamps[4] = {};
  uint64_t first = 0;
  uint64_t copied = 0;
  CollectingConsumer consumer(session(), qvfpga_test::acquisitionFetchFifo(session()));
  // The record never completes, so the wait of 30 times out.
  const auto e = qvtest::raised([&] { b.fetch(0, 0, 10, 30, 0, &consumer, &first, stamps, 4, 0, &copied); });
  EXPECT_EQ(e.code, static_cast<int32_t>(0xBFFA8117));
  // The timeout leaves the engine's acquisition in place rather than aborting it.
  EXPECT_EQ(b.engine()->acquisitionState(), 3u);
}

TEST_F(BindingTest, RecordsReachTheConsumerInPlaceAndInOrder) {
  // Depth 0 keeps the FIFO's default depth; 255 bytes forces chunks that end inside a frame.
  for (const size_t depth : {size_t{0}, size_t{255}}) {
    SCOPED_TRACE(depth);
    MultirecordAcquisition& b = run(3, 1000, 100, 3);
    const uint32_t fifo = qvfpga_test::acquisitionFetchFifo(session());
    if (depth != 0) {
      // Not a whole number of two-channel frames.
      qvfpga_test::grantDepth(session(), fifo, depth);
      b.configureFetchFifo(depth);
    }
    qvtest::FakeClock clock;
    for (uint64_t record = 0; record < 3; ++record) {
      CollectingConsumer consumer(session(), fifo);
      uint64_t stamps[4] = {};
      // Seeded with 99 so the check below shows fetch wrote the first sample.
      uint64_t first = 99;
      uint64_t copied = 0;
      b.fetch(record, 0, 1000, -1, 0, &consumer, &first, stamps, 4, 4, &copied);
      EXPECT_EQ(first, 0u);
      EXPECT_EQ(copied, 4u);
      EXPECT_EQ(consumer.copies, 0);
      EXPECT_EQ(consumer.bytes, expected(record, 0, 1000));
      if (depth != 0) {
        // 4000 bytes through a 255-byte FIFO take at least 4000 / 255 = 15 chunks.
        EXPECT_GE(consumer.chunks, 4000 / 255);
      }
    }
    // The grant is withdrawn so the next pass starts from the default depth.
    qvfpga_test::grantDepth(session(), fifo, 0);
  }
}

TEST_F(BindingTest, FailureWhileStreamingIsMarkedAsATransferFailure) {
  MultirecordAcquisition& b = run(3, 1000, 100, 1);
  uint64_t stamps[4] = {};
  uint64_t first = 0;
  uint64_t copied = 0;
  CollectingConsumer consumer(session(), qvfpga_test::acquisitionFetchFifo(session()));
  // The next FIFO read fails with -61004; the binding rethrows it as FetchTransferError carrying
  // that code.
  qvfpga_test::failNextCall(qvfpga_test::Call::AcquireFifoReadElementsU8, -61004);
  try {
    b.fetch(0, 0, 1000, 0, 0, &consumer, &first, stamps, 4, 0, &copied);
    ADD_FAILURE() << "no exception";
  } catch (const hsaiMrecacq::FetchTransferError& e) {
    EXPECT_EQ(e.code(), -61004);
  }
  // A wait that times out before any request stays an ordinary failure.
  qvtest::FakeClock clock;
  bool marked = false;
  const auto e = qvtest::raised([&] {
    try {
      // Only one record was acquired, so record 1 never arrives and the wait of 20 times out.
      b.fetch(1, 0, 1000, 20, 0, &consumer, &first, stamps, 4, 0, &copied);
    } catch (const hsaiMrecacq::FetchTransferError&) {
      marked = true;
      throw;
    }
  });
  // The same timeout code as a plain timed-out fetch.
  EXPECT_EQ(e.code, static_cast<int32_t>(0xBFFA8117));
  EXPECT_FALSE(marked);
}

}  // namespace
