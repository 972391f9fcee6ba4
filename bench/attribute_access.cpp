// The attribute exports over channel lists: TarvixSub_GetAttributeViReal64 and
// TarvixSub_SetAttributeViReal64 on "0", on "0,1" and on a session-wide attribute, each beside the
// bare engine call for the same names (counter `engine_calls`: engine calls per export); and the
// API attribute map's first lookup after 300 additions (the sort) beside a later lookup.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "QvIviTestControl.h"
#include "TestDevice.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/APIAttributeGeneric.h"
#include "plugin/APIAttributeMap.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"

namespace {

using namespace tarvixcommon;

constexpr ViAttr kChannelReal = 1150201;
constexpr ViAttr kSessionReal = 1150202;

// An engine session with two channels holding a test device, logging off.
struct Session {
  Session() {
    qvivi_test::setLogging(false);
    Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi);
    Ivi_BuildChannelTable(vi, "0,1", 0, nullptr);
    qvivi_test::setInherentInt32(vi, 1050203, 2);
    Ivi_AddAttributeViAddr(vi, TARVIX_ATTR_CPP_CLASS_PTR, "PTR", nullptr, 0x18, nullptr, nullptr);
    Ivi_SetAttributeViAddr(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, kOptionDriver,
                           static_cast<cTarvixBase*>(&device));
    Ivi_AddAttributeViReal64(vi, kChannelReal, "CH", 1.0, 0x4420, nullptr, nullptr, nullptr, 0);
    Ivi_AddAttributeViReal64(vi, kSessionReal, "SES", 1.0, 0x4020, nullptr, nullptr, nullptr, 0);
  }
  ~Session() { Ivi_Dispose(vi); }
  ViSession vi = 0;
  qvtest::TestDevice device;
};

struct Case {
  const char* list;
  ViAttr id;
  // The names the bare engine calls get.
  std::vector<const char*> names;
};
const Case kCases[] = {
    {"0", kChannelReal, {"0"}},
    {"0,1", kChannelReal, {"0", "1"}},
    {"", kSessionReal, {""}},
};

// Engine calls one export makes, counted from the engine's log.
template <class Export>
double engineCalls(Export&& call) {
  qvivi_test::setLogging(true);
  const size_t before = qvivi_test::calls().size();
  call();
  const size_t after = qvivi_test::calls().size();
  qvivi_test::setLogging(false);
  return static_cast<double>(after - before);
}

void BM_GetAttributeViReal64(benchmark::State& state) {
  Session s;
  const Case& c = kCases[state.range(0)];
  ViReal64 value = 0;
  state.counters["engine_calls"] =
      engineCalls([&] { TarvixSub_GetAttributeViReal64(s.vi, c.list, c.id, &value); });
  for (auto _ : state) {
    if (TarvixSub_GetAttributeViReal64(s.vi, c.list, c.id, &value) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_GetAttributeViReal64)->DenseRange(0, 2);

void BM_GetAttributeViReal64Baseline(benchmark::State& state) {
  Session s;
  const Case& c = kCases[state.range(0)];
  ViReal64 value = 0;
  for (auto _ : state) {
    for (const char* name : c.names) Ivi_GetAttributeViReal64(s.vi, name, c.id, 1, &value);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_GetAttributeViReal64Baseline)->DenseRange(0, 2);

void BM_SetAttributeViReal64(benchmark::State& state) {
  Session s;
  const Case& c = kCases[state.range(0)];
  state.counters["engine_calls"] =
      engineCalls([&] { TarvixSub_SetAttributeViReal64(s.vi, c.list, c.id, 2.0); });
  for (auto _ : state) {
    if (TarvixSub_SetAttributeViReal64(s.vi, c.list, c.id, 2.0) != 0) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_SetAttributeViReal64)->DenseRange(0, 2);

void BM_SetAttributeViReal64Baseline(benchmark::State& state) {
  Session s;
  const Case& c = kCases[state.range(0)];
  for (auto _ : state) {
    for (const char* name : c.names)
      benchmark::DoNotOptimize(Ivi_SetAttributeViReal64(s.vi, name, c.id, 1, 2.0));
  }
}
BENCHMARK(BM_SetAttributeViReal64Baseline)->DenseRange(0, 2);

// A map of 300 objects in an order that needs sorting.
std::unique_ptr<APIAttributeMap> filledMap() {
  auto map = std::make_unique<APIAttributeMap>();
  for (int i = 0; i < 300; ++i)
    map->add(new tAPIAttributeR64(0, 1150000 + static_cast<ViAttr>((i * 7919) % 300), nullptr));
  return map;
}

void BM_MapFirstFind(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto map = filledMap();
    state.ResumeTiming();
    iAPIAttribute* found = nullptr;
    benchmark::DoNotOptimize(map->find(1150150, &found));
    state.PauseTiming();
    map.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MapFirstFind);

void BM_MapFirstFindBaselineLaterFind(benchmark::State& state) {
  auto map = filledMap();
  iAPIAttribute* found = nullptr;
  map->find(1150000, &found);
  for (auto _ : state) benchmark::DoNotOptimize(map->find(1150150, &found));
}
BENCHMARK(BM_MapFirstFindBaselineLaterFind);

}  // namespace
