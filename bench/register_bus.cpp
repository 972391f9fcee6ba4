// Host cost of the register bus against the in-memory FPGA answering at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "QvFpgaTestControl.h"
#include "errors/ApalStatus.h"
#include "qvifw/fifoRegBus/FIFORegBus.h"
#include "qvisl/BitfileVurShared.h"
#include "qvisl/FifoFpgaHw.h"
#include "qvisl/RegisterFpgaHw.h"

namespace {

struct Bench {
  Bench() {
    qvfpga_test::resetAll();
    qvfpga_test::setTracing(false);
    session = qvfpga_test::openSession();
    qvfpga_test::defineTarget(session, 0);
    qvisl::BitfileVurShared bitfile(session);
    control = std::make_unique<qvisl::RegisterFpgaHw<uint32_t>>(
        session, bitfile.findResource("fifo reg bus ctrl 0", 15));
    status = std::make_unique<qvisl::RegisterFpgaHw<uint32_t>>(
        session, bitfile.findResource("fifo reg bus status 0", 6));
    data = std::make_unique<qvisl::RegisterFpgaHw<uint64_t>>(session,
                                                             bitfile.findResource("fifo reg bus data 0", 8));
    fifoNumber = bitfile.findResource("reg.host instruction fifo 0", 53);
    fifo = std::make_unique<qvisl::FifoFpgaHw<uint64_t>>(session, fifoNumber);
    nQVAPALS100::tStatus st;
    bus = std::make_unique<qvifw::FIFORegBus>(*control, *status, *data, *fifo, st);
    bus->reset(st);
  }
  uint64_t fifoCalls() const { return qvfpga_test::fifoInfo(session, fifoNumber).transfers; }

  uint32_t session = 0;
  uint32_t fifoNumber = 0;
  std::unique_ptr<qvisl::RegisterFpgaHw<uint32_t>> control, status;
  std::unique_ptr<qvisl::RegisterFpgaHw<uint64_t>> data;
  std::unique_ptr<qvisl::FifoFpgaHw<uint64_t>> fifo;
  std::unique_ptr<qvifw::FIFORegBus> bus;
};

void report(benchmark::State& state, uint64_t instructions, uint64_t fifoCalls) {
  const double total = static_cast<double>(state.iterations()) * static_cast<double>(instructions);
  state.SetItemsProcessed(static_cast<int64_t>(total));
  state.counters["fifo_calls_per_instr"] = static_cast<double>(fifoCalls) / total;
  state.counters["time_per_instr"] =
      benchmark::Counter(static_cast<double>(instructions),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Arguments: instruction count, words per instruction (1 or 2). The last write is acknowledged.
void BM_WriteMany(benchmark::State& state) {
  Bench b;
  const auto count = static_cast<uint64_t>(state.range(0));
  const bool wide = state.range(1) == 2;
  std::vector<qvifw::WriteInstruction> writes;
  for (uint64_t i = 0; i < count; ++i) {
    writes.push_back({0, wide ? 0x10000 + i : i % 0x10000, wide ? (i << 32) | 0x100000000ull : i});
  }
  const uint64_t calls = b.fifoCalls();
  for (auto _ : state) {
    nQVAPALS100::tStatus st;
    b.bus->writeMany(writes.data(), count, 1, st, 1000);
    if (st.code != 0) state.SkipWithError("bus failure");
  }
  report(state, count, b.fifoCalls() - calls);
}

// Arguments: read count, words per instruction (1 or 2).
void BM_ReadMany(benchmark::State& state) {
  Bench b;
  const auto count = static_cast<uint64_t>(state.range(0));
  const bool wide = state.range(1) == 2;
  std::vector<qvifw::ReadInstruction> reads;
  for (uint64_t i = 0; i < count; ++i) reads.push_back({0, wide ? 0x10000 + i : i % 0x10000});
  std::vector<uint64_t> values(count);
  const uint64_t calls = b.fifoCalls();
  for (auto _ : state) {
    nQVAPALS100::tStatus st;
    b.bus->readMany(reads.data(), count, values.data(), st, 1000);
    if (st.code != 0) state.SkipWithError("bus failure");
  }
  report(state, count, b.fifoCalls() - calls);
}

void counts(benchmark::internal::Benchmark* bench) {
  for (int64_t words : {1, 2}) {
    for (int64_t count : {1, 255, 300, 10000}) bench->Args({count, words});
  }
}

BENCHMARK(BM_WriteMany)->Apply(counts);
BENCHMARK(BM_ReadMany)->Apply(counts);

}  // namespace
