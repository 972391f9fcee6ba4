// Bytes through the fetch FIFO's acquire and release against the stand-in streaming at once, next
// to the same acquire and release called on the FIFO wrapper directly.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "QvFpgaTestControl.h"
#include "errors/ApalStatus.h"
#include "qvisl/FifoFpgaHw.h"
#include "qvmrecacq/FetchFifo.h"

namespace {

// Each Stream resets all test FIFO state when it is made, so only one should be alive at a time;
// the refill hook it installs pushes the whole source block again.
struct Stream {
  // The source holds depth bytes of 0x5A; only the count matters, since the benchmarks never check
  // the contents.
  explicit Stream(size_t depth) : source(depth, 0x5A) {
    qvfpga_test::resetAll();
    qvfpga_test::setTracing(false);
    session = qvfpga_test::openSession();
    number = qvfpga_test::defineFifo(session, "acq.fetch fifo 0", qvfpga_test::Direction::TargetToHost,
                                     qvfpga_test::Element::U8);
    wrapper = std::make_unique<qvisl::FifoFpgaHw<uint8_t>>(session, number);
    // These are copied into locals so the refill lambda captures plain values rather than `this`;
    // `data` stays valid only as long as this Stream's source does.
    const uint32_t s = session;
    const uint32_t n = number;
    const uint8_t* data = source.data();
    const size_t size = source.size();
    // The block keeps the FIFO full.
    qvfpga_test::setFifoRefill(s, n, [s, n, data, size] { qvfpga_test::pushElements(s, n, data, size); });
  }
  void fill() { qvfpga_test::pushElements(session, number, source.data(), source.size()); }
  // Returns true only if the whole range [p, p + n) lies inside the ring, meaning the chunk was
  // handed out in place and not from a copy.
  bool inRing(const uint8_t* p, size_t n) const {
    const qvfpga_test::FifoRing ring = qvfpga_test::fifoRing(session, number);
    const auto* base = static_cast<const uint8_t*>(ring.data);
    return p >= base && p + n <= base + ring.bytes;
  }

  std::vector<uint8_t> source;
  uint32_t session = 0;
  uint32_t number = 0;
  std::unique_ptr<qvisl::FifoFpgaHw<uint8_t>> wrapper;
};

void report(benchmark::State& state, size_t depth, long allocations, bool copied) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * depth));
  // The allocation count is taken over the whole loop and divided by iterations; any value above 0
  // means acquire or release allocates.
  state.counters["allocs_per_chunk"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // `copied` collects failures from every iteration, and the run is marked as failed only after
  // its counters are set.
  if (copied) state.SkipWithError("a chunk did not point into the FIFO's ring");
}

void BM_FetchFifoAcquireRelease(benchmark::State& state) {
  const auto depth = static_cast<size_t>(state.range(0));
  Stream stream(depth);
  // fifo is declared after stream, so it is destroyed first and never outlives the wrapper that
  // stream owns.
  qvmrecacq::FetchFifo fifo(stream.wrapper.get());
  fifo.configure(depth);
  stream.fill();
  qvmrecacq::CurrentFetch fetch;
  bool copied = false;
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    // bytesRemaining is reset every iteration, so each acquire is asked for a full chunk of depth
    // bytes.
    fetch.bytesRemaining = depth;
    uint8_t* data = nullptr;
    const uint64_t n = fifo.acquire(fetch, 0, &data, nullptr, nullptr, nullptr);
    // The flag is sticky: one short or out-of-ring chunk in any iteration fails the whole run.
    copied = copied || n != depth || !stream.inRing(data, n);
    fifo.release(n);
  }
  report(state, depth, qvtest::allocationCount() - before, copied);
}

// Baseline: the FIFO wrapper's acquire and release, no fetch bookkeeping.
void BM_PlainAcquireRelease(benchmark::State& state) {
  const auto depth = static_cast<size_t>(state.range(0));
  Stream stream(depth);
  nQVAPALS100::tStatus status;
  size_t granted = 0;
  stream.wrapper->configure(depth, &granted, status);
  stream.wrapper->start(status);
  stream.fill();
  bool copied = false;
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    uint8_t* data = nullptr;
    size_t acquired = 0;
    size_t remaining = 0;
    stream.wrapper->acquireReadElements(&data, depth, 0, &acquired, &remaining, status);
    copied = copied || acquired != depth || !stream.inRing(data, acquired);
    stream.wrapper->releaseElements(acquired, status);
  }
  // status is read only once, after the loop, and a nonzero code is reported the same way as a
  // copied chunk.
  report(state, depth, qvtest::allocationCount() - before, copied || status.code != 0);
}

BENCHMARK(BM_FetchFifoAcquireRelease)->Arg(256)->Arg(4096)->Arg(65536)->Arg(262144);
BENCHMARK(BM_PlainAcquireRelease)->Arg(256)->Arg(4096)->Arg(65536)->Arg(262144);

}  // namespace
