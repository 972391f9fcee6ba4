// The auxiliary library's engine wrapper on its success path against the bare engine call, and an
// export's error report against rendering the same description alone.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <exception>

#include "AllocationCounter.h"
#include "QvIviTestControl.h"
#include "errors/Status.h"
#include "platform/HtlString.h"
#include "qvmxl/Mxlate.h"
#include "zqivi/ErrorReporting.h"
#include "zqivi/IviWrapper.h"
#include "zqivi/MxlWrapper.h"
#include "zqivi/Raise.h"

namespace {

constexpr ViAttr kChannelCount = 1050203;
constexpr int32_t kInvalidDocument = static_cast<int32_t>(0xBFFA87B6);

// Created once on first use and shared by both get benchmarks.
ViSession engineSession() {
  static const ViSession vi = [] {
    qvivi_test::setLogging(false);
    ViSession session = 0;
    Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &session);
    return session;
  }();
  return vi;
}

void BM_EngineGetInt32Baseline(benchmark::State& state) {
  const ViSession vi = engineSession();
  // Uses RTLD_NOLOAD so only the engine library the program already linked is found; the call in
  // the loop goes through the looked-up pointer.
  void* engine = ::dlopen("libqvivi.so", RTLD_NOW | RTLD_NOLOAD);
  if (engine == nullptr) {
    state.SkipWithError("no engine library");
    return;
  }
  auto* direct =
      reinterpret_cast<decltype(&Ivi_GetAttributeViInt32)>(::dlsym(engine, "Ivi_GetAttributeViInt32"));
  ::dlclose(engine);  // linked by the program: stays loaded
  ViInt32 value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(direct(vi, nullptr, kChannelCount, 0, &value));
}
BENCHMARK(BM_EngineGetInt32Baseline);

void BM_WrapperGetInt32(benchmark::State& state) {
  zqivi::IviWrapper wrapper(engineSession());
  ViInt32 value = 0;
  // This first call happens before the count is taken, so any one-time allocation on first use is
  // not counted against the loop.
  if (wrapper.getAttributeViInt32(nullptr, kChannelCount, 0, &value, 0) != 0)
    state.SkipWithError("engine failed");
  // The allocation difference covers the whole timed loop; any allocation on the success path
  // marks the benchmark as skipped.
  const long before = qvtest::allocationCount();
  for (auto _ : state)
    benchmark::DoNotOptimize(wrapper.getAttributeViInt32(nullptr, kChannelCount, 0, &value, 0));
  const long allocations = qvtest::allocationCount() - before;
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("the success path allocated");
}
BENCHMARK(BM_WrapperGetInt32);

// A typical description: the library's own error with one attribute usage.
[[noreturn]] void raiseTypical() {
  // Never returns; the lambda adds the one attribute usage to the raised description.
  zqivi::raise(kInvalidDocument, "kErrorInvalidJson", "impexp/Parser", 12,
               [](qverr_JsonCursor& cursor) { cursor.addUInt32Usage("kUsageTypeAttributeId", 1250001); });
}

// Builds the same description as raiseTypical once, then times only its translation with the flags
// the reporting path uses.
void BM_TranslateStatusBaseline(benchmark::State& state) {
  qverr::OwnedStatus description;
  zqivi::describeError(description.status, kInvalidDocument, "kErrorInvalidJson", "impexp/Parser", 12)
      .addUInt32Usage("kUsageTypeAttributeId", 1250001);
  for (auto _ : state) {
    qvhtl::String text;
    qverr::OwnedStatus translation;
    qvmxl::translateStatus(description.status, 0, 0x4000000A, text, translation.status);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_TranslateStatusBaseline);

void BM_ReportExceptionToIvi(benchmark::State& state) {
  zqivi::IviWrapper wrapper(engineSession());
  zqivi::MxlWrapper mxl;
  // Each iteration raises, catches and reports; clearing the session's error info afterwards makes
  // every iteration start from the same session state.
  for (auto _ : state) {
    qverr::OwnedStatus status;
    try {
      raiseTypical();
    } catch (const std::exception&) {
      zqivi::reportExceptionToIvi(status.status, wrapper, mxl, 0);
    }
    Ivi_ClearErrorInfo(wrapper.getVi());
    benchmark::DoNotOptimize(status.status.code);
  }
}
BENCHMARK(BM_ReportExceptionToIvi);

}  // namespace
