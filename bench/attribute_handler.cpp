// The attribute handler's two roads: an engine read of a handler-served attribute through the read
// callback (anchor lookup, handler call) beside the fake handler called directly; and the
// conversion of a foreign device-support error (mapping, nesting, device line and translated
// text, recorded on the session) beside the translation of the same description alone.
#include <benchmark/benchmark.h>

#include <string>

#include "FakeAttributeHandler.h"
#include "QvIviTestControl.h"
#include "TarvixSDI/utilities/ErrorConverter.h"
#include "TempFiles.h"
#include "errors/Status.h"
#include "plugin/AttributeHandlerCallbacks.h"
#include "qvmxl/Mxlate.h"

namespace {

constexpr ViAttr kServed = 1150001;
constexpr int32_t kForeignCode = -50352;
const std::string kDescription =
    R"({"error_constant":"errorAttributeNotFound","file":"atat/attributes/AttributeRegistry","line":78,)"
    R"("component":"qv7391API","translator":"mxlator_qv7391API","translator_info":{"is_debug":"0","version":1,)"
    R"("ordered_data":[{"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150009,)"
    R"("value_type":"uint32_t"},{"type":"usage","usage":"kUsageTypeChannelName","value":"0","value_type":"string"}]}})";

// An engine session with a device name and the fake handler installed; logs off.
struct Session {
  Session() {
    qvivi_test::setLogging(false);
    Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi);
    Ivi_BuildChannelTable(vi, "0,1", 0, nullptr);
    qvivi_test::setInherentString(vi, 1050304, "PXI1Slot2");
    handler.setLogging(false);
    handler.setNumber("0", kServed, 42);
    tarvixcommon::installAttributeHandler(vi, &handler);
    // Never cached: every read reaches the callback.
    Ivi_AddRepeatedAttributeViInt32(vi, "Channel", kServed, "SERVED", 0, 0x20,
                                    tarvixcommon::readViInt32Callback, tarvixcommon::writeViInt32Callback,
                                    nullptr);
  }
  ~Session() { Ivi_Dispose(vi); }
  ViSession vi = 0;
  qvtest::FakeAttributeHandler handler{0};
};

// A shared folder with the foreign code's text.
class Folder {
 public:
  Folder() {
    shared_.writeErrorFile("Errors/English/qv7391API.err", kForeignCode, "The attribute is not known.");
  }

 private:
  qvtest::SharedFolder shared_;
};

void BM_HandlerServedEngineRead(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    ViInt32 value = 0;
    if (Ivi_GetAttributeViInt32(s.vi, "0", kServed, 0, &value) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_HandlerServedEngineRead);

void BM_HandlerServedEngineReadBaseline(benchmark::State& state) {
  Session s;
  tarvixcommon::AttributeHandlerInterface* handler = &s.handler;
  benchmark::DoNotOptimize(handler);
  for (auto _ : state) {
    ViInt32 value = 0;
    if (handler->GetAttributeInt32("0", kServed, &value) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_HandlerServedEngineReadBaseline);

void BM_ConvertForeignError(benchmark::State& state) {
  Folder folder;
  Session s;
  for (auto _ : state) {
    qverr::OwnedStatus status;
    qverr_setCode(&status.status, kForeignCode);
    qverr_setJson(&status.status, kDescription.c_str());
    benchmark::DoNotOptimize(tarvixsdi::convertErrorStatus(s.vi, status.status));
    Ivi_ClearErrorInfo(s.vi);
  }
}
BENCHMARK(BM_ConvertForeignError)->Unit(benchmark::kMicrosecond);

// The converted description, translated with the conversion's flags.
void BM_ConvertForeignErrorBaseline(benchmark::State& state) {
  Folder folder;
  qverr::OwnedStatus converted;
  qverr_setCode(&converted.status, kForeignCode);
  qverr_setJson(&converted.status, kDescription.c_str());
  tarvixsdi::nestForeignError(converted.status);
  const std::string wrapped = converted.status.json;
  for (auto _ : state) {
    qverr::OwnedStatus status;
    qverr_setCode(&status.status, converted.status.code);
    qverr_setJson(&status.status, wrapped.c_str());
    qverr::OwnedStatus result;
    qvhtl::String text;
    qvmxl::translateStatus(status.status, 0, 0x4000000A, text, result.status);
    if (text.empty()) state.SkipWithError("no text");
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_ConvertForeignErrorBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
