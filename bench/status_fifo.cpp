// Decoding the acquisition block's status FIFO against the stand-in answering at once, next to a
// plain read of the same elements.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "QvFpgaTestControl.h"
#include "RealBusRig.h"
#include "errors/ApalStatus.h"
#include "qvifw/ContextInterface.h"
#include "qvifw/SubsystemMap.h"
#include "qvisl/FifoFpgaHw.h"
#include "qvmrecacq/AcquisitionStatusProcessor.h"
#include "qvmrecacq/CommandControl.h"
#include "qvmrecacq/TransitionableCommandControl.h"

namespace {

// Set-up order matters: the command control is built on the acquisition block, its settings are
// written to the hardware, and only then are the desired settings and traits handed to the
// processor. After that come prepare, start and initiate, and one record-begin batch is decoded.
// The same status object passes through every set-up call, and ok is read from it at the end.
struct Engine {
  Engine() {
    qvfpga_test::setTracing(false);
    qvfpga_test::emulateAcquisitionBlock(rig.session());
    nQVAPALS100::tStatus st;
    map = std::make_unique<qvifw::SubsystemMap>(rig.bus(), st);
    // The block is reached by two findChild steps from the map's first context, and the command
    // control is built on the block it finds.
    qvifw::ContextInterface* block = map->getContext(0, st)->findChild(2000, 0, st)->findChild(100, 0, st);
    control = std::make_unique<qvmrecacq::CommandControl>(*block, rig.bus(), st);
    wrapper = std::make_unique<qvmrecacq::TransitionableCommandControl>(control.get());
    fifoNumber = qvfpga_test::acquisitionStatusFifo(rig.session());
    fifo = std::make_unique<qvisl::FifoFpgaHw<uint64_t>>(rig.session(), fifoNumber);
    // The processor keeps pointers to the wrapper, the FIFO and the four containers owned by this
    // struct, so all of them must outlive it.
    processor = std::make_unique<qvmrecacq::AcquisitionStatusProcessor>(wrapper.get(), fifo.get(), &pending,
                                                                        &results, &ring, &stamps);
    qvmrecacq::AcquisitionSettings s;
    s.recordSlotCount = 4;
    s.recordAreaWords = 64;
    s.numberOfRecords = 1;
    s.finiteSamples = s.finiteRecords = 1;
    s.posttriggerSamples = 100;
    control->setAcquisitionSettings(s, st);
    control->writeAll(st, true);
    processor->setEngineSettings(control->desiredSettings());
    qvmrecacq::HardwareTraits traits;
    control->getTraits(traits, st, false);
    processor->setTraits(traits);
    // Four entries each, the same count as recordSlotCount set above.
    ring.assign(4, {});
    stamps.assign(4, {});
    // The largest batch registered below is 100000 elements, the same count.
    processor->setStatusFifoDepth(25000);  // 100000 elements
    processor->prepare();
    control->start(st);
    processor->initiate();
    // The record in progress that every batch updates.
    const uint64_t begin[] = {2, 0, 7, 100ull << 32, 6, 0};
    push(begin, 6);
    // Decoding here consumes the begin record before any benchmark pushes its own batch.
    processor->decodeStatus();
    ok = st.code == 0;
  }

  // Appends the elements to the emulated FIFO selected by fifoNumber in the rig's session.
  void push(const uint64_t* elements, size_t count) {
    qvfpga_test::pushElements(rig.session(), fifoNumber, elements, count);
  }

