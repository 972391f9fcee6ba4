// A framed export (lock, lookup of the session object in the engine, call, merge, unlock) against
// the direct call of the same operation on the object.
#include <benchmark/benchmark.h>

#include "QvIviTestControl.h"
#include "TestDevice.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"

namespace {

// One engine session holding a test device, for the whole program.
struct Session {
  Session() {
    qvivi_test::setLogging(false);
    Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi);
    Ivi_AddAttributeViAddr(vi, TARVIX_ATTR_CPP_CLASS_PTR, "PTR", nullptr, 0x18, nullptr, nullptr);
    Ivi_SetAttributeViAddr(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, tarvixcommon::kOptionDriver,
                           static_cast<tarvixcommon::cTarvixBase*>(&device));
  }
  ViSession vi = 0;
  // The operation does no work of its own, so the frame's cost shows.
  struct Device : qvtest::TestDevice {
    ViStatus Abort(ViSession) override { return 0; }
  } device;
};

Session& session() {
  static Session instance;
  return instance;
}

void BM_ExportOperationDirectCallBaseline(benchmark::State& state) {
  Session& s = session();
  tarvixcommon::cTarvixBase* object = &s.device;
  benchmark::DoNotOptimize(object);
  for (auto _ : state) {
    benchmark::DoNotOptimize(object->Abort(s.vi));
  }
}
BENCHMARK(BM_ExportOperationDirectCallBaseline);

void BM_FramedExport(benchmark::State& state) {
  Session& s = session();
  auto* exported = &TarvixSub_Abort;
  for (auto _ : state) {
    benchmark::DoNotOptimize(exported(s.vi));
  }
}
BENCHMARK(BM_FramedExport);

}  // namespace
