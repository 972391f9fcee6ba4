// A record fetched through the acquisition binding into a data consumer, with FIFO chunks that
// end inside a frame.
#include <gtest/gtest.h>

#include <vector>

#include "BlockFixture.h"
#include "FakeClock.h"
#include "hsaiMrecacq/MultirecordAcquisition.h"
#include "qvsdo/fetch/DataConsumer.h"

namespace {

using ConsumerTransferTest = qvtest::BlockFixture;

TEST_F(ConsumerTransferTest, EachChannelGetsTheBlockSamplesInOrder) {
  emulate();
  hsaiMrecacq::MultirecordAcquisition binding(session(), &bus(), boardContext());
  const uint64_t samples = 1000;
  binding.configure(2, samples, 100, 0, true, nullptr, nullptr);
  binding.initiate();
  qvfpga_test::completeRecord(session());
  qvfpga_test::completeRecord(session());
  const uint32_t fifo = qvfpga_test::acquisitionFetchFifo(session());
  // 255 bytes: chunks end inside a four-byte frame.
  qvfpga_test::grantDepth(session(), fifo, 255);
  // The binding must use the depth that was just granted.
  binding.configureFetchFifo(255);
  qvtest::FakeClock clock;

  // One cast modifier per channel.
  const std::vector<qvdatamanip::StaticCastModifier> modifiers(2);
  qvsdo::DataConsumer<short, qvdatamanip::StaticCastModifier> consumer(2, &modifiers);
  for (uint64_t record = 0; record < 2; ++record) {
    SCOPED_TRACE(record);
    // Filled with 0x5555 so that any sample left unwritten stands out.
    std::vector<short> channel0(samples, 0x5555);
    std::vector<short> channel1(samples, 0x5555);
    void* buffers[] = {channel0.data(), channel1.data()};
    // Every record gets its own destination, set before its fetch.
    consumer.setDestination(buffers, 2, samples);
    uint64_t stamps[4] = {};
    uint64_t first = 99;
    uint64_t copied = 0;
    binding.fetch(record, 0, samples, -1, 0, &consumer, &first, stamps, 4, 4, &copied);
    uint64_t channels = 0;
    uint64_t written = 0;
    consumer.getConsumedCounts(channels, written);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(channels, 2u);
    EXPECT_EQ(written, samples);
    std::vector<short> expected0;
    std::vector<short> expected1;
    for (uint64_t t = 0; t < samples; ++t) {
      // Byte `low` is the low byte and `low + 1` the high byte of a channel's sample.
      const auto code = [&](uint32_t low) {
        return static_cast<short>(qvfpga_test::acquisitionSampleByte(record, t, low) |
                                  (qvfpga_test::acquisitionSampleByte(record, t, low + 1) << 8));
      };
      expected0.push_back(code(0));
      // Channel 1 takes bytes 2 and 3 of each sample time.
      expected1.push_back(code(2));
    }
    EXPECT_EQ(channel0, expected0);
    EXPECT_EQ(channel1, expected1);
  }
  // The grant is withdrawn after the test.
  qvfpga_test::grantDepth(session(), fifo, 0);
}

}  // namespace
