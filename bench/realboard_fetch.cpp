// Host cost of the real board's fetch of one record from the emulated acquisition block (timestamp
// buffer, enabled-channel read, channel selection, timing) next to the acquisition binding's own
// fetch of the same record and a memcpy of it; the consumer copies the bytes into a record's room.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "CalRecordWriter.h"
#include "ContextTree.h"
#include "MemcpyBaseline.h"
#include "MockCommitInterface.h"
#include "Qv7391uTestControl.h"
#include "QvFpgaTestControl.h"
#include "QvVurSrvTestControl.h"
#include "RealBoardTree.h"
#include "RealBusRig.h"
#include "errors/ApalStatus.h"
#include "hardware/MoonriseBoardParts.h"
#include "hardware/MoonriseHardware.h"
#include "hardware/MoonriseHardwareFactory.h"
#include "hsaiMrecacq/MultirecordAcquisition.h"
#include "qvMoonriseHLConfig/MoonriseHLCommitInterface.h"
#include "qvifw/ContextInterface.h"
#include "qvifw/SubsystemMap.h"
#include "qvsdo/fetch/DataConsumerInterface.h"
#include "qvsdo/fetch/FetchItem.h"
#include "qvsdo/fetch/WaveformInfo.h"
#include "rocout/session/RoCoSessionNull.h"

namespace {

constexpr uint64_t kBytesPerTime = 4;  // two channels of 16 bits

class KeepingConsumer : public qvsdo::DataConsumerInterface {
 public:
  explicit KeepingConsumer(uint64_t recordBytes) : record(recordBytes) {}
  void setDestination(void* const*, uint64_t, uint64_t) override {
    samples = 0;
    record.restart();
  }
  void getConsumedCounts(uint64_t& channels, uint64_t& converted) const override {
    channels = 2;
    converted = samples;
  }
  uint64_t consume(const uint8_t* data, uint64_t length, uint64_t) override {
    record.keep(data, length);
    samples += length / kBytesPerTime;
    return length / kBytesPerTime;
  }
  qvbench::RecordDestination record;
  uint64_t samples = 0;
};

// The real parts, but a recording commit interface: the hardware configuration is not what is
// measured here.
class BenchParts : public qv7391API::MoonriseBoardParts {
 public:
  std::unique_ptr<qvMoonriseHLConfig::MoonriseHLCommitInterface> makeCommit(qvifw::InstructionTarget&,
                                                                            qvifw::ContextInterface&,
                                                                            const std::string&,
                                                                            uint32_t) override {
    return std::make_unique<qvtest::MockCommitInterface>();
  }
};

// The stand-ins serving one board with a record of `times` sample times acquired.
struct World {
  World() {
    qvfpga_test::setTracing(false);
    qvfpga_test::AcquisitionBlockSetup setup;
    setup.traits.memorySize = uint64_t{1} << 30;
    qvfpga_test::emulateAcquisitionBlock(rig.session(), setup);
    tree = std::make_unique<qvtest::ContextTree>(qvtest::realBoardTree());
    rig.serve(*tree);
    qvtest::resetSampleDevice();
    qv7391u_test::setLogging(false);
  }

  qvtest::RealBusRig rig;
  std::unique_ptr<qvtest::ContextTree> tree;
};

void BM_BoardFetch(benchmark::State& state) {
  const auto bytes = static_cast<uint64_t>(state.range(0));
  const uint64_t times = bytes / kBytesPerTime;
  World world;
  auto board = qv7391API::MoonriseHardwareFactory::create("RIO0", "default.yqbitx", false,
                                                          std::make_shared<rocout::RoCoSessionNull>(), "Dev1",
                                                          std::make_shared<BenchParts>());
  board->commitRecords(1, times, 0, true, 0x3, 0);
  board->initiateAcquisition();
  qvfpga_test::completeRecord(world.rig.session());

  qvsdo::FetchParameters parameters;
  parameters.numberOfSamples = times;
  parameters.relativeTo = qvsdo::kFetchRelativeToStart;
  parameters.decimatedSampleRate = 1e9;
  std::vector<qvsdo::ChannelReadPointer> readPointers(2);
  std::vector<int16_t> first(times), second(times);
  void* const buffers[2] = {first.data(), second.data()};
  qvsdo::WaveformInfo infos[2];
  qvsdo::WaveformInfo* const infoPointers[2] = {&infos[0], &infos[1]};
  KeepingConsumer consumer(bytes);
  // The first fetch makes the block's bytes of the record, which later ones copy (the stand-in's
  // work, outside the loop).
  qvsdo::FetchItem warmUp(0, parameters, &readPointers, 0x3, buffers, infoPointers, nullptr, &consumer);
  board->fetch(warmUp, -1);
  for (auto _ : state) {
    qvsdo::FetchItem item(0, parameters, &readPointers, 0x3, buffers, infoPointers, nullptr, &consumer);
    board->fetch(item, -1);
    benchmark::DoNotOptimize(infos[0].startTime);
    benchmark::DoNotOptimize(consumer.record.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Baseline: the acquisition binding's fetch of the same record into the same consumer, with no
// channel selection, timestamp decoding or timing.
void BM_BoardFetchBaseline(benchmark::State& state) {
  const auto bytes = static_cast<uint64_t>(state.range(0));
  const uint64_t times = bytes / kBytesPerTime;
  World world;
  nQVAPALS100::tStatus status;
  qvifw::SubsystemMap map(world.rig.bus(), status);
  qvifw::ContextInterface* board = map.getContext(0, status)->findChild(2000, 0, status);
  hsaiMrecacq::MultirecordAcquisition binding(world.rig.session(), &world.rig.bus(), board);
  binding.configure(1, times, 0, 0, true, nullptr, nullptr);
  binding.initiate();
  qvfpga_test::completeRecord(world.rig.session());
  KeepingConsumer consumer(bytes);
  uint64_t stamps[4] = {};
  uint64_t firstSampleOfWarmUp = 0;
  uint64_t copiedOfWarmUp = 0;
  binding.fetch(0, 0, times, -1, 0, &consumer, &firstSampleOfWarmUp, stamps, 4, 4, &copiedOfWarmUp);
  for (auto _ : state) {
    uint64_t firstSample = 0;
    uint64_t copied = 0;
    binding.fetch(0, 0, times, -1, 0, &consumer, &firstSample, stamps, 4, 4, &copied);
    benchmark::DoNotOptimize(firstSample);
    benchmark::DoNotOptimize(consumer.record.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void RecordSizes(benchmark::internal::Benchmark* b) {
  for (const int64_t bytes : {int64_t{1} << 10, int64_t{1} << 16, int64_t{1} << 20}) b->Arg(bytes);
  b->Unit(benchmark::kMicrosecond);
}

void BM_BoardFetchBaselineMemcpy(benchmark::State& state) { qvbench::memcpyOfTheRecord(state); }

BENCHMARK(BM_BoardFetch)->Apply(RecordSizes);
BENCHMARK(BM_BoardFetchBaseline)->Apply(RecordSizes);
BENCHMARK(BM_BoardFetchBaselineMemcpy)->Apply(RecordSizes);

}  // namespace
