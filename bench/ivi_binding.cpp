// After the engine is loaded, a forwarding function is a flag test and an indirect call; a cached
// run-time stub is the module search and a scan of its resolution record. Each against the direct
// call of the same function.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "QvIviTestControl.h"
#include "ivibinding/IviEngine.h"
#include "yqrthooks/YqrtHooks.h"

namespace {

void* engineLibrary() {
  qvivi_test::setLogging(false);
  void* module = ::dlopen("libqvivi.so", RTLD_NOW | RTLD_NOLOAD);
  if (module != nullptr) ::dlclose(module);  // linked by the program: stays loaded
  return module;
}

void BM_EngineForwardingCallBaseline(benchmark::State& state) {
  void* engine = engineLibrary();
  if (engine == nullptr) {
    state.SkipWithError("no engine library");
    return;
  }
  auto* direct = reinterpret_cast<ViStatus (*)(ViInt32)>(::dlsym(engine, "Ivi_ParamPositionError"));
  for (auto _ : state) benchmark::DoNotOptimize(direct(3));
}
BENCHMARK(BM_EngineForwardingCallBaseline);

void BM_EngineForwardingCall(benchmark::State& state) {
  engineLibrary();
  if (ivibinding::loadIviEngine() != 0) state.SkipWithError("no engine");
  for (auto _ : state) benchmark::DoNotOptimize(Ivi_ParamPositionError(3));
}
BENCHMARK(BM_EngineForwardingCall);

void* runtimeLibrary() {
  static void* const module = ::dlopen(
      (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib/libyqrt.so")
          .c_str(),
      RTLD_NOW | RTLD_LOCAL);
  return module;
}

void BM_HandleSizeStubCallBaseline(benchmark::State& state) {
  void* module = runtimeLibrary();
  if (module == nullptr) {
    state.SkipWithError("no run-time library");
    return;
  }
  auto* newHandle = reinterpret_cast<YqrtHandle (*)(size_t)>(::dlsym(module, "DSNewHandle"));
  auto* size = reinterpret_cast<size_t (*)(YqrtHandle)>(::dlsym(module, "DSGetHandleSize"));
  auto* dispose = reinterpret_cast<int32_t (*)(YqrtHandle)>(::dlsym(module, "DSDisposeHandle"));
  YqrtHandle handle = newHandle(64);
  for (auto _ : state) benchmark::DoNotOptimize(size(handle));
  dispose(handle);
}
BENCHMARK(BM_HandleSizeStubCallBaseline);

void BM_HandleSizeStubCall(benchmark::State& state) {
  if (runtimeLibrary() == nullptr) {
    state.SkipWithError("no run-time library");
    return;
  }
  SetYQRTModule(runtimeLibrary());
  YqrtHandle handle = DSNewHandle(64);
  for (auto _ : state) benchmark::DoNotOptimize(DSGetHandleSize(handle));
  DSDisposeHandle(handle);
}
BENCHMARK(BM_HandleSizeStubCall);

}  // namespace
