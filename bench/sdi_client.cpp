// Every attribute access of the plug-in passes the device-support client: an integer read and a
// double write through it on a simulated session, beside the bare device-support calls with a
// status of their own (the least work for the same result). Heap allocations per call are counted.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "QvIviTestControl.h"
#include "TarvixSDI/SDI.h"
#include "errors/Status.h"

namespace {

constexpr ViAttr kInt32Attribute = 1150070;   // session-wide
constexpr ViAttr kDoubleAttribute = 1250001;  // per channel

struct Session {
  Session() {
    qvivi_test::setLogging(false);
    Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi);
    Ivi_AddAttributeViInt32(vi, 1100105, "TARVIX_ATTR_PRODUCT_CODE", 0x7391, 4, nullptr, nullptr, nullptr);
    client.open(vi, "BenchDev", "", nullptr);
  }
  ~Session() {
    client.close();
    Ivi_Dispose(vi);
  }
  ViSession vi = 0;
  tarvixsdi::tSDI client;
};

void countAllocations(benchmark::State& state, long before) {
  state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(qvtest::allocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}

void BM_ClientGetAttributeInt32(benchmark::State& state) {
  Session s;
  ViInt32 value = 0;
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.client.GetAttributeInt32("", kInt32Attribute, &value));
  }
  countAllocations(state, before);
}
BENCHMARK(BM_ClientGetAttributeInt32);

void BM_BareGetAttributeInt32Baseline(benchmark::State& state) {
  Session s;
  int32_t value = 0;
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    qverr::OwnedStatus status;
    benchmark::DoNotOptimize(
        TarvixSDI_GetAttributeWithOptionsInt32(s.client.handle(), "", kInt32Attribute, 0, &value, &status.status));
  }
  countAllocations(state, before);
}
BENCHMARK(BM_BareGetAttributeInt32Baseline);

void BM_ClientSetAttributeDouble(benchmark::State& state) {
  Session s;
  double value = 1.0;
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    value = value == 1.0 ? 2.0 : 1.0;
    benchmark::DoNotOptimize(s.client.SetAttributeDouble("0", kDoubleAttribute, value));
  }
  countAllocations(state, before);
}
BENCHMARK(BM_ClientSetAttributeDouble);

void BM_BareSetAttributeDoubleBaseline(benchmark::State& state) {
  Session s;
  double value = 1.0;
  const long before = qvtest::allocationCount();
  for (auto _ : state) {
    value = value == 1.0 ? 2.0 : 1.0;
    qverr::OwnedStatus status;
    benchmark::DoNotOptimize(
        TarvixSDI_SetAttributeDouble(s.client.handle(), "0", kDoubleAttribute, value, &status.status));
  }
  countAllocations(state, before);
}
BENCHMARK(BM_BareSetAttributeDoubleBaseline);

}  // namespace
