// Building a session's import/export object (its two snapshot walks) on a session of 500
// channel-based attributes on two channels, beside the same two walks made straight through the
// engine without building any entry.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <memory>

#include "FakeGetAttributeHelper.h"
#include "QvIviTestControl.h"
#include "impexp/ImportExportSession.h"
#include "zqivi/IviWrapper.h"

namespace {

constexpr int kAttributes = 500;

// Created once and shared by both benchmarks and never disposed; its 500 ids 1150000 to 1150499
// are each repeated on "Channel" over channels "0" and "1".
ViSession engineSession() {
  static const ViSession vi = [] {
    qvivi_test::setLogging(false);
    ViSession session = 0;
    Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &session);
    Ivi_BuildChannelTable(session, "0,1", 0, nullptr);
    for (ViAttr id = 1150000; id < 1150000 + kAttributes; ++id)
      Ivi_AddRepeatedAttributeViInt32(session, "Channel", id, "ATTRIBUTE", 0, 0, nullptr, nullptr, nullptr);
    return session;
  }();
  return vi;
}

// RTLD_NOLOAD only finds the engine library when the program already has it loaded; the result is
// null when the library or the symbol is not found.
template <class F>
F engineFunction(const char* name) {
  void* engine = ::dlopen("libqvivi.so", RTLD_NOW | RTLD_NOLOAD);
  F function = engine != nullptr ? reinterpret_cast<F>(::dlsym(engine, name)) : nullptr;
  if (engine != nullptr) ::dlclose(engine);  // linked by the program: stays loaded
  return function;
}

void BM_EngineWalkBaseline(benchmark::State& state) {
  const ViSession vi = engineSession();
  const auto count = engineFunction<decltype(&Ivi_GetNumAttributes)>("Ivi_GetNumAttributes");
  const auto nth = engineFunction<decltype(&Ivi_GetNthAttribute)>("Ivi_GetNthAttribute");
  const auto available = engineFunction<decltype(&Ivi_AttributeIsAvailable)>("Ivi_AttributeIsAvailable");
  const auto flags = engineFunction<decltype(&Ivi_GetAttributeFlags)>("Ivi_GetAttributeFlags");
  const auto type = engineFunction<decltype(&Ivi_GetAttributeType)>("Ivi_GetAttributeType");
  const auto repCap = engineFunction<decltype(&Ivi_GetAttributeRepCapName)>("Ivi_GetAttributeRepCapName");
  const auto instance = engineFunction<decltype(&Ivi_GetNthRepCapName)>("Ivi_GetNthRepCapName");
  // If any function is missing the walk cannot run, so the benchmark is skipped.
  if (count == nullptr || nth == nullptr || available == nullptr || flags == nullptr || type == nullptr ||
      repCap == nullptr || instance == nullptr) {
    state.SkipWithError("no engine library");
    return;
  }
  int64_t entries = 0;
  for (auto _ : state) {
    // Two walks per iteration mirror the two snapshots the import/export object takes.
    for (int walk = 0; walk < 2; ++walk) {
      ViInt32 n = 0;
      count(vi, &n);
      // Attribute indices run from 1 to n.
      for (ViInt32 i = 1; i <= n; ++i) {
        ViAttr id = 0;
        ViInt32 f = 0;
        ViInt32 t = 0;
        nth(vi, i, &id);
        benchmark::DoNotOptimize(available(vi, nullptr, id));
        flags(vi, id, &f);
        type(vi, id, &t);
        ViConstString capability = nullptr;
        repCap(vi, id, &capability);
        // An attribute with no repeated-capability name yields one entry and needs no instance
        // loop.
        if (capability == nullptr || *capability == '\0') {
          ++entries;
          continue;
        }
        // Instance names are numbered from 1 until the engine returns null; with channels "0" and
        // "1" each repeated attribute yields two entries, so the 500 added ones give at least 1000
        // entries per walk.
        for (ViInt32 k = 1;; ++k) {
          ViConstString name = nullptr;
          instance(vi, capability, k, &name);
          if (name == nullptr) break;
          ++entries;
        }
      }
    }
  }
  // kAvgIterations divides the total by the iteration count, giving entries per iteration
  // comparable to the construction benchmark.
  state.counters["entries"] =
      benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineWalkBaseline)->Unit(benchmark::kMillisecond);

void BM_ImportExportSessionConstruction(benchmark::State& state) {
  const ViSession vi = engineSession();
  int64_t entries = 0;
  for (auto _ : state) {
    impexp_auxTemplate::ImportExportSession object(new zqivi::IviWrapper(vi),
                                                   std::make_unique<qvtest::FakeGetAttributeHelper>(), 0, "",
                                                   "Simulate=1,RangeCheck=1,Cache=1,DriverSetup=", 7391);
    // Sums both snapshot sizes, the same two walks the baseline counts.
    entries += static_cast<int64_t>(object.importerExporter().snapshot().size() +
                                    object.saverRestorer().importerExporter().snapshot().size());
  }
  state.counters["entries"] =
      benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ImportExportSessionConstruction)->Unit(benchmark::kMillisecond);

}  // namespace
