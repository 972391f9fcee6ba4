// The scope session's fetch around the board's item fetch: plan, status check, timer and the Mtick
// step, off and on, beside a plain loop over a plan built beforehand.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "QvAjelTestControl.h"
#include "qvsdo/fetch/FetchItem.h"
#include "qvsdo/fetch/PowerOfTwoFetchStrategy.h"
#include "qvsdo/fetch/WaveformInfo.h"
#include "session/SessionRig.h"

namespace {

// Fetches nothing and answers the fetch's queries without logging them.
class QuietBoard : public qvtest::RecordingHardware {
 public:
  void fetch(qvsdo::FetchItem&, int32_t) override {}
  uint64_t getRecordsDone() override { return answers.recordsDone; }
  void getDeviceStatus(qvsdo::DeviceStatusFlags& flags) override { flags = answers.deviceStatus; }
  double getRecordTriggerTime(uint64_t, int32_t, bool& valid) override {
    valid = true;
    return answers.recordTriggerTime;
  }
  void adjustReferenceTriggers(uint64_t, const std::vector<int64_t>&, int32_t) override {}
};

// A session of two fetched channels and `records` records of 1000 samples, initiated.
struct Rig {
  Rig(uint64_t records, bool mtick) {
    qvajel_test::setCallLog(false);
    board->answers.maxSamplesPerRecord = 1ull << 30;
    board->answers.maxRecords = 1ull << 20;
    board->answers.alignedRecordLength = 1000;
    board->answers.recordTriggerTime = 1.5e-6;
    session = std::make_unique<sessiontest::ExpertSession>(board, routing, true, 7);
    session->attribute<int64_t>(1150001).setValue(static_cast<int64_t>(records));
    session->attribute<bool>(1150501, "0").setValue(true);
    session->attribute<bool>(1150501, "1").setValue(true);
    session->attribute<int64_t>(1150500).setValue(1000);
    session->attribute<int32_t>(1150077).setValue(qvsdo::kFetchRelativeToTrigger);
    // On: this session is the group's master and takes the times from its own board.
    session->attribute<uint32_t>(8634).setValue(mtick ? 7u : 0u);
    session->initiate();
    board->answers.recordsDone = records;
    infos.resize(records * 2);
    buffers.assign(records * 2, nullptr);
    for (size_t i = 0; i < infos.size(); ++i) infoPointers.push_back(&infos[i]);
  }

  std::shared_ptr<QuietBoard> board = std::make_shared<QuietBoard>();
  std::shared_ptr<qvtest::RecordingRoutingSession> routing =
      std::make_shared<qvtest::RecordingRoutingSession>();
  std::unique_ptr<sessiontest::ExpertSession> session;
  std::vector<qvsdo::WaveformInfo> infos;
  std::vector<void*> buffers;
  std::vector<qvsdo::WaveformInfo*> infoPointers;
};

void perItem(benchmark::State& state, uint64_t items, long allocations) {
  const double n = static_cast<double>(state.iterations()) * static_cast<double>(items);
  state.counters["ns_per_item"] =
      benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_item"] = static_cast<double>(allocations) / n;
}

void fetchBench(benchmark::State& state, bool mtick) {
  const auto records = static_cast<uint64_t>(state.range(0));
  Rig rig(records, mtick);
  // The first fetch finds and applies the record timestamps; later ones reuse them.
  rig.session->fetch(1.0, rig.buffers.data(), rig.infoPointers.data());
  const long before = qvtest::allocationCount();
  for (auto _ : state) rig.session->fetch(1.0, rig.buffers.data(), rig.infoPointers.data());
  perItem(state, records, qvtest::allocationCount() - before);
}

void BM_SessionFetch(benchmark::State& state) { fetchBench(state, false); }
void BM_SessionFetchMtick(benchmark::State& state) { fetchBench(state, true); }

// Baseline: the same board's fetch once per item of a plan built beforehand.
void BM_SessionFetchBaseline(benchmark::State& state) {
  const auto records = static_cast<uint64_t>(state.range(0));
  Rig rig(records, false);
  qvsdo::FetchParameters parameters;
  rig.session->stateDelegate().fetchVerify(parameters);
  qvsdo::PowerOfTwoFetchStrategy strategy;
  std::vector<qvsdo::FetchItem> plan;
  strategy.buildFetchPlan(plan, parameters, &rig.session->readPointers(), rig.buffers, rig.infoPointers);
  qvsdo::HardwareInterface& board = *rig.board;
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    for (qvsdo::FetchItem& item : plan) board.fetch(item, 1000);
    benchmark::ClobberMemory();
  }
  perItem(state, records, qvtest::allocationCount() - before);
}

BENCHMARK(BM_SessionFetch)->Arg(1)->Arg(100)->Arg(10000);
BENCHMARK(BM_SessionFetchMtick)->Arg(1)->Arg(100)->Arg(10000);
BENCHMARK(BM_SessionFetchBaseline)->Arg(1)->Arg(100)->Arg(10000);

}  // namespace
