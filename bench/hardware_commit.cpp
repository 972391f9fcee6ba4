// Host cost and bus traffic of the hardware commit over the in-memory register space (no bus
// latency), each against replaying the same instructions straight into that space.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "BoardRig.h"
#include "Qv7391uTestControl.h"
#include "qvMoonriseHLConfig/MoonriseHLCommitHardware.h"

namespace {

using qvMoonriseHLConfig::MoonriseHLCommitHardware;
using Accesses = std::vector<qvtest::FakeRegisterSpace::Access>;

constexpr const char* kPath = "/dev/qv7391-0";

// A board whose power, PLLs and JESD link come up at once.
struct Board : qvtest::BoardRig {
  // Each Board starts with resetAll and adds the device again, so no register or trace state from
  // an earlier Board reaches the next measurement. The register presets and the scripted read are
  // in place before any hardware object is built.
  Board() {
    qv7391u_test::resetAll();
    qv7391u_test::setLogging(false);
    qv7391u_test::addDevice(kPath);
    reg(502, 0x8404) = (1u << 9) | (1u << 13);
    reg(502, 0x840C) = 1;
    script(502, 0x8000, {0x80000000});
    reg(502, 0x8204) = 1;
    reg(502, 0x8008) = 0x7;
  }
  // Every call builds a new commit object on the same bus and device path. For
  // kFirstInitialisation, this build is the timed operation.
  std::unique_ptr<MoonriseHLCommitHardware> build() {
    return std::make_unique<MoonriseHLCommitHardware>(bus, board(), kPath, 100);
  }
};

hsaiGroupB::ChannelSettings channel() {
  hsaiGroupB::ChannelSettings s;
  s.channel = 0;
  s.coupling = 1;
  s.impedance = 1;
  s.verticalRange = 4;
  s.equalizationFilter.coefficients[0] = 0.5;
  s.interleavingOffsetCorrection.values = {1.0 / 4096, 0, 0.5, 0, 0};
  return s;
}

hsaiGroupB::ClockSettings clock() {
  hsaiGroupB::ClockSettings s;
  s.phaseDacCode = 0x800;
  s.settlingTime = 1000;
  return s;
}

enum Operation { kFirstInitialisation, kFirstChannelCommit, kUnchangedChannelCommit, kClockCommit };

// Brings the board to just before the operation; returns the hardware (none before the first
// initialisation).
std::unique_ptr<MoonriseHLCommitHardware> prepare(Board& b, Operation op) {
  // kFirstInitialisation returns null because run() times the construction itself.
  // kFirstChannelCommit and kClockCommit get a newly built object with nothing committed yet.
  if (op == kFirstInitialisation) return nullptr;
  auto hw = b.build();
  // Committing the same settings once here makes the timed commit in run() a repeat of identical
  // settings.
  if (op == kUnchangedChannelCommit) hw->commitChannelSettings(true, channel());
  return hw;
}

void run(Board& b, std::unique_ptr<MoonriseHLCommitHardware>& hw, Operation op) {
  switch (op) {
    case kFirstInitialisation:
      // hw arrives null in this case and is filled in here, so the caller owns the new object
      // afterwards.
      hw = b.build();
      break;
    case kFirstChannelCommit:
    case kUnchangedChannelCommit:
      hw->commitChannelSettings(true, channel());
      break;
    case kClockCommit:
      hw->applyClockSettings(clock());
      break;
  }
}

void BM_Commit(benchmark::State& state) {
  // The operation arrives as the argument registered by operations() and is cast back to the enum.
  const auto op = static_cast<Operation>(state.range(0));
  uint64_t instructions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Board b;
    auto hw = prepare(b, op);
    // Clearing the trace after preparation leaves only run()'s bus accesses in it, so the counter
    // reports the operation alone.
    b.bus.trace.clear();
    state.ResumeTiming();
    run(b, hw, op);
    state.PauseTiming();
    // The trace is read while timing is paused; the counter keeps the count from the last
    // iteration only.
    instructions = b.bus.trace.size();
    hw.reset();
    state.ResumeTiming();
  }
  state.counters["bus_instructions"] = static_cast<double>(instructions);
}

// The least work for the same bus result: the recorded instructions sent one by one.
void BM_ReplayBaseline(benchmark::State& state) {
  const auto op = static_cast<Operation>(state.range(0));
  Accesses recorded;
  {
    // The instructions are recorded once, untimed, from a real run of the operation, and then
    // replayed in every iteration.
    Board b;
    auto hw = prepare(b, op);
    b.bus.trace.clear();
    run(b, hw, op);
    recorded = b.bus.trace;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Board b;
    state.ResumeTiming();
    nQVAPALS100::tStatus st;
    // Each access goes out with its recorded target, address, value, wait flag and timeout, so the
    // bus sees what the commit produced without any of the commit's own logic.
    for (const auto& a : recorded) {
      if (a.write) {
        const qvifw::WriteInstruction w{a.target, a.address, a.value};
        b.bus.write(&w, a.wait, st, a.timeoutMs);
      } else {
        const qvifw::ReadInstruction r{a.target, a.address};
        uint64_t value = 0;
        b.bus.read(&r, &value, st, a.timeoutMs);
        benchmark::DoNotOptimize(value);
      }
    }
    state.PauseTiming();
    b.bus.trace.clear();
    state.ResumeTiming();
  }
  state.counters["bus_instructions"] = static_cast<double>(recorded.size());
}

void operations(benchmark::internal::Benchmark* b) {
  b->ArgName("op");
  // Registers one run per Operation, labelled op=0 to op=3 in the output.
  for (int op : {kFirstInitialisation, kFirstChannelCommit, kUnchangedChannelCommit, kClockCommit})
    b->Arg(op);
}

BENCHMARK(BM_Commit)->Apply(operations);
BENCHMARK(BM_ReplayBaseline)->Apply(operations);

}  // namespace
