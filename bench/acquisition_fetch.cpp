// Fetching records from the emulated acquisition block through the engine into a consumer that
// copies the bytes into a record's room, next to the same request streamed through the FIFO
// wrapper directly into the same room, and a memcpy of the record.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "MemcpyBaseline.h"
#include "QvFpgaTestControl.h"
#include "RealBusRig.h"
#include "ScaledConversionLoop.h"
#include "errors/ApalStatus.h"
#include "hsaiMrecacq/MultirecordAcquisition.h"
#include "qvifw/ContextInterface.h"
#include "qvifw/SubsystemMap.h"
#include "qvisl/FifoFpgaHw.h"
#include "qvmrecacq/CommandControl.h"
#include "qvmrecacq/DataConsumerStrategyInterface.h"
#include "qvmrecacq/HWControl.h"
#include "qvmrecacq/SettingsCalculator.h"
#include "qvsdo/fetch/DataConsumer.h"

namespace {

// Sizes from the benchmark arguments are turned into times by this divisor: 1 MiB gives 262144
// times, and 400000 bytes give 100000 times per channel.
constexpr uint64_t kBytesPerTime = 4;  // two channels of 16 bits

// Copies every chunk it is handed into one record's room and reports the whole length as consumed;
// the chunk count it keeps is the divisor for the per-chunk allocation and bus-transfer counters.
class KeepingConsumer : public qvmrecacq::DataConsumerStrategyInterface {
 public:
  explicit KeepingConsumer(uint64_t recordBytes) : record(recordBytes) {}
  uint64_t consume(const uint8_t* data, uint64_t length, uint64_t) override {
    record.keep(data, length);
    ++chunks;
    return length;
  }
  qvbench::RecordDestination record;
  uint64_t chunks = 0;
};

// One record of `bytes` acquired by the block, the binding configured over it.
struct Acquired {
  // Sets up the emulated block with 1 GiB of memory, builds the subsystem map over the rig's bus,
  // finds the board's context, then configures, sizes the fetch FIFO, initiates and completes one
  // record of `times` samples, in that order, before anything is fetched.
  Acquired(uint64_t bytes, uint64_t depth) : times(bytes / kBytesPerTime) {
    qvfpga_test::setTracing(false);
    qvfpga_test::AcquisitionBlockSetup setup;
    setup.traits.memorySize = uint64_t{1} << 30;
    qvfpga_test::emulateAcquisitionBlock(rig.session(), setup);
    nQVAPALS100::tStatus st;
    map = std::make_unique<qvifw::SubsystemMap>(rig.bus(), st);
    board = map->getContext(0, st)->findChild(2000, 0, st);
    binding = std::make_unique<hsaiMrecacq::MultirecordAcquisition>(rig.session(), &rig.bus(), board);
    binding->configure(1, times, 0, 0, true, nullptr, nullptr);
    binding->configureFetchFifo(depth);
    binding->initiate();
    qvfpga_test::completeRecord(rig.session());
    // Looked up by name once so that busTransfers can read its running transfer count.
    instructionFifo = qvfpga_test::findResource(rig.session(), "reg.host instruction fifo 0");
    // The block makes a request's bytes once and keeps them for the next request of the same data:
    // made here, so that the loops time fetches, not that first making.
    KeepingConsumer warmUp(bytes);
    qvmrecacq::FetchChunk chunk;
    binding->engine()->requestRecordData(0, 0, times, {});
    binding->engine()->readRequestIntoConsumer(-1, &warmUp, &chunk);
  }
  // A running total; callers take the difference between a reading before and after their loop.
  uint64_t busTransfers() const { return qvfpga_test::fifoInfo(rig.session(), instructionFifo).transfers; }