  qvtest::RealBusRig rig;
  std::unique_ptr<qvifw::SubsystemMap> map;
  std::unique_ptr<qvmrecacq::CommandControl> control;
  std::unique_ptr<qvmrecacq::TransitionableCommandControl> wrapper;
  uint32_t fifoNumber = 0;
  std::unique_ptr<qvisl::FifoFpgaHw<uint64_t>> fifo;
  qvmrecacq::PendingRequestQueue pending;
  qvmrecacq::RequestResultQueue results;
  qvmrecacq::RecordRing ring;
  qvmrecacq::TimestampStore stamps;
  // Declared last so it is destroyed first, before the containers, FIFO and wrapper it points at.
  std::unique_ptr<qvmrecacq::AcquisitionStatusProcessor> processor;
  bool ok = false;
};

// Write-position and trigger messages, as a running record reports them.
std::vector<uint64_t> batch(size_t elements) {
  // Elements come in pairs: the even slot alternates 5 and 6 by pair index, and the odd slot holds
  // i*16. For 6 elements this gives {5,0,6,32,5,64}. An odd count would leave the last element
  // zero, but every registered size is even.
  std::vector<uint64_t> v(elements);
  for (size_t i = 0; i + 1 < elements; i += 2) {
    v[i] = (i / 2) % 2 == 0 ? 5 : 6;
    v[i + 1] = i * 16;
  }
  return v;
}

void report(benchmark::State& state, size_t elements, long allocations) {
  // An item is one pair, so 100 elements count as 50 items per iteration.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (elements / 2)));
  // This is the raw total over all iterations, not a per-call average.
  state.counters["allocs_after_first_batch"] = static_cast<double>(allocations);
}

void BM_DecodeStatus(benchmark::State& state) {
  Engine e;
  // When the skip comes before the loop, the timed loop does not run.
  if (!e.ok) state.SkipWithError("engine set-up failed");
  const auto elements = static_cast<size_t>(state.range(0));
  const std::vector<uint64_t> v = batch(elements);
  e.push(v.data(), v.size());
  // Decoding once here keeps that first growth out of the allocation count taken next.
  e.processor->decodeStatus();  // sizes the status buffer
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    e.push(v.data(), v.size());
    benchmark::DoNotOptimize(e.processor->decodeStatus());
  }
  report(state, elements, qvtest::allocationCount() - before);
}

// Baseline: the same elements pushed and read into a reused buffer, nothing decoded.
void BM_PlainStatusRead(benchmark::State& state) {
  Engine e;
  if (!e.ok) state.SkipWithError("engine set-up failed");
  const auto elements = static_cast<size_t>(state.range(0));
  const std::vector<uint64_t> v = batch(elements);
  std::vector<uint64_t> buffer(elements);
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    e.push(v.data(), v.size());
    nQVAPALS100::tStatus st;
    size_t waiting = 0;
    // A read of zero elements only reports how many are waiting.
    e.fifo->read(buffer.data(), 0, 0, &waiting, st);
    // The waiting count is rounded down to whole pairs: 7 waiting gives a read of 6.
    e.fifo->read(buffer.data(), waiting & ~size_t{1}, 0, &waiting, st);
    benchmark::DoNotOptimize(buffer.data());
  }
  report(state, elements, qvtest::allocationCount() - before);
}

void BM_CollectStatus(benchmark::State& state) {
  Engine e;
  if (!e.ok) state.SkipWithError("engine set-up failed");
  // The registered arguments 0, 1 and 2 each pick a wait strategy.
  e.processor->setWaitStrategy(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) e.processor->collectStatus();
}

// Baseline: the status request and one read of its answer, without the processor.
void BM_PlainStatusRequest(benchmark::State& state) {
  Engine e;
  if (!e.ok) state.SkipWithError("engine set-up failed");
  uint64_t answer[2] = {};
  for (auto _ : state) {
    nQVAPALS100::tStatus st;
    e.control->requestStatus(st);
    size_t remaining = 0;
    // Reads the two-element answer to the request made just above.
    e.fifo->read(answer, 2, 0, &remaining, st);
    benchmark::DoNotOptimize(answer);
  }
}

// Runs 2, 10, 100, 1000, 10000 and 100000 elements.
BENCHMARK(BM_DecodeStatus)->RangeMultiplier(10)->Range(2, 100000);
BENCHMARK(BM_PlainStatusRead)->RangeMultiplier(10)->Range(2, 100000);
BENCHMARK(BM_CollectStatus)->DenseRange(0, 2);
BENCHMARK(BM_PlainStatusRequest);

}  // namespace
