// Host cost of the register bus against the in-memory FPGA answering at once, each beside its
// baseline: the same FPGA library calls made directly (the same words in the same batches, one
// status poll per handshake phase), with no bus in between.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "QvFpga.h"
#include "QvFpgaTestControl.h"
#include "RealBusRig.h"
#include "errors/ApalStatus.h"
#include "qvifw/fifoRegBus/FIFORegBus.h"

namespace {

struct Bench {
  Bench() : session(rig.session()), bus(&rig.bus()) {
    qvfpga_test::setTracing(false);
    qvfpga_test::defineTarget(session, 0);
  }
  uint64_t fifoCalls() const { return qvfpga_test::fifoInfo(session, rig.resources().fifo).transfers; }

  qvtest::RealBusRig rig;
  uint32_t session;
  qvifw::FIFORegBus* bus;
};

void report(benchmark::State& state, uint64_t instructions, uint64_t fifoCalls) {
  const double total = static_cast<double>(state.iterations()) * static_cast<double>(instructions);
  state.SetItemsProcessed(static_cast<int64_t>(total));
  state.counters["fifo_calls_per_instr"] = static_cast<double>(fifoCalls) / total;
  state.counters["time_per_instr"] =
      benchmark::Counter(static_cast<double>(instructions),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Arguments of every benchmark here: instruction count, words per instruction (1 or 2).
std::vector<qvifw::WriteInstruction> benchWrites(const benchmark::State& state) {
  const auto count = static_cast<uint64_t>(state.range(0));
  const bool wide = state.range(1) == 2;
  std::vector<qvifw::WriteInstruction> writes;
  for (uint64_t i = 0; i < count; ++i) {
    writes.push_back({0, wide ? 0x10000 + i : i % 0x10000, wide ? (i << 32) | 0x100000000ull : i});
  }
  return writes;
}

std::vector<qvifw::ReadInstruction> benchReads(const benchmark::State& state) {
  const auto count = static_cast<uint64_t>(state.range(0));
  const bool wide = state.range(1) == 2;
  std::vector<qvifw::ReadInstruction> reads;
  for (uint64_t i = 0; i < count; ++i) reads.push_back({0, wide ? 0x10000 + i : i % 0x10000});
  return reads;
}

// Arguments: instruction count, words per instruction (1 or 2). The last write is acknowledged.
void BM_WriteMany(benchmark::State& state) {
  Bench b;
  const auto count = static_cast<uint64_t>(state.range(0));
  const std::vector<qvifw::WriteInstruction> writes = benchWrites(state);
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
  const std::vector<qvifw::ReadInstruction> reads = benchReads(state);
  std::vector<uint64_t> values(count);
  const uint64_t calls = b.fifoCalls();
  for (auto _ : state) {
    nQVAPALS100::tStatus st;
    b.bus->readMany(reads.data(), count, values.data(), st, 1000);
    if (st.code != 0) state.SkipWithError("bus failure");
  }
  report(state, count, b.fifoCalls() - calls);
}

// The instruction words as the bus sends them: an extension word first when the address or the
// value needs more bits; the last instruction acknowledged when `acknowledged`.
uint64_t word(uint64_t op, uint64_t address16, uint64_t value32) {
  return op << 56 | (address16 & 0xFFFF) << 40 | (value32 & 0xFFFFFFFF) << 8;
}

std::vector<uint64_t> writeWords(const std::vector<qvifw::WriteInstruction>& writes) {
  std::vector<uint64_t> words;
  for (size_t i = 0; i < writes.size(); ++i) {
    const qvifw::WriteInstruction& w = writes[i];
    if (w.address > 0xFFFF || w.value > 0xFFFFFFFF)
      words.push_back(word(0x04, w.address >> 16, w.value >> 32));
    words.push_back(word(i + 1 == writes.size() ? 0x01 : 0x00, w.address, w.value));
  }
  return words;
}

std::vector<uint64_t> readWords(const std::vector<qvifw::ReadInstruction>& reads) {
  std::vector<uint64_t> words;
  for (const qvifw::ReadInstruction& r : reads) {
    if (r.address > 0xFFFF) words.push_back(word(0x06, r.address >> 16, 0));
    words.push_back(word(0x02, r.address, 0));
  }
  return words;
}

// Batches of at most 255 words (256 when the last instruction needs two), as the bus makes them.
bool sendDirect(const Bench& b, const std::vector<uint64_t>& words) {
  size_t remaining = 0;
  for (size_t at = 0; at < words.size();) {
    size_t n = std::min<size_t>(255, words.size() - at);
    if (at + n < words.size() && (words[at + n - 1] >> 56) >= 0x04) ++n;  // keep an extension with its word
    if (QvFpgaDll_WriteFifoU64(b.session, b.rig.resources().fifo, &words[at], n, 1000, &remaining) < 0)
      return false;
    at += n;
  }
  return true;
}

// One handshake cycle: poll for the answer, take it, poll until it is gone, (read), back to idle.
bool handshakeDirect(const Bench& b, uint32_t answerBit, uint32_t take, uint64_t* value) {
  uint32_t bits = 0;
  if (QvFpgaDll_ReadU32(b.session, b.rig.resources().status, &bits) < 0 || (bits & answerBit) == 0)
    return false;
  QvFpgaDll_WriteU32(b.session, b.rig.resources().control, take);
  if (QvFpgaDll_ReadU32(b.session, b.rig.resources().status, &bits) < 0 || (bits & answerBit) != 0)
    return false;
  if (value != nullptr) QvFpgaDll_ReadU64(b.session, b.rig.resources().data, value);
  return QvFpgaDll_WriteU32(b.session, b.rig.resources().control, 0) >= 0;
}

void BM_WriteManyBaseline(benchmark::State& state) {
  Bench b;
  const auto count = static_cast<uint64_t>(state.range(0));
  const std::vector<qvifw::WriteInstruction> writes = benchWrites(state);
  const std::vector<uint64_t> words = writeWords(writes);
  const uint64_t calls = b.fifoCalls();
  for (auto _ : state) {
    if (!sendDirect(b, words) || !handshakeDirect(b, 2, 2, nullptr)) state.SkipWithError("bus failure");
  }
  report(state, count, b.fifoCalls() - calls);
}

void BM_ReadManyBaseline(benchmark::State& state) {
  Bench b;
  const auto count = static_cast<uint64_t>(state.range(0));
  const std::vector<qvifw::ReadInstruction> reads = benchReads(state);
  const std::vector<uint64_t> words = readWords(reads);
  std::vector<uint64_t> values(count);
  const uint64_t calls = b.fifoCalls();
  for (auto _ : state) {
    bool ok = sendDirect(b, words);
    for (uint64_t i = 0; i < count && ok; ++i) ok = handshakeDirect(b, 1, 1, &values[i]);
    if (!ok) state.SkipWithError("bus failure");
  }
  benchmark::DoNotOptimize(values.data());
  report(state, count, b.fifoCalls() - calls);
}

void counts(benchmark::internal::Benchmark* bench) {
  for (int64_t words : {1, 2}) {
    for (int64_t count : {1, 255, 300, 10000}) bench->Args({count, words});
  }
}

BENCHMARK(BM_WriteMany)->Apply(counts);
BENCHMARK(BM_WriteManyBaseline)->Apply(counts);
BENCHMARK(BM_ReadMany)->Apply(counts);
BENCHMARK(BM_ReadManyBaseline)->Apply(counts);

}  // namespace