  uint64_t times;
  qvtest::RealBusRig rig;
  std::unique_ptr<qvifw::SubsystemMap> map;
  qvifw::ContextInterface* board = nullptr;
  std::unique_ptr<hsaiMrecacq::MultirecordAcquisition> binding;
  uint32_t instructionFifo = 0;
};

// Arguments are (FIFO depth, record bytes); the record is acquired and warmed up once, and each
// iteration requests and reads the whole record again into the same consumer.
void BM_FetchIntoConsumer(benchmark::State& state) {
  const auto depth = static_cast<uint64_t>(state.range(0));
  const auto bytes = static_cast<uint64_t>(state.range(1));
  Acquired a(bytes, depth);
  qvmrecacq::HWControl& engine = *a.binding->engine();
  KeepingConsumer consumer(bytes);
  qvmrecacq::FetchChunk chunk;
  // Both snapshots are taken after setup and warm-up, so the counters cover only the timed loop's
  // fetches.
  const long allocations = qvtest::allocationCount();
  const uint64_t transfers = a.busTransfers();
  for (auto _ : state) {
    engine.requestRecordData(0, 0, a.times, {});
    engine.readRequestIntoConsumer(-1, &consumer, &chunk);
    benchmark::DoNotOptimize(consumer.record.data());
  }
  const double chunks = static_cast<double>(consumer.chunks);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  // Allocations and bus transfers are averaged over every chunk of every iteration: for example 1
  // MiB records read in 4096-byte chunks give about 256 chunks per iteration.
  state.counters["allocs_per_chunk"] = static_cast<double>(qvtest::allocationCount() - allocations) / chunks;
  state.counters["bus_transfers_per_chunk"] = static_cast<double>(a.busTransfers() - transfers) / chunks;
}

// Baseline: the same request written through the command control and its bytes acquired, copied
// into a record's room and released on the FIFO wrapper, with no waits, status or bookkeeping.
void BM_PlainFetch(benchmark::State& state) {
  const auto depth = static_cast<uint64_t>(state.range(0));
  const auto bytes = static_cast<uint64_t>(state.range(1));
  Acquired a(bytes, depth);
  nQVAPALS100::tStatus st;
  // The command control and the FIFO wrappers below are built straight from the emulated block's
  // resources, bypassing the engine.
  qvifw::ContextInterface* block = a.board->findChild(100, 0, st);
  qvmrecacq::CommandControl control(*block, a.rig.bus(), st);
  qvmrecacq::HardwareTraits traits;
  // The traits supply memoryUnitsPerTime, which scales the request: the request's size is the
  // record's times multiplied by it.
  control.getTraits(traits, st, false);
  qvisl::FifoFpgaHw<uint8_t> fifo(a.rig.session(), qvfpga_test::acquisitionFetchFifo(a.rig.session()));
  qvisl::FifoFpgaHw<uint64_t> status(a.rig.session(), qvfpga_test::acquisitionStatusFifo(a.rig.session()));
  const uint64_t units = traits.memoryUnitsPerTime;
  qvbench::RecordDestination record(bytes);
  for (auto _ : state) {
    control.writeFetchRequest({0, 0, a.times * units, 0, 0, 0, 0}, st);
    uint64_t left = bytes;
    while (left > 0) {
      uint8_t* data = nullptr;
      size_t got = 0;
      size_t remaining = 0;
      // Each acquire asks for at most `depth` bytes, the FIFO's configured size, so a 64 MiB
      // record through a 256-byte FIFO takes at least 262144 acquire and release pairs.
      fifo.acquireReadElements(&data, std::min(left, depth), 0, &got, &remaining, st);
      record.keep(data, got);
      fifo.releaseElements(got, st);
      left -= got;
      // Stops on an error or an empty read so the loop cannot spin without progress; the bytes
      // already kept stay in the record.
      if (st.code != 0 || got == 0) break;
    }
    uint64_t answer[2];
    size_t remaining = 0;
    // Two words are read from the status FIFO after the record's data; their contents are not
    // inspected.
    status.read(answer, 2, 0, &remaining, st);
    benchmark::DoNotOptimize(record.data());
  }
  // Only the status left by the last call is checked, after the timing has ended.
  if (st.code != 0) state.SkipWithError("plain fetch failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Four depths times three sizes (1 KiB, 1 MiB, 64 MiB) give twelve runs per benchmark it is
// applied to.
void FetchArguments(benchmark::internal::Benchmark* b) {
  for (const int64_t depth : {256, 4096, 65536, 262144}) {
    for (const int64_t bytes : {int64_t{1} << 10, int64_t{1} << 20, int64_t{64} << 20})
      b->Args({depth, bytes});
  }
  b->Unit(benchmark::kMicrosecond);
}

// Takes a single argument, the record's bytes, matching the three sizes used by the fetch rows.
void BM_FetchIntoConsumerBaselineMemcpy(benchmark::State& state) { qvbench::memcpyOfTheRecord(state); }

BENCHMARK(BM_FetchIntoConsumer)->Apply(FetchArguments);
BENCHMARK(BM_PlainFetch)->Apply(FetchArguments);
BENCHMARK(BM_FetchIntoConsumerBaselineMemcpy)
    ->Arg(int64_t{1} << 10)
    ->Arg(int64_t{1} << 20)
    ->Arg(int64_t{64} << 20)
    ->Unit(benchmark::kMicrosecond);

// The fetch road's second row: the same record fetched into the double consumer of a
// two-channel group, beside the plain scaled loop over a copy of the record's codes and the fetch
// into the keeping consumer above.
constexpr double kGain[] = {3.0e-5, 6.0e-5};
// Shared by the double consumer and the plain loop, so both produce the same doubles from the same
// codes.
constexpr double kOffset[] = {0.0, -0.01};

void BM_FetchIntoDoubleConsumer(benchmark::State& state) {
  const auto depth = static_cast<uint64_t>(state.range(0));
  const auto bytes = static_cast<uint64_t>(state.range(1));
  Acquired a(bytes, depth);
  qvmrecacq::HWControl& engine = *a.binding->engine();
  const std::vector<qvsdo::ScalingCoefficients> scaling{{kGain[0], kOffset[0]}, {kGain[1], kOffset[1]}};
  qvsdo::DataConsumer<double, qvsdo::ScalingCoefficients> consumer(2, &scaling);
  std::vector<double> channel0(a.times, 1.0);
  std::vector<double> channel1(a.times, 1.0);
  void* buffers[] = {channel0.data(), channel1.data()};
  qvmrecacq::FetchChunk chunk;
  for (auto _ : state) {
    // The destination is set again before each request, so every iteration writes the record from
    // the start of both channel buffers.
    consumer.setDestination(buffers, 2, a.times);
    engine.requestRecordData(0, 0, a.times, {});
    engine.readRequestIntoConsumer(-1, &consumer, &chunk);
  }
  uint64_t channels = 0;
  uint64_t samples = 0;
  consumer.getConsumedCounts(channels, samples);
  // The consumer's counts must show the full record per channel; otherwise the row is marked
  // failed instead of reporting a speed for a partial fetch.
  if (samples != a.times) state.SkipWithError("the record did not reach the buffers");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  // Items are samples over both channels: a 10^5-time record counts 200000 items per iteration.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * a.times * 2));
}

void BM_FetchIntoDoubleConsumerBaseline(benchmark::State& state) {
  // Only the size argument is used; the depth argument exists so this row pairs with the fetch row
  // of the same arguments.
  const auto bytes = static_cast<uint64_t>(state.range(1));
  const uint64_t times = bytes / kBytesPerTime;
  std::vector<int16_t> codes(times * 2);
  // Interleaved codes for two channels, filled once outside the timing with a varying pattern
  // rather than constant values.
  for (uint64_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<int16_t>(i * 40503u);
  std::vector<double> channel0(times, 1.0);
  std::vector<double> channel1(times, 1.0);
  double* out[] = {channel0.data(), channel1.data()};
  for (auto _ : state) {
    qvbench::scaledConversionLoop(codes.data(), times, 2, out, kGain, kOffset);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * times * 2));
}

// 10^5 and 10^7 samples per channel in 64 KiB and 1 MiB chunks.
void ConsumerRoadArguments(benchmark::internal::Benchmark* b) {
  for (const int64_t depth : {int64_t{64} << 10, int64_t{1} << 20}) {
    // At four bytes per time, 400000 and 40000000 bytes are the 10^5 and 10^7 samples per channel.
    for (const int64_t bytes : {int64_t{400000}, int64_t{40000000}}) b->Args({depth, bytes});
  }
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FetchIntoDoubleConsumer)->Apply(ConsumerRoadArguments);
BENCHMARK(BM_FetchIntoDoubleConsumerBaseline)->Apply(ConsumerRoadArguments);
// Registered a second time with these arguments so the keeping-consumer fetch appears beside the
// double-consumer rows of the same sizes.
BENCHMARK(BM_FetchIntoConsumer)->Apply(ConsumerRoadArguments);

// Fixed inputs for both settings benchmarks: 100 records of 100000 samples with 1001 pretrigger
// samples.
qvmrecacq::AcquisitionParameters parameters() {
  qvmrecacq::AcquisitionParameters p;
  p.numberOfRecords = 100;
  p.numberOfSamples = 100000;
  p.pretriggerSamples = 1001;
  p.finiteSamples = p.finiteRecords = 1;
  p.readGrantTime = p.writeGrantTime = 100;
  return p;
}

// The traits the calculator is constructed from; the copy baseline does not use them.
qvmrecacq::HardwareTraits traits() {
  qvmrecacq::HardwareTraits t;
  t.memorySize = uint64_t{1} << 30;
  t.memoryWordSize = 64;
  t.memoryUnitsPerTime = 32;
  t.memoryTrait24 = 4;
  return t;
}

// The same parameters are computed every iteration, so the timing is of compute alone with no
// change in input.
void BM_SettingsCalculatorCompute(benchmark::State& state) {
  const qvmrecacq::SettingsCalculator calculator(traits());
  const qvmrecacq::AcquisitionParameters p = parameters();
  qvmrecacq::DerivedParameters derived;
  qvmrecacq::AcquisitionSettings settings;
  for (auto _ : state) {
    calculator.compute(p, true, derived, settings);
    benchmark::DoNotOptimize(settings);
  }
}

// Baseline: filling the same two records by copying, without any rule or layout.
void BM_SettingsCopy(benchmark::State& state) {
  const qvmrecacq::AcquisitionParameters p = parameters();
  qvmrecacq::DerivedParameters derived;
  qvmrecacq::AcquisitionSettings settings;
  for (auto _ : state) {
    // Assigns only the AcquisitionParameters base part of `derived`, copying the parameters over
    // without touching any members DerivedParameters adds.
    static_cast<qvmrecacq::AcquisitionParameters&>(derived) = p;
    settings.numberOfRecords = p.numberOfRecords;
    settings.pretriggerSamples = p.pretriggerSamples;
    benchmark::DoNotOptimize(derived);
    benchmark::DoNotOptimize(settings);
  }
}

BENCHMARK(BM_SettingsCalculatorCompute);
BENCHMARK(BM_SettingsCopy);

}  // namespace
