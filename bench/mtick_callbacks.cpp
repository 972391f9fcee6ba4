// The synchronization library polls record time stamps and attribute values through the callback
// tables, and a session polls the reference time stamps through the library. Each path against the
// direct call that gives the same answer.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "QvAjelTestControl.h"
#include "ajelch/AJELCallbackBlocks.h"
#include "ajelch/AJELClientInterfaceWrapper.h"
#include "atat/Attribute.h"
#include "atat/AttributeRegistry.h"
#include "errors/Status.h"
#include "qvajel.h"
#include "qvsdo/mtick/AliasedAttributeMap.h"
#include "qvsdo/mtick/MtickAttributeControllerImpl.h"
#include "qvsdo/mtick/MtickTimestampAdjusterImpl.h"

namespace {

// A session whose record time stamps are all known.
struct StampedSession {
  bool getMtickRecordTimestamp(uint32_t record, uint64_t& numerator, uint64_t& denominator, double) {
    numerator = record;
    denominator = 3;
    return true;
  }
};

// ns per call comes from the timer; allocations per call are counted around the loop.
template <class Call>
void measure(benchmark::State& state, Call&& call) {
  // The count starts after setup, so building the session, adjuster or registry is excluded; only
  // allocations made while the loop runs are divided by the iteration count (for example, 3
  // allocations over 1000 iterations gives 0.003).
  const long before = qvtest::allocationCount();
  // DoNotOptimize keeps each call's result alive, so the compiler cannot drop the call as unused.
  for (auto _ : state) benchmark::DoNotOptimize(call());
  state.counters["allocations_per_call"] =
      static_cast<double>(qvtest::allocationCount() - before) / static_cast<double>(state.iterations());
}

// This direct member call is the floor; the gap to BM_RecordTimestampEntry is what the callback
// table and adjuster add.
void BM_RecordTimestampEntryBaseline(benchmark::State& state) {
  StampedSession session;
  uint64_t numerator = 0, denominator = 0;
  measure(state, [&] { return session.getMtickRecordTimestamp(7, numerator, denominator, 0.0); });
}
BENCHMARK(BM_RecordTimestampEntryBaseline);

void BM_RecordTimestampEntry(benchmark::State& state) {
  StampedSession session;
  qvsdo::MtickTimestampAdjusterImpl<StampedSession> adjuster(session);
  // The pointer is converted to the MtickTimestampAdjuster base before becoming void*, so the
  // context holds that base subobject's address rather than the derived object's.
  void* context = static_cast<ajelch::MtickTimestampAdjuster*>(&adjuster);
  qverr::Status status;
  uint64_t numerator = 0, denominator = 0;
  measure(state, [&] {
    return ajelch::kTimestampAdjusterFunctions.getRecordTimestamp(context, 7, &numerator, &denominator,
                                                                  &status);
  });
}
BENCHMARK(BM_RecordTimestampEntry);

struct Registry {
  // registry is declared first and so built before rate; the constructor body is the first point
  // where both exist to be joined.
  Registry() { registry.addAttribute(rate); }
  atat::AttributeRegistry registry{static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                                   static_cast<int32_t>(0xBFFA4001)};
  atat::Attribute<double> rate{1150088, nullptr, false, 1e7, nullptr, nullptr, nullptr};
};

void BM_AttributeGetEntryBaseline(benchmark::State& state) {
  Registry r;
  measure(state, [&] { return r.registry.getPublicAttribute<double>(1150088, nullptr).getValue(); });
}
BENCHMARK(BM_AttributeGetEntryBaseline);

void BM_AttributeGetEntry(benchmark::State& state) {
  Registry r;
  // Id 4932 reaches a value only through this alias map, so the comparison with the baseline holds
  // only while the map resolves it to attribute 1150088.
  const qvsdo::AliasedAttributeMap aliases = qvsdo::makeMtickAttributeAliases();
  qvsdo::MtickAttributeControllerImpl controller(r.registry, aliases);
  void* context = static_cast<ajelch::MtickAttributeController*>(&controller);
  qverr::Status status;
  measure(state,
          [&] { return ajelch::kAttributeControllerFunctions.getDouble(context, nullptr, 4932, &status); });
}
BENCHMARK(BM_AttributeGetEntry);

void BM_RefTimestampWrapperBaseline(benchmark::State& state) {
  // Resetting first and turning the call log off keeps earlier runs' state and logging cost out of
  // the timing.
  qvajel_test::resetAll();
  qvajel_test::setCallLog(false);
  qvajel_test::setRefTimestampScript(0, 5, 7);
  // The C status starts zeroed before the wrapped call writes to it.
  qvajel_Status status{0, 0, nullptr, nullptr};
  uint64_t numerator = 0, denominator = 0;
  measure(state, [&] { return qvajel_getRefTimestamp(1, 2, &numerator, &denominator, &status); });
}
BENCHMARK(BM_RefTimestampWrapperBaseline);

void BM_RefTimestampWrapper(benchmark::State& state) {
  qvajel_test::resetAll();
  qvajel_test::setCallLog(false);
  qvajel_test::setRefTimestampScript(0, 5, 7);
  ajel_wrapper::AJELClientInterfaceWrapperImpl wrapper;
  qverr::Status status;
  uint64_t numerator = 0, denominator = 0;
  measure(state, [&] { return wrapper.getRefTimestamp(1, 2, &numerator, &denominator, &status); });
  // The reset after the run keeps this benchmark's script from reaching whichever benchmark runs
  // next.
  qvajel_test::resetAll();
}
BENCHMARK(BM_RefTimestampWrapper);

}  // namespace
