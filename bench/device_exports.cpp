// The device-support exports every attribute access of the plug-in crosses: TarvixSDI_GetAttributeInt32
// and TarvixSDI_SetAttributeDouble on a simulated session, each beside the same read or write straight
// on the session's registry (counter `allocations_per_op`: heap allocations per call).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "StatusHolder.h"
#include "api/TarvixSDI.h"
#include "qvsdo/api/SessionManager.h"
#include "qvsdo/session/ScopeSession.h"

namespace {

constexpr int32_t kRisAverages = 1150070;  // int32, device-wide
constexpr int32_t kVerticalRange = 1250001;  // double, per channel

// Opens a simulated session through the exported entry point, then looks up the session object
// behind the handle so the baselines can reach its registry directly.
struct SimulatedSession {
  SimulatedSession() {
    qvtest::StatusHolder status;
    TarvixSDI_OpenSimulatedSession("BenchDev", 0, &handle, &status.status);
    qv7391API::sessionManager().findSession(handle, session);
  }
  // The reference to the session object is dropped first, then the handle is closed.
  ~SimulatedSession() {
    session.reset();
    TarvixSDI_CloseSession(handle, nullptr);
  }
  uint64_t handle = 0;
  qv7391API::SessionReference session;
};

// Counts heap allocations over the whole timed loop and divides by the iteration count: 3,000
// allocations over 1,000 iterations report 3 per call.
template <class Body>
void measure(benchmark::State& state, Body&& body) {
  const long before = qvtest::allocationCount();
  for (auto _ : state) body();
  state.counters["allocations_per_op"] =
      static_cast<double>(qvtest::allocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_ExportedGetInt32(benchmark::State& state) {
  SimulatedSession s;
  qvtest::StatusHolder status;
  int32_t value = 0;
  // One untimed call first, so work done on the first access is not counted.
  TarvixSDI_GetAttributeInt32(s.handle, "", kRisAverages, &value, &status.status);
  measure(state, [&] {
    TarvixSDI_GetAttributeInt32(s.handle, "", kRisAverages, &value, &status.status);
    benchmark::DoNotOptimize(value);
  });
  // The status is checked once, after the loop, not per call.
  if (status.code() != 0) state.SkipWithError("the read failed");
}
BENCHMARK(BM_ExportedGetInt32);

void BM_ExportedGetInt32Baseline(benchmark::State& state) {
  SimulatedSession s;
  atat::AttributeRegistry& registry = s.session->registry();
  // The empty channel name matches the exported call for this device-wide attribute.
  int32_t value = registry.getPublicAttribute<int32_t>(kRisAverages, "").getValue();
  measure(state, [&] {
    value = registry.getPublicAttribute<int32_t>(kRisAverages, "").getValue();
    benchmark::DoNotOptimize(value);
  });
}
BENCHMARK(BM_ExportedGetInt32Baseline);

void BM_ExportedSetDouble(benchmark::State& state) {
  SimulatedSession s;
  qvtest::StatusHolder status;
  double value = 1.0;
  measure(state, [&] {
    // Alternates between 1.0 and 2.0, so every write carries a value different from the one
    // before.
    value = value == 1.0 ? 2.0 : 1.0;
    TarvixSDI_SetAttributeDouble(s.handle, "0", kVerticalRange, value, &status.status);
  });
  if (status.code() != 0) state.SkipWithError("the write failed");
}
BENCHMARK(BM_ExportedSetDouble);

void BM_ExportedSetDoubleBaseline(benchmark::State& state) {
  SimulatedSession s;
  atat::AttributeRegistry& registry = s.session->registry();
  double value = 1.0;
  measure(state, [&] {
    value = value == 1.0 ? 2.0 : 1.0;
    registry.getPublicAttribute<double>(kVerticalRange, "0").setValue(value);
  });
}
BENCHMARK(BM_ExportedSetDoubleBaseline);

}  // namespace
